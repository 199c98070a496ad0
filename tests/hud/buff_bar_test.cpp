// The buff bar: which effects it shows and in what order, its grid, the tooltips, and the real widget
// drawn offscreen.
#include "hud/buff_bar.h"
#include "support/test_env.h"

#include <QtTest>

using namespace quenlor;

class BuffBarTest : public QObject {
    Q_OBJECT

  private slots:
    // The expected list puts the auras first, in their input order, then the remaining effects in
    // input order; "bleeding" and "stunned" are left out, and an empty input gives an empty list.
    void auraFirstNegativesLeftToTheBand() {
        const QStringList effects = {"fireshield", "bleeding", "crit_chance_aura", "warcry", "stunned",
                                     "bear_aura", "Poisoned"};
        // "Poisoned" is not the band's exact name, so it stays here.
        QCOMPARE(shownBuffs(effects),
                 (QStringList{"crit_chance_aura", "bear_aura", "fireshield", "warcry", "Poisoned"}));
        QVERIFY(shownBuffs({}).isEmpty());
    }

    // Each row gives a panel size, an effect count, and the column count and icon size expected.
    // The two 300 pixel rows show that the columns stop at the number of effects, two here, while
    // the icon size stays 70.5.
    void grid_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("icon");
        QTest::newRow("tall and thin") << 60.0 << 500.0 << 5 << 1 << 60.0;
        QTest::newRow("narrow") << 100.0 << 100.0 << 5 << 1 << 72.0;
        QTest::newRow("two columns") << 150.0 << 100.0 << 5 << 2 << 72.0;
        QTest::newRow("three columns") << 200.0 << 100.0 << 5 << 3 << 62.666666666666664;
        QTest::newRow("four columns, fewer effects") << 300.0 << 100.0 << 2 << 2 << 70.5;
        QTest::newRow("four columns") << 300.0 << 100.0 << 4 << 4 << 70.5;
    }
    void grid() {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(int, count);
        QFETCH(int, columns);
        QFETCH(double, icon);
        // The icon size is compared within a tolerance because it can be fractional, as in the
        // three column row (62.666...).
        const BuffGrid g = BuffGrid::compute(width, height, 1.0, count);
        QCOMPARE(g.columns, columns);
        QVERIFY2(qAbs(g.icon - icon) < 1e-9, qPrintable(QString::number(g.icon)));
        QVERIFY(g.radius >= 7 && g.radius <= 16);
        // A 20 by 20 panel still gets a 28 pixel icon, larger than the panel itself.
        const BuffGrid small = BuffGrid::compute(20, 20, 1.0, 3);
        QCOMPARE(small.icon, 28.0);
    }

    void iconsAreCentredInTheirCells_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("count");
        QTest::newRow("one effect in a wide panel") << QSize(300, 100) << 1;
        QTest::newRow("tall panel, one column") << QSize(150, 300) << 3;
        QTest::newRow("three columns") << QSize(200, 100) << 3;
        QTest::newRow("narrow, icon capped") << QSize(100, 400) << 2;
    }
    void iconsAreCentredInTheirCells() {
        QFETCH(QSize, size);
        QFETCH(int, count);
        const QStringList all{"warcry", "thorns", "regrowth", "fade", "hone"};
        BuffBar bar;
        bar.resize(size);
        bar.setEffects(all.mid(0, count));
        const BuffGrid g = bar.grid();
        // The cell width comes from the bar's own spacing: the width left after the gaps between
        // columns, shared equally among the columns.
        const double cell = (size.width() - (g.columns - 1) * g.spacing) / g.columns;
        for (int i = 0; i < count; ++i) {
            const QRectF c = bar.cellRect(i);
            QVERIFY(qAbs(c.width() - cell) < 1e-9);
            QCOMPARE(c.width(), c.height());
            QVERIFY(qAbs(bar.iconRect(i).center().x() - c.center().x()) < 1e-9);
            QVERIFY(qAbs(bar.iconRect(i).center().y() - c.center().y()) < 1e-9);
            QVERIFY(qAbs(bar.iconRect(i).width() - g.icon) < 1e-9);
        }
        // The columns fill the width.
        QVERIFY(qAbs(bar.cellRect(g.columns - 1).right() - size.width()) < 1e-9 || count < g.columns);
    }

    void drawsTheIconsInTheirCells() {
        BuffBar bar;
        bar.resize(72, 400);
        // The bar is one icon wide and tall enough for every effect; "bleeding" is dropped, while
        // the unknown name keeps its place.
        bar.setEffects({"warcry", "bleeding", "crit_chance_aura", "no_such_effect"});
        QCOMPARE(bar.shown(), (QStringList{"crit_chance_aura", "warcry", "no_such_effect"}));
        QImage shot(bar.size(), QImage::Format_ARGB32);
        shot.fill(Qt::transparent);
        bar.render(&shot);
        QVERIFY(test::keepSnapshot(shot, QStringLiteral("buff_bar.png")));
        // A cell counts as drawn when the pixel at its centre is mostly opaque.
        auto opaque = [&shot](const QRectF& r) {
            return qAlpha(shot.pixel(r.center().toPoint())) > 200;
        };
        QVERIFY(opaque(bar.iconRect(0)));
        QVERIFY(opaque(bar.iconRect(1)));
        // A name without an icon leaves its cell empty.
        QVERIFY(!opaque(bar.iconRect(2)));
        QCOMPARE(bar.tooltipAt(bar.iconRect(1).center()), QStringLiteral("Warcry"));
        // This point, near the bottom corner below the three icons, lies outside every icon, so it
        // has no tooltip.
        QVERIFY(bar.tooltipAt(QPointF(70, 390)).isEmpty());
    }
};

QTEST_MAIN(BuffBarTest)
#include "buff_bar_test.moc"
