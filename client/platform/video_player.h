#pragma once

#include <QImage>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

namespace quenlor::platform {

// A video player whose frames arrive as images the client paints.
class VideoPlayer {
public:
    virtual ~VideoPlayer() = default;
    virtual void setSource(const QUrl& source) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void seek(qint64 positionMs) = 0;
    virtual void setVolume(double volume) = 0;
    virtual void setLooping(bool loop) = 0;
    virtual qint64 durationMs() const = 0;
    virtual qint64 positionMs() const = 0;
    virtual QImage currentFrame() const = 0;
    // Called on every new frame, position or state change.
    virtual void setOnChanged(std::function<void()> onChanged) = 0;
};

class VideoPlayerFactory {
public:
    virtual ~VideoPlayerFactory() = default;
    virtual std::unique_ptr<VideoPlayer> createPlayer() = 0;
};

} // namespace quenlor::platform
