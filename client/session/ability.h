#pragma once

#include <QString>
#include <boost/json/object.hpp>
#include <optional>
#include <string_view>

namespace quenlor {

// Values derived from one ability object of a status update. The server is loose about types
// (numbers may come as text, fields may be missing), so every reader falls back instead of failing.

// A number field, or a text field holding a finite number (white space around it ignored).
// nullopt when absent, null, of another kind, or not a finite number.
std::optional<double> abilityNumber(const boost::json::object& ability, std::string_view key);

// "name", else "Name"; "" when both are absent or null. Any JSON kind, taken as text.
QString abilityName(const boost::json::object& ability);

// The "cmd" text if not empty, else "cast " + the name if that is not empty, else ""; trimmed.
// "cmd" falls back to "command" when absent or null.
QString abilityCommandKey(const boost::json::object& ability);

// "cooldown" when it is a number above 0, else 0.
double abilityCooldown(const boost::json::object& ability);

// "cooldown_remaining" clamped to [0, cooldown] while the ability has a cooldown, else 0.
double abilityRemainingCooldown(const boost::json::object& ability);

// The remaining cooldown is above 0.05 (in the unit of "cooldown").
bool abilityIsOnCooldown(const boost::json::object& ability);

// Anything but the JSON value false in "ready" (including absent) counts as ready.
bool abilityIsReady(const boost::json::object& ability);

// Ready and not on cooldown.
bool abilityIsCastable(const boost::json::object& ability);

// The first of "ability_type", "type", "category", "kind" that is present and not null, as text;
// "" when none is.
QString abilityType(const boost::json::object& ability);

} // namespace quenlor
