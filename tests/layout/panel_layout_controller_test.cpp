// The controller's per-layout step and gestures, without widgets: rescale on a host change, the
// per-frame clamp kept after the frame, gestures measured from their start, locked panels inert.
#include "layout/panel_layout_controller.h"
#include "layout/panel_layout_prefs.h"
#include "layout_test_helpers.h"
#include "platform/json_text.h"
#include "platform/preference_store.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace quenlor;

// Each test starts from an emptied preference file and a new controller at scale 1.0. No
// after-frame scheduler is set, so deferred work runs from the Qt event loop, which the QTRY
// checks and zero timers wait on.
class PanelLayoutControllerTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<platform::PreferenceStore> m_store;
    // Declared after the store it is built on, so it is destroyed first and never outlives that
    // store.
    std::unique_ptr<PanelLayoutController> m_ctl;

    // Parses the JSON object stored under the key into a map of member name to number. A missing
    // key or unparsable text gives an empty map, whose value() then reads as 0.0.
    QMap<QString, double> storedPx(const QString& key) const {
        QMap<QString, double> out;
        const auto text = m_store->getString(key);
        const auto obj = text ? json::parseObject(*text) : std::nullopt;
        if (obj)
            for (const auto& kv : *obj)
                out.insert(QString::fromStdString(std::string(kv.key())), kv.value().to_number<double>());
        return out;
    }

  private slots:
    void init() {
        const QString path = m_dir.filePath(QStringLiteral("prefs.json"));
        QFile::remove(path);
        m_store = std::make_unique<platform::PreferenceStore>(path);
        m_ctl = std::make_unique<PanelLayoutController>(*m_store);
        m_ctl->setSettings(1.0, 12, true);
    }

    // At 1600 x 900 the main panel is 819.2 px wide. Once it is unlocked, a 1920 x 1080 host
    // scales every edge by 1.2, so 819.2 becomes 983.04 and 900 becomes 1080.
    void firstLayoutIsTheDefaultAndLaterOnesRescale() {
        m_ctl->layoutHost(QSizeF(1600, 900));
        COMPARE_RECT(m_ctl->frameRect(PanelId::Main), (PanelRect{0, 0, 819.2, 900}));
        m_ctl->toggleLock(PanelId::Main); // column rule out of the way
        m_ctl->layoutHost(QSizeF(1920, 1080));
        COMPARE_RECT(m_ctl->frameRect(PanelId::Main), (PanelRect{0, 0, 983.04, 1080}));
        // The layout records the newest host, and the next rescale measures from it.
        QCOMPARE(*m_ctl->layout().lastHostSize(), QSizeF(1920, 1080));
    }

    void loadingMakesTheNextLayoutApplyTheStore() {
        m_ctl->layoutHost(QSizeF(1600, 900));
        // The loader accepts version 5. The pixel record was saved on a 1600 x 900 host, the same
        // as the next layout, so it is used without scaling.
        m_store->setInt(PanelLayoutPrefs::versionKey(), 5);
        m_store->setString(PanelLayoutPrefs::panelRectPxKey(PanelId::Targets),
                           QStringLiteral("{\"l\":10,\"t\":20,\"w\":300,\"h\":200,\"hw\":1600,\"hh\":900}"));
        QSignalSpy rebuilds(m_ctl.get(), &PanelLayoutController::rebuildRequested);
        m_ctl->loadPanelLayoutPrefs();
        // Loading asks for one rebuild; the stored rectangle reaches the layout only at the next
        // layoutHost.
        QCOMPARE(rebuilds.count(), 1);
        m_ctl->layoutHost(QSizeF(1600, 900));
        // l 10, t 20, w 300, h 200 become the edges 10, 20, 310, 220. 300 x 200 already meets the
        // targets minimum of 190 x 150.
        COMPARE_RECT(m_ctl->frameRect(PanelId::Targets), (PanelRect{10, 20, 310, 220}));
    }

    void frameClampIsKeptAfterTheFrame() {
        m_ctl->layoutHost(QSizeF(1600, 900));
        // 100 x 50 is under the 190 x 150 minimum, and the panel was not restored from the store,
        // so the frame clamp grows it.
        m_ctl->layout().setRect(PanelId::Targets, {1500, 850, 1600, 900}); // below its minimum, unrestored
        QSignalSpy rebuilds(m_ctl.get(), &PanelLayoutController::rebuildRequested);
        m_ctl->layoutHost(QSizeF(1600, 900));
        // Grown to 190 x 150 from 1500, 850, it would end at 1690, 1000, so it slides back inside
        // to 1410, 750, 1600, 900.
        COMPARE_RECT(m_ctl->frameRect(PanelId::Targets), (PanelRect{1410, 750, 1600, 900}));
        // Not yet stored, and nothing written to the store for it.
        COMPARE_RECT(m_ctl->layout().rect(PanelId::Targets), (PanelRect{1500, 850, 1600, 900}));
        // After the frame, the clamped rectangle is written into the layout and one rebuild is
        // requested.
        QTRY_COMPARE(rebuilds.count(), 1);
        COMPARE_RECT(m_ctl->layout().rect(PanelId::Targets), (PanelRect{1410, 750, 1600, 900}));
        QVERIFY(!m_store->contains(PanelLayoutPrefs::panelRectKey(PanelId::Targets)));
        // Settled: the next frame asks for nothing more.
        m_ctl->layoutHost(QSizeF(1600, 900));
        // A frame's tasks run on zero timers: one started now comes after anything it asked for.
        bool frameDone = false;
        QTimer::singleShot(0, m_ctl.get(), [&frameDone] { frameDone = true; });
        QTRY_VERIFY(frameDone);
        // The count is still one: the settled frame matched the layout and scheduled no further
        // rebuild.
        QCOMPARE(rebuilds.count(), 1);
    }

    void gestureMeasuredFromItsStart() {
        m_ctl->layoutHost(QSizeF(1600, 900));
        // Panels start locked and a locked panel ignores gestures, so this one is unlocked first.
        // The unlock also writes its pixel record.
        m_ctl->toggleLock(PanelId::Communication);
        const PanelRect start = m_ctl->frameRect(PanelId::Communication);
        m_ctl->beginPanelGesture(PanelId::Communication, PanelHandle::Drag, QPointF(500, 500));
        QCOMPARE(m_ctl->activePanel(), std::optional<PanelId>(PanelId::Communication));
        m_ctl->updatePanelGesture(QPointF(480, 510));
        // Deltas are taken from the begin point, not from the previous update. (450, 530) minus
        // (500, 500) gives (-50, 30), whereas summing the updates would give (-70, 40).
        m_ctl->updatePanelGesture(QPointF(450, 530));
        const PanelRect moved = start.translated({-50, 30});
        COMPARE_RECT(m_ctl->layout().rect(PanelId::Communication), moved);
        // The store hears of it only at the end.
        const QString key = PanelLayoutPrefs::panelRectPxKey(PanelId::Communication);
        // Before the end, the record still holds the position the unlock wrote.
        QCOMPARE(storedPx(key).value("l"), start.left);
        m_ctl->endPanelGesture();
        QVERIFY(!m_ctl->activePanel());
        const QMap<QString, double> px = storedPx(key);
        QCOMPARE(px.value("l"), moved.left);
        // The default communication panel starts at the top, so its top is 0 + 30. Its width is
        // 480, which is 0.3 of the 1600 px host.
        QCOMPARE(px.value("t"), 30.0);
        QCOMPARE(px.value("w"), 480.0);
        QCOMPARE(px.value("hw"), 1600.0);
        // Updates after the end do nothing.
        m_ctl->updatePanelGesture(QPointF(0, 0));
        // With no active panel, updates are dropped.
        COMPARE_RECT(m_ctl->layout().rect(PanelId::Communication), moved);
    }

    void gestureStopsAtTheHostEdges() {
        m_ctl->layoutHost(QSizeF(1600, 900));
        m_ctl->toggleLock(PanelId::Targets);
        m_ctl->beginPanelGesture(PanelId::Targets, PanelHandle::Drag, QPointF(0, 0));
        m_ctl->updatePanelGesture(QPointF(5000, 5000));
        // The drag stops where the default 480 x 150 targets panel touches the right and bottom
        // edges: 1600 - 480 = 1120 and 900 - 150 = 750.
        COMPARE_RECT(m_ctl->layout().rect(PanelId::Targets), (PanelRect{1120, 750, 1600, 900}));
        m_ctl->updatePanelGesture(QPointF(-5000, -5000));
        // This update is again measured from (0, 0) and is not added to the last one, so the panel
        // stops at the top-left corner.
        COMPARE_RECT(m_ctl->layout().rect(PanelId::Targets), (PanelRect{0, 0, 480, 150}));
        // A corner dragged far out is held at the host's size.
        m_ctl->endPanelGesture();
        m_ctl->layoutHost(QSizeF(1600, 900));
        m_ctl->beginPanelGesture(PanelId::Targets, PanelHandle::BottomRight, QPointF(0, 0));
        m_ctl->updatePanelGesture(QPointF(9000, 9000));
        COMPARE_RECT(m_ctl->layout().rect(PanelId::Targets), (PanelRect{0, 0, 1600, 900}));
    }

    void lockedPanelIgnoresGestures() {
        m_ctl->layoutHost(QSizeF(1600, 900));
        const PanelRect before = m_ctl->layout().rect(PanelId::Minimap);
        QSignalSpy rebuilds(m_ctl.get(), &PanelLayoutController::rebuildRequested);
        m_ctl->beginPanelGesture(PanelId::Minimap, PanelHandle::Drag, QPointF(0, 0));
        // The locked minimap never becomes the active panel. The update and end that follow
        // therefore change nothing, ask for no rebuild and write no pixel record.
        QVERIFY(!m_ctl->activePanel());
        m_ctl->updatePanelGesture(QPointF(-300, 40));
        m_ctl->endPanelGesture();
        COMPARE_RECT(m_ctl->layout().rect(PanelId::Minimap), before);
        QCOMPARE(rebuilds.count(), 0);
        QVERIFY(!m_store->contains(PanelLayoutPrefs::panelRectPxKey(PanelId::Minimap)));
    }

    void gestureUsesPlainMinimumAndUiScale() {
        m_ctl->setSettings(1.5, 12, true);
        m_ctl->layoutHost(QSizeF(1920, 1000));
        m_ctl->toggleLock(PanelId::Communication);
        const PanelRect start = m_ctl->frameRect(PanelId::Communication);
        m_ctl->beginPanelGesture(PanelId::Communication, PanelHandle::BottomLeft, QPointF(0, 0));
        // The bottom-left corner moves right and up by 4000, far past the minimum, so the right
        // and top edges stay where they are.
        m_ctl->updatePanelGesture(QPointF(4000, -4000));
        // 240 x 140 at scale 1.5, held from the right and top edges.
        COMPARE_RECT(m_ctl->layout().rect(PanelId::Communication),
                     (PanelRect{start.right - 360, start.top, start.right, start.top + 210}));
    }
};

// QTEST_MAIN gives the tests an application and its event loop, which the deferred after-frame
// work and QTRY need.
QTEST_MAIN(PanelLayoutControllerTest)
#include "panel_layout_controller_test.moc"
