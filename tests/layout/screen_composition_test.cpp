// Where the column of the game screen puts the experience strip, the host area and the bottom band,
// and how a short window shares its height.
#include "layout/screen_composition.h"

#include <QtTest>

using namespace quenlor;

class ScreenCompositionTest : public QObject {
    Q_OBJECT

  private slots:
    void column_data() {
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("strip");
        QTest::addColumn<double>("band");
        QTest::newRow("1400x900") << QSizeF(1400, 900) << 1.0 << 19.0 << 220.0;
        QTest::newRow("1920x1080 x1.25") << QSizeF(1920, 1080) << 1.25 << 23.0 << 275.0;
        // At 1.5 the orbs would reach over the command line: the band's content gives way to 1.43.
        QTest::newRow("1920x1080 x1.5") << QSizeF(1920, 1080) << 1.5 << 28.0 << 315.0;
        // Far too small for 1.75: the panels hold 0.59 at most, the band its floor, 0.5.
        QTest::newRow("640x400 x1.75") << QSizeF(640, 400) << 1.75 << 11.0 << 110.0;
        // The strip and band shrink in proportion so that half the height stays for the panels.
        QTest::newRow("tiny") << QSizeF(10, 4) << 1.0 << 0.0 << 2.0;
        QTest::newRow("empty") << QSizeF(0, 0) << 1.0 << 0.0 << 0.0;
    }
    void column() {
        QFETCH(QSizeF, window);
        QFETCH(double, scale);
        QFETCH(double, strip);
        QFETCH(double, band);
        const ScreenComposition c = ScreenComposition::compute(window, scale);
        QCOMPARE(c.expStrip, QRectF(0, 0, window.width(), strip));
        QCOMPARE(c.bottomBand, QRectF(0, window.height() - band, window.width(), band));
        QCOMPARE(c.host, QRectF(0, strip, window.width(), window.height() - strip - band));
        QVERIFY(c.host.height() >= 0);
        QVERIFY(c.host.height() >= window.height() * ScreenComposition::kMinHostShare - 1);
        // The command row sits inside the band, never with a negative size.
        QVERIFY(c.commandRow.width() >= 0 && c.commandRow.height() >= 0);
        QVERIFY(c.bottomBand.adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(c.commandRow) || window.isEmpty());
        QCOMPARE(c.storyHeader, QPointF(8 * c.scale, strip + 8 * c.scale));
    }

    void textInsetBelowCover_data() {
        QTest::addColumn<QRectF>("cover");
        QTest::addColumn<double>("inset");
        // A text area from (10, 10), 400 x 300.
        QTest::newRow("over the top-left corner") << QRectF(8, 8, 450, 118.5) << 116.5;
        QTest::newRow("beside it") << QRectF(420, 8, 100, 200) << 0.0;
        QTest::newRow("below it") << QRectF(10, 320, 100, 50) << 0.0;
        QTest::newRow("above it") << QRectF(10, 0, 100, 8) << 0.0;
        QTest::newRow("all of it") << QRectF(0, 0, 600, 600) << 300.0;
        QTest::newRow("nothing shown") << QRectF(8, 8, 0, 0) << 0.0;
    }
    void textInsetBelowCover() {
        QFETCH(QRectF, cover);
        QFETCH(double, inset);
        QCOMPARE(quenlor::textInsetBelowCover(QRectF(10, 10, 400, 300), cover), inset);
    }

    void commandRowBetweenTheOrbs() {
        // 1920 x 1080: orb 214, left inset 342, right inset 502; 34 high, 12 above the bottom.
        const ScreenComposition c = ScreenComposition::compute(QSizeF(1920, 1080), 1.0);
        QCOMPARE(c.commandRow, QRectF(342, 1080 - 12 - 34, 1920 - 342 - 502, 34));
        // Narrow: the insets give way so the line keeps 40 % of the width.
        const ScreenComposition narrow = ScreenComposition::compute(QSizeF(700, 900), 1.0);
        QVERIFY(std::abs(narrow.commandRow.width() - 280) < 1e-9);
    }
};

QTEST_APPLESS_MAIN(ScreenCompositionTest)
#include "screen_composition_test.moc"
