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

// The map rows as glyphs: spaces dropped, ANSI colour codes applied (the colour starts white on every
// row), rows padded on the right with white spaces to the longest row. Never fails: unknown codes are
// ignored and stray escape characters become glyphs. Callers drop blank rows first.
GlyphGrid parseAnsiMapToGlyphGrid(const QStringList& rows);

// The rows that are not blank after trimming.
QStringList dropBlankMapRows(const QStringList& rows);

// No rows, or an empty first row: there is no map to draw.
bool glyphGridIsEmpty(const GlyphGrid& grid);

} // namespace quenlor
