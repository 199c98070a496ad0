#include "main_windows/mud_home_page_state.h"

#include "audio/music_rules.h"
#include "audio/null_audio_player.h"
#include "audio/sfx_rules.h"
#include "hud/quick_cast_model.h"
#include "session/ability.h"
#include "output/item_link_hover.h"
#include "platform/audio_player.h"
#include "platform/debug_log.h"
#include "platform/preference_store.h"
#include "session/game_connection.h"
#include "session/server_environment.h"

#include <algorithm>
#include <boost/json/serialize.hpp>
#include <stdexcept>

namespace quenlor {

namespace {
constexpr int kCommandRefocusMs = 3000;

template <typename F>
void guarded(F&& f) {
    try {
        f();
    } catch (...) {
        // A failing player or subscription never stops the rest of the sequence.
    }
}
} // namespace

MudHomePageState::MudHomePageState(platform::PreferenceStore& store, platform::AudioPlayerFactory* audio,
                                   const platform::Clock& clock, QObject* parent)
    : QObject(parent), m_store(store), m_audioFactory(audio), m_clock(clock),
      m_connection(new GameConnection(this)), m_dispatcher(*this), m_queued(clock), m_commands(*this),
      m_mapRefresher([this](const QString& raw) { return m_connection->hasSocket() && m_connection->sendText(raw); }),
      m_backgroundTracks(backgroundTracks()) {
    m_commandRefocusTimer.setSingleShot(true);
    m_commandRefocusTimer.setInterval(kCommandRefocusMs);
    connect(&m_commandRefocusTimer, &QTimer::timeout, this, [this] {
        if (m_mounted && m_view && !m_view->commandLineHasFocus())
            m_view->focusCommandLine();
    });
    m_rebuildTimer.setSingleShot(true);
    m_rebuildTimer.setInterval(0);
    connect(&m_rebuildTimer, &QTimer::timeout, this, &MudHomePageState::rebuildRequested);

    connect(m_connection, &GameConnection::messageReceived, this, &MudHomePageState::handleIncomingData);
    connect(m_connection, &GameConnection::errorOccurred, this, &MudHomePageState::onStreamError);
    connect(m_connection, &GameConnection::streamEnded, this, &MudHomePageState::onStreamEnded);

    // Card requests go straight to the socket, and only while connected.
    m_itemHover = new ItemLinkHoverController(
        [this](const QString& message) {
            if (m_connected)
                m_connection->sendText(message);
        },
        qtOneShotTimers(), this);
    m_itemHover->setScreenShownCheck([this] { return m_mounted; });
    connect(m_itemHover, &ItemLinkHoverController::popupStateChanged, this,
            [this] { markItemCardChanged(); });
    connect(m_itemHover, &ItemLinkHoverController::hideRequested, this, [this] {
        m_itemPopupVisible = false;
        m_itemCard.nameTagged.clear();
        m_itemCard.name.clear();
        m_itemCard.text.clear();
        m_itemCard.uid.reset();
        markItemCardChanged();
    });

    m_commands.onPasswordPromptChanged = [this](bool on) {
        if (m_view)
            m_view->setCommandLinePasswordMode(on);
    };
}

MudHomePageState::~MudHomePageState() { end(); }

void MudHomePageState::attachView(GameScreenView* view) { m_view = view; }

void MudHomePageState::markNeedsRebuild() {
    if (!m_rebuildTimer.isActive())
        m_rebuildTimer.start();
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void MudHomePageState::start() {
    if (m_started)
        return;
    m_started = true;
    m_mounted = true;

    registerPttKeyHandler();
    loadPanelLayoutPrefs();
    QTimer::singleShot(0, this, [this] {
        if (!m_mounted)
            return;
        focusCommandLine();
        restartCommandRefocusTimer();
    });
    // The settings arrive after this turn of the event loop; the connection opens only then, so the
    // stored server environment is the one dialled.
    QTimer::singleShot(0, this, [this] {
        if (!m_mounted)
            return;
        loadUserSettings();
        if (m_mounted)
            setupChannel();
    });

    auto make = [this]() -> std::unique_ptr<platform::AudioPlayer> {
        std::unique_ptr<platform::AudioPlayer> p;
        if (m_audioFactory)
            guarded([&] { p = m_audioFactory->createPlayer(); });
        if (!p)
            p = std::make_unique<NullAudioPlayer>();
        return p;
    };
    m_bgmPlayer = make();
    m_combatPlayer = make();
    m_sfxPlayer = make();

    m_fxPlayers.clear();
    for (int i = 0; i < kFxPoolSize; ++i) {
        auto p = make();
        guarded([&] {
            p->setLooping(false);
            p->setVolume(m_settings.sfxVolume);
        });
        m_fxPlayers.push_back(std::move(p));
    }
    m_fxBusy.assign(kFxPoolSize, false);
    m_fxCompleteSubscriptions.clear();
    for (int i = 0; i < kFxPoolSize; ++i) {
        int id = 0;
        guarded([&] {
            id = m_fxPlayers[static_cast<size_t>(i)]->subscribeCompleted([this, i] {
                m_fxBusy[static_cast<size_t>(i)] = false;
                signalFxFreed();
            });
        });
        m_fxCompleteSubscriptions.push_back(id);
    }

    m_audioReady = true;
    applyAudioSettings();

    guarded([&] {
        m_bgmPlayer->setLooping(false);
        m_combatPlayer->setLooping(false);
        m_sfxPlayer->setLooping(true);
    });
    guarded([&] {
        m_bgmCompleteSubscription = m_bgmPlayer->subscribeCompleted([this] {
            if (m_connected)
                startBackgroundMusic();
        });
    });
    guarded([&] {
        m_bgmPlayer->setVolume(m_settings.musicVolume);
        m_combatPlayer->setVolume(m_settings.musicVolume);
        m_sfxPlayer->setVolume(m_settings.ambientVolume);
    });

    QTimer::singleShot(0, this, [this] {
        if (!m_mounted)
            return;
        focusCommandLine();
        restartCommandRefocusTimer();
    });
}

void MudHomePageState::end() {
    if (!m_started || m_ended)
        return;
    m_ended = true;
    m_mounted = false;

    // 1. Connection: the close that follows must not write a notice.
    m_suppressNextCloseNotice = true;
    m_connection->close();
    // 2-4. View-side objects and timers.
    m_view = nullptr;
    m_commandRefocusTimer.stop();
    m_mapRefresher.cancel();
    m_rebuildTimer.stop();
    // 5-6. Single players: stop, then dispose, in order.
    for (auto* p : {&m_sfxPlayer, &m_bgmPlayer, &m_combatPlayer})
        if (*p)
            guarded([&] { (*p)->stop(); });
    if (m_bgmPlayer && m_bgmCompleteSubscription)
        guarded([&] { m_bgmPlayer->unsubscribeCompleted(m_bgmCompleteSubscription); });
    m_sfxPlayer.reset();
    m_bgmPlayer.reset();
    m_combatPlayer.reset();
    // 7. Pool subscriptions.
    for (size_t i = 0; i < m_fxCompleteSubscriptions.size() && i < m_fxPlayers.size(); ++i)
        guarded([&] { m_fxPlayers[i]->unsubscribeCompleted(m_fxCompleteSubscriptions[i]); });
    m_fxCompleteSubscriptions.clear();
    // 8. Pool players in order.
    for (auto& p : m_fxPlayers) {
        guarded([&] { p->stop(); });
        p.reset();
    }
    m_fxPlayers.clear();
    // 9-11. Videos, push-to-talk polling and key handler.
    stopPttKeyReleasePolling();
    removePttKeyHandler();
}

void MudHomePageState::loadUserSettings() {
    m_settings = UserSettings::load(m_store);
    if (m_settings.selectedEnvironment)
        m_selectedEnvironment = *m_settings.selectedEnvironment;
    m_voiceEnabled = m_settings.voiceEnabled;
    m_voicePushKey = m_settings.voicePushKey;
    m_voiceAlwaysListen = m_settings.voiceAlwaysListen;
    m_settingsLoaded = true;
    markNeedsRebuild();
    applyAudioSettings();
}

void MudHomePageState::applyAudioSettings() {
    if (!m_audioReady)
        return;
    // A category switched off is muted, not stopped, so switching it on again is heard at once.
    const bool all = m_settings.allAudioEnabled;
    const double music = all && m_settings.musicEnabled ? m_settings.musicVolume : 0.0;
    const double ambient = all && m_settings.ambientEnabled ? m_settings.ambientVolume : 0.0;
    const double fx = all && m_settings.sfxEnabled ? m_settings.sfxVolume : 0.0;
    for (auto* p : {&m_bgmPlayer, &m_combatPlayer})
        if (*p)
            guarded([&] { (*p)->setVolume(music); });
    if (m_sfxPlayer)
        guarded([&] { m_sfxPlayer->setVolume(ambient); });
    for (auto& p : m_fxPlayers)
        guarded([&] { p->setVolume(fx); });
}

// ---------------------------------------------------------------------------------------------
// Music

void MudHomePageState::startBackgroundMusic() {
    // Without an audio backend there is nobody to hear it.
    if (!m_audioReady || !m_bgmPlayer || !m_audioFactory)
        return;
    guarded([&] { m_combatPlayer->stop(); });
    const QString track = pickNonRepeating(m_backgroundTracks, m_lastMusicTrack, m_random);
    m_lastMusicTrack = track;
    // A muted track still plays, so switching music on makes it audible without a restart.
    const bool audible = m_settings.allAudioEnabled && m_settings.musicEnabled;
    QString error;
    try {
        m_bgmPlayer->setVolume(audible ? std::clamp(m_settings.musicVolume, 0.0, 1.0) : 0.0);
        const auto source = audioSourceForAsset(track, &error);
        if (source)
            m_bgmPlayer->playBytes(source->data, source->mimeType);
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
    }
    if (!error.isEmpty())
        appendOutputLine(QStringLiteral("[Audio] Could not start background music: ") + error);
}

void MudHomePageState::playOneOffMusic(const QString& track) {
    if (!m_settings.allAudioEnabled || !m_settings.musicEnabled || !m_connected || !m_bgmPlayer)
        return;
    guarded([&] { m_combatPlayer->stop(); });
    guarded([&] { m_bgmPlayer->stop(); });
    QString error;
    try {
        m_bgmPlayer->setVolume(std::clamp(m_settings.musicVolume, 0.0, 1.0));
        m_lastMusicTrack = track;
        if (const auto source = audioSourceForAsset(track, &error))
            m_bgmPlayer->playBytes(source->data, source->mimeType);
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
    }
    if (!error.isEmpty()) {
        debugLog(QStringLiteral("[MUSIC] Failed to play one-off track ") + track + QStringLiteral(": ") + error);
        debugLog(QStringLiteral("[MUSIC] Stack: (no stack trace)"));
    }
}

// ---------------------------------------------------------------------------------------------
// Focus keeper

void MudHomePageState::restartCommandRefocusTimer() { m_commandRefocusTimer.start(); }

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
// Connection

void MudHomePageState::setupChannel() {
    resetForReconnect();
    m_suppressNextCloseNotice = true;
    m_connection->close();
    const QUrl url = serverAddressFor(m_selectedEnvironment);
    m_connection->open(url);
    m_connection->sendText(QStringLiteral("__CLIENT__ WINDOWS"));
}

void MudHomePageState::openServerSelectionResult(const std::optional<QString>& choice) {
    if (!choice || *choice == m_selectedEnvironment)
        return;
    m_selectedEnvironment = *choice;
    markNeedsRebuild();
    m_store.setString(QStringLiteral("selectedEnvironment"), *choice);
    setupChannel();
}

void MudHomePageState::resetForReconnect() {
    m_connected = false;
    m_mapRefresher.reset();
    // Timers, hover flags and the pin go; a pinned card does not survive a reconnect.
    m_itemHover->close();
    m_itemPopupVisible = false;
    markItemCardChanged();
    m_dispatcher.resetPartialLine();
    if (m_mounted) {
        m_buffers.clearAll();
        m_snapshot.clear();
        m_commands.setPasswordPromptActive(false);
        m_lastMapLines.clear();
        m_lastMapType.reset();
        m_queued.clear();
        m_mapOverlayOpen = false;
        markNeedsRebuild();
    }
    stopAllPlayersQuietly();
}

void MudHomePageState::stopAllPlayersQuietly() {
    for (auto* p : {&m_combatPlayer, &m_bgmPlayer, &m_sfxPlayer})
        if (*p)
            guarded([&] { (*p)->stop(); });
    for (auto& p : m_fxPlayers)
        guarded([&] { p->stop(); });
}

void MudHomePageState::onConnected() {
    if (m_connected)
        return;
    m_connected = true;
    forceCommandFocusNow();
    startBackgroundMusic();
    // With effects off, the ambience waits for the first status line instead.
    if (m_settings.sfxEnabled && m_audioFactory) {
        if (const auto theme = currentTheme(m_snapshot.stats()))
            playAmbientForTheme(*theme);
    }
    syncTravelVideoController(std::nullopt);
}

void MudHomePageState::onDisconnected() {
    if (!m_connected)
        return;
    m_connected = false;
    for (auto* p : {&m_combatPlayer, &m_bgmPlayer, &m_sfxPlayer})
        if (*p)
            guarded([&] { (*p)->stop(); });
}

void MudHomePageState::onStreamError() {
    onDisconnected();
    if (m_suppressNextCloseNotice) {
        m_suppressNextCloseNotice = false;
        return;
    }
    appendOutputLine(
        QStringLiteral("[Connection error] Network timeout. Check your connection or try switching servers."));
}

void MudHomePageState::onStreamEnded() {
    onDisconnected();
    if (!m_suppressNextCloseNotice)
        appendOutputLine(QStringLiteral("[Disconnected] Connection closed."));
    m_suppressNextCloseNotice = false;
}

void MudHomePageState::startOnConnected() {
    // Runs after the current message, as the session start is not awaited by the dispatcher.
    QTimer::singleShot(0, this, [this] { onConnected(); });
}

// ---------------------------------------------------------------------------------------------
// Incoming stream

void MudHomePageState::handleIncomingData(const QString& message) {
    try {
        m_dispatcher.handleIncomingData(message);
    } catch (const std::exception& e) {
        debugLog(QStringLiteral("[CTRL] Failed to handle a message: %1").arg(QString::fromUtf8(e.what())));
    }
}

void MudHomePageState::applyVoiceConfig(bool enabled, const QString& pushKey, bool alwaysListen) {
    m_voiceEnabled = enabled;
    if (!pushKey.isEmpty())
        m_voicePushKey = pushKey;
    m_voiceAlwaysListen = alwaysListen;
    markNeedsRebuild();
}

bool MudHomePageState::mainOutputEndsWithSpacer() const { return m_buffers.main.endsWithSpacer(); }

void MudHomePageState::setPasswordPromptActive() { m_commands.setPasswordPromptActive(true); }

void MudHomePageState::maybeClearQueuedOnCastFailure(const QString& line) {
    if (m_queued.maybeClearOnCastFailure(line))
        markNeedsRebuild();
}

void MudHomePageState::applyStatusUpdate(const boost::json::object& update) { m_snapshot.applyUpdate(update, *this); }

QStringList MudHomePageState::queuedAbilityKeys() const {
    return m_queued.keys();
}

void MudHomePageState::castAbility(const QString& commandKey) {
    m_commands.queueAbilityAndSend(m_queued, commandKey);
    markNeedsRebuild();
}

bool MudHomePageState::tryCastQuickbarAbilityByIndex(int index) {
    if (index < 0)
        return false;
    const QList<boost::json::object> ordered = damageFirstOrder(m_snapshot.abilities());
    if (index >= ordered.size())
        return false;
    const boost::json::object& ability = ordered[index];
    const QString key = abilityCommandKey(ability);
    if (!abilityIsCastable(ability) || key.isEmpty())
        return false;
    m_commands.queueAbilityAndSendFromHotkey(m_queued, key);
    markNeedsRebuild();
    return true;
}

void MudHomePageState::setItemCard(const ItemCard& card) {
    m_itemCard = card;
    m_itemPopupVisible = !card.text.isEmpty();
    markItemCardChanged();
}

void MudHomePageState::markItemCardChanged() {
    ++m_itemCardRevision;
    markNeedsRebuild();
}

void MudHomePageState::closeItemCard() {
    m_itemHover->close();
    m_itemPopupVisible = false;
    m_itemCard.nameTagged.clear();
    m_itemCard.name.clear();
    m_itemCard.text.clear();
    m_itemCard.kind.reset();
    m_itemCard.isCampNpc = false;
    m_itemCard.sex.reset();
    m_itemCard.race.reset();
    m_itemCard.rarity.reset();
    markItemCardChanged();
}

void MudHomePageState::closeItemCardAfterAction() {
    m_itemHover->unpin();
    m_itemPopupVisible = false;
    m_itemCard.nameTagged.clear();
    m_itemCard.name.clear();
    m_itemCard.text.clear();
    markItemCardChanged();
}

// ---------------------------------------------------------------------------------------------
// Sound effects and ambience

void MudHomePageState::handleSfxEvent(const boost::json::object& payload) {
    if (!m_settings.allAudioEnabled || !m_settings.sfxEnabled)
        return;
    QString error;
    const auto request = SfxRequest::from(payload, &error);
    if (!request) {
        debugLog(QStringLiteral("[SFX] Failed to parse SFX JSON: ") + error);
        debugLog(QStringLiteral("[SFX] Stack: (no stack trace)"));
        return;
    }
    if (request->asset.isEmpty()) {
        debugLog(QStringLiteral("[SFX] Ignoring SFX payload without asset: ") +
                 QString::fromStdString(boost::json::serialize(payload)));
        return;
    }
    const std::int64_t now = m_clock.nowMs();
    if (request->isAbility())
        m_lastAbilitySfxMs = now;
    double delay = request->delaySeconds;
    // A hit right after a cast sounds after the cast.
    const std::int64_t sinceAbility = now - m_lastAbilitySfxMs;
    if (request->isImpact() && m_lastAbilitySfxMs > 0 && sinceAbility >= 0 && sinceAbility < 650)
        delay += 0.18;
    debugLog(QStringLiteral("[SFX] category=") + request->category.value_or(QStringLiteral("null")) +
             QStringLiteral(" event=") + request->event.value_or(QStringLiteral("null")) + QStringLiteral(" asset=") +
             request->asset + QStringLiteral(" delay=") + QString::number(delay, 'f', 3));
    if (delay > 0) {
        const QString asset = request->asset;
        QTimer::singleShot(int(std::lround(delay * 1000)), this, [this, asset] {
            if (m_mounted)
                playFxAsset(asset);
        });
    } else {
        playFxAsset(request->asset);
    }
}

void MudHomePageState::playFxAsset(const QString& asset) {
    enqueueSfx(asset);
}

void MudHomePageState::enqueueSfx(const QString& asset) {
    if (!m_settings.allAudioEnabled || !m_settings.sfxEnabled || m_fxPlayers.empty())
        return;
    m_sfxQueue.append(sfxQueuePath(asset));
    // One drain at a time; a running one reaches the new entry.
    if (m_sfxDraining)
        return;
    m_sfxDraining = true;
    drainSfxQueue(false);
}

void MudHomePageState::drainSfxQueue(bool afterWait) {
    const int pool = int(m_fxPlayers.size());
    while (!m_sfxQueue.isEmpty() && m_mounted && pool > 0) {
        int index = -1;
        for (int i = 0; i < pool; ++i) {
            if (!m_fxBusy[size_t(i)]) {
                index = i;
                break;
            }
        }
        if (index >= 0) {
            m_fxBusy[size_t(index)] = true;
        } else if (!afterWait) {
            // Every player is busy: wait for one to finish; the drain goes on from signalFxFreed.
            m_waitingForFreeFx = true;
            return;
        } else {
            // Woken but still none free: the oldest turn is cut off.
            index = m_fxRoundRobin % pool;
            m_fxRoundRobin = (m_fxRoundRobin + 1) % pool;
        }
        afterWait = false;
        const QString path = m_sfxQueue.takeFirst();
        platform::AudioPlayer& player = *m_fxPlayers[size_t(index)];
        try {
            player.setVolume(std::clamp(m_settings.sfxVolume, 0.0, 1.0));
            QString error;
            const auto source = audioSourceForAsset(path, &error);
            if (!source)
                throw std::runtime_error(error.toStdString());
            player.playBytes(source->data, source->mimeType);
        } catch (const std::exception&) {
            m_fxBusy[size_t(index)] = false;
            signalFxFreed();
        }
    }
    m_sfxDraining = false;
}

void MudHomePageState::signalFxFreed() {
    if (!m_waitingForFreeFx)
        return;
    m_waitingForFreeFx = false;
    // Resumed from the event loop, not from inside the player's own notification.
    QTimer::singleShot(0, this, [this] { drainSfxQueue(true); });
}

void MudHomePageState::updateAmbientSfxFromStats() {
    if (!m_settings.allAudioEnabled || !m_settings.ambientEnabled)
        return;
    const auto theme = currentTheme(m_snapshot.stats());
    if (theme && (theme != m_currentAmbientTheme || !m_currentAmbientFile))
        playAmbientForTheme(*theme);
}

void MudHomePageState::playAmbientForTheme(const QString& theme) {
    if (!m_settings.allAudioEnabled || !m_settings.ambientEnabled || m_ambientDisabled || !m_sfxPlayer)
        return;
    const QString file = ambienceForTheme(theme);
    // Two themes that share a loop do not restart it.
    if (file == m_currentAmbientFile)
        return;
    m_currentAmbientFile = file;
    m_currentAmbientTheme = theme;
    QString error;
    try {
        m_sfxPlayer->setVolume(std::clamp(m_settings.ambientVolume, 0.0, 1.0));
        if (const auto source = audioSourceForAsset(file, &error))
            m_sfxPlayer->playBytes(source->data, source->mimeType);
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
    }
    if (error.isEmpty())
        return;
    m_ambientDisabled = true;
    m_currentAmbientFile.reset();
    if (error.contains(QLatin1String("MediaEngine")) || error.contains(QLatin1String("0x80004003")))
        appendOutputLine(QStringLiteral("[Audio] Ambient SFX unavailable (common when running Windows build on Linux/Wine)"));
    else
        appendOutputLine(QStringLiteral("[Audio] Could not start ambient SFX: ") + error);
}
void MudHomePageState::handleMusicEvent(const boost::json::object& event) {
    if (!m_settings.allAudioEnabled || !m_settings.musicEnabled || !m_connected)
        return;
    if (const auto track = oneOffTrackOf(event))
        playOneOffMusic(*track);
}
void MudHomePageState::handleBossVideoEvent(const boost::json::object&) {}

void MudHomePageState::toggleMapOverlay() {
    m_mapOverlayOpen = !m_mapOverlayOpen;
    markNeedsRebuild();
}

void MudHomePageState::appendBatches(const Batch& mainBatch, const QStringList& commBatch, const Batch& combatBatch) {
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

// ---------------------------------------------------------------------------------------------
// Status triggers

void MudHomePageState::captureMap() {
    try {
        captureLastMap(m_snapshot.stats(), m_lastMapLines, m_lastMapType);
    } catch (...) {
        // A malformed map keeps the last good one.
    }
}

void MudHomePageState::reconcileQueuedAbilities(const QList<boost::json::object>& abilities) {
    m_queued.reconcile(abilities);
}

void MudHomePageState::evaluateCombatState(const boost::json::object& update) {
    // Combat music is a hook with nothing behind it yet: the background music plays on in a fight.
    m_inCombat = isInCombat(update);
}

void MudHomePageState::maybeRefreshMap(const boost::json::object& update) { m_mapRefresher.maybeRefreshMap(update); }


void MudHomePageState::syncTravelVideoController(const std::optional<QString>&) {}

// ---------------------------------------------------------------------------------------------
// Commands

void MudHomePageState::sendCommand(const QString& text, const std::optional<QString>& displayCmd) {
    m_commands.sendCommand(text, displayCmd);
}

void MudHomePageState::sendCommandFromHotkey(const QString& text) { m_commands.sendCommandFromHotkey(text); }

void MudHomePageState::cycleHistory(bool older) { m_commands.cycleHistory(older); }

void MudHomePageState::closeMapOverlay() {
    m_mapOverlayOpen = false;
    markNeedsRebuild();
}

void MudHomePageState::appendEcho(const QString& line) { appendOutputLine(line); }

bool MudHomePageState::hasSocket() const { return m_connection->hasSocket(); }

void MudHomePageState::sendRaw(const QString& message) { m_connection->sendText(message); }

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

} // namespace quenlor
