#pragma once

#include "platform/platform_services.h"

#include <QStackedLayout>
#include <QWidget>

namespace quenlor {

class GameRoot;
class WindowsAssetsGate;

namespace platform {
class AudioPlayerFactory;
class PreferenceStore;
} // namespace platform

// The root of the client's view: dark scheme and fonts for everything below it, the asset gate
// first, then the game root once the asset pack is present (no way back).
class QuenlorMudApp : public QWidget {
    Q_OBJECT
public:
    QuenlorMudApp(platform::PreferenceStore& store, const platform::PlatformServices& services,
                  QWidget* parent = nullptr);
    QuenlorMudApp(platform::PreferenceStore& store, platform::AudioPlayerFactory* audio, QWidget* parent = nullptr);

    GameRoot* gameRoot() const { return m_gameRoot; }
    WindowsAssetsGate* gate() const { return m_gate; }

    // The gate calls this when the pack is present.
    void showGameRoot();

    static void applyDarkScheme();

private:
    platform::PreferenceStore& m_store;
    platform::PlatformServices m_services;
    QStackedLayout* m_stack;
    GameRoot* m_gameRoot = nullptr;
    WindowsAssetsGate* m_gate = nullptr;
};

} // namespace quenlor
