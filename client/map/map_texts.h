#pragma once

#include <QString>
#include <boost/json/object.hpp>

namespace quenlor {

// The texts around the map: the map level label, objective cleaning and the overlay's caption. All
// read the status snapshot afresh and never fail; a null snapshot (none yet) gives empty texts.
namespace MapTexts {

// Drops an "Objective:" prefix, empty or letterless brackets, doubled blanks and a final full stop.
QString cleanObjectiveText(const QString& text);

// "Level 3 Dark Forest" from the area level and theme; "" when neither is known.
QString mapLevelLabel(const boost::json::object* stats);

// The objective line of the map overlay: "Objective: " + the cleaned objective, "" without one.
QString mapObjectiveLabel(const boost::json::object* stats);

// The overlay's caption: the map level label and the objective joined with " • ", tidied; "" when
// there is no objective.
QString mapOverlayCaption(const boost::json::object* stats);

} // namespace MapTexts

} // namespace quenlor
