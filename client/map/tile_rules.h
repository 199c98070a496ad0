#pragma once

#include "map/glyph_grid.h"
#include "map/walk_distances.h"

#include <QList>
#include <QSet>
#include <QString>
#include <boost/json/object.hpp>
#include <optional>
#include <string>

namespace quenlor {

// Which picture goes on which cell of the tile map and the minimap, and what is layered over it.
// Pure rules: the painters only draw what these describe.

// The tile side of the map overlay and of the minimap, from the "mapSize" and "uiScale" settings.
double tileMapTileSide(double mapSize, double uiScale);
double minimapTileSide(double mapSize, double uiScale);

// "assets/map_tiles/<theme>.png" for the area themes that have their own room picture.
std::optional<QString> mapTileAssetForTheme(const QString& theme);

// One of the five wall pictures, drawn once per run of the client.
QString impassibleTileAsset();

// A named place drawn with its own picture.
struct SpecialPlace {
    QString name;
    QString picture;
};
std::optional<SpecialPlace> specialPlaceFor(QChar ch, bool bossMap);

// What a drawing reads from the map type and the status snapshot, worked out once.
class TileMapContext {
  public:
    TileMapContext(const boost::json::object* stats, const std::optional<QString>& mapType);

    const QString& mapType() const { return m_type; }
    bool campMap() const { return m_type.contains(QLatin1String("camp")); }
    bool bossMap() const { return m_type.contains(QLatin1String("boss")); }
    bool portalMap() const { return m_type.contains(QLatin1String("portal")); }
    bool campOrBoss() const { return campMap() || bossMap(); }
    bool outdoor() const { return m_outdoor; }
    const std::optional<QString>& themeRoomAsset() const { return m_themeRoom; }
    const QString& wallAsset() const { return m_wall; }
    const QSet<QString>& chests() const { return m_chests; }
    const std::optional<QString>& deathKey() const { return m_deathKey; }

    // Indoor or outdoor: camps decide cell by cell from "map_outdoor", other maps as a whole.
    bool cellOutdoor(int row, int column) const;
    // The room picture of a cell: the theme's, else the outdoor or the indoor one.
    QString roomAssetForCell(int row, int column) const;

  private:
    QString m_type;
    bool m_outdoor = false;
    std::optional<QString> m_themeRoom;
    QString m_wall;
    QSet<QString> m_chests;
    std::optional<QString> m_deathKey;
    // "map_outdoor" row by row; a row that is not a list is kept as nullopt.
    QList<std::optional<QList<bool>>> m_cellOutdoor;
};

// "row,column", the key of the chest set and the death marker.
QString mapCellKey(int row, int column);

enum class TileKind { Empty, Wall, Room, Special };

// Thin lines along the edges of the walkable area, and small squares in its inner corners.
struct TileBorders {
    bool top = false;
    bool right = false;
    bool bottom = false;
    bool left = false;
    bool topLeft = false;
    bool topRight = false;
    bool bottomRight = false;
    bool bottomLeft = false;

    bool any() const {
        return top || right || bottom || left || topLeft || topRight || bottomRight || bottomLeft;
    }
    friend bool operator==(const TileBorders&, const TileBorders&) = default;
};

TileBorders passableEdgeBorders(const GlyphGrid& grid, const TileMapContext& context, int row, int column);

struct TileSpec {
    int row = 0;
    int column = 0;
    TileKind kind = TileKind::Empty;
    QString picture;
    QString name;         // hover tip of a special place
    double fog = 1.0;     // the cell's fog opacity
    double opacity = 1.0; // of the picture: the fog, or 0.35 x fog for walls
    // Walls only: quarter turns clockwise and mirroring, so neighbouring walls look different.
    int quarterTurns = 0;
    bool mirrorHorizontalAxis = false;
    bool mirrorVerticalAxis = false;
    TileBorders borders;
    bool player = false;
    bool chest = false;
    bool death = false;
};

// The tile of the glyph at (row, column); cells outside the grid come as a white "#".
TileSpec describeTile(const GlyphGrid& grid, const TileMapContext& context, const WalkDistances& walk,
                      const MapGlyph& glyph, int row, int column);

// The cells a drawing shows: the first row and column (possibly outside the grid) and the count.
struct MapWindow {
    int firstRow = 0;
    int firstColumn = 0;
    int rows = 0;
    int columns = 0;
    friend bool operator==(const MapWindow&, const MapWindow&) = default;
};

// 25 x 15 cells around the player; clamped to the grid only where it is large enough, so a small grid
// is centred on the player with walls around it.
MapWindow tileMapWindow(MapCell player, int gridRows, int gridWidth);
// Up to 7 x 7 cells around the player, always inside the grid.
MapWindow minimapWindow(MapCell player, int gridRows, int gridWidth);

// Everything one drawing shows, tile by tile, rows top first.
struct TileMapScene {
    GlyphGrid grid;
    MapWindow window;
    MapCell player;
    QList<TileSpec> tiles;

    const TileSpec& tileAt(int windowRow, int windowColumn) const {
        return tiles.at(windowRow * window.columns + windowColumn);
    }
};

// The overlay's tile map and the minimap of the given rows; nullopt when there is no map to draw.
std::optional<TileMapScene> buildTileMapScene(const QStringList& rows, const std::optional<QString>& mapType,
                                              const boost::json::object* stats);
std::optional<TileMapScene> buildMinimapScene(const QStringList& rows, const std::optional<QString>& mapType,
                                              const boost::json::object* stats);

// What a map drawing reads, compared cheaply so a view redraws only when something it shows changed.
struct TileMapInputs {
    QStringList rows;
    std::optional<QString> mapType;
    // The snapshot keys the tiles read, as compact JSON.
    std::string statsFingerprint;
    double mapSize = 12.0;
    double uiScale = 1.0;

    static TileMapInputs from(const QStringList& rows, const std::optional<QString>& mapType,
                              const boost::json::object* stats, double mapSize, double uiScale);
    friend bool operator==(const TileMapInputs&, const TileMapInputs&) = default;
};

// The side a square element of side `side` takes when at most `largest` is allowed (0 or less: no
// limit), and the factor it is scaled by to get there.
double allowedMinimapSide(double side, double largest);
double wrapToSideScale(double side, double largest);

} // namespace quenlor
