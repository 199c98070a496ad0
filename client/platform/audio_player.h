#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

namespace quenlor::platform {

// One independent audio player instance. Completion callbacks run on the GUI thread.
class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;
    virtual void playBytes(const QByteArray& data, const QString& mimeType) = 0;
    virtual void stop() = 0;
    virtual void setVolume(double volume) = 0; // 0..1
    virtual void setLooping(bool loop) = 0;    // false: stop at the end of the sound
    virtual bool isPlaying() const = 0;
    // Whether the last sound ended because it could not be loaded or decoded; a failure is reported
    // as the end of that sound, and this tells the two apart inside the completion callback.
    virtual bool lastSoundFailed() const { return false; }
    // Returns a subscription id for unsubscribeCompleted().
    virtual int subscribeCompleted(std::function<void()> onCompleted) = 0;
    virtual void unsubscribeCompleted(int id) = 0;
};

class AudioPlayerFactory {
public:
    virtual ~AudioPlayerFactory() = default;
    virtual std::unique_ptr<AudioPlayer> createPlayer() = 0;
};

} // namespace quenlor::platform
