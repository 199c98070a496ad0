#pragma once

#include <QString>
#include <boost/json/object.hpp>

namespace quenlor {

// The texts around the map: the map level label, objective cleaning and the overlay's caption. All
// read the status snapshot afresh and never fail; a null snapshot (none yet) gives empty texts.
namespace MapTexts {

// The longest server text drawn around the map (labels, objective, caption); a real one is a line.
// Longer texts are cut before any pattern or layout sees them.
inline constexpr qsizetype kMaxTextChars = 256;

// The text, cut to kMaxTextChars with "…" as its last character when longer.
QString capped(const QString& text);

// Drops an "Objective:" prefix, empty or letterless brackets, doubled blanks and a final full stop.
QString cleanObjectiveText(const QString& text);

// "Level 3 Dark Forest" from the area level and theme; "" when neither is known. The theme is capped.
QString mapLevelLabel(const boost::json::object* stats);

// The objective line of the map overlay: "Objective: " + the cleaned objective, "" without one. The
// objective is capped before it is cleaned.
QString mapObjectiveLabel(const boost::json::object* stats);

// The overlay's caption: the map level label and the objective joined with " • ", tidied; "" when
// there is no objective.
QString mapOverlayCaption(const boost::json::object* stats);

} // namespace MapTexts

} // namespace quenlor
