#pragma once

#include "platform/audio_player.h"

namespace quenlor::host {

// Qt Multimedia players, each with its own audio output.
class QtAudioPlayerFactory final : public platform::AudioPlayerFactory {
  public:
    std::unique_ptr<platform::AudioPlayer> createPlayer() override;
};

} // namespace quenlor::host
