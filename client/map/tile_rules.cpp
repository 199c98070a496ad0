/*
 * Turns text map rows and a status snapshot into a TileMapScene for the painters. buildScene
 * parses the rows into a glyph grid, reads the map type and snapshot once into a TileMapContext,
 * works out the player, walking distances and fog with WalkDistances, picks the window of cells to
 * show, and asks describeTile for each cell of that window. The same rules give the tile sides,
 * the pictures for themes, walls and special places, and the fingerprint TileMapInputs compares to
 * avoid redraws.
 */
#include "map/tile_rules.h"

#include "platform/json_text.h"

#include <QRandomGenerator>
#include <algorithm>
#include <array>

namespace quenlor {

namespace {

const QString kTiles = QStringLiteral("assets/map_tiles/");

// A chest or death coordinate: a number cut toward zero, null as 0. Anything else cannot place a
// marker, so the entry is skipped.
std::optional<int> markerCoordinate(const boost::json::value& v) {
    // A null coordinate counts as 0; when json::truncated yields nothing, the entry is skipped by
    // markerKey.
    return v.is_null() ? 0 : json::truncated(&v);
}

// The entry must be a list of at least two values, the first taken as the column and the second as
// the row; e.g. [4, 9] gives the key "9,4".
std::optional<QString> markerKey(const boost::json::value& entry) {
    if (!entry.is_array() || entry.get_array().size() < 2)
        return std::nullopt;
    const auto column = markerCoordinate(entry.get_array().at(0));
    const auto row = markerCoordinate(entry.get_array().at(1));
    if (!column || !row)
        return std::nullopt;
    return mapCellKey(*row, *column);
}

// The % operator keeps the sign of the value, so -5 % 4 is -1; adding the divisor and taking the
// remainder again gives 3. The divisor must be positive.
int positiveModulo(qint64 value, int divisor) {
    return int(((value % divisor) + divisor) % divisor);
}

// Also holds for negative values: an odd one gives -1, which is still not 0.
bool isEven(qint64 value) {
    return value % 2 == 0;
}

std::optional<TileMapScene> buildScene(const QStringList& rows, const std::optional<QString>& mapType,
                                       const boost::json::object* stats, bool minimap) {
    TileMapScene scene;
    // Blank rows are dropped before parsing; an empty grid returns nullopt here, so grid.front()
    // below is only reached with at least one row.
    scene.grid = parseAnsiMapToGlyphGrid(dropBlankMapRows(rows));
    if (glyphGridIsEmpty(scene.grid))
        return std::nullopt;
    const TileMapContext context(stats, mapType);
    const WalkDistances walk(scene.grid, context.campOrBoss());
    scene.player = walk.player();
    const int gridRows = int(scene.grid.size());
    const int gridWidth = int(scene.grid.front().size());
    // The overlay's window may start outside the grid; the minimap's always lies inside it.
    scene.window = minimap ? minimapWindow(scene.player, gridRows, gridWidth)
                           : tileMapWindow(scene.player, gridRows, gridWidth);
    // Tiles are appended row by row, each left to right, which is the order tileAt indexes as
    // windowRow times columns plus windowColumn.
    scene.tiles.reserve(scene.window.rows * scene.window.columns);
    const MapGlyph outside{QLatin1Char('#'), MapColors::kWhite};
    for (int y = scene.window.firstRow; y < scene.window.firstRow + scene.window.rows; ++y) {
        for (int x = scene.window.firstColumn; x < scene.window.firstColumn + scene.window.columns; ++x) {
            const bool inGrid = y >= 0 && x >= 0 && y < gridRows && x < gridWidth;
            scene.tiles.append(
                describeTile(scene.grid, context, walk, inGrid ? scene.grid.at(y).at(x) : outside, y, x));
        }
    }
    return scene;
}

} // namespace

// With mapSize 12 and uiScale 1 the overlay tile is 30.6 logical pixels.
double tileMapTileSide(double mapSize, double uiScale) {
    return mapSize * uiScale * 2.55;
}

// The same settings give a minimap tile of 26.4.
double minimapTileSide(double mapSize, double uiScale) {
    return mapSize * uiScale * 2.2;
}

std::optional<QString> mapTileAssetForTheme(const QString& theme) {
    static const std::array<QLatin1String, 10> kThemes = {
        QLatin1String("dark_woods"),         QLatin1String("enchanted_forest"),
        QLatin1String("abandoned_fields"),   QLatin1String("abandoned_town"),
        QLatin1String("abandoned_fortress"), QLatin1String("corrupted_swamp"),
        QLatin1String("dark_lands"),         QLatin1String("dark_battlefield"),
        QLatin1String("black_fortress"),     QLatin1String("black_tower")};
    // Trimming, lowercasing and turning spaces into underscores makes " Dark Woods" match
    // "dark_woods", giving "assets/map_tiles/dark_woods.png"; names not in the list give nullopt.
    QString key = theme.trimmed().toLower();
    key.replace(QLatin1Char(' '), QLatin1Char('_'));
    for (QLatin1String known : kThemes)
        if (key == known)
            return kTiles + key + QStringLiteral(".png");
    return std::nullopt;
}

QString impassibleTileAsset() {
    // The static is initialised on the first call only, so the number from 1 to 5 is drawn once
    // and every later call in the same run returns the same wall picture.
    static const int n = int(QRandomGenerator::global()->bounded(1, 6));
    return kTiles + QStringLiteral("impassible") + QString::number(n) + QStringLiteral(".png");
}

std::optional<SpecialPlace> specialPlaceFor(QChar ch, bool bossMap) {
    auto place = [](const char* name, const char* file) {
        return SpecialPlace{QString::fromLatin1(name), kTiles + QString::fromLatin1(file)};
    };
    // Checks run in this order: "O", "P" and "H" match in upper case only, while B, T, S, W and A
    // match in either case. "b" or "t" mean Boss and Treasury on boss maps and Bar and Temple
    // elsewhere; "$" is the Treasury only on boss maps and otherwise no place.
    const QChar upper = ch.toUpper();
    if (ch == QLatin1Char('O'))
        return place("Portal", "portal.png");
    if (ch == QLatin1Char('P'))
        return place("Healing Pools", "healing.png");
    if (ch == QLatin1Char('H'))
        return place("Auction House", "auction.png");
    if (upper == QLatin1Char('B'))
        return bossMap ? place("Boss", "boss.png") : place("Bar", "bar.png");
    if (upper == QLatin1Char('T'))
        return bossMap ? place("Treasury", "treasure.png") : place("Temple", "temple.png");
    if (ch == QLatin1Char('$') && bossMap)
        return place("Treasury", "treasure.png");
    if (upper == QLatin1Char('S'))
        return place("Shop", "shop.png");
    if (upper == QLatin1Char('W'))
        return place("Workshop", "workshop.png");
    if (upper == QLatin1Char('A'))
        return place("Arena", "arena.png");
    return std::nullopt;
}

QString mapCellKey(int row, int column) {
    return QString::number(row) + QLatin1Char(',') + QString::number(column);
}

TileMapContext::TileMapContext(const boost::json::object* stats, const std::optional<QString>& mapType)
    : m_type(mapType.value_or(QString()).toLower()) {
    // A null snapshot is read as an empty object, so each lookup below misses and the defaults
    // apply.
    const boost::json::object empty;
    const boost::json::object& s = stats ? *stats : empty;

    // An explicit boolean in the snapshot decides; without one, the map type containing
    // "openworld" or "outside" makes the map outdoor.
    const auto* outdoor = s.if_contains("map_is_outdoor");
    if (outdoor && outdoor->is_bool())
        m_outdoor = outdoor->get_bool();
    else
        m_outdoor = m_type.contains(QLatin1String("openworld")) || m_type.contains(QLatin1String("outside"));

    // Camp and boss maps never get a theme picture. "theme" is preferred over "map_theme", and an
    // unknown theme leaves the room picture to the indoor or outdoor choice.
    if (!campOrBoss()) {
        const auto* theme = json::field(s, "theme");
        if (!theme)
            theme = json::field(s, "map_theme");
        if (theme)
            m_themeRoom = mapTileAssetForTheme(json::toText(*theme).trimmed());
    }

    // Camps always use the third wall picture; other maps use the one drawn for the run.
    m_wall = campMap() ? kTiles + QStringLiteral("impassible3.png") : impassibleTileAsset();

    // Entries markerKey cannot read are skipped, and repeated cells collapse into one entry of the
    // set.
    if (const auto* chests = s.if_contains("map_chests"); chests && chests->is_array())
        for (const auto& entry : chests->get_array())
            if (const auto key = markerKey(entry))
                m_chests.insert(*key);
    // A death entry that is not a readable pair leaves no death marker.
    if (const auto* death = s.if_contains("map_death"))
        m_deathKey = markerKey(*death);

    // Only the cells a grid can have are read: the grid never grows past its bound.
    if (const auto* cells = s.if_contains("map_outdoor"); cells && cells->is_array()) {
        for (const auto& row : cells->get_array()) {
            // Reading stops at the grid's row limit, and each row is cut to the column limit; a
            // value that is not a boolean counts as indoor.
            if (m_cellOutdoor.size() == kMaxGlyphGridRows)
                break;
            // Keeping a nullopt for a row that is not a list keeps the later rows at their grid
            // indices.
            if (!row.is_array()) {
                m_cellOutdoor.append(std::nullopt);
                continue;
            }
            const auto& values = row.get_array();
            const qsizetype count = std::min(qsizetype(values.size()), kMaxGlyphGridColumns);
            QList<bool> flags;
            flags.reserve(count);
            for (qsizetype c = 0; c < count; ++c)
                flags.append(values[std::size_t(c)].is_bool() && values[std::size_t(c)].get_bool());
            m_cellOutdoor.append(std::move(flags));
        }
    }
}

bool TileMapContext::cellOutdoor(int row, int column) const {
    // Per-cell flags apply only on camp maps; a missing row, a row that was not a list, or a
    // column past its end falls back to the map-wide value.
    if (!campMap() || row < 0 || column < 0 || row >= m_cellOutdoor.size())
        return m_outdoor;
    const auto& flags = m_cellOutdoor.at(row);
    if (!flags || column >= flags->size())
        return m_outdoor;
    return flags->at(column);
}

QString TileMapContext::roomAssetForCell(int row, int column) const {
    // A theme picture replaces the indoor and outdoor choice for every room of the map.
    if (m_themeRoom)
        return *m_themeRoom;
    return kTiles + (cellOutdoor(row, column) ? QStringLiteral("outside_room.png")
                                              : QStringLiteral("inside_room.png"));
}

TileBorders passableEdgeBorders(const GlyphGrid& grid, const TileMapContext& context, int row, int column) {
    TileBorders b;
    // Camps and impassable cells get no borders at all.
    if (context.campMap() || !passableAt(grid, row, column))
        return b;
    const int rows = int(grid.size());
    const int width = grid.isEmpty() ? 0 : int(grid.front().size());
    auto inGrid = [&](int r, int c) { return r >= 0 && c >= 0 && r < rows && c < width; };
    // An edge line needs a wall inside the grid, so the grid's own border draws no line.
    auto wallAt = [&](int r, int c) { return inGrid(r, c) && !passableAt(grid, r, c); };
    b.top = wallAt(row - 1, column);
    b.right = wallAt(row, column + 1);
    b.bottom = wallAt(row + 1, column);
    b.left = wallAt(row, column - 1);
    // A corner square goes where both straight neighbours are passable but the diagonal between
    // them is not; e.g. topLeft when the cells above and to the left are open and the one
    // above-left is a wall.
    auto innerCorner = [&](int dr, int dc) {
        return passableAt(grid, row + dr, column) && passableAt(grid, row, column + dc) &&
               !passableAt(grid, row + dr, column + dc);
    };
    b.topLeft = innerCorner(-1, -1);
    b.topRight = innerCorner(-1, 1);
    b.bottomRight = innerCorner(1, 1);
    b.bottomLeft = innerCorner(1, -1);
    return b;
}

TileSpec describeTile(const GlyphGrid& grid, const TileMapContext& context, const WalkDistances& walk,
                      const MapGlyph& glyph, int row, int column) {
    TileSpec tile;
    tile.row = row;
    tile.column = column;
    // The picture's opacity starts as the fog; walls scale it down below.
    tile.fog = walk.fogOpacity(row, column);
    tile.opacity = tile.fog;
    const QChar ch = glyph.ch;

    // Borders, player, chest and death markers are set only for special places and rooms; walls
    // and empty tiles keep them all false.
    auto withMarkers = [&](TileSpec& t) {
        t.borders = passableEdgeBorders(grid, context, row, column);
        t.player = walk.player() == MapCell{row, column};
        const QString key = mapCellKey(row, column);
        t.chest = context.chests().contains(key);
        t.death = context.deathKey() && *context.deathKey() == key;
    };

    // Special places are tested first, so "O" is a portal and never reaches the wall test for "o".
    if (const auto special = specialPlaceFor(ch, context.bossMap())) {
        tile.kind = TileKind::Special;
        tile.picture = special->picture;
        tile.name = special->name;
        withMarkers(tile);
        return tile;
    }
    if (ch == QLatin1Char('o') || ch == QLatin1Char('#')) {
        tile.kind = TileKind::Wall;
        tile.picture = context.wallAsset();
        // E.g. a wall with fog 0.5 is drawn at 0.175.
        tile.opacity = 0.35 * tile.fog;
        // Turning and mirroring depend only on the cell, so each wall looks the same on every
        // redraw; e.g. row 2, column 3 gives 65 mod 4 = 1 quarter turn, 5 is odd so no horizontal
        // mirror, and 47 is odd so no vertical one. The products are taken in 64 bits.
        tile.quarterTurns = positiveModulo(31 * qint64(row) + column, 4);
        tile.mirrorHorizontalAxis = isEven(qint64(row) + column);
        tile.mirrorVerticalAxis = isEven(7 * qint64(row) + 11 * qint64(column));
        return tile;
    }
    if (ch == QLatin1Char('x') || ch == QLatin1Char('X') || ch == QLatin1Char('@')) {
        tile.kind = TileKind::Room;
        // A room glyph in the blue accent colour on a portal map gets the event picture; any other
        // room gets the cell's room picture.
        tile.picture = glyph.color == MapColors::kBlueAccent && context.portalMap()
                           ? kTiles + QStringLiteral("event.png")
                           : context.roomAssetForCell(row, column);
        withMarkers(tile);
        return tile;
    }
    // Any other glyph, such as a space, stays an empty tile with no picture or markers.
    return tile;
}

MapWindow tileMapWindow(MapCell player, int gridRows, int gridWidth) {
    // The player sits at row 7 and column 12 of a 15 x 25 window. Each axis is clamped only when
    // the grid spans the whole window: with width 40 and player column 5, the first column -7
    // becomes 0; with width 10 it stays -7.
    MapWindow w{player.row - 7, player.column - 12, 15, 25};
    if (gridWidth >= 25)
        w.firstColumn = std::clamp(w.firstColumn, 0, gridWidth - 25);
    if (gridRows >= 15)
        w.firstRow = std::clamp(w.firstRow, 0, gridRows - 15);
    return w;
}

MapWindow minimapWindow(MapCell player, int gridRows, int gridWidth) {
    MapWindow w;
    // E.g. a grid of 5 rows gives the first row 0 and 5 rows; player row 10 in 20 rows gives the
    // first row 7 and 7 rows.
    w.firstRow = std::clamp(player.row - 3, 0, std::max(0, gridRows - 7));
    w.firstColumn = std::clamp(player.column - 3, 0, std::max(0, gridWidth - 7));
    w.rows = std::max(0, std::min(w.firstRow + 7, gridRows) - w.firstRow);
    w.columns = std::max(0, std::min(w.firstColumn + 7, gridWidth) - w.firstColumn);
    return w;
}

std::optional<TileMapScene> buildTileMapScene(const QStringList& rows, const std::optional<QString>& mapType,
                                              const boost::json::object* stats) {
    return buildScene(rows, mapType, stats, false);
}

std::optional<TileMapScene> buildMinimapScene(const QStringList& rows, const std::optional<QString>& mapType,
                                              const boost::json::object* stats) {
    return buildScene(rows, mapType, stats, true);
}

TileMapInputs TileMapInputs::from(const QStringList& rows, const std::optional<QString>& mapType,
                                  const boost::json::object* stats, double mapSize, double uiScale) {
    // Without a snapshot the fingerprint stays empty; with one, each of the six keys adds
    // "key=<json>;", with nothing after "=" when the key is missing. Snapshot changes to other
    // keys leave the fingerprint, and so the drawing, unchanged.
    TileMapInputs inputs{rows, mapType, {}, mapSize, uiScale};
    if (stats) {
        for (const char* key :
             {"map_is_outdoor", "theme", "map_theme", "map_outdoor", "map_chests", "map_death"}) {
            inputs.statsFingerprint += key;
            inputs.statsFingerprint += '=';
            if (const auto* v = stats->if_contains(key))
                inputs.statsFingerprint += json::toJson(*v);
            inputs.statsFingerprint += ';';
        }
    }
    return inputs;
}

double allowedMinimapSide(double side, double largest) {
    // E.g. side 200 with largest 150 gives 150; largest 0 or 250 leaves 200.
    return largest > 0 && largest < side ? largest : side;
}

double wrapToSideScale(double side, double largest) {
    const double allowed = allowedMinimapSide(side, largest);
    // A shortfall under 0.01 counts as fitting, and a side of zero or less returns 1 rather than
    // dividing by it; side 200 with largest 150 gives 0.75.
    if (allowed >= side - 0.01 || side <= 0)
        return 1.0;
    return allowed / side;
}

} // namespace quenlor
