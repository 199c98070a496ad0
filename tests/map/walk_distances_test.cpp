/*
 * Checks the helpers that turn ANSI-coloured text rows into a glyph grid and measure walking over
 * it: finding the player, which glyphs are walkable or passable, step counts from the player, and
 * fog opacity. Each data-driven slot pairs a _data method, which builds rows through grid(), with
 * a body that fetches one row at a time. findPlayerCell supplies the start cell for
 * mapDistanceGrid, and WalkDistances answers fogOpacity from the grid alone; the campOrBoss flag
 * changes the walking rules throughout.
 */
#include "map/walk_distances.h"

#include <QtTest>

using namespace quenlor;

using Distances = QList<QList<int>>;
// Needed so MapCell can be a QTest column and a QFETCH target.
Q_DECLARE_METATYPE(MapCell)

namespace {

// The escape character that starts an ANSI colour sequence such as E + "[31m".
const QString E = QStringLiteral("\x1b");

// Colour codes disappear from the parsed glyphs, and short rows are padded with spaces, which
// spaceIsNeverPassable relies on.
GlyphGrid grid(const QStringList& rows) {
    return parseAnsiMapToGlyphGrid(rows);
}

} // namespace

class WalkDistancesTest : public QObject {
    Q_OBJECT
  private slots:
    // The expected order, read off the rows, is the first @ in row-major order, then a red glyph,
    // then the centre from halving each dimension. A 15 by 15 grid gives (7, 7) and a 2 by 4 grid
    // gives (1, 2).
    void playerCell_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<MapCell>("player");
        QTest::newRow("first @ wins") << QStringList{"XXX", "X@X", "@XX"} << MapCell{1, 1};
        QTest::newRow("@ before a red glyph")
            << QStringList{E + "[31mX" + E + "[0mXX", "XX@"} << MapCell{1, 2};
        QTest::newRow("red glyph without @") << QStringList{"XXX", "X" + E + "[91mO"} << MapCell{1, 1};
        QTest::newRow("neither: the middle")
            << QStringList(15, QString(15, QLatin1Char('X'))) << MapCell{7, 7};
        QTest::newRow("middle of an even grid") << QStringList{"XXXX", "XXXX"} << MapCell{1, 2};
    }
    void playerCell() {
        QFETCH(QStringList, rows);
        QFETCH(MapCell, player);
        QCOMPARE(findPlayerCell(grid(rows)), player);
    }

    // Each glyph yields one row per map kind, and both rows share a passable value because
    // passability ignores the flag. Only x, X and @ are walkable on a normal map. o and # are
    // never walkable, and the others, tab included, are walkable only on camp or boss maps.
    void walkable_data() {
        QTest::addColumn<QString>("ch");
        QTest::addColumn<bool>("campOrBoss");
        QTest::addColumn<bool>("walkable");
        QTest::addColumn<bool>("passable");
        const struct {
            const char* ch;
            bool camp;
            bool normal;
            bool passable;
        } cases[] = {{"x", true, true, true},    {"X", true, true, true},  {"@", true, true, true},
                     {"o", false, false, false}, {"O", true, false, true}, {"#", false, false, false},
                     {"S", true, false, true},   {"P", true, false, true}, {"$", true, false, true},
                     {"\t", true, false, true}};
        for (const auto& c : cases) {
            QTest::addRow("'%s' camp", c.ch) << QString::fromLatin1(c.ch) << true << c.camp << c.passable;
            QTest::addRow("'%s' normal", c.ch)
                << QString::fromLatin1(c.ch) << false << c.normal << c.passable;
        }
    }
    void walkable() {
        QFETCH(QString, ch);
        QFETCH(bool, campOrBoss);
        QFETCH(bool, walkable);
        QFETCH(bool, passable);
        const GlyphGrid g = grid({ch});
        QCOMPARE(isWalkable(g, 0, 0, campOrBoss), walkable);
        QCOMPARE(isPassableChar(ch.at(0)), passable);
        QCOMPARE(passableAt(g, 0, 0), passable);
        // Nothing outside the grid is walkable or passable.
        QVERIFY(!isWalkable(g, 0, 1, true) && !isWalkable(g, -1, 0, true));
        QVERIFY(!passableAt(g, 1, 0) && !passableAt(g, 0, -1));
    }

    // Row "X" is padded to the width of "XXX", so (0, 2) holds a space: not passable, yet walkable
    // on camp and boss maps.
    void spaceIsNeverPassable() {
        // A padded row holds real space glyphs.
        const GlyphGrid g = grid({"X", "XXX"});
        QVERIFY(!passableAt(g, 0, 2));
        QVERIFY(isWalkable(g, 0, 2, true));
        QVERIFY(!isWalkable(g, 0, 2, false));
    }

    // Cells hold orthogonal step counts from the player, and -1 marks a cell that was not reached.
    // In the detour row, (0, 2) is 4 because the path goes down, right, right and up. In the last
    // row the player stands on an O, which a normal map cannot walk, so even the start is -1.
    void distances_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("campOrBoss");
        QTest::addColumn<Distances>("distances");
        QTest::newRow("wall hides the cell behind it")
            << QStringList{"X@X#X"} << false << Distances{{1, 0, 1, -1, -1}};
        QTest::newRow("no diagonal steps")
            << QStringList{"@#", "#X"} << false << Distances{{0, -1}, {-1, -1}};
        QTest::newRow("detour around a wall")
            << QStringList{"@#X", "XXX"} << false << Distances{{0, -1, 4}, {1, 2, 3}};
        QTest::newRow("camp walks over letters and O, not o")
            << QStringList{"@SOo."} << true << Distances{{0, 1, 2, -1, -1}};
        QTest::newRow("normal map stops at letters") << QStringList{"@SX"} << false << Distances{{0, -1, -1}};
        QTest::newRow("player found by colour on an O: nothing reached")
            << QStringList{"X" + E + "[31mO" + E + "[0mX"} << false << Distances{{-1, -1, -1}};
    }
    void distances() {
        QFETCH(QStringList, rows);
        QFETCH(bool, campOrBoss);
        QFETCH(Distances, distances);
        const GlyphGrid g = grid(rows);
        const MapCell p = findPlayerCell(g);
        QCOMPARE(mapDistanceGrid(g, p.row, p.column, campOrBoss), distances);
    }

    // A start off the grid yields a grid-shaped list of -1, and an empty grid yields an empty
    // list.
    void startOutsideTheGrid() {
        const GlyphGrid g = grid({"XX", "XX"});
        QCOMPARE(mapDistanceGrid(g, 2, 0, false), (Distances{{-1, -1}, {-1, -1}}));
        QCOMPARE(mapDistanceGrid(g, 0, -1, true), (Distances{{-1, -1}, {-1, -1}}));
        QCOMPARE(mapDistanceGrid(GlyphGrid{}, 0, 0, false), Distances{});
    }

    // In the corridor the step count equals the column. Opacity is 1.0 up to radius 5, then falls
    // by 0.12 per step beyond it and is held at 0.25, which is why seven beyond (0.16) reads 0.25.
    void fog_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("campOrBoss");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<double>("opacity");
        const QString corridor = "@" + QString(14, QLatin1Char('X'));
        QTest::newRow("within radius") << QStringList{corridor} << false << 0 << 5 << 1.0;
        QTest::newRow("one beyond") << QStringList{corridor} << false << 0 << 6 << 0.88;
        QTest::newRow("two beyond") << QStringList{corridor} << false << 0 << 7 << 0.76;
        QTest::newRow("seven beyond is the floor") << QStringList{corridor} << false << 0 << 12 << 0.25;
        QTest::newRow("outside the grid") << QStringList{corridor} << false << 1 << 0 << 0.25;
        QTest::newRow("unreached on a normal map") << QStringList{"@#X"} << false << 0 << 2 << 0.25;
        // Camp: a cell walled off three columns and two rows away counts 5 steps across the grid.
        const QStringList camp{"@x#XXXXXXX", "xx#XXXXXXX", "###XXXXXXX"};
        // Unreached camp cells are counted as rows plus columns against radius 6: (2, 3) is 5 and
        // clear, (2, 5) is 7 and one beyond, and (1, 7) is 8 and two beyond.
        QTest::newRow("camp unreached within radius") << camp << true << 2 << 3 << 1.0;
        QTest::newRow("camp unreached beyond radius") << camp << true << 2 << 5 << 0.88;
        QTest::newRow("camp unreached at 8") << camp << true << 1 << 7 << 0.76;
        QTest::newRow("camp radius is 6") << QStringList{corridor} << true << 0 << 6 << 1.0;
    }
    void fog() {
        QFETCH(QStringList, rows);
        QFETCH(bool, campOrBoss);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(double, opacity);
        const WalkDistances walk(grid(rows), campOrBoss);
        // On failure, the message prints the actual opacity.
        QVERIFY2(qFuzzyCompare(walk.fogOpacity(row, column), opacity),
                 qPrintable(QString::number(walk.fogOpacity(row, column))));
    }

    void fogWithoutDistances() {
        // With no distance list the free function returns 1.0 whatever the cell.
        QCOMPARE(fogOpacity(Distances{}, 3, 3, MapCell{0, 0}, false), 1.0);
        // The player's own cell is fogged when the player stands where nobody can walk.
        const WalkDistances walk(grid({"X" + E + "[31mO" + E + "[0mX"}), false);
        QCOMPARE(walk.fogOpacity(0, 1), 0.25);
    }

    void campOrBossTypes() {
        QVERIFY(isCampOrBossMap(QStringLiteral("camp")));
        QVERIFY(isCampOrBossMap(QStringLiteral("deep_bosslair")));
        QVERIFY(!isCampOrBossMap(QStringLiteral("openworld")));
        QVERIFY(!isCampOrBossMap(std::nullopt));
    }
};

// No QApplication is created, because nothing here needs widgets.
QTEST_APPLESS_MAIN(WalkDistancesTest)
#include "walk_distances_test.moc"
