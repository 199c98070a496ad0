#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

namespace quenlor::platform {

// A video player whose frames arrive as images the client paints. Loading is asynchronous: after
// setSource() the player reports each step (loaded, frames, position, end, failure) through the change
// callback, always on the GUI thread.
class VideoPlayer {
public:
    virtual ~VideoPlayer() = default;
    // A local file (file:) or a built-in asset (qrc:). Starts loading at once.
    virtual void setSource(const QUrl& source) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void seek(qint64 positionMs) = 0;
    virtual void setVolume(double volume) = 0; // 0..1
    virtual void setLooping(bool loop) = 0;
    // Loaded: duration and size are known and frames can be shown.
    virtual bool isPrepared() const = 0;
    virtual bool isPlaying() const = 0;
    virtual qint64 durationMs() const = 0;
    // At the end of the clip the position is the duration.
    virtual qint64 positionMs() const = 0;
    virtual QSize videoSize() const = 0;
    // The latest decoded frame; null before the first one.
    virtual QImage currentFrame() const = 0;
    // Why loading or playing failed; empty while nothing went wrong.
    virtual QString errorString() const = 0;
    // Called on every new frame, position or state change, and on a failure.
    virtual void setOnChanged(std::function<void()> onChanged) = 0;
};

class VideoPlayerFactory {
public:
    virtual ~VideoPlayerFactory() = default;
    virtual std::unique_ptr<VideoPlayer> createPlayer() = 0;
};

} // namespace quenlor::platform
