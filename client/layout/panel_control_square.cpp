/*
 * Paints the control square shared by the panel controls, centred in the given area, and returns
 * the smaller centred box that its icon is drawn into.
 */
#include "layout/panel_control_square.h"

#include <QPainter>
#include <QPainterPath>

namespace quenlor::panel_control_square {

QRectF paint(QPainter& p, const QRectF& area, double s) {
    const double side = 16 * s;
    QRectF square(0, 0, side, side);
    square.moveCenter(area.center());
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset keeps the 1-pixel outline, which is centred on the path, inside the
    // square's bounds.
    path.addRoundedRect(square.adjusted(0.5, 0.5, -0.5, -0.5), 5 * s, 5 * s);
    p.fillPath(path, QColor::fromRgba(0x1810141E));
    p.setPen(QPen(QColor(255, 255, 255, 46), 1));
    p.drawPath(path);
    p.restore();
    // At s = 2 the icon box is 18 by 18, centred in a 32 by 32 square.
    QRectF icon(0, 0, 9 * s, 9 * s);
    icon.moveCenter(square.center());
    return icon;
}

} // namespace quenlor::panel_control_square
