#pragma once

#include <QList>
#include <QRgb>
#include <QString>
#include <QStringList>

namespace quenlor {

// Colours a map row's ANSI codes give its glyphs (ARGB, compared by exact value).
namespace MapColors {
inline constexpr QRgb kWhite = 0xFFFFFFFF;
inline constexpr QRgb kGrey = 0xFF9E9E9E;
// Marks the player when the grid has no "@".
inline constexpr QRgb kRedAccent = 0xFFFF5252;
inline constexpr QRgb kGreenAccent = 0xFF69F0AE;
inline constexpr QRgb kYellowAccent = 0xFFFFFF00;
// Marks event rooms on portal maps.
inline constexpr QRgb kBlueAccent = 0xFF448AFF;
inline constexpr QRgb kPurpleAccent = 0xFFE040FB;
inline constexpr QRgb kCyanAccent = 0xFF18FFFF;
} // namespace MapColors

// One cell of the glyph grid: one UTF-16 code unit of a map row and its colour.
struct MapGlyph {
    QChar ch = QLatin1Char(' ');
    QRgb color = MapColors::kWhite;

    friend bool operator==(const MapGlyph&, const MapGlyph&) = default;
};

using GlyphRow = QList<MapGlyph>;
// Rows top first; after parsing every row has the length of the longest one.
using GlyphGrid = QList<GlyphRow>;

// The largest glyph grid a map becomes. A real map is well under 200 x 200; every drawing walks the
// whole grid (distances, player search), so a map beyond these is cut before anything is built on it.
inline constexpr qsizetype kMaxGlyphGridRows = 512;
inline constexpr qsizetype kMaxGlyphGridColumns = 512;

// The map rows as glyphs: spaces dropped, ANSI colour codes applied (the colour starts white on every
// row), rows padded on the right with white spaces to the longest row. Never fails: unknown codes are
// ignored and stray escape characters become glyphs. Callers drop blank rows first. Rows beyond the
// bound are cut as boundMapRows does.
GlyphGrid parseAnsiMapToGlyphGrid(const QStringList& rows);

// The rows of a map within the glyph grid's bound, as text rows again. A map within it comes back as it
// is. A larger one is cut to a window of at most kMaxGlyphGridRows rows and kMaxGlyphGridColumns glyph
// columns centred on the player (the first "@", else the first glyph in the red accent colour), or its
// top-left part when there is none; the kept rows are written anew (their glyphs and colour codes only)
// so they parse to exactly that window of the whole map's grid. Blank rows stay blank. One debug-log
// line per newly seen size of cut map.
QStringList boundMapRows(const QStringList& rows);

// The rows that are not blank after trimming.
QStringList dropBlankMapRows(const QStringList& rows);

// No rows, or an empty first row: there is no map to draw.
bool glyphGridIsEmpty(const GlyphGrid& grid);

} // namespace quenlor
