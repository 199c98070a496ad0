#include "map/glyph_grid.h"
#include "map/walk_distances.h"
#include "support/debug_log_capture.h"

#include <QtTest>
#include <tuple>
#include <utility>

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

// A list-form map with one very long row on top and many short rows under it, the player in one of
// them at (playerRow, 2).
QStringList longRowOverShortRows(int shortRows, int playerRow) {
    QStringList rows{QString(100000, QLatin1Char('X'))};
    for (int r = 1; r <= shortRows; ++r)
        rows << (r == playerRow ? QStringLiteral("#x@x#") : QStringLiteral("#xxx#"));
    return rows;
}

constexpr int kKnownRows = int(kMaxGlyphGridRows) + 40;
constexpr int kKnownWidest = int(kMaxGlyphGridColumns) + 60;

// A map just past the bound whose every glyph is known: rows of varied width, colour codes (dim ones
// too), spaces, and a stray escape followed by what would read as a colour code without the space.
struct KnownMap {
    QStringList rows;
    QList<GlyphRow> glyphs; // row by row, unpadded

    // Row r, `width` glyphs long, with the player at `playerColumn` (none when -1).
    static std::pair<QString, GlyphRow> row(int r, int width, int playerColumn) {
        struct Code {
            const char* text;
            QRgb (*apply)(QRgb);
        };
        static const Code codes[] = {
            {"31", [](QRgb) { return MapColors::kRedAccent; }},
            {"32;2", [](QRgb) { return qRgba(0x69, 0xF0, 0xAE, 153); }},
            {"0", [](QRgb) { return MapColors::kWhite; }},
            {"94", [](QRgb) { return MapColors::kBlueAccent; }},
            {"2", [](QRgb c) { return qRgba(qRed(c), qGreen(c), qBlue(c), 153); }},
            {"96", [](QRgb) { return MapColors::kCyanAccent; }},
            {"90", [](QRgb) { return MapColors::kGrey; }},
        };
        QString text;
        text.reserve(3 * width);
        GlyphRow glyphs;
        glyphs.reserve(width);
        QRgb color = MapColors::kWhite;
        for (int c = 0; c < width; ++c) {
            if (c % 5 == 0) {
                const Code& code = codes[(r + c / 5) % std::size(codes)];
                text += E;
                text += u'[';
                text += QLatin1String(code.text);
                text += u'm';
                color = code.apply(color);
            }
            if (c == playerColumn) {
                text += u'@';
                glyphs << MapGlyph{QLatin1Char('@'), color};
            } else if ((r + c) % 97 == 0 && c + 4 < width && !(c <= playerColumn && playerColumn <= c + 4)) {
                text += E + QStringLiteral(" [31m");
                for (QChar ch : E + QStringLiteral("[31m"))
                    glyphs << MapGlyph{ch, color};
                c += 4;
            } else {
                const QChar ch = QStringLiteral("xX#oS")[(r * 3 + c) % 5];
                text += ch;
                glyphs << MapGlyph{ch, color};
            }
            if (c % 7 == 0)
                text += u' ';
        }
        return {text, glyphs};
    }

    static KnownMap withPlayerAt(int playerRow, int playerColumn) {
        static const KnownMap base = [] {
            KnownMap map;
            for (int r = 0; r < kKnownRows; ++r) {
                auto [text, glyphs] = row(r, kKnownWidest - (r * 7) % 50, -1);
                map.rows << text;
                map.glyphs << glyphs;
            }
            return map;
        }();
        KnownMap map = base;
        std::tie(map.rows[playerRow], map.glyphs[playerRow]) = row(playerRow, kKnownWidest, playerColumn);
        return map;
    }
};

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

    // One row of 100,000 glyphs over 10,000 short rows: the grid is the window around the player, not
    // 10,001 rows padded to 100,000 columns.
    void aLongRowOverManyRowsIsCutAroundThePlayer() {
        test::DebugLogCapture log;
        const QStringList rows = longRowOverShortRows(10000, 7000);
        const GlyphGrid grid = parseAnsiMapToGlyphGrid(dropBlankMapRows(rows));
        QCOMPARE(grid.size(), kMaxGlyphGridRows);
        QCOMPARE(grid.front().size(), qsizetype(5)); // the long row lies outside the window
        for (const GlyphRow& row : grid)
            QCOMPARE(row.size(), grid.front().size());
        // The player keeps the middle row of the window, at its own column.
        const MapCell player = findPlayerCell(grid);
        QCOMPARE(player, (MapCell{int(kMaxGlyphGridRows / 2), 2}));
        QCOMPARE(grid.at(player.row).at(player.column).ch, QLatin1Char('@'));
        QCOMPARE(mapDistanceGrid(grid, player.row, player.column, false).size(), kMaxGlyphGridRows);
        QCOMPARE(log.startingWith(QStringLiteral("[MAP] Map of 10001 rows and 100000 columns cut")).size(),
                 1);

        // The same map again (every status update carries it) is not logged again.
        log.clear();
        QCOMPARE(boundMapRows(rows).size(), kMaxGlyphGridRows);
        QVERIFY(log.startingWith(QStringLiteral("[MAP]")).isEmpty());
    }

    void aMapWithoutPlayerKeepsItsTopLeft() {
        const QStringList rows = longRowOverShortRows(10000, -1);
        const QStringList kept = boundMapRows(rows);
        QCOMPARE(kept.size(), kMaxGlyphGridRows);
        const GlyphGrid grid = parseAnsiMapToGlyphGrid(kept);
        QCOMPARE(grid.size(), kMaxGlyphGridRows);
        QCOMPARE(grid.front().size(), kMaxGlyphGridColumns);
        QCOMPARE(grid.at(0).at(kMaxGlyphGridColumns - 1).ch, QLatin1Char('X'));
        QCOMPARE(grid.at(1).at(0).ch, QLatin1Char('#'));
        QCOMPARE(grid.at(1).at(5).ch, QLatin1Char(' ')); // a short row padded to the window's width
    }

    // The cut map draws exactly the window of the whole map: every glyph with its colour, padding
    // where a row ends inside the window.
    void theCutMapIsTheWindowOfTheWholeMap_data() {
        QTest::addColumn<int>("playerRow");
        QTest::addColumn<int>("playerColumn");
        QTest::addColumn<int>("firstRow");
        QTest::addColumn<int>("firstColumn");
        const int rows = kKnownRows;
        const int widest = kKnownWidest;
        QTest::newRow("player inside")
            << 276 << 286 << 276 - int(kMaxGlyphGridRows / 2) << 286 - int(kMaxGlyphGridColumns / 2);
        QTest::newRow("player near the bottom right")
            << rows - 2 << widest - 3 << rows - int(kMaxGlyphGridRows) << widest - int(kMaxGlyphGridColumns);
    }

    void theCutMapIsTheWindowOfTheWholeMap() {
        QFETCH(int, playerRow);
        QFETCH(int, playerColumn);
        QFETCH(int, firstRow);
        QFETCH(int, firstColumn);
        const KnownMap map = KnownMap::withPlayerAt(playerRow, playerColumn);
        QCOMPARE(map.glyphs.at(playerRow).at(playerColumn).ch, QLatin1Char('@'));
        const QStringList kept = boundMapRows(map.rows);
        for (const QString& row : kept)
            QVERIFY(row.size() <= 8 * kMaxGlyphGridColumns);
        const GlyphGrid grid = parseAnsiMapToGlyphGrid(kept);
        QCOMPARE(grid.size(), kMaxGlyphGridRows);
        QCOMPARE(grid.front().size(), kMaxGlyphGridColumns);
        for (int r = 0; r < grid.size(); ++r) {
            const GlyphRow& whole = map.glyphs.at(firstRow + r);
            for (int c = 0; c < grid.at(r).size(); ++c) {
                const qsizetype column = firstColumn + c;
                const MapGlyph expected = column < whole.size() ? whole.at(column) : MapGlyph{};
                if (grid.at(r).at(c) != expected)
                    QFAIL(qPrintable(QStringLiteral("cell %1,%2").arg(r).arg(c)));
            }
        }
        QCOMPARE(findPlayerCell(grid), (MapCell{playerRow - firstRow, playerColumn - firstColumn}));
    }

    void rowsWithinTheBoundAreKept() {
        // As wide and as tall as the bound, with colour codes: nothing is rewritten.
        QStringList rows(int(kMaxGlyphGridRows),
                         E + "[31m" + QString(kMaxGlyphGridColumns, QLatin1Char('x')));
        rows[0] = QStringLiteral("  ");
        test::DebugLogCapture log;
        QCOMPARE(boundMapRows(rows), rows);
        QVERIFY(log.lines().isEmpty());
        // Few glyphs but a row of a million spaces is rewritten: the grid's work is bounded by its
        // text too.
        const QStringList spaced{QStringLiteral("x") + QString(1000000, QLatin1Char(' ')) +
                                 QStringLiteral("@")};
        const QStringList cut = boundMapRows(spaced);
        QCOMPARE(cut.size(), qsizetype(1));
        QVERIFY(cut.front().size() < 16);
        QCOMPARE(describe(parseAnsiMapToGlyphGrid(cut)), QStringLiteral("x:FFFFFFFF @:FFFFFFFF"));
    }
};

QTEST_APPLESS_MAIN(GlyphGridTest)
#include "glyph_grid_test.moc"
