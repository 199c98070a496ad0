#pragma once

#include "platform/audio_settings.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace quenlor {

namespace platform {
class PreferenceStore;
}

// The range of a number setting and the steps its control offers (0 steps: no control).
struct SettingRange {
    double min = 0;
    double max = 0;
    int steps = 0;

    bool contains(double v) const { return v >= min && v <= max; }
    // The nearest step of the control for a value, and the value of a step.
    int stepOf(double v) const;
    double valueAt(int step) const;
};

inline constexpr SettingRange kFontSizeRange{6.0, 18.0, 12}; // whole sizes 6 to 18
inline constexpr SettingRange kUiScaleRange{0.75, 1.75, 20}; // 0.05 a step
inline constexpr SettingRange kVolumeRange{0.0, 1.0, 20};    // 0.05 a step
inline constexpr SettingRange kMapSizeRange{6.0, 24.0, 0};   // tile size base; no control

// One stored setting as the preference store holds it.
struct SettingEntry {
    enum class Type { Bool, Double, String };
    QString key;
    Type type = Type::Bool;
    QVariant defaultValue;             // absent for "selectedEnvironment" (the built-in default)
    std::optional<SettingRange> range; // number settings
};

// The player's stored settings. A key that is missing, of another kind, not a finite number or out of
// its range keeps the default, so a damaged store never gives an empty or frozen screen.
struct UserSettings {
    bool fullscreen = true;
    bool combineMainCombat = true;
    std::optional<QString> selectedEnvironment; // absent: the built-in default environment
    QString selectedFont = QStringLiteral("JetBrains Mono");
    double fontSize = 13.0;
    double mapSize = 12.0;
    double uiScale = 1.0;
    // Stored under "allAudioEnabled", "musicEnabled", "musicVolume", "ambientEnabled",
    // "ambientVolume", "sfxEnabled", "sfxVolume"; the audio director takes it as it is.
    AudioSettings audio;
    bool voiceEnabled = false;
    QString voicePushKey = QStringLiteral("Alt Left");
    bool voiceAlwaysListen = false;
    // Every line of the outputs goes to the day's files in the logs folder.
    bool logSessions = false;

    // Every stored setting in store order, with its default and range.
    static const QList<SettingEntry>& entries();
    static const SettingEntry* entry(const QString& key);

    static UserSettings load(const platform::PreferenceStore& store);
    // Reads "ui_fullscreen" back (its switch stores it itself), then writes every other key but
    // "selectedEnvironment" (the server menu stores it), in store order.
    void save(platform::PreferenceStore& store);

    // The value of a setting by key, as the store would hold it (tests and the dialog's labels).
    QVariant value(const QString& key) const;

    bool operator==(const UserSettings&) const = default;
};

// The nine values the settings dialog edits: its controls change only this copy, Save copies it back.
struct SettingsWorkingCopy {
    double fontSize = 13.0;
    double uiScale = 1.0;
    double musicVolume = 0.5;
    bool allAudioEnabled = true;
    double ambientVolume = 0.2;
    double sfxVolume = 0.35;
    bool voiceEnabled = false;
    QString voicePushKey = QStringLiteral("Alt Left");
    bool voiceAlwaysListen = false;

    static SettingsWorkingCopy from(const UserSettings& settings);
    void applyTo(UserSettings& settings) const;

    bool operator==(const SettingsWorkingCopy&) const = default;
};

} // namespace quenlor
