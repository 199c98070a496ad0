/*
 * Reads the fields of one ability object without trusting their JSON kinds. abilityNumber accepts
 * signed, unsigned and double numbers and numeric text, and rejects non-finite values. The
 * cooldown readers are built on it: a cooldown at or below 0 becomes 0, the remaining time is
 * clamped to it, and castable combines the ready flag with being off cooldown. The text readers
 * take the first key among their alternatives that is present and not null.
 */
#include "session/ability.h"

#include "platform/json_text.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace quenlor {

namespace {

// A remaining time of 0.04 counts as off cooldown and 0.06 as on it, so a leftover fraction near
// zero does not keep an ability blocked.
constexpr double kOnCooldownThreshold = 0.05;

// First of the keys that is present and not null, as text.
QString firstFieldText(const boost::json::object& ability, std::initializer_list<std::string_view> keys) {
    for (std::string_view key : keys) {
        if (const boost::json::value* v = json::field(ability, key))
            return json::toText(*v);
    }
    return QString();
}

} // namespace

std::optional<double> abilityNumber(const boost::json::object& ability, std::string_view key) {
    const boost::json::value* v = json::field(ability, key);
    if (!v)
        return std::nullopt;
    double d = 0.0;
    switch (v->kind()) {
    case boost::json::kind::int64:
        d = static_cast<double>(v->get_int64());
        break;
    case boost::json::kind::uint64:
        d = static_cast<double>(v->get_uint64());
        break;
    case boost::json::kind::double_:
        d = v->get_double();
        break;
    case boost::json::kind::string: {
        bool ok = false;
        d = json::toQString(v->get_string()).toDouble(&ok); // blanks around it are ignored
        if (!ok)
            return std::nullopt;
        break;
    }
    default:
        return std::nullopt;
    }
    // "inf" and "nan" parse as text but are no use as a cooldown or a damage figure.
    if (!std::isfinite(d))
        return std::nullopt;
    return d;
}

QString abilityName(const boost::json::object& ability) {
    return firstFieldText(ability, {"name", "Name"});
}

QString abilityCommandKey(const boost::json::object& ability) {
    const QString cmd = firstFieldText(ability, {"cmd", "command"});
    if (!cmd.isEmpty())
        return cmd.trimmed();
    const QString name = abilityName(ability);
    // Only the ends are trimmed: a name of "  Fireball " gives "cast   Fireball", with the inner
    // spaces kept.
    if (!name.isEmpty())
        return (QStringLiteral("cast ") + name).trimmed();
    return QString();
}

double abilityCooldown(const boost::json::object& ability) {
    const double cooldown = abilityNumber(ability, "cooldown").value_or(0.0);
    return cooldown > 0.0 ? cooldown : 0.0;
}

double abilityRemainingCooldown(const boost::json::object& ability) {
    const double cooldown = abilityCooldown(ability);
    if (cooldown <= 0.0)
        return 0.0;
    const double remaining = abilityNumber(ability, "cooldown_remaining").value_or(0.0);
    // With a cooldown of 10, a remaining 12 gives 10, -3 gives 0, and a missing field gives 0.
    return std::clamp(remaining, 0.0, cooldown);
}

bool abilityIsOnCooldown(const boost::json::object& ability) {
    return abilityRemainingCooldown(ability) > kOnCooldownThreshold;
}

bool abilityIsReady(const boost::json::object& ability) {
    const auto it = ability.find("ready");
    // Only the JSON value false makes it not ready; the text "false", 0 and null all count as
    // ready.
    return it == ability.end() || !(it->value().is_bool() && !it->value().get_bool());
}

bool abilityIsCastable(const boost::json::object& ability) {
    return abilityIsReady(ability) && !abilityIsOnCooldown(ability);
}

QString abilityType(const boost::json::object& ability) {
    return firstFieldText(ability, {"ability_type", "type", "category", "kind"});
}

} // namespace quenlor
