#pragma once

#include "desktop_url_opener.h"
#include "platform/platform_services.h"
#include "qt_audio_player.h"
#include "qt_screen_info.h"
#include "qt_video_player.h"
#include "qt_window_manager.h"

namespace quenlor::host {

class MainWindow;

// The native halves of the platform services, owned by the host for the whole run.
class HostServices {
  public:
    explicit HostServices(MainWindow* window);

    // Registers the services, in this order: audio player, screen information, URL opener, video
    // player, window manager; then the entry arguments.
    platform::PlatformServices handOver(const QByteArrayList& arguments);

    QtWindowManager& windowManager() { return m_windowManager; }

  private:
    QtAudioPlayerFactory m_audio;
    QtScreenInfo m_screenInfo;
    DesktopUrlOpener m_urlOpener;
    QtVideoPlayerFactory m_video;
    QtWindowManager m_windowManager;
};

} // namespace quenlor::host
