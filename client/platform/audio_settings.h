#pragma once

namespace quenlor {

// The player's sound switches and volumes (0..1): one record, kept in the stored settings and
// applied as it is by the audio director.
struct AudioSettings {
    bool allEnabled = true;
    bool musicEnabled = true;
    double musicVolume = 0.5;
    bool ambientEnabled = true;
    double ambientVolume = 0.2;
    bool sfxEnabled = true;
    double sfxVolume = 0.35;

    bool musicOn() const { return allEnabled && musicEnabled; }
    bool ambientOn() const { return allEnabled && ambientEnabled; }
    bool sfxOn() const { return allEnabled && sfxEnabled; }

    friend bool operator==(const AudioSettings&, const AudioSettings&) = default;
};

} // namespace quenlor
