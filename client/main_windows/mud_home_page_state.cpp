/*
 * Builds and wires the game screen's long-lived state. The constructor creates each feature with
 * callbacks back into the session, routes the session's signals and events to the feature that
 * handles them, and turns every feature change into a repaint request. start() must run once the
 * screen is shown: it posts the focus grab, the settings load and the first connection to the
 * event loop. end() is also run by the destructor; it tears the features down in a fixed order,
 * runs at most once, and does nothing unless start() ran. The command line calls all go through
 * the attached view and do nothing without one.
 */
#include "main_windows/mud_home_page_state.h"

#include "audio/sfx_rules.h"
#include "downloadable_assets_service/downloadable_assets_service.h"
#include "hud/quick_cast_model.h"
#include "input/global_key_router.h"
#include "platform/preference_store.h"
#include "platform/user_folders.h"
#include "session/ability.h"

#include <QDir>
#include <functional>

namespace quenlor {

// Without a video factory or key router: a null router falls back to the process's own in the
// other constructor.
MudHomePageState::MudHomePageState(platform::PreferenceStore& store, platform::AudioPlayerFactory* audio,
                                   const platform::Clock& clock, QObject* parent)
    : MudHomePageState(store, audio, nullptr, clock, nullptr, parent) {}

// Push-to-talk asks m_keys whether its push key is still down; m_keys is a QPointer, so once the
// router is destroyed the check gives false instead of touching it.
MudHomePageState::MudHomePageState(platform::PreferenceStore& store, platform::AudioPlayerFactory* audio,
                                   platform::VideoPlayerFactory* video, const platform::Clock& clock,
                                   GlobalKeyRouter* keys, QObject* parent)
    : QObject(parent), m_store(store), m_session(*this, clock),
      m_sessionLog(clock, [this] { return m_session.selectedEnvironment(); }),
      // Card requests go straight to the socket, and only while a session is live.
      m_itemCards(
          [this](const QString& message) {
              // A request made while disconnected is dropped, not kept for the next connection.
              if (m_session.connected())
                  m_session.sendRawLine(message);
          },
          [this] { return m_mounted; }),
      m_map([this](const QString& line) { return m_session.sendRawLine(line); }),
      m_audio(audio, clock,
              AudioDirector::Hooks{[this] { return m_session.connected(); },
                                   [this](const QString& line) { appendOutputLine(line); }}),
      m_video(video), m_keys(keys ? keys : &GlobalKeyRouter::instance()),
      m_ptt(*this, [this](const KeyIdentity& key) { return m_keys && m_keys->isPressed(key); }),
      m_commandRefocusTimer(std::make_unique<QtOneShotTimer>()) {
    // Each server environment's commands are kept for the next run.
    m_session.commands().commandHistory().setStorage(CommandHistory::defaultFolder());
    // The session asks this object whether combat lines join the main output and whether that
    // output ends with a spacer.
    m_session.setOutputQueries(this);
    m_session.setOutputLineLimit(OutputBuffer::kMaxLines);
    m_session.setMapOverlay(&m_map);
    connectSessionEvents();
    connect(&m_itemCards, &ItemCardState::changed, this, &MudHomePageState::markNeedsRebuild);
    connect(&m_map, &MapState::changed, this, &MudHomePageState::markNeedsRebuild);
    // All three outputs feed the session log, so it records whatever any of them shows.
    for (OutputBuffer* buffer : {&m_buffers.main, &m_buffers.comm, &m_buffers.combat})
        m_sessionLog.follow(*buffer);
    // The log's stop notice lands in the main output as a client line.
    connect(&m_sessionLog, &SessionLog::stopped, this, &MudHomePageState::appendOutputLine);

    // Videos count as shown only between start() and end(), the span in which m_mounted is true.
    m_video.setScreenShownCheck([this] { return m_mounted; });
    m_video.setTravelInputs(
        {[this] { return m_session.connected(); }, [this] { return m_session.snapshot().stats(); }});
    m_video.setResolver(
        [](const QString& asset) { return DownloadableAssetsService::instance().resolvePath(asset); });
    connect(&m_video, &VideoDirector::stateChanged, this, &MudHomePageState::markNeedsRebuild);
}

// Teardown also happens when the owner is destroyed without calling end(); end() returns at once
// if it already ran or if start() never did.
MudHomePageState::~MudHomePageState() {
    end();
}

// Each server event goes straight to the feature that handles it. A status update reaches the
// features in this order: the map (capture, then maybe a refresh), the sounds (combat state, then
// ambience), the videos (travel loop).
void MudHomePageState::connectSessionEvents() {
    connect(&m_session, &GameSession::linesArrived, this,
            [this](const Batch& main, const QStringList& comm, const Batch& combat) {
                // The lines are stored before the outputs signal, so a repaint triggered by it
                // sees them.
                m_buffers.appendBatches(main, comm, combat);
                markOutputsChanged();
            });
    connect(&m_session, &GameSession::statusUpdated, &m_map, &MapState::handleStatusUpdate);
    connect(&m_session, &GameSession::statusUpdated, &m_audio, &AudioDirector::handleStatusUpdate);
    connect(&m_session, &GameSession::statusUpdated, &m_video, &VideoDirector::handleStatusUpdate);
    connect(&m_session, &GameSession::itemCardReceived, &m_itemCards, &ItemCardState::setCard);
    m_session.onEvent(AudioDirector::kSoundLine, &m_audio, &AudioDirector::handleSfxEvent);
    m_session.onEvent(AudioDirector::kMusicLine, &m_audio, &AudioDirector::handleMusicEvent);
    m_session.onEvent(VideoDirector::kBossVideoLine, &m_video, &VideoDirector::handleBossVideoEvent);
    connect(&m_session, &GameSession::mapToggleRequested, &m_map, &MapState::toggleOverlay);
    // For this session only: the stored settings stay as they are.
    connect(&m_session, &GameSession::voiceConfigReceived, this,
            std::bind_front(&PushToTalk::applyVoiceConfig, &m_ptt));
    connect(&m_session, &GameSession::changed, this, &MudHomePageState::markNeedsRebuild);
}

void MudHomePageState::attachView(GameScreenView* view) {
    // The view is also the session's command line; end() detaches both.
    m_view = view;
    m_session.setCommandLine(view);
}

void MudHomePageState::markNeedsRebuild() {
    // Straight on to the screen, whose frame throttle is the one stage that coalesces.
    emit rebuildRequested();
}

void MudHomePageState::markOutputsChanged() {
    emit outputsChanged();
}

void MudHomePageState::setCommandRefocusTimer(std::unique_ptr<OneShotTimer> timer) {
    m_commandRefocusTimer = std::move(timer);
}

// ---------------------------------------------------------------------------------------------
// Start and teardown

void MudHomePageState::start() {
    // A second start() does nothing, even after end(), because m_started stays set.
    if (m_started)
        return;
    m_started = true;
    m_mounted = true;

    registerPttKeyHandler();
    // Each deferred call checks m_mounted because end() may have run before the event loop reaches
    // it.
    auto focusAfterFirstFrame = [this] {
        QTimer::singleShot(0, this, [this] {
            if (!m_mounted)
                return;
            focusCommandLine();
            restartCommandRefocusTimer();
        });
    };
    // Posted ahead of the settings load; the second call at the end of start() is posted after it.
    focusAfterFirstFrame();
    // The settings arrive after this turn of the event loop; the connection opens only then, so the
    // stored server environment is the one dialled.
    QTimer::singleShot(0, this, [this] {
        if (!m_mounted)
            return;
        loadUserSettings();
        // Checked again after loading, so a screen ended in the meantime does not dial.
        if (m_mounted)
            m_session.setupChannel();
    });
    // The players exist before any server data can arrive, at the default volumes until the settings
    // are in.
    m_audio.applySettings(m_settings.audio);
    m_audio.createPlayers();
    focusAfterFirstFrame();
}

void MudHomePageState::end() {
    if (!m_started || m_ended)
        return;
    // Cleared before anything else, so callbacks start() already queued find the screen gone and
    // do nothing.
    m_ended = true;
    m_mounted = false;

    // The connection first: its close must not write a notice.
    m_session.close();
    m_session.commands().commandHistory().flush();
    m_view = nullptr;
    m_session.setCommandLine(nullptr);
    // The focus keeper's callback also checks m_mounted, in case it was already due.
    m_commandRefocusTimer->stop();
    m_map.cancel();
    m_audio.teardown();
    // A clip with sound must not play on after the screen: the boss player goes with the travel pair.
    m_video.teardown();
    m_ptt.stopPttKeyReleasePolling();
    removePttKeyHandler();
    // Flushed last, after the connection and the features that write to the outputs have stopped.
    m_sessionLog.flush();
}

// Keeps the id the router returns; 0 stands for no handler, which removePttKeyHandler relies on.
void MudHomePageState::registerPttKeyHandler() {
    // Sees every key of the application before the focused widget does.
    if (m_keys)
        m_pttHandlerId =
            m_keys->addHandler([this](const KeyInput& input) { return m_ptt.pttKeyHandler(input); });
}

void MudHomePageState::removePttKeyHandler() {
    if (m_pttHandlerId && m_keys)
        m_keys->removeHandler(m_pttHandlerId);
    // Reset, so a repeated removal is a no-op.
    m_pttHandlerId = 0;
}

// Runs once, from start()'s deferred callback, before the first connection is set up.
void MudHomePageState::loadUserSettings() {
    // Replaces the in-memory settings wholesale with the stored ones.
    m_settings = UserSettings::load(m_store);
    // The default environment too, so that its stored history comes back.
    m_session.setSelectedEnvironment(
        m_settings.selectedEnvironment.value_or(m_session.selectedEnvironment()));
    m_ptt.setSettings(
        VoiceSettings{m_settings.voiceEnabled, m_settings.voicePushKey, m_settings.voiceAlwaysListen});
    // From here on settingsLoaded() is true; before it, m_settings holds its default-constructed
    // values.
    m_settingsLoaded = true;
    // Loading only ever turns the log on; stored off leaves it as it was.
    if (m_settings.logSessions) {
        m_sessionLog.setFolder(logsFolder());
        m_sessionLog.setEnabled(true);
    }
    markNeedsRebuild();
    // The audio players take the loaded volumes last, after the repaint request.
    m_audio.applySettings(m_settings.audio);
}

void MudHomePageState::applySavedSettings(const SettingsWorkingCopy& copy) {
    copy.applyTo(m_settings);
    m_ptt.setSettings(VoiceSettings{copy.voiceEnabled, copy.voicePushKey, copy.voiceAlwaysListen});
    markNeedsRebuild();
    m_settings.save(m_store);
    m_audio.applySettings(m_settings.audio);
}

void MudHomePageState::setFullscreen(bool on) {
    m_settings.fullscreen = on;
    markNeedsRebuild();
    m_store.setBool(QStringLiteral("ui_fullscreen"), on);
}

void MudHomePageState::setCombineMainCombat(bool combine) {
    // Lines already in the outputs stay where they are; only new combat lines follow the choice.
    m_settings.combineMainCombat = combine;
    markNeedsRebuild();
    m_store.setBool(QStringLiteral("ui_combine_main_combat"), combine);
}

void MudHomePageState::setLogSessions(bool on) {
    m_settings.logSessions = on;
    // The folder is set only when turning on; turning off keeps the folder and just disables
    // logging.
    if (on)
        m_sessionLog.setFolder(logsFolder());
    m_sessionLog.setEnabled(on);
    markNeedsRebuild();
    m_store.setBool(QStringLiteral("logSessions"), on);
}

QString MudHomePageState::logsFolder() {
    // Static, so the menus can find the folder without reaching a state object.
    return QDir(platform::UserFolders::dataFolder()).filePath(QStringLiteral("logs"));
}

// ---------------------------------------------------------------------------------------------
// Focus keeper

void MudHomePageState::restartCommandRefocusTimer() {
    // One-shot: it checks once, kCommandRefocusMs (3000 ms) after each restart, and takes the
    // focus back only if the screen is still mounted, a view is attached and the command line
    // lacks focus.
    m_commandRefocusTimer->start(kCommandRefocusMs, [this] {
        if (m_mounted && m_view && !m_view->commandLineHasFocus())
            m_view->focusCommandLine();
    });
}

void MudHomePageState::forceCommandFocusNow() {
    if (!m_mounted)
        return;
    // The focus move waits for the event loop, while the keeper's timer restarts at once, so its
    // 3000 ms count from this call.
    QTimer::singleShot(0, this, [this] {
        if (m_mounted)
            focusCommandLine();
    });
    restartCommandRefocusTimer();
}

// ---------------------------------------------------------------------------------------------
// Session

void MudHomePageState::openServerSelectionResult(const std::optional<QString>& choice) {
    // A cancelled menu (no choice) or an id the session refuses changes nothing; only an accepted
    // choice is stored and dialled.
    if (!choice || !m_session.selectEnvironment(*choice))
        return;
    m_store.setString(QStringLiteral("selectedEnvironment"), *choice);
    m_session.setupChannel();
}

void MudHomePageState::sessionReset(bool screenShown) {
    // The map always resets; it is told whether the screen is up.
    m_map.resetForReconnect(screenShown && m_mounted);
    m_itemCards.resetForReconnect();
    // The outputs are emptied only on a shown, mounted screen; otherwise their lines stay.
    if (screenShown && m_mounted) {
        m_buffers.clearAll();
        markOutputsChanged();
        markNeedsRebuild();
    }
    // Sounds stop on every reset, whether the screen is shown or not.
    m_audio.stopAllQuietly();
    m_video.resetForReconnect();
}

void MudHomePageState::sessionConnected() {
    forceCommandFocusNow();
    // Music starts from the theme of the current status snapshot.
    m_audio.sessionStarted(currentTheme(m_session.snapshot().stats()));
    m_video.syncTravelVideoController(std::nullopt);
}

void MudHomePageState::sessionDisconnected() {
    m_audio.sessionEnded();
    m_video.onDisconnected();
}

bool MudHomePageState::tryCastQuickbarAbilityByIndex(int index) {
    if (index < 0)
        return false;
    // Slots follow the damage-first order, not the server's order: index 0 is the first ability of
    // that list.
    const QList<boost::json::object> ordered = damageFirstOrder(m_session.snapshot().abilities());
    // With 3 abilities, index 3 or more is out of range and nothing is sent; a negative index was
    // refused above.
    if (index >= ordered.size())
        return false;
    const boost::json::object& ability = ordered[index];
    const QString key = abilityCommandKey(ability);
    // An ability that cannot be cast, or that has no command key, also returns false without
    // sending.
    if (!abilityIsCastable(ability) || key.isEmpty())
        return false;
    m_session.castAbilityFromHotkey(key);
    return true;
}

void MudHomePageState::appendOutputLine(const QString& text) {
    // Goes to the main output, then one outputs-changed signal asks for the outputs to be
    // repainted.
    m_buffers.appendOutputLine(text);
    markOutputsChanged();
}

// ---------------------------------------------------------------------------------------------
// Command line

void MudHomePageState::clearCommandLine() {
    // These command-line calls do nothing without an attached view, as after end() has cleared it.
    if (m_view)
        m_view->clearCommandLine();
}

void MudHomePageState::setCommandLineText(const QString& text) {
    if (m_view)
        m_view->setCommandLineText(text);
}

void MudHomePageState::focusCommandLine() {
    if (m_view)
        m_view->focusCommandLine();
}

QString MudHomePageState::commandLineText() const {
    // Empty when no view is attached.
    return m_view ? m_view->commandLineText() : QString();
}

void MudHomePageState::setCommandLineLocked(bool locked) {
    if (m_view)
        m_view->setCommandLineLocked(locked);
}

// Never null after construction, because a null argument is replaced by the process's own router.
GlobalKeyRouter& MudHomePageState::keyRouter() { return *m_keys; }

} // namespace quenlor
