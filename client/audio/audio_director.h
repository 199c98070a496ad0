#pragma once

#include "audio/music_rules.h"
#include "platform/audio_settings.h"
#include "platform/file_bytes_cache.h"
#include "session/control_event.h"

#include <QObject>
#include <QRandomGenerator>
#include <QStringList>
#include <boost/json/object.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quenlor {

namespace platform {
class AudioPlayer;
class AudioPlayerFactory;
class Clock;
} // namespace platform

// Everything the game screen plays: the background music with its one-off tracks, the looping
// ambience of the area, and the pool of 16 effect players fed by one queue. The players are created
// once by createPlayers() and released by teardown(); without a host audio service silent players
// stand in, so the rules run the same.
class AudioDirector : public QObject {
    Q_OBJECT
  public:
    static constexpr int kFxPoolSize = 16;
    // A hit within this time after a cast is held back so it sounds after the cast.
    static constexpr int kCastThenHitWindowMs = 650;
    static constexpr double kCastThenHitDelaySeconds = 0.18;
    // The longest delay a server may ask of an effect; later than this and it is no longer tied to
    // anything on screen.
    static constexpr double kMaxEffectDelaySeconds = 10.0;
    // Effects waiting for a free player, and effects waiting for their delay; past either, a new
    // effect is dropped (one log line per burst), so a flood of effects holds neither memory nor timers.
    static constexpr int kMaxQueuedSfx = 64;
    static constexpr int kMaxDelayedSfx = 64;

    struct Hooks {
        std::function<bool()> isConnected;          // one-off music and the next track need a session
        std::function<void(const QString&)> notice; // one line in the main output
    };

    // Runs a task after a delay on the event loop; tests replace it to step time themselves.
    using Scheduler = std::function<void(int delayMs, std::function<void()> task)>;

    AudioDirector(platform::AudioPlayerFactory* factory, const platform::Clock& clock, Hooks hooks,
                  QObject* parent = nullptr);
    ~AudioDirector() override;

    void setScheduler(Scheduler scheduler) { m_schedule = std::move(scheduler); }

    // The three single players (music, combat music, ambience) and the effect pool, at the stored
    // volumes; then every later settings change goes through applySettings().
    void createPlayers();
    // Stops and releases every player in order; each failing step is skipped and the rest goes on.
    void teardown();
    bool isReady() const { return m_ready; }

    void applySettings(const AudioSettings& settings);
    const AudioSettings& settings() const { return m_settings; }

    // The control lines the director plays: "__SFX__" anywhere in a line, "__MUSIC__" at its start.
    static const ControlEvent kSoundLine;
    static const ControlEvent kMusicLine;

    // Music
    void startBackgroundMusic();
    void handleMusicEvent(const boost::json::object& event);
    void playOneOffMusic(const QString& track);
    void setInCombat(bool inCombat) { m_inCombat = inCombat; }
    bool inCombat() const { return m_inCombat; }
    const std::optional<QString>& lastMusicTrack() const { return m_lastMusicTrack; }

    // Effects
    void handleSfxEvent(const boost::json::object& payload);
    void enqueueSfx(const QString& asset);
    int fxPlayerCount() const { return int(m_fxPlayers.size()); }
    const std::vector<bool>& fxBusy() const { return m_fxBusy; }
    int queuedSfxCount() const { return int(m_sfxQueue.size()); }
    int delayedSfxCount() const { return m_delayedSfx; }
    // The sound files read so far, kept within its caps.
    platform::FileBytesCache& soundFiles() { return m_files; }

    // Ambience: the loop of the area theme; the same loop is not restarted.
    void updateAmbience(const std::optional<QString>& theme);
    void playAmbientForTheme(const QString& theme);
    const std::optional<QString>& currentAmbientFile() const { return m_currentAmbientFile; }

    // A status update: the combat state from the update, then the ambience of the merged snapshot's
    // area.
    void handleStatusUpdate(const boost::json::object& update, const boost::json::object& merged);

    // A new session: background music, and the ambience of the area when effects are on.
    void sessionStarted(const std::optional<QString>& theme);
    // The session ended: music and ambience stop; effects run out.
    void sessionEnded();
    // A reconnect: everything stops at once, the pool is free again and the queue is dropped, so the
    // next session starts from silence with all 16 players.
    void stopAllQuietly();

  private:
    // A sound on its way from the disk: the bytes once read, or the reason it cannot play.
    struct PendingSound {
        bool done = false;
        std::optional<AudioSource> source;
        QString error;
    };
    using PendingPtr = std::shared_ptr<PendingSound>;
    // Looks the asset up at once and reads it on a worker (at once when the file is kept); `ready`
    // runs when the result is known, possibly before this returns.
    void loadSound(const QString& asset, std::function<void(const PendingSound&)> ready);

    std::unique_ptr<platform::AudioPlayer> makePlayer();
    void applyVolumes();
    void stopSingles();
    void playFxAsset(const QString& asset);
    void startAmbience(const PendingSound& sound);
    void drainSfxQueue(bool afterWait);
    void signalFxFreed();
    void freeFx(int index);

    platform::AudioPlayerFactory* m_factory;
    const platform::Clock& m_clock;
    Hooks m_hooks;
    Scheduler m_schedule;
    AudioSettings m_settings;
    bool m_ready = false;

    std::unique_ptr<platform::AudioPlayer> m_bgmPlayer;
    std::unique_ptr<platform::AudioPlayer> m_combatPlayer;
    std::unique_ptr<platform::AudioPlayer> m_ambiencePlayer;
    int m_bgmCompleteSubscription = 0;
    std::vector<std::unique_ptr<platform::AudioPlayer>> m_fxPlayers;
    std::vector<bool> m_fxBusy;
    std::vector<int> m_fxCompleteSubscriptions;

    // Music
    QStringList m_backgroundTracks;
    std::optional<QString> m_lastMusicTrack;
    QRandomGenerator m_random{QRandomGenerator::global()->generate()};
    bool m_inCombat = false;
    // Bumped by every music request and stop: a read that lands after a newer request is dropped.
    quint64 m_musicTicket = 0;
    quint64 m_ambienceTicket = 0;

    // Effects
    struct QueuedSfx {
        QString path;
        PendingPtr sound;
    };
    QList<QueuedSfx> m_sfxQueue;
    bool m_waitingForSfxRead = false;
    int m_delayedSfx = 0;
    bool m_queueDropLogged = false;
    bool m_delayDropLogged = false;
    bool m_sfxDraining = false;
    bool m_waitingForFreeFx = false;
    int m_fxRoundRobin = 0;
    std::int64_t m_lastAbilitySfxMs = 0;
    // Bumped by a reconnect, so delayed effects of the old session stay silent.
    quint64 m_generation = 0;

    // Ambience
    std::optional<QString> m_currentAmbientFile;
    std::optional<QString> m_currentAmbientTheme;
    bool m_ambientDisabled = false;

    // Last, so it goes first: no read reports to a half-destroyed director.
    platform::FileBytesCache m_files;
};

} // namespace quenlor
