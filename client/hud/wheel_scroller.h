#pragma once

#include <QPoint>

namespace quenlor {

// The scroll offset of a HUD list that can be longer than its room, moved by the mouse wheel. Lengths
// are along the scroll direction: the content's length and the room (view) it is shown in.
class WheelScroller {
  public:
    // Vertical lists follow the wheel's vertical turn; horizontal strips its horizontal turn, or the
    // vertical one on a wheel that has only that.
    explicit WheelScroller(Qt::Orientation orientation = Qt::Vertical) : m_orientation(orientation) {}

    double offset() const { return m_offset; }

    // Keeps the offset within 0 … max(0, content − view), after the content or the room changed.
    void fit(double content, double view);

    // A turn of the wheel (QWheelEvent::angleDelta: 120 a notch); each notch moves `notchLength`,
    // turning away from the user moves toward the start. False when the content fits the view: nothing
    // moves and the turn belongs to whatever is under the list.
    bool turn(const QPoint& angleDelta, double notchLength, double content, double view);

  private:
    Qt::Orientation m_orientation;
    double m_offset = 0;
};

} // namespace quenlor
