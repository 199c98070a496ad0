/*
 * Takes the text map out of a JSON status snapshot in one of three shapes. The first is a
 * top-level "map" array of rows. The second is a "map" object with a text "grid" and a "player"
 * position, cut to a viewport around the player. The third is a "map" object whose "lines" (or
 * grid) are used as plain rows. Row lists are kept within bound by boundMapRows, and viewports
 * come from centerViewportFromGrid. captureLastMap stores the last good extraction in state the
 * caller owns, and displayedMap falls back on that state when the current snapshot gives no rows
 * or no type.
 */
#include "map/map_capture.h"

#include "map/glyph_grid.h"
#include "platform/json_text.h"

#include <algorithm>

namespace quenlor {

namespace {

// Viewport height. The player sits on row 7 of it, because the first row is py - 7.
constexpr int kViewportRows = 15;

// One non-text element rejects the whole array. An empty array gives an empty list, not nullopt.
std::optional<QStringList> textList(const boost::json::array& array) {
    QStringList lines;
    lines.reserve(qsizetype(array.size()));
    for (const auto& element : array) {
        if (!element.is_string())
            return std::nullopt;
        lines.append(json::toQString(element.get_string()));
    }
    return lines;
}

// Always engaged, even for blank text, unlike snapshotMapType. A blank object "type" therefore
// becomes an engaged empty type, which displayedMap treats as absent.
std::optional<QString> normalisedType(const QString& text) {
    return text.trimmed().toLower();
}

// "map_type" of the snapshot when it is a non-blank text.
std::optional<QString> snapshotMapType(const boost::json::object& stats) {
    const auto* v = stats.if_contains("map_type");
    if (!v || !v->is_string())
        return std::nullopt;
    const QString type = json::toQString(v->get_string()).trimmed();
    if (type.isEmpty())
        return std::nullopt;
    return type.toLower();
}

// A player coordinate: the first key present and not null, a non-number as 0, fractions cut toward zero.
int playerCoordinate(const boost::json::object& player, std::string_view key, std::string_view fallbackKey) {
    const auto* v = json::field(player, key);
    if (!v)
        v = json::field(player, fallbackKey);
    return json::truncated(v).value_or(0);
}

std::optional<MapExtract> extract(const boost::json::object* stats, int width) {
    MapExtract result;
    // No snapshot gives an empty map with no type, not a failure.
    if (!stats)
        return result;
    const auto* map = stats->if_contains("map");
    std::optional<QString> objectType;
    if (map && map->is_array()) {
        auto lines = textList(map->get_array());
        if (!lines)
            return std::nullopt;
        result.lines = boundMapRows(*lines);
        // For the array form the type comes only from the snapshot's "map_type".
        result.mapType = snapshotMapType(*stats);
        return result;
    }
    if (map && map->is_object()) {
        const auto& m = map->get_object();
        if (const auto* type = json::field(m, "type")) {
            if (!type->is_string())
                return std::nullopt;
            objectType = normalisedType(json::toQString(type->get_string()));
        }
        const auto* grid = m.if_contains("grid");
        const auto* player = m.if_contains("player");
        // The viewport path needs a non-empty grid whose first element is text, plus a player
        // object. Anything else falls through to the "lines" path.
        if (grid && grid->is_array() && !grid->get_array().empty() && grid->get_array().front().is_string() &&
            player && player->is_object()) {
            const auto rows = textList(grid->get_array());
            if (!rows)
                return std::nullopt;
            const auto& p = player->get_object();
            auto window = centerViewportFromGrid(*rows, playerCoordinate(p, "x", "px"),
                                                 playerCoordinate(p, "y", "py"), width);
            if (!window)
                return std::nullopt;
            result.lines = std::move(*window);
            result.mapType = objectType;
            return result;
        }
        // "lines" is preferred over "grid". A grid that failed the viewport test is read here as
        // plain rows; if its first element is not text, textList turns the whole extraction into
        // nullopt.
        const auto* lines = json::field(m, "lines");
        if (!lines)
            lines = grid;
        if (lines && lines->is_array()) {
            auto texts = textList(lines->get_array());
            if (!texts)
                return std::nullopt;
            result.lines = boundMapRows(*texts);
            result.mapType = objectType;
            return result;
        }
    }
    // Reached when there is no usable row list. The lines stay empty, and the type is the
    // snapshot's "map_type", else the object's "type".
    result.mapType = snapshotMapType(*stats);
    if (!result.mapType)
        result.mapType = objectType;
    return result;
}

} // namespace

std::optional<MapExtract> extractAsciiMap(const boost::json::object* stats) {
    // 15 columns by kViewportRows rows.
    return extract(stats, 15);
}

std::optional<MapExtract> extractAsciiMapForOverlay(const boost::json::object* stats) {
    // Only a map object has a window to widen; every other form reads the same as extractAsciiMap.
    return extract(stats, 25);
}

std::optional<QStringList> centerViewportFromGrid(const QStringList& rows, int px, int py, int width) {
    const qint64 h = rows.size();
    if (h == 0 || rows.front().isEmpty() || width <= 0)
        return QStringList();
    const qint64 w = width;
    const qint64 firstRowWidth = rows.front().size();
    // Example: a 40-column first row with width 15. px 3 gives -4, which clamps to 0, so columns 0
    // to 14. px 38 gives 31, which clamps to 25, so columns 25 to 39. qint64 keeps px - w/2 from
    // overflowing for extreme ints.
    const qint64 c0 = std::clamp<qint64>(qint64(px) - w / 2, 0, std::max<qint64>(0, firstRowWidth - w));
    // Vertically: py 20 in 18 rows gives 13, which clamps to 3 (18 - 15).
    const qint64 r0 = std::clamp<qint64>(qint64(py) - 7, 0, std::max<qint64>(0, h - kViewportRows));
    // When the first row is narrower than the window, the slice ends at that row's width and each
    // piece is padded with spaces up to w.
    const qint64 end = std::min(firstRowWidth, c0 + w);

    QStringList result;
    result.reserve(kViewportRows);
    for (qint64 i = r0; i < r0 + kViewportRows && i < h; ++i) {
        const QString& row = rows.at(i);
        if (row.size() < end)
            return std::nullopt;
        QString piece = row.mid(c0, end - c0);
        piece.resize(w, u' ');
        result.append(std::move(piece));
    }
    // Grids shorter than 15 rows get blank rows at the bottom, so a non-empty result always has 15
    // rows of w characters.
    while (result.size() < kViewportRows)
        result.append(QString(w, u' '));
    return result;
}

void captureLastMap(const boost::json::object* stats, QStringList& lastMapLines,
                    std::optional<QString>& lastMapType) {
    const auto map = extractAsciiMap(stats);
    if (!map || map->lines.isEmpty())
        return;
    lastMapLines = map->lines;
    if (map->mapType && !map->mapType->trimmed().isEmpty())
        lastMapType = map->mapType->trimmed().toLower();
}

MapExtract displayedMap(const boost::json::object* stats, const QStringList& lastMapLines,
                        const std::optional<QString>& lastMapType) {
    const auto current = extractAsciiMap(stats);
    MapExtract shown;
    // Rows and type fall back separately. A snapshot with a type but no rows shows the stored rows
    // under the new type.
    shown.lines = current && !current->lines.isEmpty() ? current->lines : lastMapLines;
    shown.mapType = current && current->mapType && !current->mapType->isEmpty() ? current->mapType : lastMapType;
    return shown;
}

} // namespace quenlor
