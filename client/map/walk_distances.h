#pragma once

#include "map/glyph_grid.h"

#include <QList>
#include <optional>

namespace quenlor {

struct MapCell {
    int row = 0;
    int column = 0;
    friend bool operator==(const MapCell&, const MapCell&) = default;
};

// Steps from the player to each cell, row by row; -1 where the player cannot walk.
using DistanceGrid = QList<QList<int>>;

// Camps and boss areas are walked freely between walls, and their fog reaches further.
bool isCampOrBossMap(const std::optional<QString>& mapType);

// The first "@" (rows from the top, each from the left), else the first glyph in the red accent
// colour, else the middle of the grid.
MapCell findPlayerCell(const GlyphGrid& grid);

// Walkable inside the grid: on camp or boss maps anything but "#" and "o"; elsewhere only "x", "X"
// and "@".
bool isWalkable(const GlyphGrid& grid, int row, int column, bool campOrBoss);

// Breadth-first walking distance from the start cell (four neighbours, no diagonals). All -1 when the
// start is outside the grid or not walkable.
DistanceGrid mapDistanceGrid(const GlyphGrid& grid, int startRow, int startColumn, bool campOrBoss);

// Passability for the edge borders, the same on every map: anything but "#", "o" and a space.
bool isPassableChar(QChar ch);
bool passableAt(const GlyphGrid& grid, int row, int column);

// Opacity of a cell faded by its walking distance from the player: 1.0 within the radius (6 on camp
// or boss maps, 5 elsewhere), then 0.12 less per step, never below 0.25. Cells outside the grid and,
// except on camp or boss maps, unreached cells are at 0.25; camp or boss maps measure an unreached
// cell straight across the grid.
double fogOpacity(const DistanceGrid& distances, int row, int column, MapCell player, bool campOrBoss);

// What one drawing of the map works out once: the player cell, the distances and the fog.
class WalkDistances {
  public:
    WalkDistances(const GlyphGrid& grid, bool campOrBoss);

    MapCell player() const { return m_player; }
    bool campOrBoss() const { return m_campOrBoss; }
    const DistanceGrid& distances() const { return m_distances; }
    int distance(int row, int column) const;
    double fogOpacity(int row, int column) const;

  private:
    MapCell m_player;
    bool m_campOrBoss;
    DistanceGrid m_distances;
};

} // namespace quenlor
