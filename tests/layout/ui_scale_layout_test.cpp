// Every UI scale the settings offer, on the default window and on a full-HD one: the panels never
// cover each other, the command line stays clear of the orbs and the potion bottles. The scale in
// effect gives way only where the window cannot hold the chosen one, and a change of scale or of the
// combat output keeps the player's own arrangement.
#include "layout/panel_geometry.h"
#include "layout/panel_layout_controller.h"
#include "layout/screen_composition.h"
#include "layout_test_helpers.h"
#include "platform/preference_store.h"
#include "platform/window_limits.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace quenlor;

namespace {

// Open overlap of two rectangles (touching edges do not count).
bool overlaps(const PanelRect& a, const PanelRect& b) {
    const double eps = 1e-6;
    return std::min(a.right, b.right) - std::max(a.left, b.left) > eps &&
           std::min(a.bottom, b.bottom) - std::max(a.top, b.top) > eps;
}

QString overlapReport(const PerPanel<PanelRect>& rects, bool combine) {
    for (PanelId a : kPanelOrder)
        for (PanelId b : kPanelOrder) {
            if (panelIndex(a) >= panelIndex(b))
                continue;
            if (combine && (a == PanelId::Combat || b == PanelId::Combat))
                continue; // laid out but not shown
            if (overlaps(rects[panelIndex(a)], rects[panelIndex(b)]))
                return QStringLiteral("%1 %2 overlaps %3 %4")
                    .arg(panelIdName(a), test::describe(rects[panelIndex(a)]), panelIdName(b),
                         test::describe(rects[panelIndex(b)]));
        }
    return {};
}

} // namespace

class UiScaleLayoutTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

  private slots:
    void everyScaleOnBothWindows_data() {
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("combine");
        for (const QSizeF window : {QSizeF(1400, 900), QSizeF(1920, 1080)})
            for (int step = 0; step <= 20; ++step)
                for (bool combine : {true, false}) {
                    const double s = std::round((0.75 + 0.05 * step) * 100) / 100;
                    QTest::addRow("%gx%g at %.2f%s", window.width(), window.height(), s,
                                  combine ? "" : " apart")
                        << window << s << combine;
                }
    }
    void everyScaleOnBothWindows() {
        QFETCH(QSizeF, window);
        QFETCH(double, scale);
        QFETCH(bool, combine);
        const ScreenComposition c = ScreenComposition::compute(window, scale, 12.0, combine);
        // The band: the command line between the orbs and the bottles, never narrower than a third.
        QVERIFY2(c.commandRowClear(), qPrintable(QStringLiteral("hud scale %1").arg(c.hudScale)));
        QVERIFY(c.quickCastRowWhole());
        QVERIFY(c.commandRow.width() >= window.width() / 3);
        QVERIFY(c.hudScale <= c.scale && c.scale <= scale && c.hudScale >= ScreenComposition::kMinScale);
        // At the default size nothing changes below scale 1.
        if (scale <= 1.0) {
            QCOMPARE(c.scale, scale);
            QCOMPARE(c.hudScale, scale);
        }

        platform::PreferenceStore store(m_dir.filePath(QStringLiteral("p.json")));
        PanelLayoutController ctl(store);
        ctl.setSettings(c.scale, 12.0, combine);
        const PerPanel<PanelRect> rects = ctl.layoutHost(c.host.size());
        const QString report = overlapReport(rects, combine);
        QVERIFY2(report.isEmpty(), qPrintable(report));
        const PanelRect host{0, 0, c.host.width(), c.host.height()};
        for (PanelId id : kPanelOrder) {
            const PanelRect& r = rects[panelIndex(id)];
            QVERIFY2(r.left >= -1e-6 && r.top >= -1e-6 && r.right <= host.right + 1e-6 &&
                         r.bottom <= host.bottom + 1e-6,
                     qPrintable(panelIdName(id) + test::describe(r)));
        }
        // The main output stays wide enough to read: at least 360 layout pixels, and wider on the
        // full-HD window than on the default one.
        const PanelRect& main = rects[panelIndex(PanelId::Main)];
        QVERIFY(main.width() >= 360 * ctl.layoutScale() - 1e-6);
        QVERIFY(main.width() >= 0.3 * window.width());
        QVERIFY(main.height() >= 260 * ctl.layoutScale() - 1e-6);
        if (defaultLayoutFits(ScreenComposition::computeAt(window, scale, scale).host.size(), scale, 12.0,
                              combine))
            QCOMPARE(c.scale, scale);
    }

    // The player shrinks the window after the game screen was laid out: the panels follow the smaller
    // host (and the scale in effect, where the window no longer holds the chosen one) without covering
    // each other, and always stay inside it.
    void aSmallerWindowKeepsPanelsApart_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QSizeF>("window");
        QTest::newRow("1400x800") << 1.0 << QSizeF(1400, 800);
        QTest::newRow("1400x700") << 1.0 << QSizeF(1400, 700);
        QTest::newRow("1340x620") << 1.0 << QSizeF(1340, 620);
        QTest::newRow("1400x800 at 1.5") << 1.5 << QSizeF(1400, 800);
        QTest::newRow("1024x600") << 1.0 << QSizeF(1024, 600);
        QTest::newRow("1024x600 at 1.75") << 1.75 << QSizeF(1024, 600);
        QTest::newRow("smallest window") << 1.0 << QSizeF(platform::kMinimumWindowSize);
        QTest::newRow("smallest window at 0.75") << 0.75 << QSizeF(platform::kMinimumWindowSize);
    }
    void aSmallerWindowKeepsPanelsApart() {
        QFETCH(double, scale);
        QFETCH(QSizeF, window);
        platform::PreferenceStore store(m_dir.filePath(QStringLiteral("shrink.json")));
        PanelLayoutController ctl(store);
        ctl.setScreenShown(true);
        auto layoutAt = [&](QSizeF size) {
            const ScreenComposition c = ScreenComposition::compute(size, scale);
            ctl.setSettings(c.scale, 12.0, true);
            return std::make_pair(c, ctl.layoutHost(c.host.size()));
        };
        layoutAt(QSizeF(1400, 900));
        const auto [c, rects] = layoutAt(window);
        const QString report = overlapReport(rects, true);
        QVERIFY2(report.isEmpty(), qPrintable(report));
        for (PanelId id : kPanelOrder) {
            const PanelRect& r = rects[panelIndex(id)];
            QVERIFY2(r.left >= -1e-6 && r.top >= -1e-6 && r.right <= c.host.width() + 1e-6 &&
                         r.bottom <= c.host.height() + 1e-6 && r.width() > 0 && r.height() > 0,
                     qPrintable(panelIdName(id) + test::describe(r)));
        }
        // Growing back to the first window keeps them apart too.
        const auto back = layoutAt(QSizeF(1400, 900)).second;
        const QString backReport = overlapReport(back, true);
        QVERIFY2(backReport.isEmpty(), qPrintable(backReport));
    }

    // The cap: the largest scale, in hundredths, at which the default layout holds the panels side by
    // side at their minimums; the band may give way further for the command line.
    void theScaleInEffectGivesWayOnlyWhenNeeded_data() {
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("combine");
        QTest::addColumn<double>("expected");
        QTest::newRow("fits") << QSizeF(1400, 900) << 1.0 << true << 1.0;
        // 1400 wide holds the default layout up to about 1.29 (1080.8 per unit of scale).
        QTest::newRow("1.75 too wide") << QSizeF(1400, 900) << 1.75 << true << 1.29;
        QTest::newRow("full HD holds 1.75") << QSizeF(1920, 1080) << 1.75 << true << 1.75;
        QTest::newRow("1024 wide at 1") << QSizeF(1024, 600) << 1.0 << true << 0.94;
        QTest::newRow("1024 wide at 0.75") << QSizeF(1024, 600) << 0.75 << true << 0.75;
        // Combat apart: the column needs 566 per unit of scale in height.
        QTest::newRow("600 high, combat apart") << QSizeF(1024, 600) << 0.75 << false << 0.74;
        QTest::newRow("never below the floor")
            << QSizeF(300, 200) << 1.0 << true << ScreenComposition::kMinScale;
    }
    void theScaleInEffectGivesWayOnlyWhenNeeded() {
        QFETCH(QSizeF, window);
        QFETCH(double, scale);
        QFETCH(bool, combine);
        QFETCH(double, expected);
        const ScreenComposition c = ScreenComposition::compute(window, scale, 12.0, combine);
        QCOMPARE(c.scale, expected);
        QVERIFY(c.hudScale <= c.scale);
        // The strip and the story header follow the scale in effect.
        QCOMPARE(c.storyHeader, QPointF(8 * expected, c.host.top() + 8 * expected));
    }

    // The player arranged the panels, then picks another scale: each panel keeps its share of the
    // host, clamped to the new minimum sizes; nothing returns to the default layout, and what is shown
    // is what is stored.
    void aNewScaleKeepsThePlayersPanels_data() {
        QTest::addColumn<double>("scale");
        QTest::newRow("larger") << 1.25;
        QTest::newRow("smaller") << 0.75;
    }
    void aNewScaleKeepsThePlayersPanels() {
        QFETCH(double, scale);
        const QSizeF window(1920, 1080);
        platform::PreferenceStore store(m_dir.filePath(QStringLiteral("scale%1.json").arg(scale)));
        PanelLayoutController ctl(store);
        ctl.setScreenShown(true);
        ctl.setSettings(1.0, 12.0, true);
        const ScreenComposition before = ScreenComposition::compute(window, 1.0);
        const PerPanel<PanelRect> defaults = ctl.layoutHost(before.host.size());
        // The player narrows the main panel and moves the communication panel down into the room.
        ctl.toggleLock(PanelId::Main);
        ctl.beginPanelGesture(PanelId::Main, PanelHandle::Right, QPointF(0, 0));
        ctl.updatePanelGesture(QPointF(-300, 0));
        ctl.endPanelGesture();
        ctl.toggleLock(PanelId::Communication);
        ctl.beginPanelGesture(PanelId::Communication, PanelHandle::Bottom, QPointF(0, 0));
        ctl.updatePanelGesture(QPointF(0, -300));
        ctl.endPanelGesture();
        const PerPanel<PanelRect> arranged = ctl.layoutHost(before.host.size());

        ctl.setSettings(scale, 12.0, true);
        ctl.uiScaleChosen();
        const ScreenComposition after = ScreenComposition::compute(window, scale);
        QCOMPARE(after.scale, scale);
        const PerPanel<PanelRect> rects = ctl.layoutHost(after.host.size());
        const QString report = overlapReport(rects, true);
        QVERIFY2(report.isEmpty(), qPrintable(report));
        for (PanelId id : {PanelId::Main, PanelId::Communication}) {
            const PanelRect expected =
                scaleRect(arranged[panelIndex(id)], before.host.size(), after.host.size());
            PanelRect got = rects[panelIndex(id)];
            // The communication panel's right edge gives way where the minimap's larger minimum
            // needs the room.
            if (id == PanelId::Communication && got.right < expected.right)
                got.right = expected.right;
            COMPARE_RECT(got, expected);
            QVERIFY(!test::sameRect(rects[panelIndex(id)], scaleRect(defaults[panelIndex(id)],
                                                                     before.host.size(), after.host.size())));
        }
        QVERIFY(!ctl.layout().isLocked(PanelId::Main));
        // Every panel within the host and at least at the new minimum.
        for (PanelId id : kPanelOrder) {
            const PanelRect& r = rects[panelIndex(id)];
            const QSizeF min = ctl.layout().minSize(id, scale);
            QVERIFY2(r.right <= after.host.width() + 1e-6 && r.bottom <= after.host.height() + 1e-6 &&
                         r.width() >= std::min(min.width(), arranged[panelIndex(id)].width()) - 1e-6 &&
                         r.height() >= min.height() - 1e-6,
                     qPrintable(panelIdName(id) + test::describe(r)));
        }
        // Stored after the frame, as drawn.
        auto saved = [&](PanelId id) {
            const auto px = store.getString(QStringLiteral("ui_panel_rect_px_") + panelIdName(id));
            return px ? QJsonDocument::fromJson(px->toUtf8()).object() : QJsonObject();
        };
        QTRY_COMPARE(saved(PanelId::Main).value(QStringLiteral("hh")).toDouble(), after.host.height());
        for (PanelId id : kPanelOrder)
            QCOMPARE(saved(id).value(QStringLiteral("h")).toDouble(), rects[panelIndex(id)].height());
    }

    // The default layout, every panel locked, and the player picks the smallest or the largest scale:
    // the panels follow the new scale (as far as the window holds it) and stay side by side, each at
    // least at its new minimum.
    void aNewScaleOnTheDefaultLayout_data() {
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("combine");
        for (const QSizeF window :
             {QSizeF(1024, 600), QSizeF(1280, 720), QSizeF(1366, 768), QSizeF(1400, 900), QSizeF(1920, 1080)})
            for (double scale : {0.75, 1.75})
                for (bool combine : {true, false})
                    QTest::addRow("%gx%g to %.2f%s", window.width(), window.height(), scale,
                                  combine ? "" : " apart")
                        << window << scale << combine;
    }
    void aNewScaleOnTheDefaultLayout() {
        QFETCH(QSizeF, window);
        QFETCH(double, scale);
        QFETCH(bool, combine);
        platform::PreferenceStore store(m_dir.filePath(QStringLiteral("default%1.json").arg(scale)));
        PanelLayoutController ctl(store);
        ctl.setScreenShown(true);
        const ScreenComposition before = ScreenComposition::compute(window, 1.0, 12.0, combine);
        ctl.setSettings(before.scale, 12.0, combine);
        ctl.layoutHost(before.host.size());
        const ScreenComposition after = ScreenComposition::compute(window, scale, 12.0, combine);
        ctl.setSettings(after.scale, 12.0, combine);
        ctl.uiScaleChosen();
        const PerPanel<PanelRect> rects = ctl.layoutHost(after.host.size());
        const QString report = overlapReport(rects, combine);
        QVERIFY2(report.isEmpty(), qPrintable(QStringLiteral("at %1: ").arg(after.scale) + report));
        for (PanelId id : kPanelOrder) {
            if (combine && id == PanelId::Combat)
                continue;
            const PanelRect& r = rects[panelIndex(id)];
            const QSizeF min = ctl.layout().minSize(id, after.scale);
            QVERIFY2(r.left >= -1e-6 && r.top >= -1e-6 && r.right <= after.host.width() + 1e-6 &&
                         r.bottom <= after.host.height() + 1e-6 && r.width() >= min.width() - 1e-6 &&
                         r.height() >= min.height() - 1e-6,
                     qPrintable(panelIdName(id) + test::describe(r)));
        }
    }

    // The combat output is shown apart, then combined again: only the middle column is stacked
    // afresh, in the place the player gave it; the main panel, the minimap and the buffs stay.
    void theCombatSwitchReLaysOnlyTheMiddleColumn() {
        const QSizeF window(1400, 900);
        platform::PreferenceStore store(m_dir.filePath(QStringLiteral("combat.json")));
        PanelLayoutController ctl(store);
        ctl.setScreenShown(true);
        ctl.setSettings(1.0, 12.0, true);
        const QSizeF host = ScreenComposition::compute(window, 1.0).host.size();
        ctl.layoutHost(host);
        ctl.toggleLock(PanelId::Main);
        ctl.beginPanelGesture(PanelId::Main, PanelHandle::Bottom, QPointF(0, 0));
        ctl.updatePanelGesture(QPointF(0, -150));
        ctl.endPanelGesture();
        ctl.toggleLock(PanelId::Buffs);
        ctl.beginPanelGesture(PanelId::Buffs, PanelHandle::Top, QPointF(0, 0));
        ctl.updatePanelGesture(QPointF(0, 200));
        ctl.endPanelGesture();
        const PerPanel<PanelRect> arranged = ctl.layoutHost(host);

        for (bool combine : {false, true}) {
            ctl.setSettings(1.0, 12.0, combine);
            ctl.combineMainCombatChosen();
            const PerPanel<PanelRect> rects = ctl.layoutHost(host);
            for (PanelId id : {PanelId::Main, PanelId::Minimap, PanelId::Buffs})
                COMPARE_RECT(rects[panelIndex(id)], arranged[panelIndex(id)]);
            const QString report = overlapReport(rects, combine);
            QVERIFY2(report.isEmpty(), qPrintable(report));
            const PanelRect& comm = rects[panelIndex(PanelId::Communication)];
            const PanelRect& targets = rects[panelIndex(PanelId::Targets)];
            const PanelRect& combat = rects[panelIndex(PanelId::Combat)];
            const PanelRect& column = arranged[panelIndex(PanelId::Communication)];
            QCOMPARE(comm.left, column.left);
            QCOMPARE(comm.width(), column.width());
            QCOMPARE(targets.top, comm.bottom + 8);
            QCOMPARE(targets.bottom, host.height());
            if (combine) {
                QCOMPARE(comm.top, 0.0);
            } else {
                // The combat panel on top of the column, the communication panel under it.
                QCOMPARE(combat.top, 0.0);
                QCOMPARE(combat.left, column.left);
                QCOMPARE(combat.height(), std::min(0.58 * host.height(), host.height() - 306));
                QCOMPARE(comm.top, combat.bottom + 8);
            }
            QTRY_VERIFY(store.getString(QStringLiteral("ui_panel_rect_px_combat")).has_value());
        }
    }
};

QTEST_GUILESS_MAIN(UiScaleLayoutTest)
#include "ui_scale_layout_test.moc"
