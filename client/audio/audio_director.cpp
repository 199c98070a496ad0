/*
 * Plays the game screen's sound: one background-music player, one combat player, one looping
 * ambience player, and a pool of effect players fed by a single first-in, first-out queue.
 * createPlayers() must run before anything is heard, because m_ready gates every play path, and
 * teardown() undoes it. Every sound is fetched through loadSound(), whose callback may run at once
 * or later. Music and ambience callbacks play only if their request ticket is still the newest
 * one. Effects wait in m_sfxQueue and are handed to free pool players; player completions clear
 * busy flags and resume a stalled drain on the event loop. m_generation invalidates delayed
 * effects, queued reads and pending drain wakes whenever a teardown or reconnect happens.
 */
#include "audio/audio_director.h"

#include "audio/music_rules.h"
#include "audio/null_audio_player.h"
#include "audio/sfx_rules.h"
#include "platform/audio_player.h"
#include "platform/clock.h"
#include "platform/debug_log.h"

#include <QTimer>
#include <algorithm>
#include <boost/json/serialize.hpp>
#include <cmath>
#include <stdexcept>

namespace quenlor {

const ControlEvent AudioDirector::kSoundLine{QStringLiteral("__SFX__"), QStringLiteral("[SFX]"), QStringLiteral("SFX"),
                                            true};
const ControlEvent AudioDirector::kMusicLine{QStringLiteral("__MUSIC__"), QStringLiteral("[MUSIC]"),
                                            QStringLiteral("music")};

namespace {
// Swallows every exception, not only std::exception, so one throwing player cannot cut short a
// setup, stop or release loop.
template <typename F> void guarded(F&& f) {
    try {
        f();
    } catch (...) {
        // A failing player never stops the rest of a sequence.
    }
}

// NaN and infinities become 0, so the player is silent; other values are clamped, e.g. 1.4 becomes
// 1.0 and -0.2 becomes 0.0.
double volume(double v) {
    return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
}
} // namespace

AudioDirector::AudioDirector(platform::AudioPlayerFactory* factory, const platform::Clock& clock, Hooks hooks,
                             QObject* parent)
    : QObject(parent), m_factory(factory), m_clock(clock), m_hooks(std::move(hooks)),
      m_backgroundTracks(backgroundTracks()) {
    // Unset hooks become no-ops so later calls need no null checks; an unset isConnected counts as
    // disconnected, which blocks one-off music and the chained next track.
    if (!m_hooks.isConnected)
        m_hooks.isConnected = [] { return false; };
    if (!m_hooks.notice)
        m_hooks.notice = [](const QString&) {};
}

AudioDirector::~AudioDirector() {
    // Does nothing when the players were never created, since teardown() returns early unless
    // m_ready is set.
    teardown();
}

// A null factory, a throwing factory or a null result all yield a NullAudioPlayer, so every slot
// holds a player and later code dereferences them without checks.
std::unique_ptr<platform::AudioPlayer> AudioDirector::makePlayer() {
    std::unique_ptr<platform::AudioPlayer> p;
    if (m_factory)
        guarded([&] { p = m_factory->createPlayer(); });
    if (!p)
        p = std::make_unique<NullAudioPlayer>();
    return p;
}

void AudioDirector::createPlayers() {
    // A second call while ready keeps the existing players and subscriptions.
    if (m_ready)
        return;
    m_bgmPlayer = makePlayer();
    m_combatPlayer = makePlayer();
    m_ambiencePlayer = makePlayer();

    m_fxPlayers.clear();
    for (int i = 0; i < kFxPoolSize; ++i) {
        auto p = makePlayer();
        guarded([&] {
            p->setLooping(false);
            p->setVolume(m_settings.sfxVolume);
        });
        m_fxPlayers.push_back(std::move(p));
    }
    // One busy flag per pool player, indexed like m_fxPlayers; all start free.
    m_fxBusy.assign(kFxPoolSize, false);
    m_fxCompleteSubscriptions.clear();
    for (int i = 0; i < kFxPoolSize; ++i) {
        // A failed subscription leaves 0 in its slot, so subscription ids stay aligned with player
        // indices for teardown.
        int id = 0;
        guarded([&] {
            id = m_fxPlayers[size_t(i)]->subscribeCompleted([this, i] {
                // A completion arriving after m_fxBusy has been cleared changes no flag.
                if (size_t(i) < m_fxBusy.size())
                    m_fxBusy[size_t(i)] = false;
                signalFxFreed();
            });
        });
        m_fxCompleteSubscriptions.push_back(id);
    }

    // Set before applyVolumes(), which returns early while not ready.
    m_ready = true;
    applyVolumes();

    guarded([&] {
        // Music does not loop, because the end of each track fires the completion below, which
        // picks the next track; only ambience loops.
        m_bgmPlayer->setLooping(false);
        m_combatPlayer->setLooping(false);
        m_ambiencePlayer->setLooping(true);
    });
    guarded([&] {
        m_bgmCompleteSubscription = m_bgmPlayer->subscribeCompleted([this] {
            // A track that would not decode is music that could not start: nothing retries until
            // the next session, or every broken track would chain into the next at once.
            if (m_bgmPlayer->lastSoundFailed())
                return;
            // The next track starts only while a session is connected.
            if (m_hooks.isConnected())
                startBackgroundMusic();
        });
    });
}

void AudioDirector::teardown() {
    if (!m_ready)
        return;
    m_ready = false;
    // Bumping the generation and both tickets makes reads, delayed effects and drain wakes that
    // land later return without playing.
    ++m_generation;
    ++m_musicTicket;
    ++m_ambienceTicket;
    m_sfxQueue.clear();
    m_waitingForSfxRead = false;
    m_delayedSfx = 0;
    // Ambience, music, combat music: stopped, then released, in that order.
    for (auto* p : {&m_ambiencePlayer, &m_bgmPlayer, &m_combatPlayer})
        if (*p)
            guarded([&] { (*p)->stop(); });
    // An id of 0 is taken to mean that no subscription was made.
    if (m_bgmPlayer && m_bgmCompleteSubscription)
        guarded([&] { m_bgmPlayer->unsubscribeCompleted(m_bgmCompleteSubscription); });
    m_ambiencePlayer.reset();
    m_bgmPlayer.reset();
    m_combatPlayer.reset();
    // Completion callbacks capture this and their index, so they are unsubscribed before their
    // players are stopped and released.
    for (size_t i = 0; i < m_fxCompleteSubscriptions.size() && i < m_fxPlayers.size(); ++i)
        guarded([&] { m_fxPlayers[i]->unsubscribeCompleted(m_fxCompleteSubscriptions[i]); });
    m_fxCompleteSubscriptions.clear();
    for (auto& p : m_fxPlayers) {
        guarded([&] { p->stop(); });
        p.reset();
    }
    m_fxPlayers.clear();
    m_fxBusy.clear();
}

void AudioDirector::applySettings(const AudioSettings& settings) {
    // Settings are stored even before the players exist; createPlayers() applies them through
    // applyVolumes().
    m_settings = settings;
    applyVolumes();
}

void AudioDirector::applyVolumes() {
    if (!m_ready)
        return;
    // A category switched off is muted, not stopped, so switching it on again is heard at once.
    const double music = m_settings.musicOn() ? volume(m_settings.musicVolume) : 0.0;
    const double ambient = m_settings.ambientOn() ? volume(m_settings.ambientVolume) : 0.0;
    const double fx = m_settings.sfxOn() ? volume(m_settings.sfxVolume) : 0.0;
    // Background and combat music share one volume.
    for (auto* p : {&m_bgmPlayer, &m_combatPlayer})
        if (*p)
            guarded([&] { (*p)->setVolume(music); });
    if (m_ambiencePlayer)
        guarded([&] { m_ambiencePlayer->setVolume(ambient); });
    for (auto& p : m_fxPlayers)
        guarded([&] { p->setVolume(fx); });
}

// ---------------------------------------------------------------------------------------------
// Music

void AudioDirector::startBackgroundMusic() {
    // Without an audio backend there is nobody to hear it.
    if (!m_ready || !m_bgmPlayer || !m_factory)
        return;
    guarded([&] { m_combatPlayer->stop(); });
    // The pick is stored as the last track before its read, so the next pick sees it even if this
    // read fails.
    const QString track = pickNonRepeating(m_backgroundTracks, m_lastMusicTrack, m_random);
    m_lastMusicTrack = track;
    // Each request takes a new ticket, and the callback compares it: if request A holds 5 and a
    // later request B holds 6, A's read landing afterwards sees 5 != 6 and is dropped.
    const quint64 ticket = ++m_musicTicket;
    loadSound(track, [this, ticket](const PendingSound& sound) {
        if (ticket != m_musicTicket || !m_ready || !m_bgmPlayer)
            return; // a later request, or a stop, came first
        // A muted track still plays, so switching music on makes it audible without a restart.
        QString error = sound.error;
        try {
            m_bgmPlayer->setVolume(m_settings.musicOn() ? volume(m_settings.musicVolume) : 0.0);
            if (sound.source)
                m_bgmPlayer->playBytes(sound.source->data, sound.source->mimeType);
        } catch (const std::exception& e) {
            // An exception from the player replaces any loader error in the notice.
            error = QString::fromLocal8Bit(e.what());
        }
        if (!error.isEmpty())
            m_hooks.notice(QStringLiteral("[Audio] Could not start background music: ") + error);
    });
}

void AudioDirector::handleMusicEvent(const boost::json::object& event) {
    // One-off tracks need music on and a connected session; events without a track are ignored.
    if (!m_settings.musicOn() || !m_hooks.isConnected())
        return;
    if (const auto track = oneOffTrackOf(event))
        playOneOffMusic(*track);
}

void AudioDirector::playOneOffMusic(const QString& track) {
    // Unlike background music this does not require a factory, and the checks are repeated because
    // callers may reach it directly.
    if (!m_settings.musicOn() || !m_hooks.isConnected() || !m_bgmPlayer)
        return;
    guarded([&] { m_combatPlayer->stop(); });
    guarded([&] { m_bgmPlayer->stop(); });
    m_lastMusicTrack = track;
    const quint64 ticket = ++m_musicTicket;
    loadSound(track, [this, ticket, track](const PendingSound& sound) {
        if (ticket != m_musicTicket || !m_ready || !m_bgmPlayer)
            return; // a later request, or a stop, came first
        QString error = sound.error;
        try {
            // Whether music is on was checked when the track was requested, so the volume here
            // comes from musicVolume alone.
            m_bgmPlayer->setVolume(volume(m_settings.musicVolume));
            if (sound.source)
                m_bgmPlayer->playBytes(sound.source->data, sound.source->mimeType);
        } catch (const std::exception& e) {
            error = QString::fromLocal8Bit(e.what());
        }
        if (!error.isEmpty()) {
            debugLog(QStringLiteral("[MUSIC] Failed to play one-off track ") + track + QStringLiteral(": ") +
                     error);
            debugLog(QStringLiteral("[MUSIC] Stack: (no stack trace)"));
        }
    });
}

// Three outcomes: a failed lookup calls ready at once with the error; a cached file calls ready at
// once with the bytes; otherwise ready runs later from the file read. Callers must therefore cope
// with ready running before this returns.
void AudioDirector::loadSound(const QString& asset, std::function<void(const PendingSound&)> ready) {
    PendingSound sound;
    const auto file = audioFileForAsset(asset, &sound.error);
    // The mime type comes from the assets-prefixed path and is computed even when the lookup
    // fails.
    const QString mimeType = audioMimeType(withAssetsPrefix(asset));
    if (file) {
        if (const auto bytes = m_files.cached(*file)) {
            sound.source = AudioSource{*bytes, mimeType};
        } else {
            const QString assetPath = withAssetsPrefix(asset);
            // This lambda captures copies only, not this; whether the result still matters is left
            // to the caller's ready.
            m_files.read(*file, [ready = std::move(ready), mimeType, assetPath](const auto& bytes) {
                PendingSound read;
                read.done = true;
                if (bytes)
                    read.source = AudioSource{*bytes, mimeType};
                else
                    read.error = QStringLiteral("asset not readable: ") + assetPath;
                ready(read);
            });
            return;
        }
    }
    // Reached on a cache hit, or on a failed lookup with sound.error set and no source.
    sound.done = true;
    ready(sound);
}

// ---------------------------------------------------------------------------------------------
// Effects

void AudioDirector::handleSfxEvent(const boost::json::object& payload) {
    if (!m_settings.sfxOn())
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
    // The cast time is stored before the delay is worked out, so a request that is both ability
    // and impact sees sinceAbility 0 and is held back too.
    if (request->isAbility())
        m_lastAbilitySfxMs = now;
    // Capped at 10 s; a zero or negative delay fails the delay > 0 test below and plays at once.
    double delay = std::min(request->delaySeconds, kMaxEffectDelaySeconds);
    const std::int64_t sinceAbility = now - m_lastAbilitySfxMs;
    // A stored time of 0 means no ability has played yet, and a negative difference (clock
    // stepping back) adds nothing. Example: delay 0.05 with an impact 300 ms after a cast gives
    // 0.05 + 0.18 = 0.23 s.
    if (request->isImpact() && m_lastAbilitySfxMs > 0 && sinceAbility >= 0 &&
        sinceAbility < kCastThenHitWindowMs)
        delay += kCastThenHitDelaySeconds;
    debugLog(QStringLiteral("[SFX] category=") + request->category.value_or(QStringLiteral("null")) +
             QStringLiteral(" event=") + request->event.value_or(QStringLiteral("null")) +
             QStringLiteral(" asset=") + request->asset + QStringLiteral(" delay=") +
             QString::number(delay, 'f', 3));
    if (delay > 0) {
        // Effects past the delayed-effect cap are dropped; the log flag resets once the waiting
        // count returns to 0.
        if (m_delayedSfx >= kMaxDelayedSfx) {
            if (!m_delayDropLogged)
                debugLog(QStringLiteral("[SFX] %1 effects already wait for their delay; dropping the rest until "
                                        "they have played")
                             .arg(kMaxDelayedSfx));
            m_delayDropLogged = true;
            return;
        }
        ++m_delayedSfx;
        const QString asset = request->asset;
        const quint64 generation = m_generation;
        auto play = [this, asset, generation] {
            // No decrement here: the reconnect that changed the generation already reset
            // m_delayedSfx to 0.
            if (generation != m_generation)
                return; // a reconnect has forgotten it, and its count
            // The count falls even when the director is no longer ready, so the cap reopens.
            if (--m_delayedSfx == 0)
                m_delayDropLogged = false;
            if (m_ready)
                playFxAsset(asset);
        };
        // Seconds become whole milliseconds, e.g. 0.2304 gives 230.
        const int delayMs = int(std::lround(delay * 1000));
        // The QTimer takes this as its context, so a pending timer is dropped when the director is
        // destroyed.
        if (m_schedule)
            m_schedule(delayMs, std::move(play));
        else
            QTimer::singleShot(delayMs, this, std::move(play));
    } else {
        playFxAsset(request->asset);
    }
}

void AudioDirector::playFxAsset(const QString& asset) {
    enqueueSfx(asset);
}

void AudioDirector::enqueueSfx(const QString& asset) {
    // Checked again because delayed effects can land after effects are switched off, or before
    // players exist.
    if (!m_settings.sfxOn() || m_fxPlayers.empty())
        return;
    // Checked against the entries still waiting; the log flag is reset when a drain empties the
    // queue.
    if (m_sfxQueue.size() >= kMaxQueuedSfx) {
        if (!m_queueDropLogged)
            debugLog(QStringLiteral("[SFX] %1 effects already wait for a player; dropping the rest until the "
                                    "queue is empty")
                         .arg(kMaxQueuedSfx));
        m_queueDropLogged = true;
        return;
    }
    const QString path = sfxQueuePath(asset);
    auto sound = std::make_shared<PendingSound>();
    // Appended before loadSound(): a synchronous result fills the shared entry, and the drain
    // below then finds it done.
    m_sfxQueue.append({path, sound});
    const quint64 generation = m_generation;
    loadSound(path, [this, sound, generation](const PendingSound& loaded) {
        // True only for the first result, since the entry starts not done.
        const bool wasWaiting = !sound->done;
        *sound = loaded;
        sound->done = true;
        // A read that lands while the drain waits for it lets the drain go on.
        if (wasWaiting && generation == m_generation && m_waitingForSfxRead && !m_sfxDraining &&
            !m_waitingForFreeFx) {
            m_waitingForSfxRead = false;
            drainSfxQueue(false);
        }
    });
    // One drain at a time; a running one reaches the new entry.
    if (m_sfxDraining || m_waitingForFreeFx)
        return;
    // Marks the drain as running before it starts, so nested or re-entrant enqueues only append.
    m_sfxDraining = true;
    drainSfxQueue(false);
}

void AudioDirector::drainSfxQueue(bool afterWait) {
    m_sfxDraining = true;
    const int pool = int(m_fxPlayers.size());
    while (!m_sfxQueue.isEmpty() && m_ready && pool > 0) {
        // Head-of-line blocking keeps the arrival order: a later ready effect never overtakes an
        // unread earlier one.
        if (!m_sfxQueue.first().sound->done) {
            // Effects play in the order they came: the rest wait for this one's read.
            m_waitingForSfxRead = true;
            break;
        }
        int index = -1;
        // Takes the lowest-indexed free player.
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
            // The drain stays marked as running until then.
            m_waitingForFreeFx = true;
            return;
        } else {
            // Woken but still none free: the oldest turn is cut off.
            index = m_fxRoundRobin % pool;
            m_fxRoundRobin = (m_fxRoundRobin + 1) % pool;
        }
        // Only the first pick after a wake may take a busy player; later picks wait again.
        afterWait = false;
        const PendingPtr sound = m_sfxQueue.takeFirst().sound;
        platform::AudioPlayer& player = *m_fxPlayers[size_t(index)];
        try {
            player.setVolume(volume(m_settings.sfxVolume));
            // A missing source becomes an exception carrying the load error, so it takes the same
            // freeing path as a player failure.
            if (!sound->source)
                throw std::runtime_error(sound->error.toStdString());
            player.playBytes(sound->source->data, sound->source->mimeType);
        } catch (const std::exception&) {
            // A sound that cannot start counts as finished: its player is free again.
            freeFx(index);
        }
    }
    // Re-arms the one-line drop log for the next burst.
    if (m_sfxQueue.isEmpty())
        m_queueDropLogged = false;
    // Also reached after stopping for a read; then m_waitingForSfxRead stays set for the read
    // callback to resume.
    m_sfxDraining = false;
}

void AudioDirector::freeFx(int index) {
    if (index >= 0 && size_t(index) < m_fxBusy.size())
        m_fxBusy[size_t(index)] = false;
    signalFxFreed();
}

void AudioDirector::signalFxFreed() {
    // Without a stalled drain, freeing a player only clears its busy flag.
    if (!m_waitingForFreeFx)
        return;
    m_waitingForFreeFx = false;
    // Resumed from the event loop, not from inside the player's own notification.
    const quint64 generation = m_generation;
    // Kept true across the gap, so effects arriving before the wake only append to the queue.
    m_sfxDraining = true;
    QTimer::singleShot(0, this, [this, generation] {
        // A wake from before a reconnect clears the running flag and leaves the queue alone.
        if (generation != m_generation) {
            m_sfxDraining = false;
            return;
        }
        drainSfxQueue(true);
    });
}

// ---------------------------------------------------------------------------------------------
// Ambience

void AudioDirector::updateAmbience(const std::optional<QString>& theme) {
    if (!m_settings.ambientOn())
        return;
    // No theme keeps the current loop; a theme resumes when it differs from the stored one or when
    // no loop is recorded.
    if (theme && (theme != m_currentAmbientTheme || !m_currentAmbientFile))
        playAmbientForTheme(*theme);
}

void AudioDirector::playAmbientForTheme(const QString& theme) {
    // Once startAmbience() fails, nothing in this file clears m_ambientDisabled, so ambience stays
    // off for this director.
    if (!m_settings.ambientOn() || m_ambientDisabled || !m_ambiencePlayer)
        return;
    const QString file = ambienceForTheme(theme);
    // Two themes that share a loop do not restart it.
    if (file == m_currentAmbientFile)
        return;
    // Recorded before the read, so an update arriving while it loads does not request the same
    // loop again.
    m_currentAmbientFile = file;
    m_currentAmbientTheme = theme;
    const quint64 ticket = ++m_ambienceTicket;
    loadSound(file, [this, ticket](const PendingSound& sound) {
        if (ticket == m_ambienceTicket && m_ready && m_ambiencePlayer)
            startAmbience(sound);
    });
}

void AudioDirector::startAmbience(const PendingSound& sound) {
    QString error = sound.error;
    try {
        m_ambiencePlayer->setVolume(volume(m_settings.ambientVolume));
        if (sound.source)
            m_ambiencePlayer->playBytes(sound.source->data, sound.source->mimeType);
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
    }
    if (error.isEmpty())
        return;
    // Forgetting the file lets updateAmbience() pass its check again, though the disabled flag
    // still stops playback.
    m_ambientDisabled = true;
    m_currentAmbientFile.reset();
    // The notice text is chosen by what the error message contains.
    if (error.contains(QLatin1String("MediaEngine")) || error.contains(QLatin1String("0x80004003")))
        m_hooks.notice(QStringLiteral(
            "[Audio] Ambient SFX unavailable (common when running Windows build on Linux/Wine)"));
    else
        m_hooks.notice(QStringLiteral("[Audio] Could not start ambient SFX: ") + error);
}

// ---------------------------------------------------------------------------------------------
// Session

void AudioDirector::handleStatusUpdate(const boost::json::object& update, const boost::json::object& merged) {
    // Combat music is a hook with nothing behind it yet: the background music plays on in a fight.
    setInCombat(isInCombat(update));
    // The theme is read from the merged snapshot, so an update without area data still keeps the
    // known area.
    updateAmbience(currentTheme(&merged));
}

void AudioDirector::sessionStarted(const std::optional<QString>& theme) {
    startBackgroundMusic();
    // With effects off, the ambience waits for the first status line instead.
    if (m_settings.sfxEnabled && m_factory && theme && !theme->isEmpty())
        playAmbientForTheme(*theme);
}

void AudioDirector::stopSingles() {
    // Reads still running for music or ambience are not played when they land.
    ++m_musicTicket;
    ++m_ambienceTicket;
    for (auto* p : {&m_combatPlayer, &m_bgmPlayer, &m_ambiencePlayer})
        if (*p)
            guarded([&] { (*p)->stop(); });
    // The loop is silent now: the next status line starts it again, even in the same area.
    m_currentAmbientFile.reset();
    // Clearing both forces the next theme update to start the loop again.
    m_currentAmbientTheme.reset();
}

void AudioDirector::sessionEnded() {
    // Only the single players stop; queued, playing and delayed effects go on.
    stopSingles();
}

void AudioDirector::stopAllQuietly() {
    stopSingles();
    // The generation bump silences delayed effects, queued reads and pending drain wakes from
    // before.
    ++m_generation;
    m_sfxQueue.clear();
    m_waitingForFreeFx = false;
    m_waitingForSfxRead = false;
    m_sfxDraining = false;
    // Old timers will not decrement this count, because they fail the generation check.
    m_delayedSfx = 0;
    m_queueDropLogged = false;
    m_delayDropLogged = false;
    // m_fxBusy has one flag per pool player after createPlayers(), so the same index serves both.
    for (size_t i = 0; i < m_fxPlayers.size(); ++i) {
        guarded([&] { m_fxPlayers[i]->stop(); });
        // A stopped player reports no end of its sound: it is free from now on.
        m_fxBusy[i] = false;
    }
}

} // namespace quenlor
