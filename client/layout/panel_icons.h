#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace quenlor {

// The small icons of a panel's control row, drawn as shapes so they stay crisp at every UI scale.
namespace panel_icons {

// A padlock filling the box: shackle closed into the body, or swung open to the left.
void drawPadlock(QPainter& p, const QRectF& box, bool closed, const QColor& colour);

// A drag indicator: two columns of three dots.
void drawDragDots(QPainter& p, const QRectF& box, const QColor& colour);

} // namespace panel_icons

} // namespace quenlor
