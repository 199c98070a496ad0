#pragma once

#include <QByteArrayList>

namespace quenlor::platform {

class AudioPlayerFactory;
class ScreenInfo;
class UrlOpener;
class VideoPlayerFactory;
class WindowManager;

// Everything the host hands to the client at its entry, in the order the host registers them. The
// host keeps ownership; the pointers stay valid until the client's entry object is gone.
struct PlatformServices {
    AudioPlayerFactory* audio = nullptr;
    ScreenInfo* screenInfo = nullptr;
    UrlOpener* urlOpener = nullptr;
    VideoPlayerFactory* video = nullptr;
    WindowManager* windowManager = nullptr;
    // The program's arguments after its name, as UTF-8; one that did not convert is empty.
    QByteArrayList arguments;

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
