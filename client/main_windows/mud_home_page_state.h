#pragma once

#include "map/map_capture.h"
#include "map/map_refresher.h"
#include "menus/user_settings.h"
#include "output/output_buffers.h"
#include "platform/clock.h"
#include "session/command_sender.h"
#include "session/incoming_dispatcher.h"
#include "session/item_card.h"
#include "session/queued_abilities.h"
#include "session/server_environment.h"
#include "session/status_snapshot.h"

#include <QObject>
#include <QRandomGenerator>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

namespace quenlor {

namespace platform {
class AudioPlayer;
class AudioPlayerFactory;
class PreferenceStore;
} // namespace platform

class GameConnection;
class ItemLinkHoverController;

// What the owner needs of the game screen's view: the command line and frame timing.
class GameScreenView {
public:
    virtual ~GameScreenView() = default;
    virtual void focusCommandLine() = 0;
    virtual bool commandLineHasFocus() const = 0;
    virtual void clearCommandLine() = 0;
    virtual void setCommandLineText(const QString& text) = 0;
    virtual void setCommandLinePasswordMode(bool on) = 0;
};

// The one long-lived owner of the session: connection, incoming stream, snapshot, commands, output
// buffers, map state, settings and audio players. It wires the small components together and keeps
// the start and teardown order of the game screen.
class MudHomePageState : public QObject,
                         private IncomingDispatcherHost,
                         private StatusTriggers,
                         private CommandSenderHost {
    Q_OBJECT
public:
    static constexpr int kFxPoolSize = 16;

    MudHomePageState(platform::PreferenceStore& store, platform::AudioPlayerFactory* audio,
                     const platform::Clock& clock, QObject* parent = nullptr);
    ~MudHomePageState() override;

    void attachView(GameScreenView* view);

    // Lifecycle: run once when the screen is first shown, once when it is torn down.
    void start();
    void end();
    bool isMounted() const { return m_mounted; }

    // Connection.
    void setupChannel();
    void openServerSelectionResult(const std::optional<QString>& choice);
    const QString& selectedEnvironment() const { return m_selectedEnvironment; }
    bool connected() const { return m_connected; }
    GameConnection& connection() { return *m_connection; }

    // Incoming stream (the socket's message handler).
    void handleIncomingData(const QString& message);

    // Commands.
    void sendCommand(const QString& text, const std::optional<QString>& displayCmd = std::nullopt);
    void sendCommandFromHotkey(const QString& text);
    void cycleHistory(bool older);
    CommandSender& commands() { return m_commands; }
    QueuedAbilities& queuedAbilities() { return m_queued; }

    // Focus keeper.
    void restartCommandRefocusTimer();
    void forceCommandFocusNow();

    // State read by the views.
    const OutputBuffers& buffers() const { return m_buffers; }
    OutputBuffers& buffers() { return m_buffers; }
    const StatusSnapshot& snapshot() const { return m_snapshot; }
    const UserSettings& settings() const { return m_settings; }
    bool settingsLoaded() const { return m_settingsLoaded; }
    const QStringList& lastMapLines() const { return m_lastMapLines; }
    const std::optional<QString>& lastMapType() const { return m_lastMapType; }
    bool mapOverlayOpen() const override { return m_mapOverlayOpen; }
    // The overlay's close button; also the "map" command while the overlay is open.
    void closeMapOverlay() override;
    const ItemCard& itemCard() const { return m_itemCard; }
    bool itemPopupVisible() const { return m_itemPopupVisible; }
    // Counts every change of the item card, so a view redraws it only when it changed.
    quint64 itemCardRevision() const { return m_itemCardRevision; }
    // Hover and click timing of item links and the card's pin.
    ItemLinkHoverController& itemHover() { return *m_itemHover; }
    const ItemLinkHoverController& itemHover() const { return *m_itemHover; }
    // The card's close cross: timers, hover flags, pin, attributes and the card's fields go.
    void closeItemCard();
    // An action tab that ends the card: hidden, unpinned, name and text cleared.
    void closeItemCardAfterAction();
    bool voiceEnabled() const { return m_voiceEnabled; }
    const QString& voicePushKey() const { return m_voicePushKey; }
    bool voiceAlwaysListen() const { return m_voiceAlwaysListen; }
    int fxPlayerCount() const { return static_cast<int>(m_fxPlayers.size()); }
    const std::optional<QString>& lastMusicTrack() const { return m_lastMusicTrack; }
    const std::optional<QString>& currentAmbientFile() const { return m_currentAmbientFile; }
    int queuedSfxCount() const { return int(m_sfxQueue.size()); }
    // Whether the last status update showed the player fighting (the combat-music hook's input).
    bool inCombat() const { return m_inCombat; }
    const std::vector<bool>& fxBusy() const { return m_fxBusy; }

    // The command keys of casts still waiting for the server (the quick-cast row's hourglasses).
    QStringList queuedAbilityKeys() const;
    // A quick-cast button: the key is marked queued, then sent as a typed command would be.
    void castAbility(const QString& commandKey);
    // A number key: casts the ability of that quick-cast slot when it can; false when nothing was sent.
    bool tryCastQuickbarAbilityByIndex(int index);

    // Appends one client notice to the main output (one screen update).
    void appendOutputLine(const QString& text);

    // Coalesces every state change into one repaint.
    void markNeedsRebuild() override;

    // Test hook: the refocus timer's interval.
    QTimer& commandRefocusTimerForTest() { return m_commandRefocusTimer; }

signals:
    void rebuildRequested();

private:
    // IncomingDispatcherHost
    bool isConnected() const override { return m_connected; }
    void startOnConnected() override;
    void applyVoiceConfig(bool enabled, const QString& pushKey, bool alwaysListen) override;
    bool combineMainCombat() const override { return m_settings.combineMainCombat; }
    bool mainOutputEndsWithSpacer() const override;
    void setPasswordPromptActive() override;
    void maybeClearQueuedOnCastFailure(const QString& line) override;
    void applyStatusUpdate(const boost::json::object& update) override;
    void setItemCard(const ItemCard& card) override;
    void handleSfxEvent(const boost::json::object& event) override;
    void handleMusicEvent(const boost::json::object& event) override;
    void handleBossVideoEvent(const boost::json::object& event) override;
    void toggleMapOverlay() override;
    void appendBatches(const Batch& mainBatch, const QStringList& commBatch, const Batch& combatBatch) override;

    // StatusTriggers
    void captureMap() override;
    void reconcileQueuedAbilities(const QList<boost::json::object>& abilities) override;
    void evaluateCombatState(const boost::json::object& update) override;
    void maybeRefreshMap(const boost::json::object& update) override;
    void updateAmbientSfxFromStats() override;
    void syncTravelVideoController(const std::optional<QString>& mapType) override;

    // CommandSenderHost
    void appendEcho(const QString& line) override;
    bool hasSocket() const override;
    void sendRaw(const QString& message) override;
    void clearCommandLine() override;
    void setCommandLineText(const QString& text) override;
    void focusCommandLine() override;

    void resetForReconnect();
    void markItemCardChanged();
    void onConnected();
    void onDisconnected();
    void onStreamError();
    void onStreamEnded();
    void loadUserSettings();

    // Hooks that the audio, video, layout and voice subsystems fill.
    void registerPttKeyHandler() {}
    void removePttKeyHandler() {}
    void loadPanelLayoutPrefs() {}
    void applyAudioSettings();
    void signalFxFreed();
    void playFxAsset(const QString& asset);
    void enqueueSfx(const QString& asset);
    void drainSfxQueue(bool afterWait);
    void playAmbientForTheme(const QString& theme);
    void startBackgroundMusic();
    void playOneOffMusic(const QString& track);
    void stopPttKeyReleasePolling() {}
    void stopAllPlayersQuietly();

    platform::PreferenceStore& m_store;
    platform::AudioPlayerFactory* m_audioFactory;
    const platform::Clock& m_clock;
    QPointer<QObject> m_viewGuard;
    GameScreenView* m_view = nullptr;
    bool m_mounted = false;
    bool m_started = false;
    bool m_ended = false;

    // Connection
    QString m_selectedEnvironment = kDefaultEnvironmentId;
    GameConnection* m_connection;
    bool m_connected = false;
    bool m_suppressNextCloseNotice = false;

    // Incoming stream, snapshot, commands
    IncomingDispatcher m_dispatcher;
    StatusSnapshot m_snapshot;
    QueuedAbilities m_queued;
    CommandSender m_commands;

    // Output
    OutputBuffers m_buffers;

    // Event payloads
    ItemCard m_itemCard;
    bool m_itemPopupVisible = false;
    quint64 m_itemCardRevision = 0;
    ItemLinkHoverController* m_itemHover = nullptr;

    // Map
    QStringList m_lastMapLines;
    std::optional<QString> m_lastMapType;
    MapRefresher m_mapRefresher;
    bool m_mapOverlayOpen = false;

    // Settings
    UserSettings m_settings;
    bool m_settingsLoaded = false;

    // Voice
    bool m_voiceEnabled = false;
    QString m_voicePushKey = QStringLiteral("Alt Left");
    bool m_voiceAlwaysListen = false;

    // Audio
    bool m_audioReady = false;
    bool m_inCombat = false;
    std::unique_ptr<platform::AudioPlayer> m_bgmPlayer;
    std::unique_ptr<platform::AudioPlayer> m_combatPlayer;
    std::unique_ptr<platform::AudioPlayer> m_sfxPlayer;
    std::vector<std::unique_ptr<platform::AudioPlayer>> m_fxPlayers;
    std::vector<bool> m_fxBusy;
    std::vector<int> m_fxCompleteSubscriptions;
    int m_bgmCompleteSubscription = 0;

    // Sound effects and ambience
    QStringList m_sfxQueue;
    bool m_sfxDraining = false;
    bool m_waitingForFreeFx = false;
    int m_fxRoundRobin = 0;
    std::int64_t m_lastAbilitySfxMs = 0;
    std::optional<QString> m_currentAmbientFile;
    std::optional<QString> m_currentAmbientTheme;
    bool m_ambientDisabled = false;

    // Music
    QStringList m_backgroundTracks;
    std::optional<QString> m_lastMusicTrack;
    QRandomGenerator m_random{QRandomGenerator::global()->generate()};

    // Timers
    QTimer m_commandRefocusTimer;
    QTimer m_rebuildTimer;
};

} // namespace quenlor
