/*
 * Exports GStreamer as QT_MEDIA_BACKEND on Linux only, and only when that variable is unset or
 * empty, so a user's own choice stands.
 */
#include "media_backend.h"

#include <QtGlobal>

namespace quenlor::host {

QByteArray preferredMediaBackend() {
#if defined(Q_OS_LINUX)
    return QByteArrayLiteral("gstreamer");
#else
    return {};
#endif
}

void chooseMediaBackend() {
    const QByteArray backend = preferredMediaBackend();
    if (!backend.isEmpty() && qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", backend);
}

} // namespace quenlor::host
