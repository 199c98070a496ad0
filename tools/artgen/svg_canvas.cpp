/*
 * SvgCanvas builds an SVG document as lists of text elements instead of drawing pixels. paint()
 * and strokeAttributes() turn Qt brushes and pens into SVG attribute text, and paint() also
 * registers each gradient as a numbered entry in m_defs. emitPath() combines path data with those
 * attributes into a <path> element appended to m_body. drawPath() and drawEllipse() use whatever
 * pen and brush were last set. fillShape() and glow() append several elements per call, and m_body
 * keeps them in call order, so later elements paint on top. document() is meant to run after all
 * drawing: it wraps the collected defs and body in an svg root sized to m_units.
 */
#include "svg_canvas.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace quenlor::artgen {

namespace {

// Formats a coordinate with at most three decimals, then strips trailing zeros and a bare point:
// 2.500 gives "2.5", 3.000 gives "3", and -0.0001 rounds to "-0.000", trims to "-0" and is
// returned as "0".
QString number(double v) {
    // Three decimals are far below a pixel at any size the desktop draws an icon.
    QString s = QString::number(v, 'f', 3);
    // The check for '.' stops the loop from trimming integers such as "100" down to "1".
    while (s.contains(u'.') && (s.endsWith(u'0') || s.endsWith(u'.')))
        s.chop(1);
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

QString point(QPointF p) {
    return number(p.x()) + u',' + number(p.y());
}

// Converts the path's element list into SVG path syntax. No close command is written, because a
// closed Qt subpath already ends with a line back to its start.
QString pathData(const QPainterPath& path) {
    QString d;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            d += u'M' + point(e);
        } else if (e.isLineTo()) {
            d += u'L' + point(e);
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            d += u'C' + point(e) + u' ' + point(path.elementAt(i + 1)) + u' ' + point(path.elementAt(i + 2));
            i += 2;
        }
    }
    return d;
}

// Gives #rrggbb without alpha; callers write alpha separately as an opacity attribute only when it
// is below 1.
QString colourName(const QColor& c) {
    return c.name(QColor::HexRgb);
}

} // namespace

SvgCanvas::SvgCanvas(double units) : m_units(units) {}

// Not const, because every gradient brush consumes a new id (g0, g1, …) and adds a definition to
// m_defs. The same gradient used twice is therefore defined twice.
QString SvgCanvas::paint(const QBrush& brush) {
    if (brush.style() == Qt::NoBrush)
        return QStringLiteral("fill=\"none\"");
    const QGradient* g = brush.gradient();
    if (!g) {
        QString out = QStringLiteral("fill=\"%1\"").arg(colourName(brush.color()));
        if (brush.color().alphaF() < 1.0)
            out += QStringLiteral(" fill-opacity=\"%1\"").arg(number(brush.color().alphaF()));
        return out;
    }
    // Ids come from a per-canvas counter, so they stay unique within one document.
    const QString id = QStringLiteral("g%1").arg(m_nextId++);
    QString stops;
    for (const QGradientStop& stop : g->stops()) {
        stops += QStringLiteral("<stop offset=\"%1\" stop-color=\"%2\"")
                     .arg(number(stop.first), colourName(stop.second));
        if (stop.second.alphaF() < 1.0)
            stops += QStringLiteral(" stop-opacity=\"%1\"").arg(number(stop.second.alphaF()));
        stops += QStringLiteral("/>");
    }
    // userSpaceOnUse makes the gradient coordinates be read in the drawing's own units, as Qt
    // gives them, instead of relative to the shape's bounding box. Any gradient that is not linear
    // is written as radial.
    if (g->type() == QGradient::LinearGradient) {
        const auto* l = static_cast<const QLinearGradient*>(g);
        m_defs << QStringLiteral(
                      "<linearGradient id=\"%1\" gradientUnits=\"userSpaceOnUse\" x1=\"%2\" y1=\"%3\" "
                      "x2=\"%4\" y2=\"%5\">%6</linearGradient>")
                      .arg(id, number(l->start().x()), number(l->start().y()), number(l->finalStop().x()),
                           number(l->finalStop().y()), stops);
    } else {
        const auto* r = static_cast<const QRadialGradient*>(g);
        m_defs << QStringLiteral(
                      "<radialGradient id=\"%1\" gradientUnits=\"userSpaceOnUse\" cx=\"%2\" cy=\"%3\" "
                      "r=\"%4\" fx=\"%5\" fy=\"%6\">%7</radialGradient>")
                      .arg(id, number(r->center().x()), number(r->center().y()), number(r->radius()),
                           number(r->focalPoint().x()), number(r->focalPoint().y()), stops);
    }
    return QStringLiteral("fill=\"url(#%1)\"").arg(id);
}

// Returns an empty string for no pen, so emitPath adds no stroke attributes at all. A zero
// (cosmetic) width is written as 1 unit.
QString SvgCanvas::strokeAttributes(const QPen& pen) const {
    if (pen.style() == Qt::NoPen)
        return {};
    QString out = QStringLiteral("stroke=\"%1\" stroke-width=\"%2\"")
                      .arg(colourName(pen.color()), number(pen.widthF() > 0 ? pen.widthF() : 1.0));
    if (pen.color().alphaF() < 1.0)
        out += QStringLiteral(" stroke-opacity=\"%1\"").arg(number(pen.color().alphaF()));
    // Only round and bevel joins, and only round and square caps, are written. Other styles
    // produce no attribute and fall back to SVG's miter join and butt cap.
    switch (pen.joinStyle()) {
    case Qt::RoundJoin:
        out += QStringLiteral(" stroke-linejoin=\"round\"");
        break;
    case Qt::BevelJoin:
        out += QStringLiteral(" stroke-linejoin=\"bevel\"");
        break;
    default:
        break;
    }
    switch (pen.capStyle()) {
    case Qt::RoundCap:
        out += QStringLiteral(" stroke-linecap=\"round\"");
        break;
    case Qt::SquareCap:
        out += QStringLiteral(" stroke-linecap=\"square\"");
        break;
    default:
        break;
    }
    return out;
}

// Attributes are written in this order: path data, fill, fill-rule, stroke, then extra. fill is
// always present, while stroke and extra are added only when non-empty.
void SvgCanvas::emitPath(const QPainterPath& path, const QString& fill, const QString& stroke,
                         const QString& extra) {
    QString element = QStringLiteral("<path d=\"%1\" %2").arg(pathData(path), fill);
    // QPainterPath defaults to OddEvenFill, so most paths get evenodd. Only paths set to winding
    // fill use SVG's default nonzero rule.
    if (path.fillRule() == Qt::OddEvenFill)
        element += QStringLiteral(" fill-rule=\"evenodd\"");
    if (!stroke.isEmpty())
        element += u' ' + stroke;
    if (!extra.isEmpty())
        element += u' ' + extra;
    m_body << element + QStringLiteral("/>");
}

// Uses the pen and brush from the latest setPen and setBrush calls, just as a painter would.
void SvgCanvas::drawPath(const QPainterPath& path) {
    emitPath(path, paint(m_brush), strokeAttributes(m_pen));
}

// Goes through a path, so the ellipse is written as Bézier curves rather than as an SVG ellipse
// element.
void SvgCanvas::drawEllipse(QPointF centre, double rx, double ry) {
    QPainterPath path;
    path.addEllipse(centre, rx, ry);
    drawPath(path);
}

// Emits up to three elements in paint order: the gradient body, the rim highlight, and the outline
// stroke on top.
void SvgCanvas::fillShape(const QPainterPath& path, const Fill& fill) {
    const QRectF box = path.boundingRect();
    // Vertical gradient across the shape's bounding box: light at the top edge, dark at the bottom
    // edge.
    QLinearGradient g(box.topLeft(), box.bottomLeft());
    g.setColorAt(0, fill.light);
    g.setColorAt(1, fill.dark);
    emitPath(path, paint(g), {});
    if (fill.rim && fill.outline > 0) {
        // The bright line along the top: the outline's stroke, moved down and cut to the shape. Cut
        // here rather than with an SVG clip, which not every icon renderer honours.
        QPainterPathStroker stroker;
        // With outline 2, the stroke is 1.8 wide and the shape is shifted down by 1.8.
        // Intersecting with the unshifted shape keeps only the part of that stroke lying inside
        // it, which is a band just under the upper edges.
        stroker.setWidth(fill.outline * 0.9);
        stroker.setJoinStyle(Qt::RoundJoin);
        const QPainterPath rim =
            stroker.createStroke(path.translated(0, fill.outline * 0.9)).intersected(path);
        // The highlight is fill.light lightened by 0.55 and drawn at 0.55 alpha, so the gradient
        // shows through it.
        emitPath(rim, paint(QBrush(withAlpha(lighter(fill.light, 0.55), 0.55))), {});
    }
    // The outline is emitted as a separate unfilled path, so it sits over both the gradient and
    // the rim.
    if (fill.outline > 0) {
        QPen pen(fill.outlineColour, fill.outline);
        pen.setJoinStyle(Qt::RoundJoin);
        pen.setCapStyle(Qt::RoundCap);
        emitPath(path, QStringLiteral("fill=\"none\""), strokeAttributes(pen));
    }
}

// kPixelsPerUnit sets the resolution of the embedded image: 2 pixels per drawing unit.
void SvgCanvas::glow(const QPainterPath& path, const QColor& colour, double radius, double strength) {
    // The halo is drawn by the kit's own glow and embedded as a picture: it is soft, so a few pixels
    // per unit hold up at any size, and it looks the same in renderers without SVG filters.
    constexpr double kPixelsPerUnit = 2.0;
    // The halo area is the shape's bounds grown by three radii on each side and clipped to the
    // canvas square. A shape whose grown bounds fall entirely outside the canvas adds nothing.
    const QRectF area = path.boundingRect().adjusted(-3 * radius, -3 * radius, 3 * radius, 3 * radius) &
                        QRectF(0, 0, m_units, m_units);
    if (area.isEmpty())
        return;
    // The top-left corner is snapped down to whole pixels and the far edges are rounded up.
    // Example: left 10.3 units is 20.6 px, floored to 20; right 30.2 units is 60.4 px, ceiled to
    // 61; so the image is 41 px wide and placed at x 10 with width 20.5 units.
    const QRectF pixels(std::floor(area.left() * kPixelsPerUnit), std::floor(area.top() * kPixelsPerUnit), 0,
                        0);
    const QSize size(int(std::ceil(area.right() * kPixelsPerUnit) - pixels.left()),
                     int(std::ceil(area.bottom() * kPixelsPerUnit) - pixels.top()));
    QImage layer = canvas(size.width(), size.height());
    {
        // The painter lives in its own block so that it finishes before the image is encoded as
        // PNG.
        QPainter q(&layer);
        q.setRenderHint(QPainter::Antialiasing);
        // The translate happens in pixels, then the scale to units, so the path's unit coordinates
        // land on the snapped pixel grid.
        q.translate(-pixels.topLeft());
        q.scale(kPixelsPerUnit, kPixelsPerUnit);
        artgen::glow(q, path, colour, radius, strength);
    }
    // The PNG is embedded as a base64 data URI. The xlink:href it uses depends on the xlink
    // namespace that document() declares.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    layer.save(&buffer, "PNG");
    m_body << QStringLiteral("<image x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" "
                             "xlink:href=\"data:image/png;base64,%5\"/>")
                  .arg(number(pixels.left() / kPixelsPerUnit), number(pixels.top() / kPixelsPerUnit),
                       number(size.width() / kPixelsPerUnit), number(size.height() / kPixelsPerUnit),
                       QString::fromLatin1(png.toBase64()));
}

// width, height and viewBox all use m_units, so one drawing unit is one SVG user unit. The defs
// block is written even when it holds no gradients.
QByteArray SvgCanvas::document() const {
    const QString size = number(m_units);
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                 "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"%1\" height=\"%1\" "
                                 "viewBox=\"0 0 %1 %1\">\n")
                      .arg(size);
    out += QStringLiteral("<defs>\n") + m_defs.join(u'\n') + QStringLiteral("\n</defs>\n");
    out += m_body.join(u'\n');
    out += QStringLiteral("\n</svg>\n");
    return out.toUtf8();
}

} // namespace quenlor::artgen
