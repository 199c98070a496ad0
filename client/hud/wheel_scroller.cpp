/*
 * Keeps a list's scroll offset between zero and the content's excess over its view, and moves it
 * by wheel notches.
 */
#include "hud/wheel_scroller.h"

#include <algorithm>

namespace quenlor {

void WheelScroller::fit(double content, double view) {
    m_offset = std::clamp(m_offset, 0.0, std::max(0.0, content - view));
}

bool WheelScroller::turn(const QPoint& angleDelta, double notchLength, double content, double view) {
    const double room = std::max(0.0, content - view);
    if (room <= 0)
        return false;
    const int delta = m_orientation == Qt::Vertical || angleDelta.x() == 0 ? angleDelta.y() : angleDelta.x();
    // A notch away from the user (delta 120) with notchLength 20 moves offset 50 to 30; the result
    // is then held within 0 and room.
    m_offset = std::clamp(m_offset - delta / 120.0 * notchLength, 0.0, room);
    return true;
}

} // namespace quenlor
