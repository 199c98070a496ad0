/*
 * Hands the client pointers to the five member services, so the returned struct stays valid only
 * while this HostServices lives; the arguments are copied into it.
 */
#include "host_services.h"

namespace quenlor::host {

HostServices::HostServices(MainWindow* window) : m_windowManager(window) {}

platform::PlatformServices HostServices::handOver(const QByteArrayList& arguments) {
    platform::PlatformServices services;
    services.audio = &m_audio;
    services.screenInfo = &m_screenInfo;
    services.urlOpener = &m_urlOpener;
    services.video = &m_video;
    services.windowManager = &m_windowManager;
    services.arguments = arguments;
    return services;
}

} // namespace quenlor::host
