#pragma once

#include "platform/video_player.h"

namespace quenlor::host {

// Qt Multimedia video players whose frames arrive in a video sink, handed out as images.
class QtVideoPlayerFactory final : public platform::VideoPlayerFactory {
  public:
    std::unique_ptr<platform::VideoPlayer> createPlayer() override;
};

} // namespace quenlor::host
