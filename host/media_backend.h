#pragma once

#include <QByteArray>

namespace quenlor::host {

// The Qt Multimedia backend this platform plays through: GStreamer on Linux, where it is the one
// that copes without an audio device; elsewhere Qt's own default (empty).
QByteArray preferredMediaBackend();

// Sets QT_MEDIA_BACKEND to the preferred backend unless the user chose one. Before QApplication.
void chooseMediaBackend();

} // namespace quenlor::host
