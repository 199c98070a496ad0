#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <functional>

// The shared look of every generated picture: one palette, one way of filling a shape (a vertical
// gradient, a bright rim on top, a dark ink outline), soft glows and a few reusable silhouettes.
// Drawing code works in a 128-unit square (icons) and lets the kit scale it to the output size.
namespace quenlor::artgen {

namespace palette {
inline const QColor ink{0x07, 0x08, 0x0c};
inline const QColor night{0x0b, 0x0d, 0x14};
inline const QColor slate{0x1a, 0x1f, 0x2b};
inline const QColor stone{0x3a, 0x3f, 0x4a};
inline const QColor ash{0x8a, 0x90, 0x9c};
inline const QColor bone{0xe8, 0xe0, 0xc8};
inline const QColor ironDark{0x2b, 0x2e, 0x36};
inline const QColor iron{0x6b, 0x70, 0x7c};
inline const QColor steel{0xc9, 0xce, 0xd8};
inline const QColor bronze{0x6b, 0x4a, 0x1e};
inline const QColor brass{0xb0, 0x8d, 0x57};
inline const QColor gold{0xd6, 0xb5, 0x6a};
inline const QColor paleGold{0xf3, 0xe2, 0xa8};
inline const QColor blood{0x8e, 0x0e, 0x14};
inline const QColor health{0xcf, 0x01, 0x0d};
inline const QColor ember{0xff, 0x7a, 0x1a};
inline const QColor blaze{0xff, 0xd0, 0x4a};
inline const QColor mana{0x03, 0x4a, 0xac};
inline const QColor sky{0x4f, 0xd1, 0xff};
inline const QColor frost{0xa8, 0xec, 0xff};
inline const QColor venom{0x5c, 0xc2, 0x2e};
inline const QColor moss{0x2e, 0x5a, 0x24};
inline const QColor arcane{0xb0, 0x5c, 0xff};
inline const QColor shadow{0x3a, 0x1f, 0x5c};
inline const QColor holy{0xff, 0xf1, 0xb0};
inline const QColor leather{0x7a, 0x4e, 0x2a};
inline const QColor wood{0x5a, 0x3a, 0x20};
} // namespace palette

QColor mix(const QColor& a, const QColor& b, double t);
QColor withAlpha(QColor c, double alpha);
QColor lighter(const QColor& c, double t); // toward white
QColor darker(const QColor& c, double t);  // toward black

// A fresh transparent ARGB32-premultiplied canvas.
QImage canvas(int width, int height);

// Three box passes, close to a gaussian of the given radius.
QImage blurred(const QImage& image, int radius);

// How a shape is filled: gradient from `light` (top) to `dark` (bottom), with ink outline.
struct Fill {
    QColor light;
    QColor dark;
    double outline = 4.0;
    QColor outlineColour = palette::ink;
    bool rim = true; // a bright inner line along the top edge
};

Fill fillOf(const QColor& base); // light and dark derived from one colour
void fillShape(QPainter& p, const QPainterPath& path, const Fill& fill);
void fillShape(QPainter& p, const QPainterPath& path, const QColor& base);
// A soft halo of `colour` around `path`, drawn beneath what follows.
void glow(QPainter& p, const QPainterPath& path, const QColor& colour, double radius, double strength = 1.0);
// A light sheen over the upper part of the shape.
void sheen(QPainter& p, const QPainterPath& path, double opacity = 0.35);
void strokeLine(QPainter& p, const QPainterPath& path, const QColor& colour, double width,
                double outline = 3.0);

// Silhouettes, in the caller's units.
QPainterPath circle(QPointF c, double r);
QPainterPath ellipse(QPointF c, double rx, double ry);
// A rectangle, with rounded corners of radius r when r > 0.
QPainterPath rect(double x, double y, double w, double h, double r = 0);
QPainterPath star(QPointF c, double outer, double inner, int points, double rotationDeg = -90);
QPainterPath heart(QPointF c, double size);
QPainterPath drop(QPointF tip, double height);
QPainterPath flame(QRectF box, int tongues = 3, double lean = 0.0);
QPainterPath shield(QRectF box);
QPainterPath roundShield(QPointF c, double r);
QPainterPath crescent(QPointF c, double r, double bite);
QPainterPath skull(QPointF c, double size);
QPainterPath bolt(QRectF box);
QPainterPath leaf(QPointF base, double length, double width, double angleDeg);
// A blade pointing up: tip at (0, -length), hilt at the origin; move with `placed`.
QPainterPath blade(double length, double width);
QPainterPath sword(double length, double width); // blade, guard, grip, pommel
QPainterPath dagger(double length, double width);
QPainterPath axeHead(double size, bool doubleBit);
QPainterPath placed(const QPainterPath& path, QPointF at, double rotationDeg, double scale = 1.0);
QPainterPath mirroredX(const QPainterPath& path, double axisX);
QPainterPath regularPolygon(QPointF c, double r, int sides, double rotationDeg = -90);

// An icon tile: dark rounded well tinted by `accent`, iron rim, and the glyph drawn by `glyph` in a
// 128-unit square. Kinds give the rim a hint of meaning without hiding the glyph.
enum class Rim { Iron, Gold, Blood, Arcane };
QImage iconTile(int size, const QColor& accent, Rim rim, const std::function<void(QPainter&)>& glyph);

// A transparent 128-unit picture scaled to `size`, with the painter ready for the glyph.
QImage drawn(int width, int height, double unitsWide, const std::function<void(QPainter&)>& draw);

// A portrait scene: a dark vignette tinted by `accent`, the bust drawn by `draw` in 128 units.
QImage portrait(int size, const QColor& backdrop, const std::function<void(QPainter&)>& draw);

// Deterministic noise for textures.
double hashNoise(int x, int y, int seed);
double valueNoise(double x, double y, int seed); // smooth, 0..1

} // namespace quenlor::artgen
