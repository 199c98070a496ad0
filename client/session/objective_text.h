#pragma once

#include <QString>

namespace quenlor {

// The server's objective text as the screen shows it, under the minimap and on the map overlay: an
// "Objective:" prefix, brackets holding only blanks or no letter or digit, empty square and curly
// brackets, doubled blanks and one final full stop are dropped ("Objective: Slay the wolves (3/5)."
// -> "Slay the wolves (3/5)").
QString cleanObjectiveText(const QString& text);

} // namespace quenlor
