#pragma once

// Two complete sets of settings and panel layout that the saver writes in turn and the crash test
// expects to find one of, whole, after every kill.
#include "layout/panel_layout.h"
#include "layout/panel_layout_prefs.h"
#include "menus/user_settings.h"
#include "platform/preference_store.h"

namespace quenlor::test {

struct SavedStateSet {
    UserSettings settings;
    PerPanel<PanelRect> rects{};
    PerPanel<bool> locks{};
    QSizeF host{1280, 720};
};

inline SavedStateSet savedStateSet(int which) {
    SavedStateSet s;
    if (which == 1) {
        s.settings.combineMainCombat = false;
        s.settings.selectedFont = QStringLiteral("JetBrains Mono NL");
        s.settings.fontSize = 16.0;
        s.settings.mapSize = 18.0;
        s.settings.uiScale = 1.25;
        s.settings.audio.allEnabled = false;
        s.settings.audio.musicEnabled = false;
        s.settings.audio.musicVolume = 0.8;
        s.settings.audio.ambientEnabled = false;
        s.settings.audio.ambientVolume = 0.45;
        s.settings.audio.sfxEnabled = false;
        s.settings.audio.sfxVolume = 0.9;
        s.settings.voiceEnabled = true;
        s.settings.voicePushKey = QStringLiteral("F5");
        s.settings.voiceAlwaysListen = true;
    }
    // Every panel at a place of its own in each set, so a mix of the two is seen.
    for (PanelId id : kPanelOrder) {
        const double i = panelIndex(id);
        s.rects[panelIndex(id)] = which == 0
                                      ? PanelRect::fromLTWH(10 + 40 * i, 20 + 30 * i, 300, 200)
                                      : PanelRect::fromLTWH(600 - 50 * i, 400 - 20 * i, 250 + i, 150 + i);
        s.locks[panelIndex(id)] = which == 0 ? (panelIndex(id) % 2 == 0) : (panelIndex(id) % 2 == 1);
    }
    return s;
}

// Writes one set as the client does: the settings dialog's save, then the whole layout.
inline void saveStateSet(platform::PreferenceStore& store, const SavedStateSet& set) {
    UserSettings settings = set.settings;
    settings.save(store);
    PanelLayout layout;
    for (PanelId id : kPanelOrder) {
        layout.setRect(id, set.rects[panelIndex(id)]);
        layout.setLocked(id, set.locks[panelIndex(id)]);
    }
    layout.setLastHostSize(set.host);
    PanelLayoutPrefs(store).persistAll(layout);
}

} // namespace quenlor::test
