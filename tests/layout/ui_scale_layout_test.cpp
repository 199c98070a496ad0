// Every UI scale the settings offer, on the default window and on a full-HD one: the panels never
// cover each other, the command line stays clear of the orbs and the potion bottles, and a change of
// scale lays the panels out afresh for it.
#include "layout/panel_geometry.h"
#include "layout/panel_layout_controller.h"
#include "layout/screen_composition.h"
#include "layout_test_helpers.h"
#include "platform/preference_store.h"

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
        const ScreenComposition c = ScreenComposition::compute(window, scale);
        // The band: the command line between the orbs and the bottles, never narrower than a third.
        QVERIFY2(c.commandRowClear(), qPrintable(QStringLiteral("hud scale %1").arg(c.hudScale)));
        QVERIFY(c.commandRow.width() >= window.width() / 3);
        QVERIFY(c.hudScale <= scale && c.hudScale >= std::min(scale, 1.0));
        // At the default size nothing changes below scale 1.
        if (scale <= 1.0)
            QCOMPARE(c.hudScale, scale);

        platform::PreferenceStore store(m_dir.filePath(QStringLiteral("p.json")));
        PanelLayoutController ctl(store);
        ctl.setSettings(scale, 12.0, combine);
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
        if (defaultLayoutFits(c.host.size(), scale, 12.0, combine))
            QCOMPARE(ctl.layoutScale(), scale);
    }

    // The player shrinks the window after the game screen was laid out: the panels follow the smaller
    // host without covering each other while their minimums fit, and always stay inside it.
    void aSmallerWindowKeepsPanelsApart_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<bool>("minimumsFit");
        QTest::newRow("1400x800") << 1.0 << QSizeF(1400, 800) << true;
        QTest::newRow("1400x700") << 1.0 << QSizeF(1400, 700) << true;
        QTest::newRow("1340x620") << 1.0 << QSizeF(1340, 620) << true;
        QTest::newRow("1400x800 at 1.5") << 1.5 << QSizeF(1400, 800) << true;
        QTest::newRow("smallest window") << 1.0 << QSizeF(1339, 529) << false;
        QTest::newRow("smallest window at 1.5") << 1.5 << QSizeF(1339, 529) << false;
    }
    void aSmallerWindowKeepsPanelsApart() {
        QFETCH(double, scale);
        QFETCH(QSizeF, window);
        QFETCH(bool, minimumsFit);
        platform::PreferenceStore store(m_dir.filePath(QStringLiteral("shrink.json")));
        PanelLayoutController ctl(store);
        ctl.setScreenShown(true);
        ctl.setSettings(scale, 12.0, true);
        ctl.layoutHost(ScreenComposition::compute(QSizeF(1400, 900), scale).host.size());
        const ScreenComposition c = ScreenComposition::compute(window, scale);
        const PerPanel<PanelRect> rects = ctl.layoutHost(c.host.size());
        if (minimumsFit) {
            const QString report = overlapReport(rects, true);
            QVERIFY2(report.isEmpty(), qPrintable(report));
        }
        for (PanelId id : kPanelOrder) {
            const PanelRect& r = rects[panelIndex(id)];
            QVERIFY2(r.left >= -1e-6 && r.top >= -1e-6 && r.right <= c.host.width() + 1e-6 &&
                         r.bottom <= c.host.height() + 1e-6 && r.width() > 0 && r.height() > 0,
                     qPrintable(panelIdName(id) + test::describe(r)));
        }
        // Growing back to the first window keeps them apart too.
        const PerPanel<PanelRect> back =
            ctl.layoutHost(ScreenComposition::compute(QSizeF(1400, 900), scale).host.size());
        if (minimumsFit) {
            const QString report = overlapReport(back, true);
            QVERIFY2(report.isEmpty(), qPrintable(report));
        }
    }

    void layoutScaleOnlyGivesWayWhenNeeded_data() {
        QTest::addColumn<QSizeF>("host");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("expected");
        // 1400 wide holds the default layout up to about 1.29 (1080.8 per unit of scale).
        QTest::newRow("fits") << QSizeF(1400, 661) << 1.0 << 1.0;
        QTest::newRow("1.25 fits") << QSizeF(1400, 600) << 1.25 << 1.25;
        QTest::newRow("1.75 too wide") << QSizeF(1400, 648) << 1.75 << 1.29;
        QTest::newRow("small scale kept") << QSizeF(300, 200) << 0.75 << 0.75;
        QTest::newRow("never below one") << QSizeF(600, 300) << 1.5 << 1.0;
    }
    void layoutScaleOnlyGivesWayWhenNeeded() {
        QFETCH(QSizeF, host);
        QFETCH(double, scale);
        QFETCH(double, expected);
        QCOMPARE(panelLayoutScale(host, scale, 12.0, true), expected);
    }

    void aNewScaleLaysThePanelsOutAfresh() {
        const QSizeF window(1400, 900);
        platform::PreferenceStore store(m_dir.filePath(QStringLiteral("fresh.json")));
        PanelLayoutController ctl(store);
        ctl.setScreenShown(true);
        ctl.setSettings(1.0, 12.0, true);
        ctl.layoutHost(ScreenComposition::compute(window, 1.0).host.size());
        // The player moved the communication panel and then picks the largest scale.
        ctl.toggleLock(PanelId::Communication);
        ctl.beginPanelGesture(PanelId::Communication, PanelHandle::Drag, QPointF(0, 0));
        ctl.updatePanelGesture(QPointF(-300, 40));
        ctl.endPanelGesture();
        QVERIFY(!store.contains(QStringLiteral("ui_panel_rect_px_main")));
        ctl.setSettings(1.75, 12.0, true);
        ctl.relayoutForNewSettings();
        const ScreenComposition c = ScreenComposition::compute(window, 1.75);
        const PerPanel<PanelRect> rects = ctl.layoutHost(c.host.size());
        const QString report = overlapReport(rects, true);
        QVERIFY2(report.isEmpty(), qPrintable(report));
        // The lock the player chose stays; the new layout is stored after the frame.
        QVERIFY(!ctl.layout().isLocked(PanelId::Communication));
        // (Only the moved panel had been written before; the whole layout is written now.)
        QTRY_VERIFY(store.getString(QStringLiteral("ui_panel_rect_px_main")).has_value());
    }
};

QTEST_GUILESS_MAIN(UiScaleLayoutTest)
#include "ui_scale_layout_test.moc"
