#pragma once

#include "audio/audio_director.h"
#include "audio/video_director.h"
#include "input/push_to_talk.h"
#include "map/map_state.h"
#include "menus/user_settings.h"
#include "output/item_card_state.h"
#include "output/output_buffers.h"
#include "platform/clock.h"
#include "session/game_session.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <optional>

namespace quenlor {

namespace platform {
class AudioPlayerFactory;
class PreferenceStore;
class VideoPlayerFactory;
} // namespace platform

class GameConnection;
class GlobalKeyRouter;

// What the owner needs of the game screen's view: the command line.
class GameScreenView {
  public:
    virtual ~GameScreenView() = default;
    virtual void focusCommandLine() = 0;
    virtual bool commandLineHasFocus() const = 0;
    virtual void clearCommandLine() = 0;
    virtual void setCommandLineText(const QString& text) = 0;
    virtual void setCommandLinePasswordMode(bool on) = 0;
    // What push-to-talk saves and gives back, and its lock while the key is held.
    virtual QString commandLineText() const { return {}; }
    virtual void setCommandLineLocked(bool) {}
};

// The game screen's one long-lived owner. Each concern lives in its own class:
//
//   GameSession     connection, incoming stream, status snapshot, commands, queued casts
//   OutputBuffers   the main, communication and combat outputs
//   ItemCardState   the item pop-up and the hover timing of item links
//   MapState        the last good map, the overlay, the map requests
//   AudioDirector   music, effects pool and queue, ambience
//   VideoDirector   the travel loop in the minimap and the boss clip overlay
//   PushToTalk      the voice settings, the push key and its release poll
//   UserSettings    the stored settings
//
// This class creates them, wires them to each other, keeps the start and teardown order, and turns
// every change into one coalesced repaint.
class MudHomePageState : public QObject, private SessionListener, private PushToTalkHost {
    Q_OBJECT
  public:
    MudHomePageState(platform::PreferenceStore& store, platform::AudioPlayerFactory* audio,
                     const platform::Clock& clock, QObject* parent = nullptr);
    // `keys` is the application's key handler list push-to-talk registers with (the process's own
    // when null).
    MudHomePageState(platform::PreferenceStore& store, platform::AudioPlayerFactory* audio,
                     platform::VideoPlayerFactory* video, const platform::Clock& clock,
                     GlobalKeyRouter* keys = nullptr, QObject* parent = nullptr);
    ~MudHomePageState() override;

    void attachView(GameScreenView* view);

    // Lifecycle: run once when the screen is first shown, once when it is torn down.
    void start();
    void end();
    bool isMounted() const { return m_mounted; }

    // The subsystems.
    GameSession& session() { return m_session; }
    const GameSession& session() const { return m_session; }
    AudioDirector& audio() { return m_audio; }
    const AudioDirector& audio() const { return m_audio; }
    ItemCardState& itemCards() { return m_itemCards; }
    const ItemCardState& itemCards() const { return m_itemCards; }
    MapState& map() { return m_map; }
    const MapState& map() const { return m_map; }
    OutputBuffers& buffers() { return m_buffers; }
    const OutputBuffers& buffers() const { return m_buffers; }
    VideoDirector& video() { return m_video; }
    const VideoDirector& video() const { return m_video; }
    PushToTalk& pushToTalk() { return m_ptt; }
    const PushToTalk& pushToTalk() const { return m_ptt; }
    const UserSettings& settings() const { return m_settings; }
    bool settingsLoaded() const { return m_settingsLoaded; }
    // A screen update was asked for and not yet handed to the screen.
    bool rebuildPending() const { return m_rebuildTimer.isActive(); }
    // The settings dialog's Save: the nine values of its copy become the settings (one screen update),
    // every key is stored, then the players follow the switches and volumes.
    void applySavedSettings(const SettingsWorkingCopy& copy);
    // The two switches that act at once, each stored straight away.
    void setFullscreen(bool on);
    void setCombineMainCombat(bool combine);

    // Connection
    void setupChannel() { m_session.setupChannel(); }
    // The server menu's result: a different environment is stored and dialled.
    void openServerSelectionResult(const std::optional<QString>& choice);
    const QString& selectedEnvironment() const { return m_session.selectedEnvironment(); }
    bool connected() const { return m_session.connected(); }
    GameConnection& connection() { return m_session.connection(); }
    void handleIncomingData(const QString& message) { m_session.handleIncomingData(message); }
    // A line straight to the socket, without echo or history; false without a connection.
    bool sendRawLine(const QString& line);

    // Commands
    void sendCommand(const QString& text, const std::optional<QString>& displayCmd = std::nullopt) {
        m_session.sendCommand(text, displayCmd);
    }
    void sendCommandFromHotkey(const QString& text) override { m_session.sendCommandFromHotkey(text); }
    void cycleHistory(bool older) { m_session.cycleHistory(older); }
    CommandSender& commands() { return m_session.commands(); }
    QueuedAbilities& queuedAbilities() { return m_session.queuedAbilities(); }
    // The command keys of casts still waiting for the server (the quick-cast row's hourglasses).
    QStringList queuedAbilityKeys() const;
    void castAbility(const QString& commandKey) { m_session.castAbility(commandKey); }
    // A number key: casts the ability of that quick-cast slot when it can; false when nothing was sent.
    bool tryCastQuickbarAbilityByIndex(int index);

    // Focus keeper
    void restartCommandRefocusTimer();
    void forceCommandFocusNow();

    // State read by the views
    const StatusSnapshot& snapshot() const { return m_session.snapshot(); }
    const QStringList& lastMapLines() const { return m_map.lastMapLines(); }
    const std::optional<QString>& lastMapType() const { return m_map.lastMapType(); }
    bool mapOverlayOpen() const override { return m_map.overlayOpen(); }
    // The overlay's close button; also the "map" command while the overlay is open.
    void closeMapOverlay() override { m_map.closeOverlay(); }
    const ItemCard& itemCard() const { return m_itemCards.card(); }
    bool itemPopupVisible() const { return m_itemCards.popupVisible(); }
    quint64 itemCardRevision() const { return m_itemCards.revision(); }
    ItemLinkHoverController& itemHover() { return m_itemCards.hover(); }
    const ItemLinkHoverController& itemHover() const { return m_itemCards.hover(); }
    void closeItemCard() { m_itemCards.close(); }
    void closeItemCardAfterAction() { m_itemCards.closeAfterAction(); }
    bool voiceEnabled() const { return m_ptt.settings().voiceEnabled; }
    const QString& voicePushKey() const { return m_ptt.settings().voicePushKey; }
    bool voiceAlwaysListen() const { return m_ptt.settings().voiceAlwaysListen; }
    // The settings dialog's Save: the voice settings of its working copy.
    void setVoiceSettings(const VoiceSettings& settings) { m_ptt.setSettings(settings); }

    // Appends one client notice to the main output (one screen update).
    void appendOutputLine(const QString& text);

    // Coalesces every state change into one repaint.
    void markNeedsRebuild() override;

    // Test hook: the refocus timer's interval.
    QTimer& commandRefocusTimerForTest() { return m_commandRefocusTimer; }

  signals:
    void rebuildRequested();

  private:
    // SessionListener
    void sessionReset(bool screenShown) override;
    void sessionConnected() override;
    void sessionDisconnected() override;
    void appendNotice(const QString& line) override { appendOutputLine(line); }
    void applyVoiceConfig(bool enabled, const QString& pushKey, bool alwaysListen) override;
    bool combineMainCombat() const override { return m_settings.combineMainCombat; }
    bool mainOutputEndsWithSpacer() const override { return m_buffers.main.endsWithSpacer(); }
    void setItemCard(const ItemCard& card) override { m_itemCards.setCard(card); }
    void handleSfxEvent(const boost::json::object& event) override { m_audio.handleSfxEvent(event); }
    void handleMusicEvent(const boost::json::object& event) override { m_audio.handleMusicEvent(event); }
    void handleBossVideoEvent(const boost::json::object& event) override {
        m_video.handleBossVideoEvent(event);
    }
    void toggleMapOverlay() override { m_map.toggleOverlay(); }
    void appendBatches(const Batch& mainBatch, const QStringList& commBatch,
                       const Batch& combatBatch) override;
    void captureMap() override { m_map.capture(snapshot().stats()); }
    void evaluateCombatState(const boost::json::object& update) override;
    void maybeRefreshMap(const boost::json::object& update) override { m_map.maybeRefresh(update); }
    void updateAmbientSfxFromStats() override;
    void syncTravelVideoController(const std::optional<QString>& mapType) override {
        m_video.syncTravelVideoController(mapType);
    }
    void clearCommandLine() override;
    void setCommandLineText(const QString& text) override;
    void focusCommandLine() override;
    void setCommandLinePasswordMode(bool on) override;

    // PushToTalkHost
    bool screenMounted() const override { return m_mounted; }
    QString commandLineText() const override;
    void setCommandLineLocked(bool locked) override;

    void loadUserSettings();
    AudioSettings audioSettings() const;

    void registerPttKeyHandler();
    void removePttKeyHandler();
    void stopPttKeyReleasePolling() { m_ptt.stopPttKeyReleasePolling(); }
    // Filled by the panel layout subsystem.
    void loadPanelLayoutPrefs() {}

    platform::PreferenceStore& m_store;
    GameScreenView* m_view = nullptr;
    bool m_mounted = false;
    bool m_started = false;
    bool m_ended = false;

    GameSession m_session;
    OutputBuffers m_buffers;
    ItemCardState m_itemCards;
    MapState m_map;
    AudioDirector m_audio;
    VideoDirector m_video;
    QPointer<GlobalKeyRouter> m_keys;

  public:
    // The application-wide key handler list push-to-talk sits in (the key capture uses it too).
    GlobalKeyRouter& keyRouter();

  private:
    PushToTalk m_ptt;
    int m_pttHandlerId = 0;

    UserSettings m_settings;
    bool m_settingsLoaded = false;

    QTimer m_commandRefocusTimer;
    QTimer m_rebuildTimer;
};

} // namespace quenlor
