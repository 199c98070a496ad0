// The panel layout math: default layout, saved rectangles, rescaling, the locked-column rule and
// windows smaller than the layout assumes.
#include "layout/panel_layout.h"
#include "layout_test_helpers.h"

#include <QtTest>
#include <cmath>

using namespace quenlor;

// This lets PanelRect be a column type in the data-driven tests and be read back with QFETCH.
Q_DECLARE_METATYPE(quenlor::PanelRect)

namespace {

// Returns a layout that is not yet laid out, with its map size and combined mode set. Its panels
// start locked, so the locked-column rule applies unless a test unlocks one.
PanelLayout freshLayout(bool combine, double mapSize = 12) {
    PanelLayout l;
    l.setMapSize(mapSize);
    l.setCombineMainCombat(combine);
    return l;
}

// Everything inside the host, finite, with no negative size.
QString outsideHost(const PanelLayout& l, QSizeF host) {
    for (PanelId id : kPanelOrder) {
        const PanelRect& r = l.rect(id);
        const bool finite = std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) &&
                            std::isfinite(r.bottom);
        // 1e-6 of slack absorbs rounding in the layout math, while an overflow or a real overhang
        // still fails.
        const double eps = 1e-6;
        // Returns at the first failing panel in panel order, naming it and its rectangle.
        if (!finite || r.left < -eps || r.top < -eps || r.right > host.width() + eps ||
            r.bottom > host.height() + eps || r.width() < -eps || r.height() < -eps)
            return panelIdName(id) + QStringLiteral(" ") + test::describe(r);
    }
    return {};
}

} // namespace

class PanelLayoutTest : public QObject {
    Q_OBJECT

  private slots:
    // At scale 1 the minimums are main 360 x 260, targets 190 x 150, communication 240 x 140 and
    // buffs 72 x 72 (126 / 1.75). Each scales linearly, so combat's 360 x 260 becomes 540 x 390 at
    // 1.5.
    void minimumSizes_data() {
        QTest::addColumn<int>("panel");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("mapSize");
        QTest::addColumn<QSizeF>("expected");
        QTest::newRow("main") << int(PanelId::Main) << 1.0 << 12.0 << QSizeF(360, 260);
        QTest::newRow("combat x1.5") << int(PanelId::Combat) << 1.5 << 12.0 << QSizeF(540, 390);
        // The minimap minimum is square and also depends on the map size: 206.8 at map 12, and
        // 222.2 at map 13 before the factor of 2.
        QTest::newRow("minimap map 12") << int(PanelId::Minimap) << 1.0 << 12.0 << QSizeF(206.8, 206.8);
        QTest::newRow("minimap map 13 x2") << int(PanelId::Minimap) << 2.0 << 13.0 << QSizeF(444.4, 444.4);
        QTest::newRow("targets") << int(PanelId::Targets) << 1.0 << 12.0 << QSizeF(190, 150);
        QTest::newRow("communication") << int(PanelId::Communication) << 1.0 << 12.0 << QSizeF(240, 140);
        QTest::newRow("buffs x1.75") << int(PanelId::Buffs) << 1.75 << 12.0 << QSizeF(126, 126);
    }
    void minimumSizes() {
        QFETCH(int, panel);
        QFETCH(double, scale);
        QFETCH(double, mapSize);
        QFETCH(QSizeF, expected);
        const QSizeF got = panelMinSizePx(PanelId(panel), scale, mapSize);
        // Sizes are compared within 1e-9, since scaled values such as 222.2 × 2 need not come out
        // exact in doubles.
        QVERIFY2(std::abs(got.width() - expected.width()) < 1e-9 &&
                     std::abs(got.height() - expected.height()) < 1e-9,
                 qPrintable(QStringLiteral("%1 x %2").arg(got.width()).arg(got.height())));
    }

    void clampIntoHost_data() {
        QTest::addColumn<PanelRect>("in");
        QTest::addColumn<QSizeF>("host");
        QTest::addColumn<QSizeF>("min");
        QTest::addColumn<PanelRect>("expected");
        QTest::newRow("inside stays") << PanelRect{10, 20, 410, 320} << QSizeF(1000, 800) << QSizeF(360, 260)
                                      << PanelRect{10, 20, 410, 320};
        // A panel that is too small grows to 360 x 260 from its own top-left corner: 10 + 360 =
        // 370 and 20 + 260 = 280.
        QTest::newRow("grows to minimum") << PanelRect{10, 20, 110, 70} << QSizeF(1000, 800)
                                          << QSizeF(360, 260) << PanelRect{10, 20, 370, 280};
        QTest::newRow("negative origin slides in") << PanelRect{-50, -30, 350, 270} << QSizeF(1000, 800)
                                                   << QSizeF(100, 100) << PanelRect{0, 0, 400, 300};
        // The panel keeps its 400 x 300 size and moves back until its right and bottom meet 1000
        // and 800.
        QTest::newRow("past right and bottom slides back")
            << PanelRect{900, 700, 1300, 1000} << QSizeF(1000, 800) << QSizeF(100, 100)
            << PanelRect{600, 500, 1000, 800};
        QTest::newRow("larger than host fills it") << PanelRect{-10, -10, 3000, 2000} << QSizeF(1000, 800)
                                                   << QSizeF(100, 100) << PanelRect{0, 0, 1000, 800};
        // A minimum larger than the host gives way to the host, and the panel fills it.
        QTest::newRow("minimum above host is cut to host")
            << PanelRect{100, 100, 150, 150} << QSizeF(300, 200) << QSizeF(360, 260)
            << PanelRect{0, 0, 300, 200};
        // An empty host collapses the rectangle to zero size at the origin.
        QTest::newRow("empty host") << PanelRect{5, 5, 50, 50} << QSizeF(0, 0) << QSizeF(360, 260)
                                    << PanelRect{0, 0, 0, 0};
    }
    void clampIntoHost() {
        QFETCH(PanelRect, in);
        QFETCH(QSizeF, host);
        QFETCH(QSizeF, min);
        QFETCH(PanelRect, expected);
        COMPARE_RECT(clampRectToHost(in, host, min.width(), min.height()), expected);
    }

    void fractionsClampAndDefault() {
        // l 1.5 reads as 1, w 0 as 0.01; absent members take 0 and 0.5.
        COMPARE_RECT(rectFromFracs({1.5, 0.0, 0.0, 0.5}, QSizeF(1920, 1000)),
                     (PanelRect{1920, 0, 1939.2, 500}));
        COMPARE_RECT(
            rectFromFracs({std::nullopt, std::nullopt, std::nullopt, std::nullopt}, QSizeF(1000, 800)),
            (PanelRect{0, 0, 500, 400}));
        // Left -0.2 rises to 0, width 2.0 falls to 1 (1000 px), height 0.005 rises to 0.01 (8 px),
        // and top is 0.25 × 800 = 200. Positions clamp to 0..1 and sizes to 0.01..1, and the
        // result is not fitted into the host, as the first case's right edge of 1939.2 shows.
        COMPARE_RECT(rectFromFracs({-0.2, 0.25, 2.0, 0.005}, QSizeF(1000, 800)),
                     (PanelRect{0, 200, 1000, 208}));
    }

    void gestureRects_data() {
        QTest::addColumn<int>("handle");
        QTest::addColumn<QPointF>("delta");
        QTest::addColumn<PanelRect>("expected");
        // Start (0, 0, 400, 500), minimum 360 x 260.
        QTest::newRow("drag") << int(PanelHandle::Drag) << QPointF(30, -40) << PanelRect{30, -40, 430, 460};
        // Moving the left edge right by 100 would leave 300 px, under 360, so it stops at 400 -
        // 360 = 40. The right edge does not move.
        QTest::newRow("left held at minimum width")
            << int(PanelHandle::Left) << QPointF(100, 0) << PanelRect{40, 0, 400, 500};
        // Outward growth is not limited, since no host is given here, and a side handle ignores
        // the other axis of the delta.
        QTest::newRow("left outwards")
            << int(PanelHandle::Left) << QPointF(-20, 5) << PanelRect{-20, 0, 400, 500};
        // 200 x 100 would be under the minimum, so the far edges stop 360 and 260 px from the held
        // top-left corner.
        QTest::newRow("bottomRight to minimum")
            << int(PanelHandle::BottomRight) << QPointF(-200, -400) << PanelRect{0, 0, 360, 260};
        // Both near edges move. 300 would leave 100 x 200, so the left edge stops at 40 and the
        // top at 500 - 260 = 240.
        QTest::newRow("topLeft held from the far edges")
            << int(PanelHandle::TopLeft) << QPointF(300, 300) << PanelRect{40, 240, 400, 500};
        QTest::newRow("topRight") << int(PanelHandle::TopRight) << QPointF(50, 20)
                                  << PanelRect{0, 20, 450, 500};
        QTest::newRow("bottomLeft") << int(PanelHandle::BottomLeft) << QPointF(-10, 30)
                                    << PanelRect{-10, 0, 400, 530};
        // The top handle takes only y, so the x of 999 is ignored.
        QTest::newRow("top") << int(PanelHandle::Top) << QPointF(999, -25) << PanelRect{0, -25, 400, 500};
        QTest::newRow("bottom held") << int(PanelHandle::Bottom) << QPointF(0, -400)
                                     << PanelRect{0, 0, 400, 260};
        QTest::newRow("right held") << int(PanelHandle::Right) << QPointF(-100, 0)
                                    << PanelRect{0, 0, 360, 500};
    }
    void gestureRects() {
        QFETCH(int, handle);
        QFETCH(QPointF, delta);
        QFETCH(PanelRect, expected);
        COMPARE_RECT(rectForGesture({0, 0, 400, 500}, PanelHandle(handle), delta, QSizeF(360, 260)),
                     expected);
    }

    // At 1920 x 1000 the column is 0.3 × 1920 = 576 wide from 1051.2, and the minimap and buffs
    // are at their 206.8 and 72 minimums. With gaps of 8, 8 and 6, main takes the rest: 1920 - 8 -
    // 576 - 8 - 206.8 - 6 - 72 = 1043.2.
    void defaultLayout1920x1000_data() {
        QTest::addColumn<bool>("combine");
        QTest::addColumn<PanelRect>("main");
        QTest::addColumn<PanelRect>("combat");
        QTest::addColumn<PanelRect>("communication");
        QTest::addColumn<PanelRect>("targets");
        QTest::addColumn<PanelRect>("minimap");
        QTest::addColumn<PanelRect>("buffs");
        // Combined: no combat height, so its rectangle comes out at the minimum height, unused.
        QTest::newRow("combined") << true << PanelRect{0, 0, 1043.2, 1000}
                                  << PanelRect{1051.2, 0, 1627.2, 260} << PanelRect{1051.2, 0, 1627.2, 842}
                                  << PanelRect{1051.2, 850, 1627.2, 1000} << PanelRect{1635.2, 0, 1842, 1000}
                                  << PanelRect{1848, 0, 1920, 1000};
        // When separate, combat takes the top 580 and communication starts 8 below it, at 588. In
        // both modes communication ends at 842, which is 8 above the targets' 150 px at the
        // bottom.
        QTest::newRow("separate") << false << PanelRect{0, 0, 1043.2, 1000}
                                  << PanelRect{1051.2, 0, 1627.2, 580} << PanelRect{1051.2, 588, 1627.2, 842}
                                  << PanelRect{1051.2, 850, 1627.2, 1000} << PanelRect{1635.2, 0, 1842, 1000}
                                  << PanelRect{1848, 0, 1920, 1000};
    }
    void defaultLayout1920x1000() {
        QFETCH(bool, combine);
        PanelLayout l = freshLayout(combine);
        l.initFloatingPanelsIfNeeded(QSizeF(1920, 1000), 1.0);
        QVERIFY(l.isInitialized());
        QCOMPARE(*l.lastHostSize(), QSizeF(1920, 1000));
        QFETCH(PanelRect, main);
        QFETCH(PanelRect, combat);
        QFETCH(PanelRect, communication);
        QFETCH(PanelRect, targets);
        QFETCH(PanelRect, minimap);
        QFETCH(PanelRect, buffs);
        COMPARE_RECT(l.rect(PanelId::Main), main);
        COMPARE_RECT(l.rect(PanelId::Combat), combat);
        COMPARE_RECT(l.rect(PanelId::Communication), communication);
        COMPARE_RECT(l.rect(PanelId::Targets), targets);
        COMPARE_RECT(l.rect(PanelId::Minimap), minimap);
        COMPARE_RECT(l.rect(PanelId::Buffs), buffs);
        for (PanelId id : kPanelOrder)
            QVERIFY(!l.isRestored(id));

        // Laid out once: a second call with another host changes nothing.
        l.initFloatingPanelsIfNeeded(QSizeF(800, 600), 1.0);
        COMPARE_RECT(l.rect(PanelId::Main), main);
    }

    void savedPixelsUsedWithinSixPixels_data() {
        QTest::addColumn<QSizeF>("host");
        QTest::addColumn<PanelRect>("expected");
        QTest::newRow("same host") << QSizeF(1600, 900) << PanelRect{100, 50, 500, 450};
        // The host is 3 and 2 px off the saved 1600 x 900, both within six, so the record is used
        // unscaled.
        QTest::newRow("1603 x 902 unscaled") << QSizeF(1603, 902) << PanelRect{100, 50, 500, 450};
        // 1920/1600 = 1080/900 = 1.2, so 100, 50, 500, 450 become 120, 60, 600, 540.
        QTest::newRow("1920 x 1080 scaled 1.2") << QSizeF(1920, 1080) << PanelRect{120, 60, 600, 540};
        // 7 px wider is past six, so x scales by 1607/1600 = 1.004375: 100 becomes 100.4375 and
        // 500 becomes 502.1875. The height matches, so y is unchanged.
        QTest::newRow("7 wider scales") << QSizeF(1607, 900) << PanelRect{100.4375, 50, 502.1875, 450};
    }
    void savedPixelsUsedWithinSixPixels() {
        QFETCH(QSizeF, host);
        QFETCH(PanelRect, expected);
        PanelLayout l = freshLayout(true);
        l.setSavedPx(PanelId::Targets, SavedPanelPx{100, 50, 400, 400, 1600, 900});
        l.initFloatingPanelsIfNeeded(host, 1.0);
        QVERIFY(l.isRestored(PanelId::Targets));
        QVERIFY(l.isRestoredFromPx(PanelId::Targets));
        // A restore from the store starts the grace count at its full value.
        QCOMPARE(l.restoreGraceCount(), PanelLayout::kRestoreGraceChanges);
        COMPARE_RECT(l.rect(PanelId::Targets), expected);
    }

    void savedPixelsWinOverFractions() {
        PanelLayout l = freshLayout(true);
        l.setSavedFracs(PanelId::Main, PanelFractions{0.5, 0.5, 0.25, 0.25});
        l.setSavedPx(PanelId::Main, SavedPanelPx{10, 20, 400, 300, 1000, 800});
        l.setSavedFracs(PanelId::Communication, PanelFractions{0.1, 0.1, 0.3, 0.3});
        l.initFloatingPanelsIfNeeded(QSizeF(1000, 800), 1.0);
        // The pixel record, 400 x 300 from 10, 20, wins over the main panel's fractions.
        COMPARE_RECT(l.rect(PanelId::Main), (PanelRect{10, 20, 410, 320}));
        // Fractions alone also restore: 0.1, 0.1, 0.3 and 0.3 of 1000 x 800 give 100, 80, 400,
        // 320.
        QVERIFY(l.isRestored(PanelId::Communication));
        QVERIFY(!l.isRestoredFromPx(PanelId::Communication));
        // Unlocked so the column fix-up leaves it alone.
        COMPARE_RECT(l.rect(PanelId::Communication), (PanelRect{100, 80, 400, 320}));
    }

    void restoredPanelSmallerThanMinimumKeepsItsSize() {
        PanelLayout l = freshLayout(true);
        l.setSavedPx(PanelId::Main, SavedPanelPx{10, 20, 200, 100, 1000, 800});
        l.initFloatingPanelsIfNeeded(QSizeF(1000, 800), 1.0);
        // 200 x 100 is under the 360 x 260 main minimum, but a restored panel keeps its size, both
        // in the layout and in the per-frame clamp.
        COMPARE_RECT(l.rect(PanelId::Main), (PanelRect{10, 20, 210, 120}));
        const auto frame = l.clampedForFrame(QSizeF(1000, 800), 1.0);
        COMPARE_RECT(frame[panelIndex(PanelId::Main)], (PanelRect{10, 20, 210, 120}));
        // A panel that was not restored is held at today's minimum.
        l.setRect(PanelId::Targets, {0, 0, 50, 50});
        COMPARE_RECT(l.clampedForFrame(QSizeF(1000, 800), 1.0)[panelIndex(PanelId::Targets)],
                     (PanelRect{0, 0, 190, 150}));
    }

    void lockedCommunicationAndTargetsDoNotOverlap() {
        // Both restored on top of each other in one column.
        PanelLayout l = freshLayout(true);
        l.setSavedPx(PanelId::Communication, SavedPanelPx{1000, 100, 500, 600, 1920, 1000});
        l.setSavedPx(PanelId::Targets, SavedPanelPx{1000, 500, 500, 200, 1920, 1000});
        l.initFloatingPanelsIfNeeded(QSizeF(1920, 1000), 1.0);
        // Communication ends at 100 + 600 = 700, so the targets below it move down to 700 + 8 =
        // 708 and keep their 200 px height.
        COMPARE_RECT(l.rect(PanelId::Communication), (PanelRect{1000, 100, 1500, 700}));
        COMPARE_RECT(l.rect(PanelId::Targets), (PanelRect{1000, 708, 1500, 908}));

        // Pushed below the host: targets sit at the bottom, communication is cut above them.
        PanelLayout cut = freshLayout(true);
        cut.setSavedPx(PanelId::Communication, SavedPanelPx{1000, 100, 500, 850, 1920, 1000});
        cut.setSavedPx(PanelId::Targets, SavedPanelPx{1000, 500, 500, 200, 1920, 1000});
        cut.initFloatingPanelsIfNeeded(QSizeF(1920, 1000), 1.0);
        // Communication would end at 950, so targets starting at 958 would pass 1000. They sit
        // from 800 to 1000 instead, and communication is cut to 800 - 8 = 792.
        COMPARE_RECT(cut.rect(PanelId::Targets), (PanelRect{1000, 800, 1500, 1000}));
        COMPARE_RECT(cut.rect(PanelId::Communication), (PanelRect{1000, 100, 1500, 792}));

        // Unlocked, they may overlap.
        PanelLayout free = freshLayout(true);
        free.setLocked(PanelId::Targets, false);
        free.setSavedPx(PanelId::Communication, SavedPanelPx{1000, 100, 500, 600, 1920, 1000});
        free.setSavedPx(PanelId::Targets, SavedPanelPx{1000, 500, 500, 200, 1920, 1000});
        free.initFloatingPanelsIfNeeded(QSizeF(1920, 1000), 1.0);
        // Unlocked targets keep their saved top of 500, under communication.
        COMPARE_RECT(free.rect(PanelId::Targets), (PanelRect{1000, 500, 1500, 700}));
    }

    void lockedMinimapAndBuffsSitSideBySide() {
        // Buffs restored left of the minimap: the pair is re-seated from the leftmost edge.
        PanelLayout l = freshLayout(true);
        l.setSavedPx(PanelId::Minimap, SavedPanelPx{1600, 0, 250, 1000, 1920, 1000});
        l.setSavedPx(PanelId::Buffs, SavedPanelPx{1500, 0, 80, 1000, 1920, 1000});
        l.initFloatingPanelsIfNeeded(QSizeF(1920, 1000), 1.0);
        // The pair starts at the leftmost saved left, 1500, with the minimap first. The buffs
        // follow 6 px later, at 1750 + 6 = 1756, and end at 1836.
        COMPARE_RECT(l.rect(PanelId::Minimap), (PanelRect{1500, 0, 1750, 1000}));
        COMPARE_RECT(l.rect(PanelId::Buffs), (PanelRect{1756, 0, 1836, 1000}));

        // Pushed past the right edge: both shift left by the excess.
        PanelLayout edge = freshLayout(true);
        edge.setSavedPx(PanelId::Minimap, SavedPanelPx{1700, 0, 200, 1000, 1920, 1000});
        edge.setSavedPx(PanelId::Buffs, SavedPanelPx{1850, 0, 70, 1000, 1920, 1000});
        edge.initFloatingPanelsIfNeeded(QSizeF(1920, 1000), 1.0);
        // With the minimap at 1700 + 200, the buffs would sit from 1906 to 1976, which is 56 past
        // 1920, so both move 56 left.
        COMPARE_RECT(edge.rect(PanelId::Minimap), (PanelRect{1644, 0, 1844, 1000}));
        COMPARE_RECT(edge.rect(PanelId::Buffs), (PanelRect{1850, 0, 1920, 1000}));
    }

    void rescale1600x900To1920x1080() {
        // With one panel unlocked the column rule stays out: every panel is scaled by 1.2.
        PanelLayout l = freshLayout(true);
        l.setLocked(PanelId::Targets, false);
        l.initFloatingPanelsIfNeeded(QSizeF(1600, 900), 1.0);
        COMPARE_RECT(l.rect(PanelId::Main), (PanelRect{0, 0, 819.2, 900}));
        COMPARE_RECT(l.rect(PanelId::Minimap), (PanelRect{1315.2, 0, 1522, 900}));
        l.rescalePanelsForHostChange(QSizeF(1600, 900), QSizeF(1920, 1080), 1.0);
        COMPARE_RECT(l.rect(PanelId::Main), (PanelRect{0, 0, 983.04, 1080}));
        // Every edge is multiplied by 1.2: combat's left of 827.2 becomes 992.64 and its 260 px
        // height becomes 312.
        COMPARE_RECT(l.rect(PanelId::Combat), (PanelRect{992.64, 0, 1568.64, 312}));
        COMPARE_RECT(l.rect(PanelId::Communication), (PanelRect{992.64, 0, 1568.64, 890.4}));
        COMPARE_RECT(l.rect(PanelId::Targets), (PanelRect{992.64, 900, 1568.64, 1080}));
        COMPARE_RECT(l.rect(PanelId::Minimap), (PanelRect{1578.24, 0, 1826.4, 1080}));
        COMPARE_RECT(l.rect(PanelId::Buffs), (PanelRect{1833.6, 0, 1920, 1080}));

        // All locked: after the scale the minimap and buffs re-pack right of the column in the
        // ratio of their widths (248.4 : 86.4).
        PanelLayout locked = freshLayout(true);
        locked.initFloatingPanelsIfNeeded(QSizeF(1600, 900), 1.0);
        locked.rescalePanelsForHostChange(QSizeF(1600, 900), QSizeF(1920, 1080), 1.0);
        COMPARE_RECT(locked.rect(PanelId::Main), (PanelRect{0, 0, 983.04, 1080}));
        COMPARE_RECT(locked.rect(PanelId::Communication), (PanelRect{992.64, 0, 1568.64, 890.4}));
        COMPARE_RECT(locked.rect(PanelId::Targets), (PanelRect{992.64, 900, 1568.64, 1080}));
        // The minimap starts 8 past the column, at 1576.64. Of the 337.36 px left before 1920
        // after the 6 px gap, it gets about 250.237 and the buffs get the rest.
        COMPARE_RECT(locked.rect(PanelId::Minimap), (PanelRect{1576.64, 0, 1826.876901, 1080}));
        COMPARE_RECT(locked.rect(PanelId::Buffs), (PanelRect{1832.876901, 0, 1920, 1080}));
    }

    void rescaleIgnoresEmptyAndSubPixelChanges() {
        PanelLayout l = freshLayout(true);
        // Unlocking main keeps the column rule out of the comparison.
        l.setLocked(PanelId::Main, false);
        l.initFloatingPanelsIfNeeded(QSizeF(1600, 900), 1.0);
        const auto before = l.rects();
        // Half a pixel is under the change that a rescale acts on.
        l.rescalePanelsForHostChange(QSizeF(1600, 900), QSizeF(1600.5, 900.5), 1.0);
        // An empty old or new host is skipped, since no scale can be taken from it or to it.
        l.rescalePanelsForHostChange(QSizeF(0, 900), QSizeF(1920, 1080), 1.0);
        l.rescalePanelsForHostChange(QSizeF(1600, 900), QSizeF(1920, 0), 1.0);
        for (PanelId id : kPanelOrder)
            COMPARE_RECT(l.rect(id), before[panelIndex(id)]);
    }

    void graceHoldsRestoredLockedPanelsAgainstWobble() {
        PanelLayout l = freshLayout(true);
        l.setSavedPx(PanelId::Targets, SavedPanelPx{1000, 700, 400, 200, 1600, 900});
        l.setLocked(PanelId::Main, false); // keeps the column rule out of the picture
        l.initFloatingPanelsIfNeeded(QSizeF(1600, 900), 1.0);
        const PanelRect restored = l.rect(PanelId::Targets);
        const PanelRect mainBefore = l.rect(PanelId::Main);

        // A one-pixel wobble: the restored locked panel stays, the others follow the host.
        l.rescalePanelsForHostChange(QSizeF(1600, 900), QSizeF(1601, 900), 1.0);
        // The one-pixel change used up one grace step.
        QCOMPARE(l.restoreGraceCount(), PanelLayout::kRestoreGraceChanges - 1);
        COMPARE_RECT(l.rect(PanelId::Targets), restored);
        QVERIFY(l.rect(PanelId::Main).right > mainBefore.right);

        // Two pixels is a real change.
        l.rescalePanelsForHostChange(QSizeF(1601, 900), QSizeF(1603, 900), 1.0);
        // The targets scale in x by 1603/1601 and keep y, since the height did not change.
        COMPARE_RECT(l.rect(PanelId::Targets),
                     (PanelRect{1000 * 1603.0 / 1601, 700, 1400 * 1603.0 / 1601, 900}));

        // Once the grace is used up, wobbles scale too.
        QSizeF host(1603, 900);
        // Alternating heights of 900 and 901 give one-pixel changes until the grace is used up.
        for (int i = 0; i < PanelLayout::kRestoreGraceChanges; ++i) {
            const QSizeF next(1603, host.height() == 900 ? 901 : 900);
            l.rescalePanelsForHostChange(host, next, 1.0);
            host = next;
        }
        QCOMPARE(l.restoreGraceCount(), 0);
        const PanelRect settled = l.rect(PanelId::Targets);
        l.rescalePanelsForHostChange(host, QSizeF(1604, host.height()), 1.0);
        // Now a one-pixel widening moves the restored panel.
        QVERIFY(l.rect(PanelId::Targets).left > settled.left);
    }

    void allLockedRepackAt1280() {
        // From the default at 1600 x 1000 to a 1280-wide host: the column takes the smallest width
        // all three column panels allow, the main panel gives up the shortfall, and as that alone
        // leaves no room for the minimap and the buffs at their minimum widths, the column moves left
        // into the room the main panel gave up; the four then stand side by side.
        PanelLayout l = freshLayout(true);
        l.initFloatingPanelsIfNeeded(QSizeF(1600, 1000), 1.0);
        l.rescalePanelsForHostChange(QSizeF(1600, 1000), QSizeF(1280, 1000), 1.0);
        // The column takes 360, the largest of the three column minimums. Main gets 1280 - 8 - 360
        // - 8 - 206.8 - 6 - 72 = 619.2.
        COMPARE_RECT(l.rect(PanelId::Main), (PanelRect{0, 0, 619.2, 1000}));
        COMPARE_RECT(l.rect(PanelId::Communication), (PanelRect{627.2, 0, 987.2, 842}));
        COMPARE_RECT(l.rect(PanelId::Targets), (PanelRect{627.2, 850, 987.2, 1000}));
        COMPARE_RECT(l.rect(PanelId::Combat), (PanelRect{627.2, 0, 987.2, 260}));
        COMPARE_RECT(l.rect(PanelId::Minimap), (PanelRect{995.2, 0, 1202, 1000}));
        COMPARE_RECT(l.rect(PanelId::Buffs), (PanelRect{1208, 0, 1280, 1000}));

        // With room to spare the two share the space in the ratio of their widths (230 : 80).
        PanelLayout roomy = freshLayout(true);
        roomy.setSavedPx(PanelId::Main, SavedPanelPx{0, 0, 500, 1000, 1280, 1000});
        for (PanelId id : {PanelId::Combat, PanelId::Communication})
            roomy.setSavedPx(id, SavedPanelPx{508, 0, 360, 700, 1280, 1000});
        roomy.setSavedPx(PanelId::Targets, SavedPanelPx{508, 708, 360, 292, 1280, 1000});
        roomy.setSavedPx(PanelId::Minimap, SavedPanelPx{876, 0, 230, 1000, 1280, 1000});
        roomy.setSavedPx(PanelId::Buffs, SavedPanelPx{1112, 0, 80, 1000, 1280, 1000});
        roomy.initFloatingPanelsIfNeeded(QSizeF(1280, 1000), 1.0);
        // A host 10 px taller is a real change, and it sets off the repack.
        roomy.rescalePanelsForHostChange(QSizeF(1280, 1000), QSizeF(1280, 1010), 1.0);
        // 1280 - 876 - 6 = 398 px remain for the two panels after their gap, so the minimap gets
        // 398 × 230 / 310 ≈ 295.29.
        const double P = 1280 - 876 - 6;
        const double mw = P * 230.0 / 310.0;
        COMPARE_RECT(roomy.rect(PanelId::Minimap), (PanelRect{876, 0, 876 + mw, 1010}));
        COMPARE_RECT(roomy.rect(PanelId::Buffs), (PanelRect{876 + mw + 6, 0, 1280, 1010}));
        COMPARE_RECT(roomy.rect(PanelId::Communication), (PanelRect{508, 0, 868, 707}));
    }

    void columnRuleOnlyWhenAllLocked() {
        PanelLayout l = freshLayout(true);
        l.initFloatingPanelsIfNeeded(QSizeF(1600, 1000), 1.0);
        l.setLocked(PanelId::Buffs, false);
        l.rescalePanelsForHostChange(QSizeF(1600, 1000), QSizeF(1280, 1000), 1.0);
        // Plain scaling by 0.8.
        COMPARE_RECT(l.rect(PanelId::Main), (PanelRect{0, 0, 655.36, 1000}));
        COMPARE_RECT(l.rect(PanelId::Communication), (PanelRect{661.76, 0, 1045.76, 842}));
    }

    void smallHostsStayInside_data() {
        QTest::addColumn<QSizeF>("first");
        QTest::addColumn<QSizeF>("second");
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("combine");
        QTest::addColumn<bool>("locked");
        // Seven host pairs, including empty and one-pixel hosts, are each crossed with two scales,
        // both modes, and all locked or all unlocked, giving 56 rows.
        const QList<std::pair<QSizeF, QSizeF>> hosts = {
            {QSizeF(640, 200), QSizeF(640, 200)}, // a 640 x 400 window at scale 1.75
            {QSizeF(640, 330), QSizeF(500, 250)},   {QSizeF(1920, 1000), QSizeF(640, 200)},
            {QSizeF(640, 200), QSizeF(1920, 1080)}, {QSizeF(1, 1), QSizeF(2, 3)},
            {QSizeF(0, 0), QSizeF(300, 10)},        {QSizeF(1280, 1000), QSizeF(900, 560)},
        };
        for (const auto& [a, b] : hosts)
            for (double s : {1.0, 1.75})
                for (bool combine : {true, false})
                    for (bool locked : {true, false})
                        QTest::addRow("%gx%g->%gx%g s%g %s %s", a.width(), a.height(), b.width(), b.height(),
                                      s, combine ? "combined" : "separate", locked ? "locked" : "unlocked")
                            << a << b << s << combine << locked;
    }
    void smallHostsStayInside() {
        QFETCH(QSizeF, first);
        QFETCH(QSizeF, second);
        QFETCH(double, scale);
        QFETCH(bool, combine);
        QFETCH(bool, locked);
        PanelLayout l = freshLayout(combine);
        for (PanelId id : kPanelOrder)
            l.setLocked(id, locked);
        l.initFloatingPanelsIfNeeded(first, scale);
        QString bad = outsideHost(l, first);
        QVERIFY2(bad.isEmpty(), qPrintable(bad));
        l.rescalePanelsForHostChange(first, second, scale);
        // A rescale with an empty host is skipped and the layout still fits the first host, so the
        // check against the second host runs only when both hosts are non-empty.
        if (second.width() > 0 && second.height() > 0 && first.width() > 0 && first.height() > 0) {
            bad = outsideHost(l, second);
            QVERIFY2(bad.isEmpty(), qPrintable(bad));
        }
        // The per-frame rectangles are checked for every pair, empty hosts included, by putting
        // them into a copy of the layout.
        PanelLayout frame = l;
        const auto drawn = frame.clampedForFrame(second, scale);
        for (PanelId id : kPanelOrder)
            frame.setRect(id, drawn[panelIndex(id)]);
        bad = outsideHost(frame, second);
        QVERIFY2(bad.isEmpty(), qPrintable(bad));
    }

    void smallWindowDefaultAt640x400Scale175() {
        // The host left by a 640 x 400 window at scale 1.75 is 640 x 200. Nothing fits at its minimum:
        // the main panel fills the host, the column and the right-hand pair keep the widths the
        // default gives them, and everything is as tall as the host.
        PanelLayout l = freshLayout(true);
        l.initFloatingPanelsIfNeeded(QSizeF(640, 200), 1.75);
        // Main is 360 × 1.75 = 630 wide, its minimum at this scale.
        COMPARE_RECT(l.rect(PanelId::Main), (PanelRect{0, 0, 630, 200}));
        // The column panels take their own minimum widths at 1.75: communication 240 × 1.75 = 420
        // and targets 190 × 1.75 = 332.5.
        COMPARE_RECT(l.rect(PanelId::Communication), (PanelRect{14, 0, 434, 200}));
        COMPARE_RECT(l.rect(PanelId::Targets), (PanelRect{14, 0, 346.5, 200}));
        // The minimap is 206.8 × 1.75 = 361.9 wide and the buffs 72 × 1.75 = 126, with the buffs
        // against the right edge.
        COMPARE_RECT(l.rect(PanelId::Minimap), (PanelRect{141.6, 0, 503.5, 200}));
        COMPARE_RECT(l.rect(PanelId::Buffs), (PanelRect{514, 0, 640, 200}));
    }
};

// There is no application object, since the layout math needs no event loop.
QTEST_APPLESS_MAIN(PanelLayoutTest)
#include "panel_layout_test.moc"
