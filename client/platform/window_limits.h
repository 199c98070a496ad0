#pragma once

#include <QRect>
#include <QSize>

namespace quenlor::platform {

// The smallest main window the game screen is laid out for. Below the UI scale's full size the
// screen caps the scale in effect to what the window holds (panels side by side at their minimum
// sizes, the command line and the quick-cast row clear of the orbs), so this only has to leave the
// text readable: it holds the screen of a 1366 x 768 display at 125 % (1093 x 614 logical pixels)
// with a task bar and a title bar, in a window.
inline constexpr QSize kMinimumWindowSize{960, 540};

// The minimum for a screen whose free area (without task bars) is `available`: a screen smaller
// than the minimum still holds the whole window. An empty area is unknown and changes nothing.
inline QSize minimumWindowSizeWithin(QSize available) {
    return available.isEmpty() ? kMinimumWindowSize : kMinimumWindowSize.boundedTo(available);
}

// The size to give the main window when it wants `wanted`: never larger than the screen's free area
// and never below the minimum.
inline QSize windowSizeWithin(QSize wanted, QSize available) {
    const QSize bounded = available.isEmpty() ? wanted : wanted.boundedTo(available);
    return bounded.expandedTo(minimumWindowSizeWithin(available));
}

// The first place of the main window: `wanted` (its origin relative to the free area's corner)
// shrunk and moved back as far as needed to lie inside the free area.
inline QRect windowGeometryWithin(QRect wanted, QRect available) {
    if (available.isEmpty())
        return wanted;
    QRect r(available.topLeft() + wanted.topLeft(), windowSizeWithin(wanted.size(), available.size()));
    if (r.right() > available.right())
        r.moveRight(available.right());
    if (r.bottom() > available.bottom())
        r.moveBottom(available.bottom());
    if (r.left() < available.left())
        r.moveLeft(available.left());
    if (r.top() < available.top())
        r.moveTop(available.top());
    return r;
}

} // namespace quenlor::platform
