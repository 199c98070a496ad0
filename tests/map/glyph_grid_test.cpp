#include "map/glyph_grid.h"

#include <QtTest>

using namespace quenlor;

namespace {

const QString E = QStringLiteral("\x1b");

// "ch:colour" per glyph, rows joined by "|", so a table row states a whole grid in one string.
QString describe(const GlyphGrid& grid) {
    QStringList rows;
    for (const GlyphRow& row : grid) {
        QStringList cells;
        for (const MapGlyph& g : row)
            cells << QString(g.ch) + QLatin1Char(':') + QString::number(g.color, 16).toUpper();
        rows << cells.join(QLatin1Char(' '));
    }
    return rows.join(QLatin1Char('|'));
}

} // namespace

class GlyphGridTest : public QObject {
    Q_OBJECT
  private slots:
    void parse_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("grid");

        QTest::newRow("spaces dropped, red player") << QStringList{"X X" + E + "[31m@" + E + "[0m X"}
                                                    << "X:FFFFFFFF X:FFFFFFFF @:FFFF5252 X:FFFFFFFF";
        QTest::newRow("short rows padded with white spaces")
            << QStringList{"XX", "XXXX"}
            << "X:FFFFFFFF X:FFFFFFFF  :FFFFFFFF  :FFFFFFFF|X:FFFFFFFF X:FFFFFFFF X:FFFFFFFF X:FFFFFFFF";
        QTest::newRow("colour does not carry to the next row")
            << QStringList{E + "[32m#", "#"} << "#:FF69F0AE|#:FFFFFFFF";
        QTest::newRow("bright codes, several in one sequence")
            << QStringList{E + "[1;94mX" + E + "[96mO" + E + "[90;33mo" + E + "[95;37mx"}
            << "X:FF448AFF O:FF18FFFF o:FFFFFF00 x:FFFFFFFF";
        QTest::newRow("dim keeps the hue at 60 % opacity") << QStringList{E + "[31;2m@"} << "@:99FF5252";
        QTest::newRow("unknown codes and empty pieces are ignored")
            << QStringList{E + "[35m" + E + "[4;;99mX"} << "X:FFE040FB";
        QTest::newRow("empty parameter list becomes glyphs")
            << QStringList{E + "[mX"} << E + ":FFFFFFFF [:FFFFFFFF m:FFFFFFFF X:FFFFFFFF";
        QTest::newRow("stray escape becomes a glyph")
            << QStringList{"X" + E + "X"} << "X:FFFFFFFF " + E + ":FFFFFFFF X:FFFFFFFF";
        QTest::newRow("other white space stays")
            << QStringList{"X\tX"} << "X:FFFFFFFF \t:FFFFFFFF X:FFFFFFFF";
        QTest::newRow("row of only colour codes is empty but padded")
            << QStringList{E + "[31m" + E + "[0m", "XY"} << " :FFFFFFFF  :FFFFFFFF|X:FFFFFFFF Y:FFFFFFFF";
    }

    void parse() {
        QFETCH(QStringList, rows);
        QFETCH(QString, grid);
        QCOMPARE(describe(parseAnsiMapToGlyphGrid(rows)), grid);
    }

    void blankRowsAndEmptyGrids() {
        QCOMPARE(dropBlankMapRows({"  ", "X", "\t", "", " # "}), (QStringList{"X", " # "}));
        QVERIFY(glyphGridIsEmpty(parseAnsiMapToGlyphGrid({})));
        // Rows of spaces only parse to rows of no glyphs: no map.
        QVERIFY(glyphGridIsEmpty(parseAnsiMapToGlyphGrid({"   ", " "})));
        QVERIFY(!glyphGridIsEmpty(parseAnsiMapToGlyphGrid({"X"})));
    }
};

QTEST_APPLESS_MAIN(GlyphGridTest)
#include "glyph_grid_test.moc"
