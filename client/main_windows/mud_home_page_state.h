#pragma once

#include "audio/audio_director.h"
#include "audio/video_director.h"
#include "input/push_to_talk.h"
#include "map/map_state.h"
#include "menus/user_settings.h"
#include "output/item_card_state.h"
#include "platform/one_shot_timer.h"
#include "output/output_buffers.h"
#include "output/session_log.h"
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

// What the owner needs of the game screen's view: the command line (the session drives it too).
class GameScreenView : public CommandLineControl {
  public:
    virtual bool commandLineHasFocus() const = 0;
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
//   SessionLog      the day's files of everything the outputs show
//
// This class creates them, connects each server event the session publishes to the feature that
// handles it, keeps the start and teardown order, and passes every change on as a repaint request.
class MudHomePageState : public QObject,
                         private SessionListener,
                         private OutputQueries,
                         private PushToTalkHost {
    Q_OBJECT
  public:
    // How long the command line may be without the keyboard before the focus keeper takes it back.
    static constexpr int kCommandRefocusMs = 3000;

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
    // The settings dialog's Save: the nine values of its copy become the settings (one screen update),
    // every key is stored, then the players follow the switches and volumes.
    void applySavedSettings(const SettingsWorkingCopy& copy);
    // The two switches that act at once, each stored straight away.
    void setFullscreen(bool on);
    void setCombineMainCombat(bool combine);
    // The session log switch, stored straight away; on, the lines from now on go to the day's files.
    void setLogSessions(bool on);
    SessionLog& sessionLog() { return m_sessionLog; }
    // Where the session logs go: "logs" in the per-user data folder.
    static QString logsFolder();

    // The server menu's result: a different environment is stored and dialled.
    void openServerSelectionResult(const std::optional<QString>& choice);
    // A number key: casts the ability of that quick-cast slot when it can; false when nothing was sent.
    bool tryCastQuickbarAbilityByIndex(int index);

    // Focus keeper
    void restartCommandRefocusTimer();
    void forceCommandFocusNow();
    // The focus keeper's timer; the event loop's by default, a manual one in tests.
    void setCommandRefocusTimer(std::unique_ptr<OneShotTimer> timer);

    // Appends one client notice to the main output (one screen update).
    void appendOutputLine(const QString& text);

    // Every state change asks for a repaint at once; the screen coalesces them into one per frame.
    void markNeedsRebuild() override;
    // Lines came into or left the outputs: only the outputs need painting again, at the screen's
    // output pace. Nothing else of the screen depends on them.
    void markOutputsChanged();

  signals:
    void rebuildRequested();
    void outputsChanged();

  private:
    // SessionListener
    void sessionReset(bool screenShown) override;
    void sessionConnected() override;
    void sessionDisconnected() override;
    void appendNotice(const QString& line) override { appendOutputLine(line); }

    // OutputQueries
    bool combineMainCombat() const override { return m_settings.combineMainCombat; }
    bool mainOutputEndsWithSpacer() const override { return m_buffers.main.endsWithSpacer(); }

    void connectSessionEvents();
    // The command line, for push-to-talk and the focus keeper.
    void clearCommandLine() override;
    void setCommandLineText(const QString& text) override;
    void focusCommandLine() override;
    void sendCommandFromHotkey(const QString& text) override { m_session.sendCommandFromHotkey(text); }

    // PushToTalkHost
    bool screenMounted() const override { return m_mounted; }
    QString commandLineText() const override;
    void setCommandLineLocked(bool locked) override;

    void loadUserSettings();

    void registerPttKeyHandler();
    void removePttKeyHandler();

    platform::PreferenceStore& m_store;
    GameScreenView* m_view = nullptr;
    bool m_mounted = false;
    bool m_started = false;
    bool m_ended = false;

    GameSession m_session;
    OutputBuffers m_buffers;
    SessionLog m_sessionLog;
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

    std::unique_ptr<OneShotTimer> m_commandRefocusTimer;
};

} // namespace quenlor
