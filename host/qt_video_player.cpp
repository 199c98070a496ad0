#include "qt_video_player.h"

#include <QAudioOutput>
#include <QFile>
#include <QMediaPlayer>
#include <QVideoFrame>
#include <QVideoSink>

namespace quenlor::host {

namespace {

class QtVideoPlayer final : public platform::VideoPlayer {
  public:
    QtVideoPlayer() {
        m_player.setAudioOutput(&m_output);
        m_player.setVideoSink(&m_sink);
        QObject::connect(&m_sink, &QVideoSink::videoFrameChanged, &m_sink, [this](const QVideoFrame& frame) {
            m_frame = frame;
            m_image = QImage();
            changed();
        });
        QObject::connect(&m_player, &QMediaPlayer::positionChanged, &m_sink, [this] { changed(); });
        QObject::connect(&m_player, &QMediaPlayer::durationChanged, &m_sink, [this] { changed(); });
        QObject::connect(&m_player, &QMediaPlayer::playbackStateChanged, &m_sink, [this] { changed(); });
        QObject::connect(&m_player, &QMediaPlayer::mediaStatusChanged, &m_sink, [this] { changed(); });
    }
    ~QtVideoPlayer() override {
        // The player reports its last (empty) frame while it goes: nothing here may hear it.
        QObject::disconnect(&m_player, nullptr, &m_sink, nullptr);
        QObject::disconnect(&m_sink, nullptr, &m_sink, nullptr);
        m_player.stop();
        m_player.setVideoSink(nullptr);
    }

    void setSource(const QUrl& source) override {
        m_player.stop();
        m_player.setSourceDevice(nullptr);
        m_resource.reset();
        m_frame = QVideoFrame();
        m_image = QImage();
        // Built-in clips live in the client's resources, which the media backend cannot open by name.
        const bool builtIn = source.scheme() == QLatin1String("qrc") ||
                             (source.scheme().isEmpty() && source.path().startsWith(QLatin1String(":/")));
        if (builtIn) {
            const QString path =
                QLatin1Char(':') + (source.scheme().isEmpty() ? source.path().mid(1) : source.path());
            auto file = std::make_unique<QFile>(path);
            if (!file->open(QIODevice::ReadOnly))
                return;
            m_resource = std::move(file);
            m_player.setSourceDevice(m_resource.get(), QUrl(QStringLiteral("qrc") + path));
            return;
        }
        m_player.setSource(source);
    }
    void play() override { m_player.play(); }
    void pause() override { m_player.pause(); }
    void seek(qint64 positionMs) override { m_player.setPosition(positionMs); }
    void setVolume(double volume) override {
        m_output.setVolume(static_cast<float>(qBound(0.0, volume, 1.0)));
    }
    void setLooping(bool loop) override { m_player.setLoops(loop ? QMediaPlayer::Infinite : 1); }
    qint64 durationMs() const override { return m_player.duration(); }
    qint64 positionMs() const override { return m_player.position(); }
    QImage currentFrame() const override {
        // Converted on demand: the client may skip frames it never paints.
        if (m_image.isNull() && m_frame.isValid())
            m_image = m_frame.toImage();
        return m_image;
    }
    void setOnChanged(std::function<void()> onChanged) override { m_onChanged = std::move(onChanged); }

  private:
    void changed() {
        if (m_onChanged)
            m_onChanged();
    }

    // The player goes first, before the device it may still read from.
    std::unique_ptr<QFile> m_resource;
    QAudioOutput m_output;
    QVideoSink m_sink;
    QMediaPlayer m_player;
    QVideoFrame m_frame;
    mutable QImage m_image;
    std::function<void()> m_onChanged;
};

} // namespace

std::unique_ptr<platform::VideoPlayer> QtVideoPlayerFactory::createPlayer() {
    return std::make_unique<QtVideoPlayer>();
}

} // namespace quenlor::host
