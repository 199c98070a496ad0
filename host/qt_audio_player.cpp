#include "qt_audio_player.h"

#include <QAudioOutput>
#include <QBuffer>
#include <QMap>
#include <QMediaPlayer>

namespace quenlor::host {

namespace {

class QtAudioPlayer final : public platform::AudioPlayer {
  public:
    QtAudioPlayer() {
        m_player.setAudioOutput(&m_output);
        QObject::connect(&m_player, &QMediaPlayer::mediaStatusChanged, [this](QMediaPlayer::MediaStatus s) {
            if (s != QMediaPlayer::EndOfMedia || m_looping)
                return;
            const auto callbacks = m_callbacks; // a callback may unsubscribe
            for (const auto& cb : callbacks)
                cb();
        });
    }

    void playBytes(const QByteArray& data, const QString& mimeType) override {
        Q_UNUSED(mimeType);
        m_player.stop();
        m_player.setSourceDevice(nullptr);
        m_buffer.close();
        m_buffer.setData(data);
        m_buffer.open(QIODevice::ReadOnly);
        m_player.setLoops(m_looping ? QMediaPlayer::Infinite : 1);
        m_player.setSourceDevice(&m_buffer);
        m_player.play();
    }
    void stop() override { m_player.stop(); }
    void setVolume(double volume) override {
        m_output.setVolume(static_cast<float>(qBound(0.0, volume, 1.0)));
    }
    void setLooping(bool loop) override {
        m_looping = loop;
        m_player.setLoops(loop ? QMediaPlayer::Infinite : 1);
    }
    bool isPlaying() const override { return m_player.playbackState() == QMediaPlayer::PlayingState; }
    int subscribeCompleted(std::function<void()> onCompleted) override {
        m_callbacks.insert(++m_nextId, std::move(onCompleted));
        return m_nextId;
    }
    void unsubscribeCompleted(int id) override { m_callbacks.remove(id); }

  private:
    QAudioOutput m_output;
    QBuffer m_buffer;
    QMediaPlayer m_player;
    bool m_looping = false;
    int m_nextId = 0;
    QMap<int, std::function<void()>> m_callbacks;
};

} // namespace

std::unique_ptr<platform::AudioPlayer> QtAudioPlayerFactory::createPlayer() {
    return std::make_unique<QtAudioPlayer>();
}

} // namespace quenlor::host
