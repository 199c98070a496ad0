#include "main_windows/mud_home_page_state.h"

#include "audio/music_rules.h"
#include "audio/sfx_rules.h"
#include "hud/quick_cast_model.h"
#include "platform/preference_store.h"
#include "session/ability.h"

namespace quenlor {

namespace {
constexpr int kCommandRefocusMs = 3000;
} // namespace

MudHomePageState::MudHomePageState(platform::PreferenceStore& store, platform::AudioPlayerFactory* audio,
                                   const platform::Clock& clock, QObject* parent)
    : QObject(parent), m_store(store), m_session(*this, clock),
      // Card requests go straight to the socket, and only while a session is live.
      m_itemCards(
          [this](const QString& message) {
              if (m_session.connected())
                  m_session.sendRawLine(message);
          },
          [this] { return m_mounted; }),
      m_map([this](const QString& line) { return m_session.sendRawLine(line); }),
      m_audio(audio, clock,
              AudioDirector::Hooks{[this] { return m_session.connected(); },
                                   [this](const QString& line) { appendOutputLine(line); }}) {
    m_commandRefocusTimer.setSingleShot(true);
    m_commandRefocusTimer.setInterval(kCommandRefocusMs);
    connect(&m_commandRefocusTimer, &QTimer::timeout, this, [this] {
        if (m_mounted && m_view && !m_view->commandLineHasFocus())
            m_view->focusCommandLine();
    });
    m_rebuildTimer.setSingleShot(true);
    m_rebuildTimer.setInterval(0);
    connect(&m_rebuildTimer, &QTimer::timeout, this, &MudHomePageState::rebuildRequested);

    connect(&m_itemCards, &ItemCardState::changed, this, &MudHomePageState::markNeedsRebuild);
    connect(&m_map, &MapState::changed, this, &MudHomePageState::markNeedsRebuild);
}

MudHomePageState::~MudHomePageState() {
    end();
}

void MudHomePageState::attachView(GameScreenView* view) {
    m_view = view;
}

void MudHomePageState::markNeedsRebuild() {
    if (!m_rebuildTimer.isActive())
        m_rebuildTimer.start();
}

// ---------------------------------------------------------------------------------------------
// Start and teardown

void MudHomePageState::start() {
    if (m_started)
        return;
    m_started = true;
    m_mounted = true;

    registerPttKeyHandler();
    loadPanelLayoutPrefs();
    auto focusAfterFirstFrame = [this] {
        QTimer::singleShot(0, this, [this] {
            if (!m_mounted)
                return;
            focusCommandLine();
            restartCommandRefocusTimer();
        });
    };
    focusAfterFirstFrame();
    // The settings arrive after this turn of the event loop; the connection opens only then, so the
    // stored server environment is the one dialled.
    QTimer::singleShot(0, this, [this] {
        if (!m_mounted)
            return;
        loadUserSettings();
        if (m_mounted)
            m_session.setupChannel();
    });
    // The players exist before any server data can arrive, at the default volumes until the settings
    // are in.
    m_audio.applySettings(audioSettings());
    m_audio.createPlayers();
    focusAfterFirstFrame();
}

void MudHomePageState::end() {
    if (!m_started || m_ended)
        return;
    m_ended = true;
    m_mounted = false;

    // The connection first: its close must not write a notice.
    m_session.close();
    m_view = nullptr;
    m_commandRefocusTimer.stop();
    m_map.cancel();
    m_rebuildTimer.stop();
    m_audio.teardown();
    stopPttKeyReleasePolling();
    removePttKeyHandler();
}

void MudHomePageState::loadUserSettings() {
    m_settings = UserSettings::load(m_store);
    if (m_settings.selectedEnvironment)
        m_session.setSelectedEnvironment(*m_settings.selectedEnvironment);
    m_voiceEnabled = m_settings.voiceEnabled;
    m_voicePushKey = m_settings.voicePushKey;
    m_voiceAlwaysListen = m_settings.voiceAlwaysListen;
    m_settingsLoaded = true;
    markNeedsRebuild();
    m_audio.applySettings(audioSettings());
}

AudioSettings MudHomePageState::audioSettings() const {
    AudioSettings a;
    a.allEnabled = m_settings.allAudioEnabled;
    a.musicEnabled = m_settings.musicEnabled;
    a.musicVolume = m_settings.musicVolume;
    a.ambientEnabled = m_settings.ambientEnabled;
    a.ambientVolume = m_settings.ambientVolume;
    a.sfxEnabled = m_settings.sfxEnabled;
    a.sfxVolume = m_settings.sfxVolume;
    return a;
}

// ---------------------------------------------------------------------------------------------
// Focus keeper

void MudHomePageState::restartCommandRefocusTimer() {
    m_commandRefocusTimer.start();
}

void MudHomePageState::forceCommandFocusNow() {
    if (!m_mounted)
        return;
    QTimer::singleShot(0, this, [this] {
        if (m_mounted)
            focusCommandLine();
    });
    restartCommandRefocusTimer();
}

// ---------------------------------------------------------------------------------------------
// Session

void MudHomePageState::openServerSelectionResult(const std::optional<QString>& choice) {
    if (!choice || !m_session.selectEnvironment(*choice))
        return;
    m_store.setString(QStringLiteral("selectedEnvironment"), *choice);
    m_session.setupChannel();
}

bool MudHomePageState::sendRawLine(const QString& line) {
    return m_session.sendRawLine(line);
}

void MudHomePageState::sessionReset(bool screenShown) {
    m_map.resetForReconnect(screenShown && m_mounted);
    m_itemCards.resetForReconnect();
    if (screenShown && m_mounted) {
        m_buffers.clearAll();
        markNeedsRebuild();
    }
    m_audio.stopAllQuietly();
}

void MudHomePageState::sessionConnected() {
    forceCommandFocusNow();
    m_audio.sessionStarted(currentTheme(snapshot().stats()));
    syncTravelVideoController(std::nullopt);
}

void MudHomePageState::sessionDisconnected() {
    m_audio.sessionEnded();
}

void MudHomePageState::applyVoiceConfig(bool enabled, const QString& pushKey, bool alwaysListen) {
    m_voiceEnabled = enabled;
    if (!pushKey.isEmpty())
        m_voicePushKey = pushKey;
    m_voiceAlwaysListen = alwaysListen;
    markNeedsRebuild();
}

QStringList MudHomePageState::queuedAbilityKeys() const {
    return m_session.queuedAbilities().keys();
}

bool MudHomePageState::tryCastQuickbarAbilityByIndex(int index) {
    if (index < 0)
        return false;
    const QList<boost::json::object> ordered = damageFirstOrder(snapshot().abilities());
    if (index >= ordered.size())
        return false;
    const boost::json::object& ability = ordered[index];
    const QString key = abilityCommandKey(ability);
    if (!abilityIsCastable(ability) || key.isEmpty())
        return false;
    m_session.castAbilityFromHotkey(key);
    return true;
}

void MudHomePageState::appendBatches(const Batch& mainBatch, const QStringList& commBatch,
                                     const Batch& combatBatch) {
    if (!mainBatch.isEmpty())
        m_buffers.appendOutputLines(mainBatch);
    if (!commBatch.isEmpty())
        m_buffers.comm.appendTexts(commBatch);
    if (!combatBatch.isEmpty())
        m_buffers.combat.appendBatch(combatBatch);
    markNeedsRebuild();
}

void MudHomePageState::appendOutputLine(const QString& text) {
    m_buffers.appendOutputLine(text);
    markNeedsRebuild();
}

void MudHomePageState::evaluateCombatState(const boost::json::object& update) {
    // Combat music is a hook with nothing behind it yet: the background music plays on in a fight.
    m_audio.setInCombat(isInCombat(update));
}

void MudHomePageState::updateAmbientSfxFromStats() {
    m_audio.updateAmbience(currentTheme(snapshot().stats()));
}

// ---------------------------------------------------------------------------------------------
// Command line

void MudHomePageState::clearCommandLine() {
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

void MudHomePageState::setCommandLinePasswordMode(bool on) {
    if (m_view)
        m_view->setCommandLinePasswordMode(on);
}

} // namespace quenlor
