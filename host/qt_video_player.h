#pragma once

#include "platform/video_player.h"

namespace quenlor::host {

// Qt Multimedia players (GStreamer backend): frames come out of a video sink as images, the sound goes
// to the default audio output.
class QtVideoPlayerFactory final : public platform::VideoPlayerFactory {
  public:
    std::unique_ptr<platform::VideoPlayer> createPlayer() override;
};

} // namespace quenlor::host
