/*
 * Implements the painting kit declared in paint_kit.h: colour arithmetic, a blur made of box
 * passes, shape fills, glows, path builders, three framed picture makers and hash noise. The
 * colour helpers feed fillOf and the gradients of the tiles and portraits. glow draws its path
 * into an offscreen canvas, blurs it with blurred and boxPass, and composites it back in device
 * pixels. The path builders return QPainterPath values in the caller's units, and leaf and axeHead
 * reuse placed and mirroredX. iconTile, drawn and portrait each create a canvas, scale the painter
 * to their unit square and hand it to a callback.
 */
#include "paint_kit.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <vector>

namespace quenlor::artgen {

// Linear interpolation on each channel, alpha included, in floating point. mix(black, white, 0.25)
// gives 0.25 on each colour channel. A t outside 0..1 is clamped, so t = 1.5 returns b.
QColor mix(const QColor& a, const QColor& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(
        float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
        float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// Takes the colour by value, so the caller's colour is left unchanged. An alpha outside 0..1 is
// clamped.
QColor withAlpha(QColor c, double alpha) {
    c.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return c;
}

// The target white carries c's own alpha, so only the colour moves. With t = 1 the result is white
// at c's original opacity. darker works the same way toward black.
QColor lighter(const QColor& c, double t) {
    return mix(c, QColor(255, 255, 255, c.alpha()), t);
}
QColor darker(const QColor& c, double t) {
    return mix(c, QColor(0, 0, 0, c.alpha()), t);
}

// A new QImage holds uninitialised pixels, so the transparent fill is what gives glow layers,
// tiles and portraits their clear background.
QImage canvas(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

namespace {

// One horizontal box pass over premultiplied pixels (all four channels move together).
void boxPass(const QImage& src, QImage& dst, int radius, bool horizontal) {
    // Handles one line per row when horizontal is true and one per column otherwise. Each line is
    // first copied into the contiguous buffer, so a single loop serves both directions.
    const int w = src.width();
    const int h = src.height();
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    const int window = 2 * radius + 1;
    std::vector<quint32> line(static_cast<size_t>(length));
    for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < length; ++i) {
            const int x = horizontal ? i : l;
            const int y = horizontal ? l : i;
            line[size_t(i)] = reinterpret_cast<const quint32*>(src.constScanLine(y))[x];
        }
        // The four 8-bit lanes are summed separately in ints. A window of 2r+1 pixels at 255
        // cannot come near overflow for any realistic radius.
        int sum[4] = {0, 0, 0, 0};
        auto add = [&sum](quint32 px, int sign) {
            sum[0] += sign * int(px >> 24);
            sum[1] += sign * int((px >> 16) & 0xff);
            sum[2] += sign * int((px >> 8) & 0xff);
            sum[3] += sign * int(px & 0xff);
        };
        // Positions outside the image read as 0, a fully transparent pixel. Edges therefore fade
        // toward transparency instead of repeating the border pixel.
        auto at = [&line, length](int i) { return i < 0 || i >= length ? 0u : line[size_t(i)]; };
        // Primes the running sum with the window centred on index 0, which covers indices
        // -radius..radius.
        for (int i = -radius; i <= radius; ++i)
            add(at(i), 1);
        // Writes the mean, then slides the window one step. With radius 1, out[0] = (0 + p0 + p1)
        // / 3. The step removes at(-1) = 0 and adds p2, so out[1] = (p0 + p1 + p2) / 3.
        for (int i = 0; i < length; ++i) {
            // Integer division truncates. Because every colour sum is at most the alpha sum, each
            // truncated colour stays at or below the truncated alpha, so the output remains valid
            // premultiplied data.
            const quint32 out = (quint32(sum[0] / window) << 24) | (quint32(sum[1] / window) << 16) |
                                (quint32(sum[2] / window) << 8) | quint32(sum[3] / window);
            const int x = horizontal ? i : l;
            const int y = horizontal ? l : i;
            reinterpret_cast<quint32*>(dst.scanLine(y))[x] = out;
            add(at(i - radius), -1);
            add(at(i + radius + 1), 1);
        }
    }
}

} // namespace

// Always returns a premultiplied copy, even when radius < 1. Three box passes of width pass each
// way approximate the requested radius. For radius 10, pass = round(10 / 1.7) = 6, so every pass
// uses a 13-pixel window.
QImage blurred(const QImage& image, int radius) {
    QImage a = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (radius < 1)
        return a;
    const int pass = std::max(1, int(std::lround(radius / 1.7)));
    // b only needs the right size and format, because boxPass writes every pixel before anything
    // reads it.
    QImage b(a.size(), a.format());
    // The images ping-pong: the horizontal pass goes from a into b and the vertical pass from b
    // back into a, so the result always ends in a.
    for (int i = 0; i < 3; ++i) {
        boxPass(a, b, pass, true);
        boxPass(b, a, pass, false);
    }
    return a;
}

// Light is base moved 28% toward white and dark is base moved 45% toward black. Outline width,
// outline colour and rim keep the Fill defaults.
Fill fillOf(const QColor& base) {
    return Fill{lighter(base, 0.28), darker(base, 0.45)};
}

// Paints in three layers, each over the last: gradient body, clipped rim line, then ink outline.
// The outer save/restore returns pen, brush and clip to the caller unchanged.
void fillShape(QPainter& p, const QPainterPath& path, const Fill& fill) {
    p.save();
    const QRectF box = path.boundingRect();
    // The gradient spans the path's bounding box from top to bottom, whatever the shape's outline
    // looks like.
    QLinearGradient g(box.topLeft(), box.bottomLeft());
    g.setColorAt(0, fill.light);
    g.setColorAt(1, fill.dark);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(path);
    // The rim is the path stroked 0.9 × outline wide and shifted down by the same amount, then
    // clipped to the original path. Along the top edge this stroke lies 0.45 to 1.35 outline
    // widths inside the shape. Along the bottom edge it falls wholly below the shape and is
    // clipped away. The rim is skipped when outline is 0.
    if (fill.rim && fill.outline > 0) {
        p.save();
        p.setClipPath(path, Qt::IntersectClip);
        QPen rim(withAlpha(lighter(fill.light, 0.55), 0.55), fill.outline * 0.9);
        rim.setJoinStyle(Qt::RoundJoin);
        p.setPen(rim);
        p.setBrush(Qt::NoBrush);
        p.drawPath(path.translated(0, fill.outline * 0.9));
        p.restore();
    }
    // Drawn last so the outline covers the rim's outer half and the body's edge. Round joins and
    // caps keep corners rounded at large widths.
    if (fill.outline > 0) {
        QPen pen(fill.outlineColour, fill.outline);
        pen.setJoinStyle(Qt::RoundJoin);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    p.restore();
}

void fillShape(QPainter& p, const QPainterPath& path, const QColor& base) {
    fillShape(p, path, fillOf(base));
}

// Works in device pixels. sqrt(|det|) is the world transform's uniform scale. In a 256-pixel icon
// tile that scale is 2, so radius 6 becomes r = 12. The blurred layer covers the path's device box
// padded by 3r, clipped to the device, and nothing is drawn when that area is empty.
void glow(QPainter& p, const QPainterPath& path, const QColor& colour, double radius, double strength) {
    const QTransform t = p.worldTransform();
    const double scale = std::sqrt(std::abs(t.determinant()));
    const int r = std::max(1, int(std::lround(radius * scale)));
    const QRect deviceBox(0, 0, p.device()->width(), p.device()->height());
    const QRect area =
        t.mapRect(path.boundingRect()).toAlignedRect().adjusted(-3 * r, -3 * r, 3 * r, 3 * r) & deviceBox;
    if (area.isEmpty())
        return;
    QImage layer = canvas(area.width(), area.height());
    {
        QPainter q(&layer);
        q.setRenderHint(QPainter::Antialiasing);
        // Shifting by -area.topLeft() and then combining the caller's world transform puts the
        // path at the same pixel offset inside the layer that it has on the device.
        q.translate(-area.topLeft());
        q.setTransform(t, true);
        q.setPen(Qt::NoPen);
        q.setBrush(colour);
        q.drawPath(path);
    }
    layer = blurred(layer, r);
    p.save();
    // The blurred layer is already in device pixels, so it is drawn with an identity transform at
    // the area's corner.
    p.resetTransform();
    p.setOpacity(p.opacity() * std::clamp(strength, 0.0, 1.0));
    p.drawImage(area.topLeft(), layer);
    // Strength above 1 stacks a second copy. With strength 1.5 the layer is drawn once at the
    // painter's opacity and once more at opacity 0.5.
    if (strength > 1.0) {
        p.setOpacity(std::clamp(strength - 1.0, 0.0, 1.0));
        p.drawImage(area.topLeft(), layer);
    }
    p.restore();
}

// The gradient fades from white at opacity at the box top to clear at 55% of its height. The
// ellipse sits up and to the left of the box, and the clip keeps only the part inside the path.
void sheen(QPainter& p, const QPainterPath& path, double opacity) {
    p.save();
    p.setClipPath(path, Qt::IntersectClip);
    const QRectF box = path.boundingRect();
    QLinearGradient g(box.topLeft(), QPointF(box.left(), box.top() + box.height() * 0.55));
    g.setColorAt(0, withAlpha(Qt::white, opacity));
    g.setColorAt(1, withAlpha(Qt::white, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QRectF(box.left() - box.width() * 0.2, box.top() - box.height() * 0.45, box.width() * 1.1,
                         box.height() * 0.95));
    p.restore();
}

// The ink underlay is width + 2 × outline wide and the colour stroke goes over it. With width 4
// and outline 3 the underlay is 10 wide, leaving a 3-unit ink band on each side. outline ≤ 0 skips
// the underlay.
void strokeLine(QPainter& p, const QPainterPath& path, const QColor& colour, double width, double outline) {
    p.save();
    p.setBrush(Qt::NoBrush);
    if (outline > 0) {
        QPen under(palette::ink, width + 2 * outline);
        under.setCapStyle(Qt::RoundCap);
        under.setJoinStyle(Qt::RoundJoin);
        p.setPen(under);
        p.drawPath(path);
    }
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.drawPath(path);
    p.restore();
}

QPainterPath ellipse(QPointF c, double rx, double ry) {
    QPainterPath path;
    path.addEllipse(c, rx, ry);
    return path;
}

// A positive r rounds all four corners with radius r on both axes. Zero or negative r gives square
// corners.
QPainterPath rect(double x, double y, double w, double h, double r) {
    QPainterPath path;
    if (r > 0)
        path.addRoundedRect(QRectF(x, y, w, h), r, r);
    else
        path.addRect(QRectF(x, y, w, h));
    return path;
}

QPainterPath circle(QPointF c, double r) {
    QPainterPath path;
    path.addEllipse(c, r, r);
    return path;
}

// Alternates outer and inner radii over 2 × points vertices spaced 180/points degrees apart. With
// y pointing down, the default rotation of -90 puts the first outer point straight up. For five
// points the vertices fall every 36 degrees. points ≤ 0 yields an empty path.
QPainterPath star(QPointF c, double outer, double inner, int points, double rotationDeg) {
    QPainterPath path;
    for (int i = 0; i < points * 2; ++i) {
        const double a = (rotationDeg + i * 180.0 / points) * M_PI / 180.0;
        const double r = i % 2 == 0 ? outer : inner;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

// Same construction as star with one radius and vertices 360/sides apart. Four sides at -90
// degrees give a diamond with a point at the top.
QPainterPath regularPolygon(QPointF c, double r, int sides, double rotationDeg) {
    QPainterPath path;
    for (int i = 0; i < sides; ++i) {
        const double a = (rotationDeg + i * 360.0 / sides) * M_PI / 180.0;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

// Four cubics mirror each other about x = c.x(). They run from the bottom point at y + 0.45s up
// the left lobe to the notch at y - 0.24s, and back down the right lobe. The width is about one s.
QPainterPath heart(QPointF c, double s) {
    const double x = c.x();
    const double y = c.y();
    QPainterPath path;
    path.moveTo(x, y + 0.45 * s);
    path.cubicTo(x - 0.12 * s, y + 0.3 * s, x - 0.52 * s, y + 0.08 * s, x - 0.5 * s, y - 0.16 * s);
    path.cubicTo(x - 0.48 * s, y - 0.44 * s, x - 0.12 * s, y - 0.52 * s, x, y - 0.24 * s);
    path.cubicTo(x + 0.12 * s, y - 0.52 * s, x + 0.48 * s, y - 0.44 * s, x + 0.5 * s, y - 0.16 * s);
    path.cubicTo(x + 0.52 * s, y + 0.08 * s, x + 0.12 * s, y + 0.3 * s, x, y + 0.45 * s);
    path.closeSubpath();
    return path;
}

// Tip at the top, round bottom at tip.y + h. The widest point, ±0.34h, lies at 0.64h below the
// tip.
QPainterPath drop(QPointF tip, double h) {
    const double x = tip.x();
    const double y = tip.y();
    const double r = 0.34 * h;
    QPainterPath path;
    path.moveTo(x, y);
    path.cubicTo(x + 0.08 * h, y + 0.25 * h, x + r, y + 0.42 * h, x + r, y + 0.64 * h);
    path.cubicTo(x + r, y + 0.86 * h, x + 0.18 * h, y + h, x, y + h);
    path.cubicTo(x - 0.18 * h, y + h, x - r, y + 0.86 * h, x - r, y + 0.64 * h);
    path.cubicTo(x - r, y + 0.42 * h, x - 0.08 * h, y + 0.25 * h, x, y);
    path.closeSubpath();
    return path;
}

namespace {

// A single flame lick. The tip sits h above base and lean × h sideways. The bottom is a rounded
// bulge below base between base.x ± r. The two sides use unequal control points, so the tip curls.
QPainterPath tongue(QPointF base, double r, double h, double lean) {
    const QPointF tip(base.x() + lean * h, base.y() - h);
    QPainterPath path;
    path.moveTo(tip);
    path.cubicTo(tip.x() + 0.15 * r, tip.y() + 0.45 * h, base.x() + r, base.y() - 0.45 * h, base.x() + r,
                 base.y());
    path.cubicTo(base.x() + r, base.y() + 1.15 * r, base.x() - r, base.y() + 1.15 * r, base.x() - r,
                 base.y());
    path.cubicTo(base.x() - r, base.y() - 0.5 * h, tip.x() - 0.35 * r, tip.y() + 0.35 * h, tip.x(), tip.y());
    path.closeSubpath();
    return path;
}

} // namespace

// r = 0.36 × width, and the main tongue's base sits r above the box bottom. In a 100 × 100 box, r
// = 36, the main height is 100 - 37.8 = 62.2, and the tip lands 98.2 above the bottom. Values 2 or
// 3 add two outward-leaning side tongues, 4 or more adds a fourth, and 1 or fewer leaves only the
// main tongue.
QPainterPath flame(QRectF box, int tongues, double lean) {
    const double w = box.width();
    const double h = box.height();
    const double r = w * 0.36;
    const QPointF base(box.center().x(), box.bottom() - r * 1.0);
    QPainterPath path = tongue(base, r, h - r * 1.05, lean);
    if (tongues >= 2) {
        path = path.united(
            tongue(QPointF(base.x() - r * 0.55, base.y() + r * 0.1), r * 0.6, h * 0.55, lean - 0.35));
        path = path.united(
            tongue(QPointF(base.x() + r * 0.55, base.y() + r * 0.1), r * 0.6, h * 0.62, lean + 0.3));
    }
    if (tongues >= 4) {
        path = path.united(tongue(QPointF(base.x() - r * 0.2, base.y()), r * 0.45, h * 0.8, lean - 0.15));
    }
    // simplified() turns the united subpaths into a non-overlapping outline, so fillShape's
    // outline follows only the outer edge.
    return path.simplified();
}

// The top edge bows upward between corners at 0.08h. Straight sides run down to 0.45h, and two
// cubics meet at the point (centre, bottom).
QPainterPath shield(QRectF b) {
    QPainterPath path;
    const double x = b.left();
    const double y = b.top();
    const double w = b.width();
    const double h = b.height();
    path.moveTo(x, y + 0.08 * h);
    path.quadTo(x + 0.5 * w, y - 0.06 * h, x + w, y + 0.08 * h);
    path.lineTo(x + w, y + 0.45 * h);
    path.cubicTo(x + w, y + 0.75 * h, x + 0.7 * w, y + 0.9 * h, x + 0.5 * w, y + h);
    path.cubicTo(x + 0.3 * w, y + 0.9 * h, x, y + 0.75 * h, x, y + 0.45 * h);
    path.closeSubpath();
    return path;
}

QPainterPath roundShield(QPointF c, double r) {
    return circle(c, r);
}

// The cut-out circle has radius 0.9r and is shifted right by r × bite and up by 0.55 × r × bite.
// With r = 10 and bite = 0.5 its centre moves by (5, -2.75). With bite = 0 only a thin 0.1r ring
// is left.
QPainterPath crescent(QPointF c, double r, double bite) {
    QPainterPath outer = circle(c, r);
    QPainterPath inner = circle(QPointF(c.x() + r * bite, c.y() - r * bite * 0.55), r * 0.9);
    return outer.subtracted(inner);
}

// Head ellipse and jaw are united first. Eyes, nose and four teeth are then subtracted, so they
// become holes that show whatever lies behind.
QPainterPath skull(QPointF c, double s) {
    const double x = c.x();
    const double y = c.y();
    QPainterPath head;
    head.addEllipse(QRectF(x - 0.5 * s, y - 0.55 * s, s, 0.9 * s));
    QPainterPath jaw;
    jaw.addRoundedRect(QRectF(x - 0.3 * s, y + 0.12 * s, 0.6 * s, 0.36 * s), 0.08 * s, 0.08 * s);
    QPainterPath shape = head.united(jaw);
    QPainterPath eyes;
    eyes.addEllipse(QRectF(x - 0.36 * s, y - 0.2 * s, 0.28 * s, 0.26 * s));
    eyes.addEllipse(QRectF(x + 0.08 * s, y - 0.2 * s, 0.28 * s, 0.26 * s));
    QPainterPath nose;
    nose.moveTo(x, y + 0.08 * s);
    nose.lineTo(x - 0.07 * s, y + 0.2 * s);
    nose.lineTo(x + 0.07 * s, y + 0.2 * s);
    nose.closeSubpath();
    QPainterPath teeth;
    for (int i = -2; i <= 1; ++i)
        teeth.addRect(QRectF(x + (i * 0.12 + 0.025) * s, y + 0.34 * s, 0.045 * s, 0.14 * s));
    return shape.subtracted(eyes).subtracted(nose).subtracted(teeth);
}

QPainterPath bolt(QRectF b) {
    const double x = b.left();
    const double y = b.top();
    const double w = b.width();
    const double h = b.height();
    QPainterPath path;
    path.moveTo(x + 0.62 * w, y);
    path.lineTo(x + 0.12 * w, y + 0.56 * h);
    path.lineTo(x + 0.46 * w, y + 0.56 * h);
    path.lineTo(x + 0.3 * w, y + h);
    path.lineTo(x + 0.9 * w, y + 0.38 * h);
    path.lineTo(x + 0.54 * w, y + 0.38 * h);
    path.lineTo(x + 0.78 * w, y);
    path.closeSubpath();
    return path;
}

// Built at the origin pointing up, then rotated by angleDeg about its base and moved there with
// placed.
QPainterPath leaf(QPointF base, double length, double width, double angleDeg) {
    QPainterPath path;
    path.moveTo(0, 0);
    path.cubicTo(width * 0.7, -length * 0.25, width * 0.55, -length * 0.75, 0, -length);
    path.cubicTo(-width * 0.55, -length * 0.75, -width * 0.7, -length * 0.25, 0, 0);
    path.closeSubpath();
    return placed(path, base, angleDeg);
}

// The sides are straight up to 1.3 × width below the tip, where they close to a point.
QPainterPath blade(double length, double width) {
    QPainterPath path;
    path.moveTo(-width / 2, 0);
    path.lineTo(-width / 2, -length + width * 1.3);
    path.lineTo(0, -length);
    path.lineTo(width / 2, -length + width * 1.3);
    path.lineTo(width / 2, 0);
    path.closeSubpath();
    return path;
}

// The guard's top edge is at the hilt (y = 0), the grip starts at 0.7 × width and runs 0.26 ×
// length, and the pommel is centred just past the grip's end. Uniting the parts gives one outline
// for fillShape.
QPainterPath sword(double length, double width) {
    QPainterPath path = blade(length, width);
    QPainterPath guard;
    guard.addRoundedRect(QRectF(-width * 1.7, 0, width * 3.4, width * 0.75), width * 0.3, width * 0.3);
    QPainterPath grip;
    grip.addRect(QRectF(-width * 0.28, width * 0.7, width * 0.56, length * 0.26));
    QPainterPath pommel = circle(QPointF(0, width * 0.75 + length * 0.26 + width * 0.3), width * 0.5);
    return path.united(guard).united(grip).united(pommel);
}

QPainterPath dagger(double length, double width) {
    QPainterPath path;
    path.moveTo(-width / 2, 0);
    path.quadTo(-width * 0.6, -length * 0.6, 0, -length);
    path.quadTo(width * 0.6, -length * 0.6, width / 2, 0);
    path.closeSubpath();
    QPainterPath guard;
    guard.moveTo(-width * 1.4, -width * 0.2);
    guard.quadTo(0, width * 0.4, width * 1.4, -width * 0.2);
    guard.lineTo(width * 1.4, width * 0.35);
    guard.quadTo(0, width * 0.9, -width * 1.4, width * 0.35);
    guard.closeSubpath();
    QPainterPath grip;
    grip.addRoundedRect(QRectF(-width * 0.3, width * 0.5, width * 0.6, length * 0.4), width * 0.2,
                        width * 0.2);
    QPainterPath pommel = circle(QPointF(0, width * 0.55 + length * 0.4 + width * 0.2), width * 0.4);
    return path.united(guard).united(grip).united(pommel);
}

// The bit points toward +x. With doubleBit, a copy mirrored about x = 0 adds the left bit. The
// socket is centred on the origin so a haft can pass through it.
QPainterPath axeHead(double s, bool doubleBit) {
    QPainterPath bit;
    bit.moveTo(s * 0.08, -s * 0.22);
    bit.cubicTo(s * 0.35, -s * 0.25, s * 0.5, -s * 0.45, s * 0.58, -s * 0.55);
    bit.cubicTo(s * 0.72, -s * 0.2, s * 0.72, s * 0.2, s * 0.58, s * 0.55);
    bit.cubicTo(s * 0.5, s * 0.45, s * 0.35, s * 0.25, s * 0.08, s * 0.22);
    bit.closeSubpath();
    QPainterPath head = bit;
    if (doubleBit)
        head = head.united(mirroredX(bit, 0));
    QPainterPath socket;
    socket.addRoundedRect(QRectF(-s * 0.12, -s * 0.26, s * 0.24, s * 0.52), s * 0.05, s * 0.05);
    return head.united(socket);
}

// QTransform applies the last call first, so points are scaled, then rotated, then moved. Point
// (0, -10) rotated 90 degrees becomes (10, 0), and placed at (50, 50) it lands at (60, 50).
QPainterPath placed(const QPainterPath& path, QPointF at, double rotationDeg, double scale) {
    QTransform t;
    t.translate(at.x(), at.y());
    t.rotate(rotationDeg);
    t.scale(scale, scale);
    return t.map(path);
}

// Maps x to 2 × axisX - x. With axis 0, x = 5 becomes -5. With axis 10, x = 5 becomes 15.
QPainterPath mirroredX(const QPainterPath& path, double axisX) {
    QTransform t;
    t.translate(axisX, 0);
    t.scale(-1, 1);
    t.translate(-axisX, 0);
    return t.map(path);
}

namespace {

struct RimColours {
    QColor light;
    QColor dark;
};

// Iron, and any value no case matches, falls through to the grey and ironDark pair.
RimColours rimColours(Rim rim) {
    switch (rim) {
    case Rim::Gold:
        return {palette::paleGold, palette::bronze};
    case Rim::Blood:
        return {QColor(0xd0, 0x5a, 0x50), QColor(0x3a, 0x08, 0x0a)};
    case Rim::Arcane:
        return {QColor(0xcf, 0xaa, 0xff), QColor(0x2a, 0x12, 0x48)};
    case Rim::Iron:
        break;
    }
    return {QColor(0xa4, 0xaa, 0xb6), palette::ironDark};
}

} // namespace

// The painter is scaled so 128 units span size pixels. Layers go down in order: metal frame,
// tinted well, glyph clipped to the well, then inner shadow, outer ink line and gloss over the
// well.
QImage iconTile(int size, const QColor& accent, Rim rim, const std::function<void(QPainter&)>& glyph) {
    QImage image = canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(size / 128.0, size / 128.0);

    const RimColours colours = rimColours(rim);
    QPainterPath outer;
    // The 1.5-unit inset keeps the 2.5-wide outer ink stroke inside the image.
    outer.addRoundedRect(QRectF(1.5, 1.5, 125, 125), 18, 18);
    QLinearGradient metal(0, 0, 128, 128);
    metal.setColorAt(0, colours.light);
    metal.setColorAt(0.5, mix(colours.light, colours.dark, 0.6));
    metal.setColorAt(1, colours.dark);
    p.setPen(Qt::NoPen);
    p.setBrush(metal);
    p.drawPath(outer);

    QPainterPath well;
    well.addRoundedRect(QRectF(7, 7, 114, 114), 13, 13);
    QRadialGradient back(QPointF(64, 50), 86);
    // The accent is darkened toward night at the centre and pushed almost to ink at the edge.
    back.setColorAt(0, mix(accent, palette::night, 0.5));
    back.setColorAt(0.55, mix(accent, palette::night, 0.8));
    back.setColorAt(1, mix(accent, palette::ink, 0.94));
    p.setBrush(back);
    p.drawPath(well);

    p.save();
    // The save/restore around the callback keeps any clip, pen or transform the glyph sets from
    // reaching the frame drawing below.
    p.setClipPath(well);
    glyph(p);
    p.restore();

    // Inner shadow along the well's edge, then the rim's ink lines and a faint gloss.
    p.setBrush(Qt::NoBrush);
    // This stroke is centred on the well's edge, so half of it falls inside the well as an inner
    // shadow.
    p.setPen(QPen(withAlpha(palette::ink, 0.6), 3));
    p.drawPath(well);
    p.setPen(QPen(palette::ink, 2.5));
    p.drawPath(outer);
    QLinearGradient gloss(0, 0, 0, 64);
    gloss.setColorAt(0, withAlpha(Qt::white, 0.12));
    gloss.setColorAt(1, withAlpha(Qt::white, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    p.drawPath(well);
    return image;
}

// The scale is width / unitsWide on both axes, keeping units square. Only the first height ×
// unitsWide / width units vertically fit on the image.
QImage drawn(int width, int height, double unitsWide, const std::function<void(QPainter&)>& draw) {
    QImage image = canvas(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(width / unitsWide, width / unitsWide);
    draw(p);
    return image;
}

// The backdrop radial gradient and seven mist puffs come first, then the callback, then the
// vignette. The puffs use fixed hashNoise seeds, so they sit in the same places in every portrait.
QImage portrait(int size, const QColor& backdrop, const std::function<void(QPainter&)>& draw) {
    QImage image = canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(size / 128.0, size / 128.0);
    QRadialGradient back(QPointF(64, 44), 96);
    back.setColorAt(0, mix(backdrop, palette::night, 0.25));
    back.setColorAt(0.6, mix(backdrop, palette::night, 0.7));
    back.setColorAt(1, palette::ink);
    p.fillRect(QRectF(0, 0, 128, 128), back);
    // Drifting mist behind the figure.
    for (int i = 0; i < 7; ++i) {
        const double x = 10 + hashNoise(i, 3, 11) * 108;
        const double y = 20 + hashNoise(i, 5, 11) * 70;
        QRadialGradient mist(QPointF(x, y), 26);
        mist.setColorAt(0, withAlpha(lighter(backdrop, 0.3), 0.12));
        mist.setColorAt(1, withAlpha(backdrop, 0));
        p.fillRect(QRectF(0, 0, 128, 128), mist);
    }
    draw(p);
    QRadialGradient vignette(QPointF(64, 60), 92);
    // The vignette is clear out to 60% of its radius and reaches 75% ink at the edge, darkening
    // the figure as well as the background.
    vignette.setColorAt(0.6, withAlpha(palette::ink, 0));
    vignette.setColorAt(1, withAlpha(palette::ink, 0.75));
    p.fillRect(QRectF(0, 0, 128, 128), vignette);
    return image;
}

// Integer hash using wrapping unsigned multiplies. Its low 24 bits are divided by 2^24, giving a
// value in [0, 1). The same (x, y, seed) always gives the same value.
double hashNoise(int x, int y, int seed) {
    quint32 h = quint32(x) * 374761393u + quint32(y) * 668265263u + quint32(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return double(h & 0xffffff) / double(0x1000000);
}

// Hashes the four surrounding integer corners and blends them bilinearly with smoothstep weights
// 3f² - 2f³. At x = 2.5, fx = 0.5 and sx = 0.5. At integer points the result equals the corner
// hash. floor makes negatives work: x = -0.25 gives x0 = -1 and fx = 0.75.
double valueNoise(double x, double y, int seed) {
    const int x0 = int(std::floor(x));
    const int y0 = int(std::floor(y));
    const double fx = x - x0;
    const double fy = y - y0;
    const double sx = fx * fx * (3 - 2 * fx);
    const double sy = fy * fy * (3 - 2 * fy);
    const double a = hashNoise(x0, y0, seed);
    const double b = hashNoise(x0 + 1, y0, seed);
    const double c = hashNoise(x0, y0 + 1, seed);
    const double d = hashNoise(x0 + 1, y0 + 1, seed);
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

} // namespace quenlor::artgen
