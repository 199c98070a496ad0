#include "menus/user_settings.h"

#include "platform/preference_store.h"

namespace quenlor {

UserSettings UserSettings::load(const platform::PreferenceStore& s) {
    UserSettings u;
    u.fullscreen = s.getBool(QStringLiteral("ui_fullscreen")).value_or(u.fullscreen);
    u.combineMainCombat = s.getBool(QStringLiteral("ui_combine_main_combat")).value_or(u.combineMainCombat);
    u.selectedEnvironment = s.getString(QStringLiteral("selectedEnvironment"));
    u.selectedFont = s.getString(QStringLiteral("selectedFont")).value_or(u.selectedFont);
    u.fontSize = s.getDouble(QStringLiteral("fontSize")).value_or(u.fontSize);
    u.mapSize = s.getDouble(QStringLiteral("mapSize")).value_or(u.mapSize);
    u.uiScale = s.getDouble(QStringLiteral("uiScale")).value_or(u.uiScale);
    u.allAudioEnabled = s.getBool(QStringLiteral("allAudioEnabled")).value_or(u.allAudioEnabled);
    u.musicEnabled = s.getBool(QStringLiteral("musicEnabled")).value_or(u.musicEnabled);
    u.musicVolume = s.getDouble(QStringLiteral("musicVolume")).value_or(u.musicVolume);
    u.ambientEnabled = s.getBool(QStringLiteral("ambientEnabled")).value_or(u.ambientEnabled);
    u.ambientVolume = s.getDouble(QStringLiteral("ambientVolume")).value_or(u.ambientVolume);
    u.sfxEnabled = s.getBool(QStringLiteral("sfxEnabled")).value_or(u.sfxEnabled);
    u.sfxVolume = s.getDouble(QStringLiteral("sfxVolume")).value_or(u.sfxVolume);
    u.voiceEnabled = s.getBool(QStringLiteral("voiceEnabled")).value_or(u.voiceEnabled);
    u.voicePushKey = s.getString(QStringLiteral("voicePushKey")).value_or(u.voicePushKey);
    u.voiceAlwaysListen = s.getBool(QStringLiteral("voiceAlwaysListen")).value_or(u.voiceAlwaysListen);
    return u;
}

void UserSettings::save(platform::PreferenceStore& s) const {
    s.setBool(QStringLiteral("ui_combine_main_combat"), combineMainCombat);
    s.setString(QStringLiteral("selectedFont"), selectedFont);
    s.setDouble(QStringLiteral("fontSize"), fontSize);
    s.setDouble(QStringLiteral("mapSize"), mapSize);
    s.setDouble(QStringLiteral("uiScale"), uiScale);
    s.setBool(QStringLiteral("allAudioEnabled"), allAudioEnabled);
    s.setBool(QStringLiteral("musicEnabled"), musicEnabled);
    s.setDouble(QStringLiteral("musicVolume"), musicVolume);
    s.setBool(QStringLiteral("ambientEnabled"), ambientEnabled);
    s.setDouble(QStringLiteral("ambientVolume"), ambientVolume);
    s.setBool(QStringLiteral("sfxEnabled"), sfxEnabled);
    s.setDouble(QStringLiteral("sfxVolume"), sfxVolume);
    s.setBool(QStringLiteral("voiceEnabled"), voiceEnabled);
    s.setString(QStringLiteral("voicePushKey"), voicePushKey);
    s.setBool(QStringLiteral("voiceAlwaysListen"), voiceAlwaysListen);
}

} // namespace quenlor
