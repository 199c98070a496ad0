// The panel layout in a real preference store on a temporary file: the version rule, what is read
// and what ends the reading, the stored format, saving, reset and the lock toggle's writes.
#include "layout/panel_layout_controller.h"
#include "layout/panel_layout_prefs.h"
#include "layout_test_helpers.h"
#include "platform/json_text.h"
#include "platform/preference_store.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

using namespace quenlor;
using platform::PreferenceStore;

namespace {

// These are short names for the three per-panel keys in the store.
QString rectKey(PanelId id) {
    return PanelLayoutPrefs::panelRectKey(id);
}
QString pxKey(PanelId id) {
    return PanelLayoutPrefs::panelRectPxKey(id);
}
QString lockKey(PanelId id) {
    return PanelLayoutPrefs::panelLockKey(id);
}

// The panel keys in the file as written, re-read from disk.
QStringList panelKeysOnDisk(const QString& path) {
    // The file is read directly rather than through the store, so a test sees only what has
    // reached disk.
    QFile f(path);
    // A missing or unreadable file counts as no keys.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const auto obj = json::parseObject(QString::fromUtf8(f.readAll()));
    QStringList keys;
    if (obj)
        for (const auto& kv : *obj)
            if (kv.key().starts_with("ui_panel_"))
                keys << QString::fromStdString(std::string(kv.key()));
    // The list is sorted so it compares independently of write order; for one panel that gives
    // lock, then rect_px, then rect.
    keys.sort();
    return keys;
}

} // namespace

// Each test gets a new store on a file removed first, so nothing an earlier test wrote is read
// back.
class PanelLayoutPrefsTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<PreferenceStore> m_store;

    // 5 is the version the loader accepts and writes back, so a store seeded this way has its
    // panel keys read.
    void seedCurrent() { m_store->setInt(PanelLayoutPrefs::versionKey(), 5); }

  private slots:
    void init() {
        m_path = m_dir.filePath(QStringLiteral("preferences.json"));
        QFile::remove(m_path);
        m_store = std::make_unique<PreferenceStore>(m_path);
    }

    void keys() {
        QCOMPARE(rectKey(PanelId::Communication), QStringLiteral("ui_panel_rect_communication"));
        QCOMPARE(pxKey(PanelId::Minimap), QStringLiteral("ui_panel_rect_px_minimap"));
        QCOMPARE(lockKey(PanelId::Buffs), QStringLiteral("ui_panel_lock_buffs"));
        QCOMPARE(PanelLayoutPrefs::versionKey(), QStringLiteral("ui_panel_layout_version"));
    }

    // Any version other than 5, or no version at all, makes the load ignore what is stored.
    void otherVersionIsIgnoredOnce_data() {
        QTest::addColumn<int>("version"); // -1: absent
        QTest::newRow("absent") << -1;
        QTest::newRow("4") << 4;
        QTest::newRow("6") << 6;
    }
    // With another version, the load drops every stored record and lock, locks all panels and
    // writes version 5. It leaves the old keys in the file.
    void otherVersionIsIgnoredOnce() {
        QFETCH(int, version);
        if (version >= 0)
            m_store->setInt(PanelLayoutPrefs::versionKey(), version);
        m_store->setString(rectKey(PanelId::Main),
                           QStringLiteral("{\"l\":0.5,\"t\":0.0,\"w\":0.2,\"h\":0.5}"));
        m_store->setString(
            pxKey(PanelId::Main),
            QStringLiteral("{\"l\":960.0,\"t\":0.0,\"w\":384.0,\"h\":500.0,\"hw\":1920.0,\"hh\":1000.0}"));
        m_store->setBool(lockKey(PanelId::Main), false);

        PanelLayout layout;
        layout.setLocked(PanelId::Targets, false); // the read must lock it again
        PanelLayoutPrefs(*m_store).load(layout);
        for (PanelId id : kPanelOrder) {
            QVERIFY(layout.isLocked(id));
            QVERIFY(!layout.savedFracs(id));
            QVERIFY(!layout.savedPx(id));
        }
        // The load wrote the current version back.
        QCOMPARE(m_store->getInt(PanelLayoutPrefs::versionKey()), std::optional<qint64>(5));
        layout.initFloatingPanelsIfNeeded(QSizeF(1920, 1000), 1.0);
        // This is the default main panel: 1920 - 8 - 576 - 8 - 206.8 - 6 - 72 = 1043.2, the room
        // left after the column, the minimap, the buffs and their gaps.
        COMPARE_RECT(layout.rect(PanelId::Main), (PanelRect{0, 0, 1043.2, 1000}));

        // The version now matches: the next start reads what is stored.
        PreferenceStore reread(m_path);
        PanelLayout next;
        PanelLayoutPrefs(reread).load(next);
        // The reread store now has version 5, and the main panel's old keys are still in the file,
        // so the second start applies them.
        QVERIFY(next.savedPx(PanelId::Main));
        QVERIFY(!next.isLocked(PanelId::Main));
    }

    // Fraction and pixel records, plus an unlock, are stored for different panels and read into a
    // layout that was already laid out.
    void currentVersionRestoresRectanglesAndLocks() {
        seedCurrent();
        m_store->setString(rectKey(PanelId::Targets),
                           QStringLiteral("{\"l\":0.1,\"t\":0.2,\"w\":0.3,\"h\":0.4}"));
        m_store->setString(pxKey(PanelId::Buffs),
                           QStringLiteral("{\"l\":10,\"t\":20,\"w\":72.5,\"h\":300,\"hw\":1600,\"hh\":900}"));
        m_store->setBool(lockKey(PanelId::Targets), false);
        PanelLayout layout;
        layout.setRect(PanelId::Main, {1, 2, 3, 4});
        layout.initFloatingPanelsIfNeeded(QSizeF(800, 600), 1.0);
        PanelLayoutPrefs(*m_store).load(layout);

        // Loading clears the initialized state, so the next layout applies what was read instead
        // of keeping the earlier rectangles.
        QVERIFY(!layout.isInitialized());
        QVERIFY(layout.savedFracs(PanelId::Targets));
        QCOMPARE(*layout.savedFracs(PanelId::Targets)->w, 0.3);
        QVERIFY(layout.savedPx(PanelId::Buffs));
        QCOMPARE(*layout.savedPx(PanelId::Buffs)->w, 72.5);
        QCOMPARE(*layout.savedPx(PanelId::Buffs)->hh, 900.0);
        QVERIFY(!layout.isLocked(PanelId::Targets));
        // Panels with nothing stored stay locked and have no records.
        QVERIFY(layout.isLocked(PanelId::Main));
        QVERIFY(!layout.savedFracs(PanelId::Main));
    }

    // Each row gives one malformed value for the targets panel: text that is not JSON, a member of
    // the wrong type, a missing member, pixels that are not an object, and a null member.
    void unreadableValueEndsTheReading_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("fractions not JSON") << rectKey(PanelId::Targets) << QStringLiteral("{l:0.1");
        QTest::newRow("fraction member a string")
            << rectKey(PanelId::Targets) << QStringLiteral("{\"l\":\"0.1\",\"t\":0,\"w\":0.3,\"h\":0.4}");
        QTest::newRow("fraction member missing")
            << rectKey(PanelId::Targets) << QStringLiteral("{\"l\":0.1,\"t\":0}");
        QTest::newRow("pixels not an object") << pxKey(PanelId::Targets) << QStringLiteral("[1,2,3]");
        QTest::newRow("pixel member null")
            << pxKey(PanelId::Targets)
            << QStringLiteral("{\"l\":1,\"t\":2,\"w\":3,\"h\":4,\"hw\":null,\"hh\":6}");
    }
    void unreadableValueEndsTheReading() {
        QFETCH(QString, key);
        QFETCH(QString, text);
        seedCurrent();
        // Before the bad panel in the panel order: kept. After it: never read.
        m_store->setString(rectKey(PanelId::Main), QStringLiteral("{\"l\":0,\"t\":0,\"w\":0.5,\"h\":1}"));
        // In the panel order, Main and Combat come before Targets, and Communication and Minimap
        // come after it.
        m_store->setBool(lockKey(PanelId::Combat), false);
        m_store->setString(key, text);
        m_store->setString(rectKey(PanelId::Communication),
                           QStringLiteral("{\"l\":0,\"t\":0,\"w\":0.5,\"h\":1}"));
        m_store->setBool(lockKey(PanelId::Minimap), false);
        m_store->setBool(lockKey(PanelId::Targets), false);

        PanelLayout layout;
        PanelLayoutPrefs(*m_store).load(layout);
        QVERIFY(layout.savedFracs(PanelId::Main));
        QVERIFY(!layout.isLocked(PanelId::Combat));
        // The bad panel's own records are left unread too.
        QVERIFY(!layout.savedPx(PanelId::Targets));
        // Its stored unlock is not read either, so it keeps the default lock.
        QVERIFY(layout.isLocked(PanelId::Targets));
        QVERIFY(!layout.savedFracs(PanelId::Communication));
        QVERIFY(layout.isLocked(PanelId::Minimap));
        QVERIFY(!layout.isInitialized());
    }

    // An empty string counts as no record rather than an unreadable one. Reading goes on, and the
    // main panel's unlock is applied.
    void emptyTextIsNoRectangle() {
        seedCurrent();
        m_store->setString(rectKey(PanelId::Main), QString());
        m_store->setBool(lockKey(PanelId::Main), false);
        PanelLayout layout;
        PanelLayoutPrefs(*m_store).load(layout);
        QVERIFY(!layout.savedFracs(PanelId::Main));
        QVERIFY(!layout.isLocked(PanelId::Main));
    }

    void fractionRecordOutOfRange() {
        // l 1.5 and w 0: read as 1 and 0.01; the panel ends up 1 % of the host wide at its right edge.
        seedCurrent();
        m_store->setString(rectKey(PanelId::Main), QStringLiteral("{\"l\":1.5,\"t\":0.0,\"w\":0,\"h\":0.5}"));
        PanelLayout layout;
        PanelLayoutPrefs(*m_store).load(layout);
        layout.initFloatingPanelsIfNeeded(QSizeF(1920, 1000), 1.0);
        // A width of 0.01 × 1920 = 19.2 from a left of 1920 would end at 1939.2, so the panel
        // slides back to 1900.8. Because it was restored, it keeps 19.2 px even though the main
        // minimum is 360.
        COMPARE_RECT(layout.rect(PanelId::Main), (PanelRect{1900.8, 0, 1920, 500}));
    }

    // Records no screen could have written give that panel its default place, and the reading goes
    // on to the next panels. Drawn that way, the frame matches the layout, so nothing keeps asking
    // to be written again frame after frame.
    void absurdRecordGivesTheDefaultPlace_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        const QString comm = rectKey(PanelId::Communication);
        const QString commPx = pxKey(PanelId::Communication);
        // 1e306 × 1920 is past the largest double, so this edge would come out infinite.
        QTest::newRow("fraction far out")
            << comm << QStringLiteral("{\"l\":1e306,\"t\":0,\"w\":0.5,\"h\":0.5}");
        QTest::newRow("fraction size far out")
            << comm << QStringLiteral("{\"l\":0,\"t\":0,\"w\":0.5,\"h\":-1e300}");
        QTest::newRow("pixel left far out")
            << commPx << QStringLiteral("{\"l\":1e306,\"t\":0,\"w\":300,\"h\":200,\"hw\":1920,\"hh\":1000}");
        // A width or height of zero or less, or a zero host width, cannot describe a panel that
        // was ever drawn.
        QTest::newRow("pixel width zero")
            << commPx << QStringLiteral("{\"l\":10,\"t\":0,\"w\":0,\"h\":200,\"hw\":1920,\"hh\":1000}");
        QTest::newRow("pixel height negative")
            << commPx << QStringLiteral("{\"l\":10,\"t\":0,\"w\":300,\"h\":-200,\"hw\":1920,\"hh\":1000}");
        QTest::newRow("pixel host zero")
            << commPx << QStringLiteral("{\"l\":10,\"t\":0,\"w\":300,\"h\":200,\"hw\":0,\"hh\":1000}");
        // Scaled from a host of almost nothing, a left edge at 0 would become 0 times infinity.
        QTest::newRow("pixel host tiny")
            << commPx << QStringLiteral("{\"l\":0,\"t\":0,\"w\":300,\"h\":200,\"hw\":1e-310,\"hh\":1e-310}");
        // Here right = l + w = 2e308, which is past the largest double.
        QTest::newRow("pixel edges past the largest number")
            << commPx
            << QStringLiteral("{\"l\":1e308,\"t\":1e308,\"w\":1e308,\"h\":1e308,\"hw\":1920,\"hh\":1000}");
        // Scaling from a host width of 1e308 to 1920 shrinks the 300 px width to about 5.8e-303.
        QTest::newRow("pixel host huge")
            << commPx << QStringLiteral("{\"l\":10,\"t\":0,\"w\":300,\"h\":200,\"hw\":1e308,\"hh\":1000}");
    }
    // Both controllers share one task list through the injected scheduler, so the test decides
    // when after-frame work runs.
    void absurdRecordGivesTheDefaultPlace() {
        QFETCH(QString, key);
        QFETCH(QString, text);
        const QSizeF host(1920, 1000);
        QList<std::function<void()>> tasks;
        const auto runTasks = [&] {
            // The list is emptied before running, so any task queued while running waits for the
            // next call. The returned count covers only this round.
            const auto now = std::exchange(tasks, {});
            for (const auto& task : now)
                task();
            return now.size();
        };
        const auto layoutWith = [&](PreferenceStore& store) {
            auto controller = std::make_unique<PanelLayoutController>(store);
            controller->setAfterFrameScheduler(
                [&](std::function<void()> task) { tasks.append(std::move(task)); });
            controller->setSettings(1.0, 12, false);
            controller->loadPanelLayoutPrefs();
            controller->layoutHost(host);
            return controller;
        };

        // The same store without the bad record gives the expected screen.
        seedCurrent();
        // The reference store differs from the bad one only by the bad record, and both unlock
        // Targets.
        m_store->setBool(lockKey(PanelId::Targets), false);
        const auto reference = layoutWith(*m_store);
        const PerPanel<PanelRect> expected = reference->frameRects();
        // This drains the reference controller's after-frame work so it is not counted against the
        // second controller.
        runTasks();

        m_store->setString(key, text);
        const auto controller = layoutWith(*m_store);
        // The first round may repair what the bad record caused. After it, every frame must queue
        // nothing, meaning the frame matches the layout and no write repeats.
        runTasks();
        for (int frame = 0; frame < 5; ++frame) {
            controller->layoutHost(host);
            QCOMPARE(runTasks(), 0);
        }
        for (PanelId id : kPanelOrder)
            COMPARE_RECT(controller->frameRect(id), expected[panelIndex(id)]);
        COMPARE_RECT(controller->layout().rect(PanelId::Communication),
                     expected[panelIndex(PanelId::Communication)]);
        // The bad record is discarded rather than kept for later.
        QVERIFY(!controller->layout().savedFracs(PanelId::Communication));
        QVERIFY(!controller->layout().savedPx(PanelId::Communication));
        QVERIFY2(!controller->layout().isLocked(PanelId::Targets), "the panels after it are still read");
    }

    // Every panel asking for the save in one frame: one write of the layout after it.
    void oneSaveAfterTheFrame() {
        QList<std::function<void()>> tasks;
        PanelLayoutController controller(*m_store);
        controller.setAfterFrameScheduler([&](std::function<void()> task) { tasks.append(std::move(task)); });
        controller.setSettings(1.0, 12, true);
        controller.layoutHost(QSizeF(1920, 1000));
        // The first layout of a fresh store queues no after-frame work.
        QVERIFY(tasks.isEmpty());
        for (PanelId id : kPanelOrder) {
            controller.toggleLock(id); // unlocked
            controller.toggleLock(id); // locked again: asks for the whole layout after the frame
        }
        // Twelve toggles leave one pending task, because the requests within the frame share one
        // write.
        QCOMPARE(tasks.size(), 1);
        // 6 panels × 3 keys (lock, fraction rectangle, pixel rectangle) = 18.
        QCOMPARE(panelKeysOnDisk(m_path).size(), 18); // each toggle wrote its own panel at once
        // Removing a key before the task runs shows that the task writes the whole layout itself.
        m_store->remove(pxKey(PanelId::Main));
        tasks.takeFirst()();
        QVERIFY(m_store->getString(pxKey(PanelId::Main)));
        // Once written, the next frame may ask again.
        controller.persistAllPanelLayoutAfterFrame();
        QCOMPARE(tasks.size(), 1);
    }

    void storedFormat() {
        PanelLayoutPrefs prefs(*m_store);
        // Targets from 480, 0 to 960, 250 on a 1920 x 1000 host give 480/1920, 0/1000, 480/1920
        // and 250/1000, that is 0.25, 0, 0.25 and 0.25. Every number is written with a decimal
        // point.
        prefs.persistPanelRect(PanelId::Targets, {480, 0, 960, 250}, QSizeF(1920, 1000));
        QCOMPARE(*m_store->getString(rectKey(PanelId::Targets)),
                 QStringLiteral("{\"l\":0.25,\"t\":0.0,\"w\":0.25,\"h\":0.25}"));
        QCOMPARE(
            *m_store->getString(pxKey(PanelId::Targets)),
            QStringLiteral("{\"l\":480.0,\"t\":0.0,\"w\":480.0,\"h\":250.0,\"hw\":1920.0,\"hh\":1000.0}"));

        // Fractions are clamped on the way out; pixels are kept as they are.
        prefs.persistPanelRect(PanelId::Main, {-10, 0, 2000, 1}, QSizeF(1000, 1000));
        // Left -10/1000 is raised to 0, width 2010/1000 is cut to 1, and height 1/1000 is raised
        // to 0.01.
        QCOMPARE(*m_store->getString(rectKey(PanelId::Main)),
                 QStringLiteral("{\"l\":0.0,\"t\":0.0,\"w\":1.0,\"h\":0.01}"));
        QCOMPARE(
            *m_store->getString(pxKey(PanelId::Main)),
            QStringLiteral("{\"l\":-10.0,\"t\":0.0,\"w\":2010.0,\"h\":1.0,\"hw\":1000.0,\"hh\":1000.0}"));

        // No host known, or an empty one: nothing is written.
        prefs.persistPanelRect(PanelId::Buffs, {0, 0, 10, 10}, std::nullopt);
        // A host with zero width is skipped, just like an unknown one.
        prefs.persistPanelRect(PanelId::Buffs, {0, 0, 10, 10}, QSizeF(0, 500));
        QVERIFY(!m_store->contains(rectKey(PanelId::Buffs)));
        QVERIFY(!m_store->contains(pxKey(PanelId::Buffs)));
    }

    // Odd decimals on a host that is not the default one check that the stored pixels read back to
    // the same rectangle without rounding.
    void savedThenRestoredExactly() {
        PanelLayout before;
        before.setLocked(PanelId::Communication, false);
        before.initFloatingPanelsIfNeeded(QSizeF(1400, 640), 1.0);
        before.setRect(PanelId::Communication, {123.456, 78.9, 654.321, 432.1});
        PanelLayoutPrefs(*m_store).persistAll(before);
        // The version is set after the panels are written, so the reread store has the 5 the load
        // needs.
        seedCurrent();

        // A second store on the same path reads the file, so the round trip goes through disk.
        PreferenceStore reread(m_path);
        PanelLayout after;
        PanelLayoutPrefs(reread).load(after);
        // This is the same host as when saving, so each pixel record is used as it is.
        after.initFloatingPanelsIfNeeded(QSizeF(1400, 640), 1.0);
        QVERIFY(!after.isLocked(PanelId::Communication));
        for (PanelId id : kPanelOrder)
            COMPARE_RECT(after.rect(id), before.rect(id));
    }

    void resetLeavesOnlyTheVersion() {
        PanelLayoutController controller(*m_store);
        controller.setSettings(1.0, 12, true);
        controller.layoutHost(QSizeF(1920, 1000));
        controller.toggleLock(PanelId::Main);
        controller.beginPanelGesture(PanelId::Main, PanelHandle::Drag, QPointF(100, 100));
        controller.updatePanelGesture(QPointF(160, 140));
        controller.endPanelGesture();
        controller.persistAllPanelLayout();
        QVERIFY(panelKeysOnDisk(m_path).size() > 1);
        QSignalSpy rebuilds(&controller, &PanelLayoutController::rebuildRequested);

        controller.resetUiLayout();
        // The reset removes every panel key except the version.
        QCOMPARE(panelKeysOnDisk(m_path), QStringList{QStringLiteral("ui_panel_layout_version")});
        QCOMPARE(m_store->getInt(PanelLayoutPrefs::versionKey()), std::optional<qint64>(5));
        QCOMPARE(rebuilds.count(), 1);
        const PanelLayout& l = controller.layout();
        // The reset lays out the default at once on the last host, 1920 x 1000, without waiting
        // for another layoutHost.
        QVERIFY(l.isInitialized());
        for (PanelId id : kPanelOrder) {
            QVERIFY(l.isLocked(id));
            QVERIFY(!l.savedFracs(id) && !l.savedPx(id));
        }
        COMPARE_RECT(l.rect(PanelId::Main), (PanelRect{0, 0, 1043.2, 1000}));
        // The buffs sit at their 72 px minimum against the right edge.
        COMPARE_RECT(l.rect(PanelId::Buffs), (PanelRect{1848, 0, 1920, 1000}));
    }

    void lockToggleWrites() {
        PanelLayoutController controller(*m_store);
        controller.setSettings(1.0, 12, true);
        controller.layoutHost(QSizeF(1920, 1000));
        // Laying out alone writes nothing.
        QVERIFY(panelKeysOnDisk(m_path).isEmpty());

        // Unlock: the lock and both rectangles of that panel, nothing else.
        controller.toggleLock(PanelId::Targets);
        QVERIFY(!controller.layout().isLocked(PanelId::Targets));
        QCOMPARE(m_store->getBool(lockKey(PanelId::Targets)), std::optional<bool>(false));
        QCOMPARE(panelKeysOnDisk(m_path), (QStringList{lockKey(PanelId::Targets), pxKey(PanelId::Targets),
                                                       rectKey(PanelId::Targets)}));
        QCOMPARE(
            *m_store->getString(pxKey(PanelId::Targets)),
            QStringLiteral("{\"l\":1051.2,\"t\":850.0,\"w\":576.0,\"h\":150.0,\"hw\":1920.0,\"hh\":1000.0}"));
        // Nothing more is waiting for the frame.
        QVERIFY(!controller.hasPendingWrites());
        QCOMPARE(panelKeysOnDisk(m_path).size(), 3);

        // Lock again: the same at once, and after the frame every lock and rectangle.
        controller.toggleLock(PanelId::Targets);
        QCOMPARE(m_store->getBool(lockKey(PanelId::Targets)), std::optional<bool>(true));
        // The relock rewrote the same three keys at once; writing the rest waits for the frame.
        QCOMPARE(panelKeysOnDisk(m_path).size(), 3);
        // QTRY spins the event loop until the deferred write of all 18 keys has run.
        QTRY_COMPARE(panelKeysOnDisk(m_path).size(), 18);
        for (PanelId id : kPanelOrder) {
            QCOMPARE(m_store->getBool(lockKey(id)), std::optional<bool>(true));
            QVERIFY(m_store->getString(rectKey(id)));
            QVERIFY(m_store->getString(pxKey(id)));
        }
    }

    void afterFrameSaveDroppedOnceTheScreenIsGone() {
        PanelLayoutController controller(*m_store);
        QList<std::function<void()>> frames;
        controller.setAfterFrameScheduler(
            [&](std::function<void()> task) { frames.append(std::move(task)); });
        controller.setSettings(1.0, 12, true);
        controller.layoutHost(QSizeF(1920, 1000));
        controller.persistAllPanelLayoutAfterFrame();
        // Hiding the screen before the queued frame runs turns that write into a no-op.
        controller.setScreenShown(false);
        QVERIFY(!frames.isEmpty());
        // The frame comes after the screen went.
        while (!frames.isEmpty())
            frames.takeFirst()();
        QVERIFY(panelKeysOnDisk(m_path).isEmpty());
    }
};

// An application and its event loop are needed for QTRY in lockToggleWrites.
QTEST_MAIN(PanelLayoutPrefsTest)
#include "panel_layout_prefs_test.moc"
