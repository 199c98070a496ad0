/*
 * Answers from the primary screen alone; with no screen it gives an empty rectangle and a ratio of
 * 1.0.
 */
#include "qt_screen_info.h"

#include <QGuiApplication>
#include <QScreen>

namespace quenlor::host {

QRect QtScreenInfo::availableGeometry() const {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect();
}

double QtScreenInfo::devicePixelRatio() const {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->devicePixelRatio() : 1.0;
}

} // namespace quenlor::host
