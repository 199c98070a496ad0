#pragma once

// A status report carrying a small open-world map, so the minimap and the map overlay have tiles to
// draw: a grid of walls with floor inside `floor`, trees on every seventh diagonal when asked, and the
// player at `player`. Header only, so the benchmarks can use it too.
#include <QLatin1Char>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

namespace quenlor::test {

inline QString walledMapStatusLine(QSize grid, QRect floor, QPoint player, bool trees = false) {
    QStringList rows(grid.height(), QString(grid.width(), QLatin1Char('#')));
    for (int y = floor.top(); y <= floor.bottom(); ++y)
        for (int x = floor.left(); x <= floor.right(); ++x)
            rows[y][x] = trees && (x + y) % 7 == 0 ? QLatin1Char('T') : QLatin1Char('.');
    rows[player.y()][player.x()] = QLatin1Char('@');
    QStringList quoted;
    for (const QString& r : rows)
        quoted << QLatin1Char('"') + r + QLatin1Char('"');
    return QStringLiteral(R"(__STATS__ {"name":"Ann","hp":40,"max_hp":50,"mp":20,"max_mp":30,)"
                          R"("map_type":"openworld","map":{"type":"openworld","grid":[%1],)"
                          R"("player":{"x":%2,"y":%3}}})")
               .arg(quoted.join(u','))
               .arg(player.x())
               .arg(player.y()) +
           QLatin1Char('\n');
}

} // namespace quenlor::test
