#include "qt_audio_player.h"

#include <QAudioOutput>
#include <QBuffer>
#include <QMap>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

namespace quenlor::host {

namespace {

// A name for a sound held in memory. The backend (GStreamer at least) opens no source device that
// comes without one; the type itself is found from the bytes.
QUrl soundName(const QString& mimeType) {
    if (mimeType == QLatin1String("audio/ogg"))
        return QUrl(QStringLiteral("sound.ogg"));
    if (mimeType == QLatin1String("audio/wav"))
        return QUrl(QStringLiteral("sound.wav"));
    if (mimeType == QLatin1String("audio/mpeg"))
        return QUrl(QStringLiteral("sound.mp3"));
    return QUrl(QStringLiteral("sound"));
}

class QtAudioPlayer final : public platform::AudioPlayer {
  public:
    QtAudioPlayer() {
        m_player.setAudioOutput(&m_output);
        QObject::connect(&m_player, &QMediaPlayer::mediaStatusChanged, [this](QMediaPlayer::MediaStatus s) {
            if (s == QMediaPlayer::EndOfMedia && !m_looping)
                soundEnded(false);
            else if (s == QMediaPlayer::InvalidMedia)
                soundEnded(true);
        });
        // A sound that cannot be loaded or decoded is over as well: its listeners must not wait for
        // an end that never comes.
        QObject::connect(&m_player, &QMediaPlayer::errorOccurred, [this](QMediaPlayer::Error error) {
            if (error != QMediaPlayer::NoError)
                soundEnded(true);
        });
    }

    void playBytes(const QByteArray& data, const QString& mimeType) override {
        m_player.stop();
        m_player.setSourceDevice(nullptr);
        m_buffer.close();
        m_buffer.setData(data);
        m_buffer.open(QIODevice::ReadOnly);
        m_player.setLoops(m_looping ? QMediaPlayer::Infinite : 1);
        // A new play from here: the failure of this source may already come while it is set.
        ++m_play;
        m_playOpen = true;
        m_lastFailed = false;
        m_player.setSourceDevice(&m_buffer, soundName(mimeType));
        m_player.play();
    }
    void stop() override {
        // A stopped sound reports no end, not even one already on its way.
        ++m_play;
        m_playOpen = false;
        m_player.stop();
    }
    void setVolume(double volume) override {
        m_output.setVolume(static_cast<float>(qBound(0.0, volume, 1.0)));
    }
    void setLooping(bool loop) override {
        m_looping = loop;
        m_player.setLoops(loop ? QMediaPlayer::Infinite : 1);
    }
    bool isPlaying() const override { return m_player.playbackState() == QMediaPlayer::PlayingState; }
    bool lastSoundFailed() const override { return m_lastFailed; }
    int subscribeCompleted(std::function<void()> onCompleted) override {
        m_callbacks.insert(++m_nextId, std::move(onCompleted));
        return m_nextId;
    }
    void unsubscribeCompleted(int id) override { m_callbacks.remove(id); }

  private:
    // Once per play, whether the sound ran out or failed (a failure often comes both as an error
    // and as invalid media). Reported from the event loop: the backend is still inside its own
    // handling, which must not run on into a sound a listener starts on this player at once.
    void soundEnded(bool failed) {
        if (!m_playOpen)
            return;
        m_playOpen = false;
        const quint64 play = m_play;
        QTimer::singleShot(0, &m_player, [this, play, failed] {
            if (play != m_play)
                return; // another sound has taken the player meanwhile
            m_lastFailed = failed;
            if (failed)
                m_player.stop();
            const auto callbacks = m_callbacks; // a callback may unsubscribe
            for (const auto& cb : callbacks)
                cb();
        });
    }

    QAudioOutput m_output;
    QBuffer m_buffer;
    QMediaPlayer m_player;
    bool m_looping = false;
    quint64 m_play = 0;
    bool m_playOpen = false;
    bool m_lastFailed = false;
    int m_nextId = 0;
    QMap<int, std::function<void()>> m_callbacks;
};

} // namespace

std::unique_ptr<platform::AudioPlayer> QtAudioPlayerFactory::createPlayer() {
    return std::make_unique<QtAudioPlayer>();
}

} // namespace quenlor::host
