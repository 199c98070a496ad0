/*
 * Loads, saves and describes the player's settings from one table. Each row of the table ties a
 * store key to a member pointer into UserSettings or its audio record, plus an optional numeric
 * range. load, save, value and entries each walk the table and use std::visit to pick the code for
 * the member's type, so the table alone sets which keys exist and their order. SettingRange
 * converts between stored values and slider steps. SettingsWorkingCopy moves the nine
 * dialog-editable values out of and back into a UserSettings.
 */
#include "menus/user_settings.h"

#include "platform/preference_store.h"

#include <cmath>
#include <variant>

namespace quenlor {

namespace {

// A setting of the record itself or of its sound record.
using Member =
    std::variant<bool UserSettings::*, double UserSettings::*, QString UserSettings::*,
                 std::optional<QString> UserSettings::*, bool AudioSettings::*, double AudioSettings::*>;

// Each overload is chosen by the class of the member pointer, so the visitors reach a member the
// same way whether it lives on UserSettings itself or in its audio record.
template <typename T> T& at(UserSettings& u, T UserSettings::*member) {
    return u.*member;
}
template <typename T> const T& at(const UserSettings& u, T UserSettings::*member) {
    return u.*member;
}
template <typename T> T& at(UserSettings& u, T AudioSettings::*member) {
    return u.audio.*member;
}
template <typename T> const T& at(const UserSettings& u, T AudioSettings::*member) {
    return u.audio.*member;
}

// The range is set only for numbers that load must check before accepting a value.
struct Field {
    const char* key;
    Member member;
    std::optional<SettingRange> range;
};

// Store order: loading reads them all, saving writes all but the first and the third.
const std::vector<Field>& fields() {
    // The table is built once, on the first call. Its order is the order that entries() reports
    // and that save writes.
    static const std::vector<Field> table = {
        {"ui_fullscreen", &UserSettings::fullscreen, {}},
        {"ui_combine_main_combat", &UserSettings::combineMainCombat, {}},
        {"selectedEnvironment", &UserSettings::selectedEnvironment, {}},
        {"selectedFont", &UserSettings::selectedFont, {}},
        {"fontSize", &UserSettings::fontSize, kFontSizeRange},
        {"mapSize", &UserSettings::mapSize, kMapSizeRange},
        {"uiScale", &UserSettings::uiScale, kUiScaleRange},
        {"allAudioEnabled", &AudioSettings::allEnabled, {}},
        {"musicEnabled", &AudioSettings::musicEnabled, {}},
        {"musicVolume", &AudioSettings::musicVolume, kVolumeRange},
        {"ambientEnabled", &AudioSettings::ambientEnabled, {}},
        {"ambientVolume", &AudioSettings::ambientVolume, kVolumeRange},
        {"sfxEnabled", &AudioSettings::sfxEnabled, {}},
        {"sfxVolume", &AudioSettings::sfxVolume, kVolumeRange},
        {"voiceEnabled", &UserSettings::voiceEnabled, {}},
        {"voicePushKey", &UserSettings::voicePushKey, {}},
        {"voiceAlwaysListen", &UserSettings::voiceAlwaysListen, {}},
        {"logSessions", &UserSettings::logSessions, {}},
    };
    return table;
}

// The keys are compared as text, so they must be spelled exactly as in the table.
bool savedBySave(const QString& key) {
    return key != QLatin1String("ui_fullscreen") && key != QLatin1String("selectedEnvironment");
}

// A font family must name something; every other text may be empty.
bool mayBeEmpty(const QString& key) {
    // Only the font key refuses a blank value; load keeps the default instead.
    return key != QLatin1String("selectedFont");
}

} // namespace

int SettingRange::stepOf(double v) const {
    // With no steps, or an empty or inverted range, the result is step 0, and no division by zero
    // happens.
    if (steps <= 0 || !(max > min))
        return 0;
    // Out-of-range values clamp to the ends. Example: uiScale 1.3 gives t = 0.55 / 1.0 = 0.55, and
    // 0.55 * 20 = 11, so step 11.
    const double t = std::clamp((v - min) / (max - min), 0.0, 1.0);
    return static_cast<int>(std::lround(t * steps));
}

double SettingRange::valueAt(int step) const {
    if (steps <= 0)
        return min;
    // A step outside 0..steps is clamped rather than extrapolated. Example: step 11 of the
    // UI-scale range gives 0.75 + 1.0 * 11 / 20 = 1.3.
    const int s = std::clamp(step, 0, steps);
    // Rounded to the step's own decimals, so 20 steps of 0.05 give 0.35, not 0.35000000000000003.
    const double v = min + (max - min) * s / steps;
    return std::round(v * 1e6) / 1e6;
}

const QList<SettingEntry>& UserSettings::entries() {
    // The lambda runs once. Its defaults are read from a default-constructed UserSettings, so they
    // cannot drift from the struct's initialisers.
    static const QList<SettingEntry> table = [] {
        QList<SettingEntry> out;
        const UserSettings defaults;
        for (const Field& f : fields()) {
            SettingEntry entry;
            entry.key = QString::fromLatin1(f.key);
            entry.range = f.range;
            std::visit(
                [&](auto member) {
                    using T = std::decay_t<decltype(at(defaults, member))>;
                    if constexpr (std::is_same_v<T, bool>) {
                        entry.type = SettingEntry::Type::Bool;
                        entry.defaultValue = at(defaults, member);
                    } else if constexpr (std::is_same_v<T, double>) {
                        entry.type = SettingEntry::Type::Double;
                        entry.defaultValue = at(defaults, member);
                    } else if constexpr (std::is_same_v<T, QString>) {
                        entry.type = SettingEntry::Type::String;
                        entry.defaultValue = at(defaults, member);
                    } else {
                        // The optional member is typed String but gets no default value, so
                        // defaultValue stays an invalid QVariant.
                        entry.type = SettingEntry::Type::String;
                    }
                },
                f.member);
            out.append(entry);
        }
        return out;
    }();
    return table;
}

// This is a linear search. The returned pointer points into a static table and stays valid for the
// program's lifetime. An unknown key returns nullptr.
const SettingEntry* UserSettings::entry(const QString& key) {
    for (const SettingEntry& s : entries())
        if (s.key == key)
            return &s;
    return nullptr;
}

UserSettings UserSettings::load(const platform::PreferenceStore& store) {
    // Starting from the defaults means every value that is rejected below simply leaves its
    // default in place.
    UserSettings u;
    for (const Field& f : fields()) {
        const QString key = QString::fromLatin1(f.key);
        std::visit(
            [&](auto member) {
                using T = std::decay_t<decltype(at(u, member))>;
                if constexpr (std::is_same_v<T, bool>) {
                    if (const auto v = store.getBool(key))
                        at(u, member) = *v;
                } else if constexpr (std::is_same_v<T, double>) {
                    const auto v = store.getDouble(key);
                    // Example: a stored uiScale of 2.0 lies outside 0.75..1.75 and is ignored,
                    // which leaves 1.0. Infinite and NaN values fail the isfinite test.
                    if (v && std::isfinite(*v) && (!f.range || f.range->contains(*v)))
                        at(u, member) = *v;
                } else if constexpr (std::is_same_v<T, QString>) {
                    const auto v = store.getString(key);
                    if (v && (mayBeEmpty(key) || !v->trimmed().isEmpty()))
                        at(u, member) = *v;
                } else {
                    // The store's optional result is taken as it is, so a missing key leaves the
                    // member absent.
                    at(u, member) = store.getString(key);
                }
            },
            f.member);
    }
    return u;
}

void UserSettings::save(platform::PreferenceStore& store) {
    // One write for all of them: a crash mid-save leaves the old settings or the new, never a mix.
    const platform::PreferenceStore::Batch batch(store);
    // This is read back before any write so the record matches what the switch stored. If the
    // store has no value, the current one stays.
    fullscreen = store.getBool(QStringLiteral("ui_fullscreen")).value_or(fullscreen);
    for (const Field& f : fields()) {
        const QString key = QString::fromLatin1(f.key);
        if (!savedBySave(key))
            continue;
        std::visit(
            [&](auto member) {
                using T = std::decay_t<decltype(at(*this, member))>;
                // The optional member has no branch here, so it would not be written even if
                // savedBySave let it through.
                if constexpr (std::is_same_v<T, bool>)
                    store.setBool(key, at(*this, member));
                else if constexpr (std::is_same_v<T, double>)
                    store.setDouble(key, at(*this, member));
                else if constexpr (std::is_same_v<T, QString>)
                    store.setString(key, at(*this, member));
            },
            f.member);
    }
}

QVariant UserSettings::value(const QString& key) const {
    // An unknown key, or an absent optional, gives an invalid QVariant.
    for (const Field& f : fields()) {
        if (key != QLatin1String(f.key))
            continue;
        QVariant out;
        std::visit(
            [&](auto member) {
                using T = std::decay_t<decltype(at(*this, member))>;
                if constexpr (std::is_same_v<T, std::optional<QString>>) {
                    if (at(*this, member))
                        out = *at(*this, member);
                } else {
                    out = QVariant::fromValue(at(*this, member));
                }
            },
            f.member);
        return out;
    }
    return {};
}

SettingsWorkingCopy SettingsWorkingCopy::from(const UserSettings& s) {
    // These brace initialisers follow SettingsWorkingCopy's member order, not UserSettings'. For
    // example, allAudioEnabled comes between the music and ambient volumes.
    return {s.fontSize,        s.uiScale,      s.audio.musicVolume, s.audio.allEnabled, s.audio.ambientVolume,
            s.audio.sfxVolume, s.voiceEnabled, s.voicePushKey,      s.voiceAlwaysListen};
}

// Only these nine members are written back. Everything else in the record, such as fullscreen or
// logSessions, is left as it was.
void SettingsWorkingCopy::applyTo(UserSettings& s) const {
    s.fontSize = fontSize;
    s.uiScale = uiScale;
    s.audio.musicVolume = musicVolume;
    s.audio.allEnabled = allAudioEnabled;
    s.audio.ambientVolume = ambientVolume;
    s.audio.sfxVolume = sfxVolume;
    s.voiceEnabled = voiceEnabled;
    s.voicePushKey = voicePushKey;
    s.voiceAlwaysListen = voiceAlwaysListen;
}

} // namespace quenlor
