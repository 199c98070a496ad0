#pragma once

#include <QRectF>

class QPainter;

namespace quenlor {

// The rounded square behind the lock button and the drag grip.
namespace panel_control_square {

// Paints the 16 x scale square (radius 5 x scale, faint fill, faint white outline) centred in the
// area and returns the 9 x scale box for its icon.
QRectF paint(QPainter& p, const QRectF& area, double uiScale);

} // namespace panel_control_square

} // namespace quenlor
