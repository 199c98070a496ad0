#pragma once

#include <QStringList>
#include <boost/json/object.hpp>
#include <optional>

namespace quenlor {

// The text map taken out of the status snapshot: rows top first, and the map type trimmed and
// lower-cased when known.
struct MapExtract {
    QStringList lines;
    std::optional<QString> mapType;
};

// The map of the snapshot, cut to a 15-column window around the player when it comes as a grid with a
// player position; a map given as rows is kept within the glyph grid's bound (boundMapRows). nullopt when the
// map is malformed (a "type" that is not text, list elements that are not texts, a grid row shorter than the
// window). No snapshot gives an empty map.
std::optional<MapExtract> extractAsciiMap(const boost::json::object* stats);

// The same with a 25-column window, for the map overlay.
std::optional<MapExtract> extractAsciiMapForOverlay(const boost::json::object* stats);

// A window of `width` columns and 15 rows around the player at column px, row py, padded with spaces.
// Empty when there are no rows or the first row is empty; nullopt when a row in the window is shorter
// than the window's end column (columns are counted on the first row).
std::optional<QStringList> centerViewportFromGrid(const QStringList& rows, int px, int py, int width);

// The status-update hand-off: keeps the last good map. A failed or empty extraction leaves both as they
// were; a present, non-blank type replaces the last type.
void captureLastMap(const boost::json::object* stats, QStringList& lastMapLines,
                    std::optional<QString>& lastMapType);

// The map the screen shows: the snapshot's rows, or the last good rows when those are empty (or the
// extraction failed); the snapshot's type when present and not empty, else the last type.
MapExtract displayedMap(const boost::json::object* stats, const QStringList& lastMapLines,
                        const std::optional<QString>& lastMapType);

} // namespace quenlor
