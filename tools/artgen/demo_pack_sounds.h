#pragma once

// Sound effects the demo asset pack carries for the demo world's events, as an "__SFX__" payload's
// "asset" names them. The generator makes each one; the pack test checks that each one is there.
namespace quenlor::artgen {

inline constexpr const char* kDemoEffectSounds[] = {
    "sfx/combat/hit.ogg",         "sfx/combat/miss.ogg",    "sfx/combat/crit.ogg",
    "sfx/combat/death.ogg",       "sfx/combat/hurt.ogg",    "sfx/abilities/slash.ogg",
    "sfx/abilities/firebolt.ogg", "sfx/abilities/mend.ogg", "sfx/creatures/rat.ogg",
    "sfx/creatures/wolf.ogg",     "sfx/world/bell.ogg",     "sfx/world/footsteps.ogg",
    "sfx/world/victory.ogg",
};

// The looping ambiences of the area themes, and the one for every other place.
inline constexpr const char* kAmbienceSounds[] = {
    "sfx/background/forest.wav",        "sfx/background/swamp.wav",       "sfx/background/haunted.wav",
    "sfx/background/haunted-house.wav", "sfx/background/haunted-inn.wav", "sfx/background/tower.mp3",
};

inline constexpr int kBackgroundTrackCount = 12; // "music/background1.mp3" .. "music/background12.mp3"

} // namespace quenlor::artgen
