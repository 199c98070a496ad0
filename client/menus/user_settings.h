#pragma once

#include <QString>
#include <optional>

namespace quenlor {

namespace platform {
class PreferenceStore;
}

// The player's stored settings with their defaults. A key that is missing or of another kind
// keeps the default.
struct UserSettings {
    bool fullscreen = true;
    bool combineMainCombat = true;
    std::optional<QString> selectedEnvironment; // absent: the built-in default environment
    QString selectedFont = QStringLiteral("JetBrains Mono");
    double fontSize = 13.0;
    double mapSize = 12.0;
    double uiScale = 1.0;
    bool allAudioEnabled = true;
    bool musicEnabled = true;
    double musicVolume = 0.5;
    bool ambientEnabled = true;
    double ambientVolume = 0.2;
    bool sfxEnabled = true;
    double sfxVolume = 0.35;
    bool voiceEnabled = false;
    QString voicePushKey = QStringLiteral("Alt Left");
    bool voiceAlwaysListen = false;

    static UserSettings load(const platform::PreferenceStore& store);
    // Writes every key but "ui_fullscreen" (its switch stores it) and "selectedEnvironment"
    // (the server menu stores it), in a fixed order.
    void save(platform::PreferenceStore& store) const;
};

} // namespace quenlor
