/*
 * Draws the look the menus and dialogs share, and keeps the one blur function their frosted panels
 * use. frostedCapture grabs what lies under a rectangle of the host and blurs it. paintGlass lays
 * that capture, or a near-opaque fill when the capture is null, under a tinted rounded card.
 * paintPill draws the raised entry buttons in their hover, press, focus and disabled states.
 */
#include "menus/menu_look.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace quenlor::menu_look {

namespace {
// A single process-wide slot, empty until setBlurFunction fills it; frostedCapture checks it on
// every call.
BlurFunction& blurSlot() {
    static BlurFunction blur;
    return blur;
}
} // namespace

void setBlurFunction(BlurFunction blur) {
    blurSlot() = std::move(blur);
}

const BlurFunction& blurFunction() {
    return blurSlot();
}

QColor gold(int alpha) {
    QColor c = QColor::fromRgba(kGold);
    c.setAlpha(alpha);
    return c;
}

QColor mutedText() {
    return QColor::fromRgba(kMutedText);
}

QPainterPath rounded(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QFont font(double pixelSize, QFont::Weight weight) {
    QFont f(QStringLiteral("JetBrains Mono NL"));
    // Rounded to whole pixels and never below 1: a size of 0.4 gives 1, and 12.6 gives 13.
    f.setPixelSize(std::max(1, qRound(pixelSize)));
    f.setWeight(weight);
    return f;
}

QImage frostedCapture(QWidget* host, const QRect& rect, double sigma) {
    const BlurFunction& blur = blurFunction();
    if (!blur || !host || rect.isEmpty())
        return {};
    // Only the part of the rectangle inside the host can be grabbed. A rect at (-10, 0) sized
    // 100×50, on a host whose rect starts at (0, 0), becomes r at (0, 0) sized 90×50.
    const QRect r = rect.intersected(host->rect());
    if (r.isEmpty())
        return {};
    QImage shot = host->grab(r).toImage();
    if (shot.isNull())
        return {};
    // Forcing the ratio to 1 and scaling to r's size leaves one image pixel per host unit,
    // whatever the screen's pixel ratio, so sigma is measured in host units.
    shot.setDevicePixelRatio(1.0);
    shot = shot.scaled(r.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Pixels of the host outside the capture count as the capture's edge, so the card has no
    // see-through rim where it overhangs the window.
    if (r != rect) {
        // The grabbed part is drawn at its offset inside a black image the size of the full
        // rectangle; in the example above it lands at (10, 0).
        QImage full(rect.size(), QImage::Format_ARGB32_Premultiplied);
        full.fill(Qt::black);
        QPainter p(&full);
        p.drawImage(r.topLeft() - rect.topLeft(), shot);
        p.end();
        shot = full;
    }
    return blur(shot, sigma);
}

void paintGlass(QPainter& p, const QRectF& rect, double radius, const QImage& capture, QRgb fill) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const QRectF r = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    path.addRoundedRect(r, radius, radius);
    p.setClipPath(path);
    QColor tint = QColor::fromRgba(fill);
    if (!capture.isNull())
        p.drawImage(rect, capture);
    else
        tint.setAlpha(
            std::max(tint.alpha(), 0xEE)); // nothing blurred behind: keep the text below out of sight
    p.fillPath(path, tint);
    p.setClipping(false);
    p.setPen(QPen(QColor::fromRgba(kPanelBorder), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.restore();
}

void paintPill(QPainter& p, const QRectF& rect, double radius, const QString& label, const QFont& font,
               double textInset, PillState state, Qt::Alignment align) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = QColor::fromRgba(kPillFill);
    QColor border = QColor::fromRgba(kPillBorder);
    // The states are checked in order: disabled wins over pressed, and pressed wins over hover and
    // focus.
    if (!state.enabled) {
        border.setAlphaF(0.35);
    } else if (state.pressed) {
        fill = fill.darker(130);
    } else if (state.hovered || state.focused) {
        fill = QColor(0x26, 0x2E, 0x40);
        border = border.lighter(115);
    }
    const QRectF r = rect.adjusted(0.55, 0.55, -0.55, -0.55);
    // A soft drop shadow makes the pill stand off the glass.
    if (state.enabled && !state.pressed) {
        QPainterPath shadow;
        shadow.addRoundedRect(r.translated(0, 1.5), radius, radius);
        p.fillPath(shadow, QColor(0, 0, 0, 90));
    }
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    QLinearGradient sheen(r.topLeft(), r.bottomLeft());
    sheen.setColorAt(0.0, fill.lighter(118));
    sheen.setColorAt(1.0, fill);
    p.fillPath(path, sheen);
    p.setPen(QPen(border, 1.1));
    p.drawPath(path);
    if (state.focused && state.enabled) {
        QPainterPath ring;
        // The ring sits 2.5 outside the pill with its radius grown by the same amount, so the
        // corners stay concentric.
        ring.addRoundedRect(r.adjusted(-2.5, -2.5, 2.5, 2.5), radius + 2.5, radius + 2.5);
        p.setPen(QPen(gold(110), 1.2));
        p.drawPath(ring);
    }
    p.setFont(font);
    QColor text = QColor::fromRgba(kText);
    if (!state.enabled)
        text.setAlphaF(0.45);
    p.setPen(text);
    const QRectF textRect = r.adjusted(textInset, 0, -textInset, 0);
    // A label wider than the pill minus both insets is cut with an ellipsis on the right.
    const QString shown = QFontMetricsF(font).elidedText(label, Qt::ElideRight, textRect.width());
    p.drawText(textRect, int(align), shown);
    p.restore();
}

} // namespace quenlor::menu_look
