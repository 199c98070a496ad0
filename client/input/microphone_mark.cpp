/*
 * Paints a microphone in a fixed colour, scaled to the widget's smaller side, over a see-through
 * background that lets clicks pass.
 */
#include "input/microphone_mark.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace quenlor {

MicrophoneMark::MicrophoneMark(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("microphoneMark"));
    setAttribute(Qt::WA_TranslucentBackground);
    // Clicks fall through to whatever lies under the mark.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setToolTip(QStringLiteral("Voice is listening"));
}

void MicrophoneMark::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 24-unit grid, centred in the widget.
    const double side = std::min(width(), height());
    // A 48 by 32 widget gives side 32, shifted 8 to the right, each grid unit about 1.33 pixels.
    p.translate((width() - side) / 2, (height() - side) / 2);
    p.scale(side / 24, side / 24);
    const QColor green = QColor::fromRgba(kColour);
    // Capsule.
    p.setPen(Qt::NoPen);
    p.setBrush(green);
    p.drawRoundedRect(QRectF(9, 2, 6, 12), 3, 3);
    // Cradle, stem and foot.
    QPen pen(green, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QPainterPath cradle;
    cradle.moveTo(5.5, 10.5);
    cradle.cubicTo(5.5, 15, 8.5, 17.5, 12, 17.5);
    cradle.cubicTo(15.5, 17.5, 18.5, 15, 18.5, 10.5);
    p.drawPath(cradle);
    p.drawLine(QPointF(12, 17.5), QPointF(12, 21));
    p.drawLine(QPointF(8.5, 21.5), QPointF(15.5, 21.5));
}

} // namespace quenlor
