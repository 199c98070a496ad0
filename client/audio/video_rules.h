#pragma once

#include <QString>
#include <boost/json/object.hpp>
#include <optional>

namespace quenlor {

// The travel clip, built in.
inline constexpr const char* kTravelVideoAsset = "assets/ui/travelling.mp4";
// The title of a boss clip whose payload names none.
inline constexpr const char* kDefaultBossTitle = "Boss Intro";
// How long the old travel picture keeps running after the cross-fade starts, and the fade itself.
inline constexpr int kTravelPauseAfterSwitchMs = 420;
inline constexpr int kTravelFadeMs = 360;

// Connected, but the snapshot names no character yet (or there is no snapshot at all).
bool isInCharacterCreationFlow(bool connected, const boost::json::object* stats);

// Whether the minimap shows the travel clip: the snapshot says the player travels, the map type (the
// given one, else the snapshot's) contains "travel" in any case, or the character is being created.
bool shouldShowTravelVideoOverlay(bool connected, const boost::json::object* stats,
                                  const std::optional<QString>& mapType);

// Where the visible travel player hands over to the other: 1260 ms before the end, 360 ms for clips
// shorter than 1200 ms, within 0 .. duration.
qint64 travelSwitchPointMs(qint64 durationMs);

// A "__VIDEO__ " payload.
struct BossVideoRequest {
    QString asset; // trimmed; empty when missing
    QString title; // "boss", else "name" (both trimmed), else the default title; may be empty

    static BossVideoRequest from(const boost::json::object& payload);
};

} // namespace quenlor
