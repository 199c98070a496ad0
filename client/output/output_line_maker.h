#pragma once

#include "output/line_pool.h"
#include "output/output_line.h"

#include <QString>
#include <boost/json/value.hpp>
#include <optional>

namespace quenlor {

// Turns one received (or client-made) line into its display record: the shared spacer for a single
// space, an image line for an "__IMAGE__" payload, the shared map marker, a hidden line for rows of the
// server's text map, and otherwise a text line whose spans are built here, once.
//
// A line longer than kMaxOutputLineChars is first cut there and ends in "…" (one debug-log line
// says so); everything after, its kind and spans included, is made from the cut text. Its combat
// outcome is held to the same cap. With the span cap of buildMessageSpans this bounds what one line
// holds, and so what a buffer of them holds.
// A text line's record is cut from `pool` when one is given (a buffer's own), else from the heap.
OutputLinePtr makeOutputLine(const QString& text, const std::optional<QString>& combatOutcome = std::nullopt,
                             LinePool* pool = nullptr);

// A real line is a few hundred characters, two thousand at most; this leaves a wide margin.
inline constexpr qsizetype kMaxOutputLineChars = 16384;

// The one spacer line (text U+00A0) shared by every buffer.
const OutputLinePtr& spacerLine();

// The one hidden "__MAPWIDGET__" marker line shared by every buffer.
const OutputLinePtr& mapMarkerLine();

// A JSON number as a double; a string parsed as a decimal number; anything else (null included) or an
// unparsable or non-finite value gives 0.
double toD(const boost::json::value* v);

// An image path names something inside the asset folders only when it is relative and has no ".."
// segment; the server's payload must not steer file reads elsewhere.
bool isSafeImageAssetPath(const QString& path);

} // namespace quenlor
