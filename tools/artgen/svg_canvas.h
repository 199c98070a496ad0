#pragma once

#include "paint_kit.h"

#include <QBrush>
#include <QByteArray>
#include <QPainterPath>
#include <QPen>
#include <QStringList>

// A drawing surface that writes SVG instead of pixels. It takes the few painter calls the emblem
// drawings use (pen, brush, path, ellipse) and the kit's filled shape and glow, so that one drawing
// function, written as a template over its surface, gives both the raster pictures and a vector
// file for scalable use.
namespace quenlor::artgen {

class SvgCanvas {
  public:
    // A square of `units` on a side, the drawing's own coordinate space.
    explicit SvgCanvas(double units);

    void setPen(const QPen& pen) { m_pen = pen; }
    void setBrush(const QBrush& brush) { m_brush = brush; }
    void drawPath(const QPainterPath& path);
    void drawEllipse(QPointF centre, double rx, double ry);

    // The kit's filled shape (gradient, rim cut to the shape, outline) and soft halo.
    void fillShape(const QPainterPath& path, const Fill& fill);
    void glow(const QPainterPath& path, const QColor& colour, double radius, double strength);

    QByteArray document() const;

  private:
    QString paint(const QBrush& brush);
    QString strokeAttributes(const QPen& pen) const;
    void emitPath(const QPainterPath& path, const QString& fill, const QString& stroke,
                  const QString& extra = {});

    double m_units;
    QPen m_pen;
    QBrush m_brush;
    QStringList m_defs;
    QStringList m_body;
    int m_nextId = 0;
};

inline void fillShape(SvgCanvas& canvas, const QPainterPath& path, const Fill& fill) {
    canvas.fillShape(path, fill);
}
inline void glow(SvgCanvas& canvas, const QPainterPath& path, const QColor& colour, double radius,
                 double strength = 1.0) {
    canvas.glow(path, colour, radius, strength);
}

} // namespace quenlor::artgen
