/*
 * Checks the rules that turn a glyph grid and a stats snapshot into tile scenes for the map
 * overlay and the minimap. Most slots build a whole scene with buildTileMapScene or
 * buildMinimapScene and inspect single tiles. A few call describeTile, passableEdgeBorders or
 * TileMapContext directly on a grid parsed by parseAnsiMapToGlyphGrid. The helper tileOf finds a
 * tile by grid row and column, while the scene's own tileAt takes indices relative to the window.
 * Both are used, so expected positions must be read with that difference in mind.
 */
#include "map/tile_rules.h"
#include "platform/json_text.h"

#include <QtTest>
#include <boost/json/array.hpp>

using namespace quenlor;

// addColumn and QFETCH need these types registered with the meta-type system.
Q_DECLARE_METATYPE(TileKind)
Q_DECLARE_METATYPE(TileBorders)
Q_DECLARE_METATYPE(MapWindow)

namespace {

// The escape character that starts ANSI colour sequences, used to colour glyphs inside test rows.
const QString E = QStringLiteral("\x1b");
const QString kTiles = QStringLiteral("assets/map_tiles/");

// The result is dereferenced without a check, so every literal passed here must parse to a JSON
// object.
boost::json::object stats(const char* text) {
    return *json::parseObject(std::string_view(text));
}

// The default 'X' makes every cell an ordinary room.
QStringList filled(int rows, int columns, QChar ch = QLatin1Char('X')) {
    return QStringList(rows, QString(columns, ch));
}

// Gives the distinct pictures of one kind, sorted and comma-joined, so a single name means every
// tile of that kind shares it.
QString picturesOf(const TileMapScene& scene, TileKind kind) {
    QStringList seen;
    for (const TileSpec& t : scene.tiles)
        if (t.kind == kind && !seen.contains(t.picture))
            seen << t.picture;
    seen.sort();
    return seen.join(QLatin1Char(','));
}

// Searches by grid position. A cell outside the window aborts the whole run through qFatal, rather
// than failing one check.
const TileSpec& tileOf(const TileMapScene& scene, int row, int column) {
    for (const TileSpec& t : scene.tiles)
        if (t.row == row && t.column == column)
            return t;
    qFatal("cell %d,%d is not in the window", row, column);
}

} // namespace

class TileRulesTest : public QObject {
    Q_OBJECT
  private slots:
    // 30.6 is the overlay tile side for a base of 12 at scale 1. The products check the overlay's
    // 25 by 15 window at scale 1.5 and the minimap's seven-tile square.
    void sizes() {
        QCOMPARE(tileMapTileSide(12, 1), 30.6);
        QVERIFY(qFuzzyCompare(tileMapTileSide(12, 1.5), 45.9));
        QVERIFY(qFuzzyCompare(tileMapTileSide(12, 1.5) * 25, 1147.5));
        QVERIFY(qFuzzyCompare(tileMapTileSide(12, 1.5) * 15, 688.5));
        QVERIFY(qFuzzyCompare(minimapTileSide(12, 1), 26.4));
        QVERIFY(qFuzzyCompare(minimapTileSide(12, 1) * 7, 184.8));
    }

    // largest is the space the card offers, and zero or negative means no limit. allowed is the
    // smaller of the natural 184.8 side and largest; scale is allowed divided by 184.8. For
    // example, 150 gives 150 and about 0.81.
    void wrapToSide_data() {
        QTest::addColumn<double>("largest");
        QTest::addColumn<double>("allowed");
        QTest::addColumn<double>("scale");
        QTest::newRow("no limit") << 0.0 << 184.8 << 1.0;
        QTest::newRow("negative is no limit") << -5.0 << 184.8 << 1.0;
        QTest::newRow("narrower card") << 150.0 << 150.0 << 150.0 / 184.8;
        QTest::newRow("wider card") << 300.0 << 184.8 << 1.0;
        // 184.795 falls only 0.005 short of 184.8. The allowed side follows the card, but the
        // scale stays exactly 1.
        QTest::newRow("within a hundredth") << 184.795 << 184.795 << 1.0;
    }
    void wrapToSide() {
        QFETCH(double, largest);
        QFETCH(double, allowed);
        QFETCH(double, scale);
        QVERIFY(qFuzzyCompare(allowedMinimapSide(184.8, largest), allowed));
        QVERIFY(qFuzzyCompare(wrapToSideScale(184.8, largest), scale));
    }

    // Glyphs are matched case by case, and some depend on the boss flag. b and t, and also $, name
    // places on boss maps, while B and T name others elsewhere. O and P are places but o and p are
    // not, and H stays Auction House on a boss map.
    void specialPlaces_data() {
        QTest::addColumn<QString>("ch");
        QTest::addColumn<bool>("boss");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("picture");
        QTest::newRow("O") << "O" << false << "Portal"
                           << "portal.png";
        QTest::newRow("o is no portal") << "o" << false << ""
                                        << "";
        QTest::newRow("P") << "P" << false << "Healing Pools"
                           << "healing.png";
        QTest::newRow("p is nothing") << "p" << false << ""
                                      << "";
        QTest::newRow("H") << "H" << true << "Auction House"
                           << "auction.png";
        QTest::newRow("b on boss map") << "b" << true << "Boss"
                                       << "boss.png";
        QTest::newRow("B elsewhere") << "B" << false << "Bar"
                                     << "bar.png";
        QTest::newRow("t on boss map") << "t" << true << "Treasury"
                                       << "treasure.png";
        QTest::newRow("T elsewhere") << "T" << false << "Temple"
                                     << "temple.png";
        QTest::newRow("$ on boss map") << "$" << true << "Treasury"
                                       << "treasure.png";
        QTest::newRow("$ elsewhere") << "$" << false << ""
                                     << "";
        QTest::newRow("s") << "s" << false << "Shop"
                           << "shop.png";
        QTest::newRow("w") << "w" << true << "Workshop"
                           << "workshop.png";
        QTest::newRow("a") << "a" << false << "Arena"
                           << "arena.png";
        QTest::newRow("x is a room") << "x" << false << ""
                                     << "";
    }
    void specialPlaces() {
        QFETCH(QString, ch);
        QFETCH(bool, boss);
        QFETCH(QString, name);
        QFETCH(QString, picture);
        // Only the first character of each row's string is passed.
        const auto place = specialPlaceFor(ch.at(0), boss);
        // An empty expected name stands for no place at all, so presence and fields share one row
        // format.
        QCOMPARE(place.has_value(), !name.isEmpty());
        if (place) {
            QCOMPARE(place->name, name);
            QCOMPARE(place->picture, kTiles + picture);
        }
    }

    // Theme names are trimmed, lowercased and joined with underscores before lookup. "tower" and
    // the empty string have no picture.
    void themes_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("picture");
        QTest::newRow("spaced and capitalised") << " Dark Woods "
                                                << "assets/map_tiles/dark_woods.png";
        QTest::newRow("snake case") << "black_tower"
                                    << "assets/map_tiles/black_tower.png";
        QTest::newRow("unknown") << "tower"
                                 << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void themes() {
        QFETCH(QString, theme);
        QFETCH(QString, picture);
        QCOMPARE(mapTileAssetForTheme(theme).value_or(QString()), picture);
    }

    // Any of impassible1 to impassible5 is accepted, but twenty further calls must agree, so the
    // choice holds within a run. Open-world contexts use that same picture, while bandit_camp gets
    // impassible3.
    void wallPictureIsDrawnOnce() {
        const QString wall = impassibleTileAsset();
        static const QRegularExpression shape(QStringLiteral("^assets/map_tiles/impassible[1-5]\\.png$"));
        QVERIFY2(shape.match(wall).hasMatch(), qPrintable(wall));
        for (int i = 0; i < 20; ++i)
            QCOMPARE(impassibleTileAsset(), wall);
        const boost::json::object none;
        QCOMPARE(TileMapContext(&none, QStringLiteral("openworld")).wallAsset(), wall);
        QCOMPARE(TileMapContext(&none, QStringLiteral("bandit_camp")).wallAsset(),
                 kTiles + "impassible3.png");
    }

    // The rows show precedence. Boss maps ignore the theme and use the inside picture, and a null
    // theme falls back to map_theme. Without a known theme, a boolean map_is_outdoor decides;
    // otherwise a type such as outside_ruins or openworld counts as outdoor and dungeon as indoor.
    void roomPictures_data() {
        QTest::addColumn<QString>("stats");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("rooms");
        QTest::newRow("theme on open world") << R"({"theme":"Dark Woods"})"
                                             << "openworld"
                                             << "assets/map_tiles/dark_woods.png";
        QTest::newRow("map_theme when theme is null") << R"({"theme":null,"map_theme":"corrupted swamp"})"
                                                      << "dungeon"
                                                      << "assets/map_tiles/corrupted_swamp.png";
        QTest::newRow("theme ignored on boss maps") << R"({"theme":"Dark Woods"})"
                                                    << "boss"
                                                    << "assets/map_tiles/inside_room.png";
        QTest::newRow("outside type is outdoor") << "{}"
                                                 << "outside_ruins"
                                                 << "assets/map_tiles/outside_room.png";
        QTest::newRow("map_is_outdoor wins") << R"({"map_is_outdoor":false})"
                                             << "openworld"
                                             << "assets/map_tiles/inside_room.png";
        QTest::newRow("non-boolean map_is_outdoor ignored") << R"({"map_is_outdoor":"no"})"
                                                            << "openworld"
                                                            << "assets/map_tiles/outside_room.png";
        QTest::newRow("indoors by default") << R"({"theme":"tower"})"
                                            << "dungeon"
                                            << "assets/map_tiles/inside_room.png";
    }
    void roomPictures() {
        QFETCH(QString, stats);
        QFETCH(QString, type);
        QFETCH(QString, rooms);
        const auto s = ::stats(stats.toUtf8().constData());
        // A plain 5 by 5 room grid, so every Room tile should share the one expected picture.
        const auto scene = buildTileMapScene(filled(5, 5), type, &s);
        QVERIFY(scene);
        QCOMPARE(picturesOf(*scene, TileKind::Room), rooms);
    }

    // On camp maps, map_outdoor gives one flag per cell, row by row. Only a literal true counts as
    // outdoor. A missing or malformed entry falls back to the map-wide map_is_outdoor. The
    // dark_woods theme picture is not used for these rooms, and no tile gets edge borders.
    void campMap() {
        const auto s =
            stats(R"({"map_outdoor":[[true,false,1],"row",[]],"map_is_outdoor":true,"theme":"dark_woods"})");
        const auto scene = buildTileMapScene({"xxxx", "x@x#", "xxxx"}, QStringLiteral("camp"), &s);
        QVERIFY(scene);
        QCOMPARE(tileOf(*scene, 0, 0).picture, kTiles + "outside_room.png");
        QCOMPARE(tileOf(*scene, 0, 1).picture, kTiles + "inside_room.png");
        QCOMPARE(tileOf(*scene, 0, 2).picture, kTiles + "inside_room.png");  // 1 is not true
        QCOMPARE(tileOf(*scene, 0, 3).picture, kTiles + "outside_room.png"); // past the list: the map's
        QCOMPARE(tileOf(*scene, 1, 0).picture, kTiles + "outside_room.png"); // row is not a list
        // The wall on a camp map takes impassible3 rather than the per-run wall picture.
        QCOMPARE(tileOf(*scene, 1, 3).picture, kTiles + "impassible3.png");
        for (const TileSpec& t : scene->tiles)
            QVERIFY(!t.borders.any());
    }

    // The overlay window is 15 rows by 25 columns, starting 7 rows and 12 columns before the
    // player, then held inside the grid when the grid is large enough. For example, 40 columns
    // with the player at 38 gives 26, held to 40 - 25 = 15. A 10 by 10 grid keeps -5 and -9, so
    // that window hangs off the grid.
    void overlayWindow_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("playerRow");
        QTest::addColumn<int>("playerColumn");
        QTest::addColumn<int>("firstRow");
        QTest::addColumn<int>("firstColumn");
        QTest::newRow("small grid centred on the player") << 10 << 10 << 2 << 3 << -5 << -9;
        QTest::newRow("wide grid clamped at the right") << 20 << 40 << 10 << 38 << 3 << 15;
        QTest::newRow("large grid clamped at the top left") << 30 << 30 << 1 << 1 << 0 << 0;
        QTest::newRow("exactly the window") << 15 << 25 << 14 << 24 << 0 << 0;
    }
    void overlayWindow() {
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(int, playerRow);
        QFETCH(int, playerColumn);
        QFETCH(int, firstRow);
        QFETCH(int, firstColumn);
        QCOMPARE(tileMapWindow({playerRow, playerColumn}, rows, columns),
                 (MapWindow{firstRow, firstColumn, 15, 25}));
    }

    // The window hangs past a 10 by 10 grid. It has 15 × 25 = 375 tiles, and its last column is -9
    // + 24 = 15. Every off-grid cell must become a wall at the 0.25 fog floor with a faint
    // opacity.
    void cellsOutsideTheGridAreFaintWalls() {
        QStringList rows = filled(10, 10);
        rows[2][3] = QLatin1Char('@');
        const boost::json::object none;
        const auto scene = buildTileMapScene(rows, QStringLiteral("dungeon"), &none);
        QVERIFY(scene);
        QCOMPARE(scene->tiles.size(), 375);
        QCOMPARE(scene->window, (MapWindow{-5, -9, 15, 25}));
        QCOMPARE(scene->tiles.front().row, -5);
        QCOMPARE(scene->tiles.back().column, 15);
        for (const TileSpec& t : scene->tiles) {
            const bool inGrid = t.row >= 0 && t.row < 10 && t.column >= 0 && t.column < 10;
            if (inGrid)
                continue;
            QCOMPARE(t.kind, TileKind::Wall);
            QCOMPARE(t.fog, 0.25);
            QVERIFY(qFuzzyCompare(t.opacity, 0.0875));
        }
        // tileAt takes window indices: the player at 2,3 minus the window origin -5,-9 gives 7,12.
        const TileSpec& player = scene->tileAt(7, 12);
        QVERIFY(player.player);
        QCOMPARE(player.kind, TileKind::Room);
        QCOMPARE(player.fog, 1.0);
    }

    // The numbers in the row comments are row × 31 + column. The quarter-turn count is their
    // remainder modulo 4, kept non-negative. Both mirror flags are set exactly when row plus
    // column is even.
    void wallTurns_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("turns");
        QTest::newRow("origin") << 0 << 0 << 0;
        QTest::newRow("1,2") << 1 << 2 << 1;     // 33 mod 4
        QTest::newRow("2,1") << 2 << 1 << 3;     // 63 mod 4
        QTest::newRow("-1,0") << -1 << 0 << 1;   // -31 mod 4, non-negative
        QTest::newRow("-5,-9") << -5 << -9 << 0; // -164 mod 4
        QTest::newRow("0,-3") << 0 << -3 << 1;
    }
    void wallTurns() {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, turns);
        // A one-cell grid is enough, because describeTile takes the position separately, so cells
        // far outside the grid can be tried.
        const GlyphGrid grid = parseAnsiMapToGlyphGrid({"#"});
        const boost::json::object none;
        const TileMapContext context(&none, QStringLiteral("dungeon"));
        const WalkDistances walk(grid, false);
        const TileSpec t = describeTile(grid, context, walk, MapGlyph{QLatin1Char('#')}, row, column);
        QCOMPARE(t.kind, TileKind::Wall);
        QCOMPARE(t.quarterTurns, turns);
        const bool even = (row + column) % 2 == 0;
        QCOMPARE(t.mirrorHorizontalAxis, even);
        QCOMPARE(t.mirrorVerticalAxis, even);
        QVERIFY(!t.player && !t.chest && !t.borders.any());
    }

    // map_chests pairs are column first: [4,2] marks row 2, column 4. A one-number pair or one
    // holding a string places nothing, while [null,null] counts as 0,0.
    void tilesByGlyph() {
        const auto s =
            stats(R"({"map_chests":[[4,2],[4],[1.9,0],["a",1],[null,null]],"map_death":[0,1,"x"]})");
        // The third row colours cells blue. The escape sequences take no cells, so the row still
        // has five cells, like the others.
        const QStringList rows{"x$TS@", "#xxxx", E + "[34mX" + E + "[0mxxx" + E + "[34mx"};
        const auto normal = buildTileMapScene(rows, QStringLiteral("dungeon"), &s);
        QVERIFY(normal);
        QCOMPARE(tileOf(*normal, 0, 1).kind, TileKind::Empty);
        QCOMPARE(tileOf(*normal, 0, 2).name, QStringLiteral("Temple"));
        QCOMPARE(tileOf(*normal, 0, 3).name, QStringLiteral("Shop"));
        QVERIFY(tileOf(*normal, 0, 4).player);
        QVERIFY(tileOf(*normal, 2, 4).chest);
        QVERIFY(tileOf(*normal, 0, 1).kind == TileKind::Empty && !tileOf(*normal, 0, 1).chest);
        QVERIFY(tileOf(*normal, 0, 0).chest);  // [null, null] is 0,0
        QVERIFY(!tileOf(*normal, 1, 1).chest); // "a" places nothing
        QVERIFY(tileOf(*normal, 1, 0).kind == TileKind::Wall && !tileOf(*normal, 1, 0).death);
        QCOMPARE(tileOf(*normal, 2, 0).picture, kTiles + "inside_room.png");
        QCOMPARE(tileOf(*normal, 1, 1).picture, kTiles + "inside_room.png");

        // On a boss map both $ and T become the Treasury.
        const auto boss = buildTileMapScene(rows, QStringLiteral("boss"), &s);
        QCOMPARE(tileOf(*boss, 0, 1).name, QStringLiteral("Treasury"));
        QCOMPARE(tileOf(*boss, 0, 2).name, QStringLiteral("Treasury"));

        // On portal maps the blue-coloured cells take the event picture and uncoloured rooms keep
        // the inside picture. On the dungeon map, the same coloured cell is an ordinary room.
        const auto portal = buildTileMapScene(rows, QStringLiteral("portal"), &s);
        QCOMPARE(tileOf(*portal, 2, 0).picture, kTiles + "event.png");
        QCOMPARE(tileOf(*portal, 2, 4).picture, kTiles + "event.png");
        QCOMPARE(tileOf(*portal, 2, 1).picture, kTiles + "inside_room.png");

        // map_death needs both coordinates: [1,1] marks row 1, column 1, and [1] marks nothing
        // anywhere.
        const auto s2 = stats(R"({"map_death":[1,1]})");
        const auto death = buildTileMapScene(rows, QStringLiteral("dungeon"), &s2);
        QVERIFY(tileOf(*death, 1, 1).death);
        const auto s3 = stats(R"({"map_death":[1]})");
        const auto noDeath = buildTileMapScene(rows, QStringLiteral("dungeon"), &s3);
        for (const TileSpec& t : noDeath->tiles)
            QVERIFY(!t.death);
    }

    // The out-of-range numbers count as 0. Keys are made as row then column: [1e400,1] gives row
    // 1, column 0, and the death pair [3,-1e400] gives row 0, column 3.
    void infiniteMarkerCoordinatesCountAsZero() {
        const auto s = stats(R"({"map_chests":[[1e400,1],[2,1]],"map_death":[3,-1e400]})");
        const TileMapContext context(&s, QStringLiteral("dungeon"));
        QCOMPARE(context.chests(), (QSet<QString>{mapCellKey(1, 0), mapCellKey(1, 2)}));
        QCOMPARE(context.deathKey(), std::optional<QString>(mapCellKey(0, 3)));
    }

    void noMarkersOnAWallPlayer() {
        // The red glyph marks the player, but a wall tile never carries a marker.
        const boost::json::object none;
        const auto scene = buildTileMapScene({"xx" + E + "[31m#" + E + "[0mxx"}, std::nullopt, &none);
        QVERIFY(scene);
        // The scene still records the red cell as the player position, though the tile there is a
        // wall without the player flag.
        QCOMPARE(scene->player, (MapCell{0, 2}));
        QCOMPARE(tileOf(*scene, 0, 2).kind, TileKind::Wall);
        QVERIFY(!tileOf(*scene, 0, 2).player);
    }

    // Borders mark where a passable tile meets something that is not passable. A wall or 'o'
    // beside it gives a side. A wall only on the diagonal, with both sides passable, gives an
    // inner corner. The grid edge gives nothing, and the named places S, P, O and A count as
    // passable.
    void borders_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<TileBorders>("borders");
        TileBorders topLeft;
        topLeft.top = topLeft.left = true;
        QTest::newRow("walls above and left") << QStringList{"###", "#XX", "#XX"} << 1 << 1 << topLeft;
        TileBorders corner;
        corner.bottomRight = true;
        QTest::newRow("inner corner bottom right") << QStringList{"XX", "X#"} << 0 << 0 << corner;
        QTest::newRow("grid edges draw nothing") << QStringList{"X"} << 0 << 0 << TileBorders{};
        TileBorders spaces;
        spaces.right = spaces.left = true;
        QTest::newRow("o is not passable") << QStringList{"oXo"} << 0 << 1 << spaces;
        QTest::newRow("a wall has no borders") << QStringList{"X#X"} << 0 << 1 << TileBorders{};
        TileBorders all;
        all.topLeft = all.topRight = all.bottomRight = all.bottomLeft = true;
        QTest::newRow("four inner corners") << QStringList{"#S#", "PXO", "#A#"} << 1 << 1 << all;
    }
    void borders() {
        QFETCH(QStringList, rows);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(TileBorders, borders);
        const GlyphGrid grid = parseAnsiMapToGlyphGrid(rows);
        const boost::json::object none;
        QCOMPARE(passableEdgeBorders(grid, TileMapContext(&none, QStringLiteral("dungeon")), row, column),
                 borders);
        // The same grid on a camp map never draws borders.
        QCOMPARE(passableEdgeBorders(grid, TileMapContext(&none, QStringLiteral("camp")), row, column),
                 TileBorders{});
    }

    // The minimap window is 7 by 7, starting 3 before the player and held inside the grid. For
    // example, the player at column 20 of 25 gives 17, within 25 - 7 = 18. A grid smaller than 7
    // is shown whole from 0, without the padding the overlay window uses.
    void minimapWindows_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<MapWindow>("window");
        QStringList wide = filled(15, 25);
        wide[0][20] = QLatin1Char('@');
        QTest::newRow("player at the top edge") << wide << MapWindow{0, 17, 7, 7};
        QTest::newRow("small grid") << filled(3, 5) << MapWindow{0, 0, 3, 5};
        QStringList middle = filled(20, 20);
        middle[10][10] = QLatin1Char('@');
        QTest::newRow("centred") << middle << MapWindow{7, 7, 7, 7};
    }
    void minimapWindows() {
        QFETCH(QStringList, rows);
        QFETCH(MapWindow, window);
        const boost::json::object none;
        const auto scene = buildMinimapScene(rows, std::nullopt, &none);
        QVERIFY(scene);
        QCOMPARE(scene->window, window);
        // The tile count equals the window's area, so no padding tiles are added.
        QCOMPARE(scene->tiles.size(), window.rows * window.columns);
    }

    // A list-form map of one 100,000-glyph row over 10,000 short rows draws the window around the
    // player of a grid within its bound, and the tiles around the player are the map's own.
    void aMapBeyondTheGridBoundDrawsAroundThePlayer() {
        // The first row is 100,000 glyphs wide, above 10,000 rows of seven glyphs, with the player
        // on row 7000.
        QStringList rows{QString(100000, QLatin1Char('X'))};
        for (int r = 1; r <= 10000; ++r)
            rows << (r == 7000   ? QStringLiteral("#xx@x#S")
                     : r == 6999 ? QStringLiteral("#xxPxx#")
                                 : QStringLiteral("#xxxxx#"));
        // Outdoor flags as many as the map's cells: only those a grid can have are read.
        boost::json::array outdoor;
        // A 2000 by 2000 list of outdoor flags, far more than the kept grid can use.
        for (int r = 0; r < 2000; ++r)
            outdoor.push_back(boost::json::array(2000, true));
        boost::json::object s;
        s["map_outdoor"] = outdoor;
        // Both builders must apply the same bound to the same input.
        for (const bool minimap : {false, true}) {
            const auto scene = minimap ? buildMinimapScene(rows, QStringLiteral("camp"), &s)
                                       : buildTileMapScene(rows, QStringLiteral("camp"), &s);
            QVERIFY(scene);
            QCOMPARE(scene->grid.size(), kMaxGlyphGridRows);
            // The very wide first row is not kept as the front row; the kept rows are the
            // seven-glyph ones around the player.
            QCOMPARE(scene->grid.front().size(), qsizetype(7));
            const MapCell player{int(kMaxGlyphGridRows / 2), 3};
            QCOMPARE(scene->player, player);
            QCOMPARE(tileOf(*scene, player.row, player.column).player, true);
            // The kept rows keep their relative order: the Healing Pools glyph from the row above
            // sits just above the player, and the shop stays at column 6 of the player's row.
            QCOMPARE(tileOf(*scene, player.row - 1, player.column).name, QStringLiteral("Healing Pools"));
            QCOMPARE(tileOf(*scene, player.row, 6).name, QStringLiteral("Shop"));
            QCOMPARE(tileOf(*scene, player.row, 0).kind, TileKind::Wall);
            // The flag list reaches the kept cells, so the first room beside the wall is outdoor.
            QCOMPARE(tileOf(*scene, player.row, 1).picture, kTiles + QStringLiteral("outside_room.png"));
        }
    }

    // An empty list or rows of only blanks give no scene, whichever builder is used.
    void noMap() {
        const boost::json::object none;
        QVERIFY(!buildTileMapScene({}, std::nullopt, &none));
        QVERIFY(!buildTileMapScene({"   ", ""}, std::nullopt, &none));
        QVERIFY(!buildMinimapScene({" "}, std::nullopt, nullptr));
        // No snapshot at all still draws the rows.
        QVERIFY(buildMinimapScene({"X@X"}, std::nullopt, nullptr));
    }
};

QTEST_APPLESS_MAIN(TileRulesTest)
#include "tile_rules_test.moc"
