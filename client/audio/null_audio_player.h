#pragma once

#include "platform/audio_player.h"

namespace quenlor {

// Stands in when the host offers no audio: everything succeeds silently.
class NullAudioPlayer final : public platform::AudioPlayer {
public:
    void playBytes(const QByteArray&, const QString&) override {}
    void stop() override {}
    void setVolume(double) override {}
    void setLooping(bool) override {}
    bool isPlaying() const override { return false; }
    int subscribeCompleted(std::function<void()>) override { return ++m_next; }
    void unsubscribeCompleted(int) override {}

private:
    int m_next = 0;
};

} // namespace quenlor
