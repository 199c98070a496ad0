// Map rows from arbitrary text: the glyph grid, the walking distances and the fog from the player,
// and the window cut around a position.
#include "fuzz_support.h"
#include "map/glyph_grid.h"
#include "map/map_capture.h"
#include "map/walk_distances.h"

using namespace quenlor;

namespace {

// The glyph grid's rows and columns, checked here against the grid's own bound.
void checkGridCap(const GlyphGrid& grid) {
    fuzz::require(grid.size() <= kMaxGlyphGridRows, "the glyph grid has at most its row cap");
    for (const GlyphRow& row : grid)
        fuzz::require(row.size() <= kMaxGlyphGridColumns, "a glyph grid row has at most its column cap");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUpOnce();
    if (size < 3)
        return 0;
    const bool campOrBoss = data[0] & 1;
    const int px = data[1];
    const int py = data[2];
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 3), qsizetype(size - 3));
    const QStringList rows = text.split(QLatin1Char('\n'));

    const GlyphGrid grid = parseAnsiMapToGlyphGrid(dropBlankMapRows(rows));
    checkGridCap(grid);
    const WalkDistances walk(grid, campOrBoss);
    const MapCell player = walk.player();
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
            walk.distance(player.row + dr, player.column + dc);
            walk.fogOpacity(player.row + dr, player.column + dc);
        }
    centerViewportFromGrid(rows, px, py, 15);
    centerViewportFromGrid(rows, px - 128, py - 128, 25);
    return 0;
}
