#pragma once

#include "hud/orb_hud_model.h"
#include "layout/glass_backdrop.h"
#include "layout/panel_id.h"
#include "layout/screen_composition.h"
#include "main_windows/mud_home_page_state.h"
#include "platform/platform_services.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QKeyEvent;
class QShortcut;

namespace quenlor {

class BossVideoOverlay;
class CommandLine;
class FindBar;
class OutputBuffer;
class OutputFind;
class FloatingPanel;
class MicrophoneMark;
class TravelVideoLayer;
class BottomOrbHud;
class BuffBar;
class ExpStrip;
class FrameThrottle;
class GameMenus;
class LayerStack;
struct SettingsWorkingCopy;
class GameHud;
class QuickCastRow;
class ItemCardView;
class LogView;
class MapOverlayView;
class MinimapCard;
class PanelCard;
class PanelLayoutController;

namespace platform {
class AudioPlayerFactory;
class PreferenceStore;
} // namespace platform

// The game screen: the experience strip, the host area with the six floating panels and the bottom
// band with the command line, with the overlays above them. It owns the one MudHomePageState and the
// panel layout, and rebuilds from them at most once per display frame.
class MudHomePage : public QWidget, private GameScreenView {
    Q_OBJECT
  public:
    // Layers above the panels, bottom first; menus and dialogs lie above them all (see LayerStack).
    enum class Overlay { BossVideo, MapOverlay, ItemCard };

    // The host's services reach the screen here: audio and video players, the URL opener for the help
    // links, the screen information and the window manager for the settings.
    MudHomePage(platform::PreferenceStore& store, const platform::PlatformServices& services,
                QWidget* parent = nullptr);
    MudHomePage(platform::PreferenceStore& store, platform::AudioPlayerFactory* audio,
                QWidget* parent = nullptr);
    ~MudHomePage() override;

    MudHomePageState& state() { return *m_state; }
    const platform::PlatformServices& services() const { return m_services; }
    PanelLayoutController& panelLayout() { return *m_panelLayout; }
    // The main menu, the settings dialog and the server menu.
    GameMenus& menus() { return *m_menus; }
    // How Quit Game ends the program (the event loop's exit by default); tests watch it instead.
    void setExitHandler(std::function<void(int)> exit) { m_exit = std::move(exit); }
    GlassBackdrop& glassBackdrop() { return m_backdrop; }

    CommandLine* commandLine() const { return m_commandLine; }
    LogView* mainOutputView() const { return m_mainView; }
    LogView* commOutputView() const { return m_commView; }
    LogView* combatOutputView() const { return m_combatView; }
    ItemCardView* itemCardView() const { return m_itemCardView; }
    MinimapCard* minimapCard() const { return m_minimapCard; }
    MapOverlayView* mapOverlayView() const { return m_mapOverlay; }
    BossVideoOverlay* bossVideoOverlay() const { return m_bossOverlay; }
    MicrophoneMark* microphoneMark() const { return m_microphone; }
    // The search over one output (Ctrl+F) and its bar.
    FindBar* findBar() const { return m_findBar; }
    OutputFind& outputFind() const { return *m_find; }
    // The output the bar searches while it is open, or null.
    LogView* findTarget() const { return m_findView; }
    // Ctrl+F: the bar over the output under the pointer, or over the main output.
    void openFind();
    // Escape in the bar: the highlights go and the command line takes the keyboard.
    void closeFind();

    FloatingPanel* panel(PanelId id) const { return m_panels[panelIndex(id)]; }
    // The glass card of a panel; later content goes into the targets, minimap and buffs cards.
    PanelCard* panelCard(PanelId id) const { return m_cards[panelIndex(id)]; }

    // Slots of the composition for content that other parts of the screen provide.
    QWidget* expStripSlot() const;
    QWidget* bottomBandSlot() const;
    BottomOrbHud* orbHud() const { return m_bottomBand; }
    QuickCastRow* quickCastRow() const { return m_quickCast; }
    BuffBar* buffBar() const { return m_buffBar; }
    // The targets strip, the player banner with the group row, and the objective, quests and pets.
    GameHud* hud() const { return m_hud; }
    QWidget* storyHeaderSlot() const { return m_storyHeader; }
    // Puts a widget into an overlay layer (the page takes it as a child and its layer stack keeps the
    // order).
    // The boss video and map overlay layers cover the whole screen; the item card places itself.
    void setOverlay(Overlay layer, QWidget* widget);
    QWidget* overlay(Overlay layer) const { return m_overlays[static_cast<size_t>(layer)]; }

    const ScreenComposition& composition() const { return m_composition; }
    // Host area in page coordinates.
    QRect hostArea() const { return m_composition.host.toAlignedRect(); }

    // Asks for a rebuild at the next display frame; any number of asks give one.
    void requestRebuild();
    // Asks for the outputs' next frame: new lines are laid out and painted at the output pace, without
    // a rebuild of the rest of the screen.
    void requestOutputFrame();
    // Rebuilds at once, the outputs' waiting lines included.
    void rebuildNow();
    int rebuildCount() const { return m_rebuildCount; }
    // How many frames brought the outputs up to date with their lines on their own.
    int outputFrameCount() const;
    // The clock and timers the frames are paced by: the system's, hand-moved ones in tests.
    void setFrameTiming(const platform::Clock& clock, OneShotTimerFactory timers);
    // A change is still waiting for its rebuild or its output frame; without one, nothing is redrawn
    // until the next change.
    bool rebuildPending() const;
    // The stored panel layout has been applied (after the settings it depends on came in).
    bool panelLayoutLoaded() const { return m_layoutLoaded; }

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // GameScreenView
    void focusCommandLine() override;
    bool commandLineHasFocus() const override;
    void clearCommandLine() override;
    void setCommandLineText(const QString& text) override;
    void setCommandLinePasswordMode(bool on) override;
    QString commandLineText() const override;
    void setCommandLineLocked(bool locked) override;

    void rebuild();
    void createFrameTimers(const platform::Clock& clock, OneShotTimerFactory timers);
    // The search over the searched output, then each output, follow their buffers.
    void refreshOutputs();
    void createPanels();
    void createItemCard();
    void createHud();
    // `hudScale` is the bottom band's (see ScreenComposition), the rest follows the UI scale.
    void refreshHud(double uiScale, double hudScale);
    void wireOutputLinks(LogView* view);
    void refreshItemCard(double uiScale);
    void createMapViews();
    void createVideoViews();
    void refreshMap(double uiScale);
    void bindMovementKeys();
    void scheduleFocusGuard();
    // The screen's own keys: quick-cast slots and the bound keys (Escape belongs to the layer stack).
    // True when the key was used.
    bool handleAppKeyEvent(QKeyEvent* event);
    // Menus and dialogs (mud_home_page_menus.cpp).
    void createMenus();
    void onSettingsSaved(const SettingsWorkingCopy& copy);
    void onCombineMainCombatChanged(bool combine);
    void openLogFolder();
    // The search (mud_home_page_find.cpp).
    void createFind();
    bool handleFindKey(QKeyEvent* event);
    const OutputBuffer* bufferOf(const LogView* view) const;
    void placeFindBar();
    void showCurrentMatch();
    void updateFindCounter();
    void loadPanelLayoutOnce();

    platform::PlatformServices m_services;
    platform::SystemClock m_clock;
    MudHomePageState* m_state;
    PanelLayoutController* m_panelLayout;
    LayerStack* m_layers;
    GameMenus* m_menus = nullptr;
    std::function<void(int)> m_exit;
    FrameThrottle* m_throttle = nullptr;
    FrameThrottle* m_outputPacer = nullptr;
    GlassBackdrop m_backdrop;
    ScreenComposition m_composition;
    // What the composition was computed for.
    struct CompositionInputs {
        QSize window;
        double uiScale = 0;
        double mapSize = 0;
        bool combineMainCombat = true;
        bool operator==(const CompositionInputs&) const = default;
    };
    std::optional<CompositionInputs> m_compositionInputs;

    ExpStrip* m_expStrip = nullptr;
    BottomOrbHud* m_bottomBand = nullptr;
    QuickCastRow* m_quickCast = nullptr;
    BuffBar* m_buffBar = nullptr;
    GameHud* m_hud = nullptr;
    // The potion maxima seen so far; they live as long as the screen.
    PotionGauge m_potions;
    QWidget* m_storyHeader = nullptr;
    LogView* m_mainView = nullptr;
    LogView* m_commView = nullptr;
    LogView* m_combatView = nullptr;
    CommandLine* m_commandLine = nullptr;
    ItemCardView* m_itemCardView = nullptr;
    MinimapCard* m_minimapCard = nullptr;
    MapOverlayView* m_mapOverlay = nullptr;
    BossVideoOverlay* m_bossOverlay = nullptr;
    TravelVideoLayer* m_travelLayer = nullptr;
    MicrophoneMark* m_microphone = nullptr;
    FindBar* m_findBar = nullptr;
    OutputFind* m_find = nullptr;
    LogView* m_findView = nullptr; // one of the three views, which live as long as the page
    double m_uiScale = 1.0;
    quint64 m_shownItemCardRevision = 0;
    PerPanel<PanelCard*> m_cards{};
    PerPanel<FloatingPanel*> m_panels{};
    std::array<QPointer<QWidget>, 3> m_overlays{};

    bool m_focusGuardPending = false;
    bool m_started = false;
    bool m_layoutLoaded = false;
    int m_rebuildCount = 0;
};

} // namespace quenlor
