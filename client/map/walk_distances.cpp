/*
 * Works out where the player stands on the glyph grid, how many steps away each cell is, and how
 * much each cell fades with that distance. WalkDistances finds the player cell, runs the
 * breadth-first walk from it and keeps the result, so fogOpacity can be asked per cell without
 * walking again. What counts as walkable depends on whether the map is a camp or boss map, while
 * passableAt, used for edge borders, reads the glyph alone.
 */
#include "map/walk_distances.h"

#include <algorithm>
#include <cstdlib>
#include <deque>

namespace quenlor {

namespace {

int gridWidth(const GlyphGrid& grid) {
    return grid.isEmpty() ? 0 : int(grid.front().size());
}

bool inside(const GlyphGrid& grid, int row, int column) {
    // Tests the column against that row's own length, not the first row's.
    return row >= 0 && column >= 0 && row < grid.size() && column < grid.at(row).size();
}

} // namespace

bool isCampOrBossMap(const std::optional<QString>& mapType) {
    // A plain substring test on the type as given; with no type it is false.
    const QString type = mapType.value_or(QString());
    return type.contains(QLatin1String("camp")) || type.contains(QLatin1String("boss"));
}

MapCell findPlayerCell(const GlyphGrid& grid) {
    // The whole grid is searched for "@" before any red glyph is considered, so an "@" anywhere
    // wins over an earlier red one.
    for (int r = 0; r < grid.size(); ++r)
        for (int c = 0; c < grid.at(r).size(); ++c)
            if (grid.at(r).at(c).ch == QLatin1Char('@'))
                return {r, c};
    for (int r = 0; r < grid.size(); ++r)
        for (int c = 0; c < grid.at(r).size(); ++c)
            if (grid.at(r).at(c).color == MapColors::kRedAccent)
                return {r, c};
    // An empty grid yields cell (0, 0).
    return {int(grid.size()) / 2, gridWidth(grid) / 2};
}

bool isWalkable(const GlyphGrid& grid, int row, int column, bool campOrBoss) {
    if (!inside(grid, row, column))
        return false;
    const QChar ch = grid.at(row).at(column).ch;
    if (campOrBoss)
        return ch != QLatin1Char('#') && ch != QLatin1Char('o');
    return ch.toUpper() == QLatin1Char('X') || ch == QLatin1Char('@');
}

DistanceGrid mapDistanceGrid(const GlyphGrid& grid, int startRow, int startColumn, bool campOrBoss) {
    const int rows = int(grid.size());
    const int width = gridWidth(grid);
    // Every row is as wide as the first; -1 marks a cell the walk has not reached.
    DistanceGrid distances(rows, QList<int>(width, -1));
    if (startRow < 0 || startColumn < 0 || startRow >= rows || startColumn >= width ||
        !isWalkable(grid, startRow, startColumn, campOrBoss))
        return distances;
    distances[startRow][startColumn] = 0;
    // Cells are marked when queued, so each enters the queue once and keeps its shortest step
    // count; e.g. a cell two walkable steps right of the start gets 2.
    std::deque<MapCell> queue{{startRow, startColumn}};
    static constexpr int kSteps[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    while (!queue.empty()) {
        const MapCell cell = queue.front();
        queue.pop_front();
        const int next = distances[cell.row][cell.column] + 1;
        for (const auto& step : kSteps) {
            const int r = cell.row + step[0];
            const int c = cell.column + step[1];
            if (r < 0 || c < 0 || r >= rows || c >= width || distances[r][c] != -1 ||
                !isWalkable(grid, r, c, campOrBoss))
                continue;
            distances[r][c] = next;
            queue.push_back({r, c});
        }
    }
    return distances;
}

bool isPassableChar(QChar ch) {
    // A space is never passable here, although camp and boss maps count it as walkable.
    return ch != QLatin1Char('#') && ch != QLatin1Char('o') && ch != QLatin1Char(' ');
}

bool passableAt(const GlyphGrid& grid, int row, int column) {
    return inside(grid, row, column) && isPassableChar(grid.at(row).at(column).ch);
}

double fogOpacity(const DistanceGrid& distances, int row, int column, MapCell player, bool campOrBoss) {
    // With no distances at all, as for an empty grid, every cell is fully visible.
    if (distances.isEmpty())
        return 1.0;
    if (row < 0 || column < 0 || row >= distances.size() || column >= distances.at(row).size())
        return 0.25;
    int d = distances.at(row).at(column);
    if (d == -1) {
        if (!campOrBoss)
            return 0.25;
        // Measured straight across: player (2, 2) and cell (10, 5) give 11 steps, which with
        // radius 6 gives 1 - 5 x 0.12 = 0.4.
        d = std::abs(row - player.row) + std::abs(column - player.column);
    }
    const int radius = campOrBoss ? 6 : 5;
    if (d <= radius)
        return 1.0;
    // E.g. on other maps 8 steps give 1 - 3 x 0.12 = 0.64, and 12 steps give 0.16, raised to 0.25.
    return std::clamp(1.0 - (d - radius) * 0.12, 0.25, 1.0);
}

WalkDistances::WalkDistances(const GlyphGrid& grid, bool campOrBoss)
    : m_player(findPlayerCell(grid)), m_campOrBoss(campOrBoss),
      m_distances(mapDistanceGrid(grid, m_player.row, m_player.column, campOrBoss)) {}

int WalkDistances::distance(int row, int column) const {
    // A cell outside the grid answers -1, the same as an unreached one.
    if (row < 0 || column < 0 || row >= m_distances.size() || column >= m_distances.at(row).size())
        return -1;
    return m_distances.at(row).at(column);
}

double WalkDistances::fogOpacity(int row, int column) const {
    return quenlor::fogOpacity(m_distances, row, column, m_player, m_campOrBoss);
}

} // namespace quenlor
