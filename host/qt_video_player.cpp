/*
 * Wraps a Qt media player whose frames go to a video sink and are kept as images, and whose sound
 * goes to its own audio output. Every change the player reports (status, playback state, position,
 * duration, error, new frame) becomes one call of the client's change callback, after which the
 * client reads the state through the getters. Preparation and error are tracked in two fields that
 * setSource resets, so each new clip starts unprepared and without an error.
 */
#include "qt_video_player.h"

#include <QAudioOutput>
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
        // The sink may be fed from the decoder's thread; the player as context makes the delivery
        // queued onto the GUI thread, where the frame is read.
        QObject::connect(&m_sink, &QVideoSink::videoFrameChanged, &m_player,
                         [this](const QVideoFrame& frame) {
                             // Invalid frames are dropped, so currentFrame keeps the last valid
                             // image.
                             if (!frame.isValid())
                                 return;
                             m_frame = frame.toImage();
                             notify();
                         });
        QObject::connect(&m_player, &QMediaPlayer::mediaStatusChanged, &m_player,
                         [this](QMediaPlayer::MediaStatus status) {
                             switch (status) {
                             // Any of these statuses means the media has loaded far enough to
                             // play; the flag stays set until the next setSource.
                             case QMediaPlayer::LoadedMedia:
                             case QMediaPlayer::BufferingMedia:
                             case QMediaPlayer::BufferedMedia:
                             case QMediaPlayer::EndOfMedia:
                                 m_prepared = true;
                                 break;
                             case QMediaPlayer::InvalidMedia:
                                 // An error text already given by errorOccurred is kept rather
                                 // than replaced by this general one.
                                 if (m_error.isEmpty())
                                     m_error = QStringLiteral("the clip cannot be played");
                                 break;
                             default:
                                 break;
                             }
                             notify();
                         });
        QObject::connect(&m_player, &QMediaPlayer::playbackStateChanged, &m_player, [this] { notify(); });
        QObject::connect(&m_player, &QMediaPlayer::positionChanged, &m_player, [this] { notify(); });
        QObject::connect(&m_player, &QMediaPlayer::durationChanged, &m_player, [this] { notify(); });
        QObject::connect(&m_player, &QMediaPlayer::errorOccurred, &m_player,
                         [this](QMediaPlayer::Error error, const QString& text) {
                             if (error == QMediaPlayer::NoError)
                                 return;
                             // Replaces any earlier error, the general invalid-media text
                             // included.
                             m_error =
                                 text.isEmpty() ? QStringLiteral("media error %1").arg(int(error)) : text;
                             notify();
                         });
    }

    ~QtVideoPlayer() override {
        // The callback is cleared first, so signals the player emits while stopping no longer
        // reach the client during teardown.
        m_onChanged = nullptr;
        m_player.stop();
    }

    void setSource(const QUrl& source) override {
        // Prepared flag, error and frame are reset before the new source is set, so anything the
        // player reports for it starts from a clean state.
        m_prepared = false;
        m_error.clear();
        m_frame = QImage();
        m_player.setSource(source);
    }
    void play() override { m_player.play(); }
    void pause() override { m_player.pause(); }
    void seek(qint64 positionMs) override { m_player.setPosition(positionMs); }
    void setVolume(double volume) override {
        m_output.setVolume(static_cast<float>(qBound(0.0, volume, 1.0)));
    }
    void setLooping(bool loop) override { m_player.setLoops(loop ? QMediaPlayer::Infinite : 1); }
    // A player with an error never counts as prepared, even if it had loaded before the error.
    bool isPrepared() const override { return m_prepared && m_error.isEmpty(); }
    bool isPlaying() const override { return m_player.playbackState() == QMediaPlayer::PlayingState; }
    qint64 durationMs() const override { return m_player.duration(); }
    // For example, with a duration of 30000 at EndOfMedia, 30000 is returned even when the
    // position reads 0.
    qint64 positionMs() const override {
        // The backend may rewind its position once the end is reached; the clip has still ended.
        if (m_player.mediaStatus() == QMediaPlayer::EndOfMedia && m_player.duration() > 0)
            return m_player.duration();
        return m_player.position();
    }
    QSize videoSize() const override {
        // Prefers the sink's size; until the sink knows one, it falls back to the last frame's
        // size, which is empty when no frame has come.
        const QSize size = m_sink.videoSize();
        return size.isValid() && !size.isEmpty() ? size : m_frame.size();
    }
    QImage currentFrame() const override { return m_frame; }
    QString errorString() const override { return m_error; }
    void setOnChanged(std::function<void()> onChanged) override { m_onChanged = std::move(onChanged); }

  private:
    // Runs in the player's thread, as every connection above uses the player as its context; does
    // nothing while no callback is set.
    void notify() {
        if (m_onChanged)
            m_onChanged();
    }

    QAudioOutput m_output;
    QVideoSink m_sink;
    QMediaPlayer m_player;
    QImage m_frame;
    QString m_error;
    bool m_prepared = false;
    std::function<void()> m_onChanged;
};

} // namespace

std::unique_ptr<platform::VideoPlayer> QtVideoPlayerFactory::createPlayer() {
    return std::make_unique<QtVideoPlayer>();
}

} // namespace quenlor::host
