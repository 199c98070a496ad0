#include "layout/panel_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace quenlor::panel_icons {

void drawPadlock(QPainter& p, const QRectF& box, bool closed, const QColor& colour) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double u = box.width();
    // Body: the lower part, a little wider than the shackle.
    const QRectF body(box.left() + 0.1 * u, box.top() + 0.45 * u, 0.8 * u, 0.55 * box.height());
    QPainterPath bodyPath;
    bodyPath.addRoundedRect(body, 0.14 * u, 0.14 * u);
    // Keyhole cut out of the body.
    const double hole = 0.16 * u;
    bodyPath.addEllipse(QPointF(body.center().x(), body.center().y() - 0.02 * u), hole / 2, hole / 2);
    bodyPath.setFillRule(Qt::OddEvenFill);
    p.fillPath(bodyPath, colour);

    // Shackle: an arch whose legs enter the body; open, it is lifted and shifted to the left.
    QPen pen(colour, std::max(1.0, 0.14 * u), Qt::SolidLine, Qt::FlatCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const double shW = 0.52 * u;
    const double lift = closed ? 0.0 : 0.14 * u;
    const double left = box.center().x() - shW / 2;
    const double top = box.top() + 0.06 * u - lift;
    const double legBottom = body.top() + 0.02 * u;
    // Open: the right leg stays in the body and the left leg ends short above it.
    QPainterPath arch;
    arch.moveTo(left, closed ? legBottom : top + shW / 2 + 0.12 * u);
    arch.lineTo(left, top + shW / 2);
    arch.arcTo(QRectF(left, top, shW, shW), 180, -180);
    arch.lineTo(left + shW, legBottom);
    p.drawPath(arch);
    p.restore();
}

void drawDragDots(QPainter& p, const QRectF& box, const QColor& colour) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const double u = box.width();
    const double r = 0.11 * u;
    for (int col = 0; col < 2; ++col) {
        for (int row = 0; row < 3; ++row) {
            const QPointF c(box.left() + (0.32 + 0.36 * col) * u,
                            box.top() + (0.18 + 0.32 * row) * box.height());
            p.drawEllipse(c, r, r);
        }
    }
    p.restore();
}

} // namespace quenlor::panel_icons
