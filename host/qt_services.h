#pragma once

#include "platform/audio_player.h"
#include "platform/screen_info.h"
#include "platform/url_opener.h"

namespace quenlor::host {

class DesktopUrlOpener final : public platform::UrlOpener {
public:
    bool canOpen(const QString& url) const override;
    bool open(const QString& url) override;
};

class QtScreenInfo final : public platform::ScreenInfo {
public:
    QRect availableGeometry() const override;
    double devicePixelRatio() const override;
};

// Qt Multimedia players (GStreamer backend), each with its own audio output.
class QtAudioPlayerFactory final : public platform::AudioPlayerFactory {
public:
    std::unique_ptr<platform::AudioPlayer> createPlayer() override;
};

} // namespace quenlor::host
