#pragma once

#include <QStringList>

namespace quenlor::platform {

class WindowManager;
class UrlOpener;
class ScreenInfo;
class AudioPlayerFactory;
class VideoPlayerFactory;

// Everything the host hands to the client at its entry. The host keeps ownership;
// the pointers stay valid until the client's entry object is gone.
struct PlatformServices {
    WindowManager* windowManager = nullptr;
    UrlOpener* urlOpener = nullptr;
    ScreenInfo* screenInfo = nullptr;
    AudioPlayerFactory* audio = nullptr;
    VideoPlayerFactory* video = nullptr;
    QStringList arguments;

    // Only an audio service, as tests and tools hand over.
    static PlatformServices withAudio(AudioPlayerFactory* audio) {
        PlatformServices s;
        s.audio = audio;
        return s;
    }
};

} // namespace quenlor::platform

// The client's entry, resolved by the host from data/app.so. Returns 0 when the client has started.
extern "C" int quenlor_client_main(quenlor::platform::PlatformServices* services);
using QuenlorClientMainFn = int (*)(quenlor::platform::PlatformServices*);
