/*
 * Pure decision helpers for the game screen's videos. They decide whether the travel overlay
 * shows, compute where the travel loop hands over to the other player, and read a boss clip
 * request from its payload. JSON fields are read through the json::field and json::toText helpers.
 */
#include "audio/video_rules.h"

#include "platform/json_text.h"

#include <algorithm>

namespace quenlor {

namespace {

// A snapshot value as trimmed text; nullopt when absent or null.
std::optional<QString> textOf(const boost::json::object* stats, std::string_view key) {
    if (!stats)
        return std::nullopt;
    const boost::json::value* v = json::field(*stats, key);
    if (!v)
        return std::nullopt;
    return json::toText(*v);
}

} // namespace

// The name keys are tried in the order name, character_name, player_name, and the first one
// present wins even if it is blank. A blank "name" therefore stops the search, and a later
// non-empty key is never consulted.
bool isInCharacterCreationFlow(bool connected, const boost::json::object* stats) {
    if (!connected)
        return false;
    if (!stats)
        return true;
    std::optional<QString> name = textOf(stats, "name");
    if (!name)
        name = textOf(stats, "character_name");
    if (!name)
        name = textOf(stats, "player_name");
    return name.value_or(QString()).trimmed().isEmpty();
}

bool shouldShowTravelVideoOverlay(bool connected, const boost::json::object* stats,
                                  const std::optional<QString>& mapType) {
    // Only a JSON boolean true counts here; a string "true" or the number 1 does not.
    if (stats) {
        if (const auto* travel = stats->if_contains("in_travel");
            travel && travel->is_bool() && travel->get_bool())
            return true;
    }
    // A given map type wins even when it is empty, in which case the snapshot's map_type is not
    // looked at. The match ignores case through toLower.
    const QString type = mapType ? *mapType : textOf(stats, "map_type").value_or(QString());
    if (type.toLower().contains(QLatin1String("travel")))
        return true;
    return isInCharacterCreationFlow(connected, stats);
}

qint64 travelSwitchPointMs(qint64 durationMs) {
    // For example, a 10000 ms clip switches at 8740 ms and a 1000 ms clip at 640 ms. A 300 ms clip
    // clamps to 0, and a negative duration gives 0.
    const qint64 lead = durationMs < 1200 ? 360 : 1260;
    return std::clamp<qint64>(durationMs - lead, 0, std::max<qint64>(0, durationMs));
}

BossVideoRequest BossVideoRequest::from(const boost::json::object& payload) {
    BossVideoRequest r;
    auto text = [&payload](std::string_view key) -> std::optional<QString> {
        const boost::json::value* v = json::field(payload, key);
        if (!v)
            return std::nullopt;
        return json::toText(*v).trimmed();
    };
    r.asset = text("asset").value_or(QString());
    // A "boss" key that is present wins even when it trims to empty, so "name" and the default
    // title are used only when "boss" is absent.
    if (const auto boss = text("boss"))
        r.title = *boss;
    else
        r.title = text("name").value_or(QString::fromLatin1(kDefaultBossTitle));
    return r;
}

} // namespace quenlor
