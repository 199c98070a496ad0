/*
 * Lays out and paints the downloadable-assets gate screen. This is an ember-lit background with a
 * centred card holding an icon or drawn emblem, a heading, a status line, an optional error and at
 * most one control: a spinner, a progress bar or a button. layoutAssetGate measures the text with
 * the same fonts and flags the painter uses, so wrapped text fits its rectangles. paintAssetGate
 * then only draws into the rectangles of a layout computed from the same frame. Animation comes
 * solely from frame.seconds, so repainting with a new time advances the spinner and the
 * indeterminate bar.
 */
#include "downloadable_assets_service/asset_gate_painter.h"

#include <QConicalGradient>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace quenlor {

namespace {

// Sizes are in device-independent pixels. The card column is never wider than 560 and never wider
// than the window.
constexpr double kMaxColumn = 560.0;
constexpr double kPadding = 24.0;
constexpr double kIconSize = 96.0;
constexpr double kSpinnerSize = 40.0;
constexpr double kBarHeight = 8.0;
constexpr double kButtonHeight = 46.0;
constexpr double kButtonWidth = 240.0;

const QColor kGoldLight(246, 210, 122);
const QColor kGold(232, 176, 80);
const QColor kEmber(217, 128, 44);

QColor errorRed() {
    return QColor::fromRgba(0xFFFF5252u);
}

// Pixel sizes keep the measured heights in layoutAssetGate equal to the heights drawn later.
QFont sized(const QFont& base, int px, QFont::Weight weight = QFont::Normal) {
    QFont f = base;
    f.setPixelSize(px);
    f.setWeight(weight);
    return f;
}

QFont headingFont(const AssetGateFrame& f) {
    return sized(f.font, 20, QFont::Bold);
}
QFont statusFont(const AssetGateFrame& f) {
    return sized(f.font, 14);
}
QFont errorFont(const AssetGateFrame& f) {
    return sized(f.font, 12);
}
QFont buttonFont(const AssetGateFrame& f) {
    return sized(f.font, 15, QFont::Bold);
}

constexpr int kTextFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;

// The text is measured at the column's inner width inside a very tall box so wrapping alone
// decides the height. The result is rounded up to whole pixels.
double textHeight(const QFont& font, double width, const QString& text) {
    const QFontMetricsF fm(font);
    return std::ceil(fm.boundingRect(QRectF(0, 0, width, 10000), kTextFlags, text).height());
}

// None yields 0, and the layout also skips the 28-pixel gap for it, so no space is reserved.
double controlHeight(AssetGateFrame::Control control) {
    switch (control) {
    case AssetGateFrame::Control::Spinner:
        return kSpinnerSize;
    case AssetGateFrame::Control::Bar:
        return kBarHeight;
    case AssetGateFrame::Control::Button:
        return kButtonHeight;
    case AssetGateFrame::Control::None:
        break;
    }
    return 0.0;
}

// For the 96-pixel icon box, the hexagon radius is about 44 and the inner outline about 37. The
// halo, at radius 72, spreads beyond the box.
void paintEmblem(QPainter& p, const QRectF& box) {
    const QPointF c = box.center();
    const double r = box.width() * 0.46;

    QRadialGradient halo(c, box.width() * 0.75);
    halo.setColorAt(0.0, QColor(232, 176, 80, 70));
    halo.setColorAt(0.6, QColor(232, 176, 80, 12));
    halo.setColorAt(1.0, QColor(232, 176, 80, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(c, box.width() * 0.75, box.width() * 0.75);

    // The first vertex sits at -90 degrees, which on a downward y axis is straight above the
    // centre, so the hexagon stands on a point.
    const auto hexagon = [&](double radius) {
        QPainterPath path;
        for (int i = 0; i < 6; ++i) {
            const double a = qDegreesToRadians(-90.0 + 60.0 * i);
            const QPointF pt(c.x() + radius * std::cos(a), c.y() + radius * std::sin(a));
            i == 0 ? path.moveTo(pt) : path.lineTo(pt);
        }
        path.closeSubpath();
        return path;
    };
    QLinearGradient body(box.topLeft(), box.bottomLeft());
    body.setColorAt(0.0, QColor(44, 34, 22));
    body.setColorAt(1.0, QColor(16, 12, 9));
    QLinearGradient rim(box.topLeft(), box.bottomRight());
    rim.setColorAt(0.0, kGoldLight);
    rim.setColorAt(0.5, kGold);
    rim.setColorAt(1.0, kEmber);
    p.setBrush(body);
    p.setPen(QPen(QBrush(rim), 2.5));
    p.drawPath(hexagon(r));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(232, 176, 80, 70), 1.0));
    p.drawPath(hexagon(r - 7));

    QFont glyph;
    glyph.setPixelSize(static_cast<int>(box.width() * 0.46));
    glyph.setBold(true);
    QPainterPath letter;
    letter.addText(0, 0, glyph, QStringLiteral("Q"));
    const QRectF lb = letter.boundingRect();
    // The letter path is moved so that its bounding-rectangle centre lands on the box centre,
    // whatever the font's baseline.
    letter.translate(c - lb.center());
    p.setPen(Qt::NoPen);
    p.setBrush(rim);
    p.drawPath(letter);
}

void paintSpinner(QPainter& p, const QRectF& area, double seconds) {
    // The ring is inset by 2 on each side so the 4-pixel pen stays within the 40-pixel spinner
    // box.
    const QRectF ring(area.center().x() - kSpinnerSize / 2 + 2, area.center().y() - kSpinnerSize / 2 + 2,
                      kSpinnerSize - 4, kSpinnerSize - 4);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 26), 4.0));
    p.drawEllipse(ring);

    // The head turns 400 degrees per second, while the arc length swings between 90 and 210
    // degrees. For example, at 1 s the head is at 40 degrees and the span is about 181.
    const double head = std::fmod(seconds * 400.0, 360.0);
    const double span = 150.0 + 60.0 * std::sin(seconds * 2.6);
    // The gradient's start angle follows the head, so the bright colour sits at the arc's leading
    // end and fades to transparent ember over the span.
    QConicalGradient sweep(ring.center(), -head);
    sweep.setColorAt(0.0, kGoldLight);
    sweep.setColorAt(span / 360.0, QColor(kEmber.red(), kEmber.green(), kEmber.blue(), 0));
    sweep.setColorAt(1.0, kGoldLight);
    QPen pen(QBrush(sweep), 4.0);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    // Qt angles run counter-clockwise; the head leads, the tail fades behind it.
    p.drawArc(ring, static_cast<int>(-head * 16), static_cast<int>(span * 16));
}

void paintBar(QPainter& p, const QRectF& track, const AssetGateFrame& f) {
    // A radius of half the height makes both the track and the fill pill-shaped.
    const double radius = track.height() / 2;
    QPainterPath trackPath;
    trackPath.addRoundedRect(track, radius, radius);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 22));
    p.drawPath(trackPath);

    QRectF fill;
    if (f.indeterminate) {
        // The indeterminate segment is 32% of the track and crosses it once every 1/0.75 s under a
        // quadratic ease-in-out. It starts fully left of the track and ends fully right of it. For
        // example, on a 400 track at t=0.5 the segment is 128 wide and starts 136 right of the
        // track's left edge.
        const double width = track.width() * 0.32;
        const double t = std::fmod(f.seconds * 0.75, 1.0);
        const double eased = t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
        const double x = track.left() - width + eased * (track.width() + width);
        fill = QRectF(x, track.top(), width, track.height());
    } else {
        // Progress is clamped to 0..1, so a progress of 0 leaves only the empty track.
        fill = QRectF(track.left(), track.top(), track.width() * std::clamp(f.progress, 0.0, 1.0),
                      track.height());
    }
    if (fill.width() <= 0)
        return;

    p.save();
    // Clipping to the track hides the parts of the glow and of the sliding segment that fall
    // outside the pill.
    p.setClipPath(trackPath);
    // A soft glow around the fill first, then the fill itself.
    QPainterPath glowPath;
    glowPath.addRoundedRect(fill.adjusted(-2, -3, 2, 3), radius + 2, radius + 2);
    p.setBrush(QColor(232, 176, 80, 40));
    p.drawPath(glowPath);
    QLinearGradient gradient(fill.topLeft(), fill.topRight());
    if (f.indeterminate) {
        gradient.setColorAt(0.0, QColor(kEmber.red(), kEmber.green(), kEmber.blue(), 0));
        gradient.setColorAt(0.3, kEmber);
        gradient.setColorAt(0.7, kGoldLight);
        gradient.setColorAt(1.0, QColor(kGoldLight.red(), kGoldLight.green(), kGoldLight.blue(), 0));
    } else {
        gradient.setColorAt(0.0, kEmber);
        gradient.setColorAt(1.0, kGoldLight);
    }
    QPainterPath fillPath;
    fillPath.addRoundedRect(fill, radius, radius);
    p.setBrush(gradient);
    p.drawPath(fillPath);
    // A highlight on the upper half gives the bar some depth.
    QLinearGradient sheen(fill.topLeft(), fill.bottomLeft());
    sheen.setColorAt(0.0, QColor(255, 255, 255, 70));
    sheen.setColorAt(0.55, QColor(255, 255, 255, 0));
    p.setBrush(sheen);
    p.drawPath(fillPath);
    p.restore();
}

void paintButton(QPainter& p, const QRectF& area, const AssetGateFrame& f) {
    // The button is at most 240 wide and centred in its area. The layout already gives a Button
    // control exactly that width, so the two agree.
    QRectF button(area.center().x() - std::min(kButtonWidth, area.width()) / 2, area.top(),
                  std::min(kButtonWidth, area.width()), kButtonHeight);
    if (f.buttonPressed)
        button.translate(0, 1);
    const double radius = 12.0;

    QPainterPath glow;
    glow.addRoundedRect(button.adjusted(-6, -4, 6, 8), radius + 6, radius + 6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(232, 176, 80, f.buttonHovered ? 46 : 26));
    p.drawPath(glow);

    QLinearGradient body(button.topLeft(), button.bottomLeft());
    if (f.buttonPressed) {
        body.setColorAt(0.0, QColor(222, 170, 82));
        body.setColorAt(1.0, QColor(190, 108, 34));
    } else if (f.buttonHovered) {
        body.setColorAt(0.0, QColor(252, 224, 146));
        body.setColorAt(1.0, QColor(232, 146, 58));
    } else {
        body.setColorAt(0.0, kGoldLight);
        body.setColorAt(1.0, kEmber);
    }
    QPainterPath shape;
    shape.addRoundedRect(button, radius, radius);
    p.setBrush(body);
    p.drawPath(shape);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 240, 200, 110), 1.0));
    // The highlight line is inset by the corner radius so it stays on the straight part of the top
    // edge.
    p.drawLine(QPointF(button.left() + radius, button.top() + 1.0),
               QPointF(button.right() - radius, button.top() + 1.0));
    if (f.buttonFocused) {
        p.setPen(QPen(QColor(246, 210, 122, 170), 1.5));
        p.drawRoundedRect(button.adjusted(-4, -4, 4, 4), radius + 4, radius + 4);
    }
    p.setFont(buttonFont(f));
    p.setPen(QColor(32, 20, 6));
    p.drawText(button, Qt::AlignCenter, QStringLiteral("Download assets"));
}

} // namespace

// The card's height is the sum of its parts, and the card is centred in the window. For example,
// in an 800x600 window with a 26-pixel heading, a 20-pixel status, no error and a button, the
// content is 96+20+26+8+20+28+46 = 244 and the card is 244+48+8 = 300 high at top 150. A card
// taller than the window is pinned to the top, not centred.
AssetGateLayout layoutAssetGate(const AssetGateFrame& frame, const QSizeF& size) {
    AssetGateLayout l;
    const double columnWidth = std::min(kMaxColumn, size.width());
    // A column narrower than twice the padding leaves an inner width of 0 rather than a negative
    // one.
    const double inner = std::max(0.0, columnWidth - 2 * kPadding);

    const double headingH = textHeight(headingFont(frame), inner, frame.heading);
    const double statusH = textHeight(statusFont(frame), inner, frame.status);
    const double errorH = frame.error ? textHeight(errorFont(frame), inner, *frame.error) : 0.0;
    const double controlH = controlHeight(frame.control);

    double contentH = kIconSize + 20 + headingH + 8 + statusH;
    if (frame.error)
        contentH += 10 + errorH;
    if (frame.control != AssetGateFrame::Control::None)
        contentH += 28 + controlH;
    const double cardH = contentH + 2 * kPadding + 8;
    const double left = (size.width() - columnWidth) / 2;
    const double top = std::max(0.0, (size.height() - cardH) / 2);
    l.card = QRectF(left, top, columnWidth, cardH);

    // Of the extra 8 added to the card height, 4 go above the icon and the remaining 4 end up
    // below the last item.
    double y = top + kPadding + 4;
    const double x = left + kPadding;
    l.icon = QRectF(left + (columnWidth - kIconSize) / 2, y, kIconSize, kIconSize);
    y += kIconSize + 20;
    l.heading = QRectF(x, y, inner, headingH);
    y += headingH + 8;
    l.status = QRectF(x, y, inner, statusH);
    y += statusH;
    if (frame.error) {
        y += 10;
        l.error = QRectF(x, y, inner, errorH);
        y += errorH;
    }
    if (frame.control != AssetGateFrame::Control::None) {
        y += 28;
        l.control = QRectF(x, y, inner, controlH);
        if (frame.control == AssetGateFrame::Control::Button) {
            const double w = std::min(kButtonWidth, inner);
            l.control = QRectF(x + (inner - w) / 2, y, w, controlH);
        }
    }
    return l;
}

// The static cache is shared by every call and is rebuilt only when the rounded pixel size or the
// glow centre changes. The noise comes from a linear congruential step with a fixed seed, so each
// rebuild produces the same pattern.
void paintAssetGateBackground(QPainter& p, const QSizeF& size, const QPointF& glowCentre) {
    // A faint ember glow on black. Drawn per pixel with a little noise, because a gradient this
    // dark shows rings in eight-bit colour; kept until the size or centre changes.
    static QImage cached;
    static QPointF cachedCentre;
    const QSize pixels = size.toSize();
    if (cached.size() != pixels || cachedCentre != glowCentre) {
        cached = QImage(pixels, QImage::Format_RGB32);
        cachedCentre = glowCentre;
        const double reach = std::max(size.width(), size.height()) * 0.6;
        quint32 noise = 0x9E3779B9u;
        for (int y = 0; y < pixels.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(cached.scanLine(y));
            for (int x = 0; x < pixels.width(); ++x) {
                const double d = std::hypot(x - glowCentre.x(), y - glowCentre.y()) / reach;
                const double t = std::clamp(1.0 - d, 0.0, 1.0);
                // A smoothstep fall-off gives a strength of 0.17 at the centre and 0 at 0.6 of the
                // longer side. For example, a centre pixel has channels near 26, 16 and 6, plus
                // dither.
                const double strength = 0.17 * t * t * (3.0 - 2.0 * t); // smooth fall-off
                noise = noise * 1664525u + 1013904223u;
                // The dither lies in -0.5..0.5 before rounding, which breaks up banding. Pixels
                // beyond the reach still round to 0, so they stay black.
                const double dither = (static_cast<double>(noise >> 8) / 16777216.0) - 0.5;
                const auto channel = [&](double full) {
                    return std::clamp(static_cast<int>(std::lround(full * strength + dither)), 0, 255);
                };
                line[x] = qRgb(channel(150), channel(94), channel(34));
            }
        }
    }
    p.drawImage(QPointF(0, 0), cached);
}

void paintAssetGate(QPainter& p, const AssetGateFrame& f, const AssetGateLayout& l, const QSizeF& size) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    paintAssetGateBackground(p, size, QPointF(size.width() / 2, size.height() / 2));

    // The card: a dark glass panel with a hairline border and a gilded top edge.
    QPainterPath card;
    card.addRoundedRect(l.card, 18, 18);
    QLinearGradient cardFill(l.card.topLeft(), l.card.bottomLeft());
    cardFill.setColorAt(0.0, QColor(24, 21, 18, 235));
    cardFill.setColorAt(1.0, QColor(10, 10, 12, 240));
    p.setPen(Qt::NoPen);
    p.setBrush(cardFill);
    p.drawPath(card);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 22), 1.0));
    // The half-pixel shift puts the 1-pixel hairline on pixel centres so it is drawn sharp.
    p.drawPath(card.translated(0.5, 0.5));
    QLinearGradient edge(l.card.topLeft(), l.card.topRight());
    edge.setColorAt(0.0, QColor(232, 176, 80, 0));
    edge.setColorAt(0.5, QColor(246, 210, 122, 150));
    edge.setColorAt(1.0, QColor(232, 176, 80, 0));
    p.setPen(QPen(QBrush(edge), 1.0));
    // The gilded line stops 30 short of each side, clear of the rounded corners, and its gradient
    // fades it out towards both ends.
    p.drawLine(QPointF(l.card.left() + 30, l.card.top() + 0.5),
               QPointF(l.card.right() - 30, l.card.top() + 0.5));

    // A frame without an icon image gets the painted emblem in the same box.
    if (f.icon.isNull())
        paintEmblem(p, l.icon);
    else
        p.drawImage(l.icon, f.icon);

    p.setFont(headingFont(f));
    p.setPen(Qt::white);
    p.drawText(l.heading, kTextFlags, f.heading);

    p.setFont(statusFont(f));
    p.setPen(QColor(255, 255, 255, 179));
    p.drawText(l.status, kTextFlags, f.status);

    if (f.error) {
        p.setFont(errorFont(f));
        p.setPen(errorRed());
        p.drawText(l.error, kTextFlags, *f.error);
    }

    // Each control draws into the rectangle the layout reserved for it. None draws nothing and
    // leaves that rectangle unused.
    switch (f.control) {
    case AssetGateFrame::Control::Spinner:
        paintSpinner(p, l.control, f.seconds);
        break;
    case AssetGateFrame::Control::Bar:
        paintBar(p, l.control, f);
        break;
    case AssetGateFrame::Control::Button:
        paintButton(p, l.control, f);
        break;
    case AssetGateFrame::Control::None:
        break;
    }
}

} // namespace quenlor
