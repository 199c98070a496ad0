// Icons of effects and auras (one per picture of the client's effect-icon table) and of the demo
// world's abilities. Harmful effects get a blood rim, auras a gold one, shadow powers an arcane one.

#include "art.h"
#include "paint_kit.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>
#include <initializer_list>
#include <tuple>

namespace quenlor::artgen {

using namespace palette;

namespace {

// Glyph coordinates throughout this file assume this 128 by 128 tile, so (64, 64) is its centre;
// changing the size without rescaling every glyph would leave the drawings off-centre or clipped.
constexpr int kIconSize = 128;
using T3 = std::tuple<double, double, double>;
using T4 = std::tuple<double, double, double, bool>;

// Builds an open arc of radius r around c, starting at startDeg and sweeping spanDeg, in Qt's arc
// convention where 0 degrees points right. Example: c=(40,90), r=62 gives the box (-22, 28, 124,
// 124).
QPainterPath arcPath(QPointF c, double r, double startDeg, double spanDeg) {
    QPainterPath path;
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    // arcMoveTo jumps to the arc's start point first, so the path does not begin with a straight
    // line from the origin to the arc.
    path.arcMoveTo(box, startDeg);
    path.arcTo(box, startDeg, spanDeg);
    return path;
}

// Draws three concentric 70-degree arcs of radius 14, 24 and 34 around c, starting at startDeg, to
// suggest sound spreading from a point.
void soundArcs(QPainter& p, QPointF c, double startDeg, const QColor& colour) {
    for (int i = 0; i < 3; ++i)
        strokeLine(p, arcPath(c, 14 + i * 10, startDeg, 70), colour, 4.5, 2);
}

// Hooded silhouette, symmetric about c.x: the first two curves trace the right side from the hood
// top down to the hem, and the last two mirror them back up. It spans 1.1*s wide, from 0.55*s
// above c to 0.6*s below; for s=84 at (64, 60) that is y 13.8 to 110.4.
QPainterPath hooded(QPointF c, double s) {
    QPainterPath path;
    path.moveTo(c.x(), c.y() - 0.55 * s);
    path.cubicTo(c.x() + 0.32 * s, c.y() - 0.55 * s, c.x() + 0.38 * s, c.y() - 0.1 * s, c.x() + 0.3 * s,
                 c.y() + 0.05 * s);
    path.cubicTo(c.x() + 0.5 * s, c.y() + 0.2 * s, c.x() + 0.55 * s, c.y() + 0.45 * s, c.x() + 0.55 * s,
                 c.y() + 0.6 * s);
    path.lineTo(c.x() - 0.55 * s, c.y() + 0.6 * s);
    path.cubicTo(c.x() - 0.55 * s, c.y() + 0.45 * s, c.x() - 0.5 * s, c.y() + 0.2 * s, c.x() - 0.3 * s,
                 c.y() + 0.05 * s);
    path.cubicTo(c.x() - 0.38 * s, c.y() - 0.1 * s, c.x() - 0.32 * s, c.y() - 0.55 * s, c.x(),
                 c.y() - 0.55 * s);
    path.closeSubpath();
    return path;
}

// Open book with the spine on c.x. Each page's top edge bows up towards the outer corner and its
// bottom edge sags towards the spine. For w=100, h=48 at (64, 88) it spans x 14 to 114 and reaches
// down to y 112 at the spine.
QPainterPath openBook(QPointF c, double w, double h) {
    QPainterPath book;
    book.moveTo(c.x(), c.y() - h * 0.35);
    book.cubicTo(c.x() - w * 0.2, c.y() - h * 0.5, c.x() - w * 0.4, c.y() - h * 0.5, c.x() - w * 0.5,
                 c.y() - h * 0.4);
    book.lineTo(c.x() - w * 0.5, c.y() + h * 0.45);
    book.cubicTo(c.x() - w * 0.4, c.y() + h * 0.35, c.x() - w * 0.2, c.y() + h * 0.35, c.x(),
                 c.y() + h * 0.5);
    book.cubicTo(c.x() + w * 0.2, c.y() + h * 0.35, c.x() + w * 0.4, c.y() + h * 0.35, c.x() + w * 0.5,
                 c.y() + h * 0.45);
    book.lineTo(c.x() + w * 0.5, c.y() - h * 0.4);
    book.cubicTo(c.x() + w * 0.4, c.y() - h * 0.5, c.x() + w * 0.2, c.y() - h * 0.5, c.x(), c.y() - h * 0.35);
    book.closeSubpath();
    return book;
}

// Lays links evenly along the segment from `from` to `to`. t=(i+0.5)/links puts each link in the
// middle of its share, so 8 links sit at t=0.0625, 0.1875, ... 0.9375 and none touches an end
// point.
void chainLinks(QPainter& p, QPointF from, QPointF to, int links, const QColor& colour) {
    for (int i = 0; i < links; ++i) {
        const double t = (i + 0.5) / links;
        const QPointF at = from + (to - from) * t;
        // The rotation depends only on the end points, so every link gets the same angle,
        // converted from radians to the degrees that placed is given.
        const double angle = std::atan2(to.y() - from.y(), to.x() - from.x()) * 180 / M_PI;
        QPainterPath link;
        // Even links are 11 high with a hole cut out, drawn face-on. Odd links are a solid 6-high
        // bar, drawn edge-on. Alternating the two gives the interlocked look of a chain.
        link.addRoundedRect(QRectF(-9, i % 2 ? -3 : -5.5, 18, i % 2 ? 6 : 11), 4.5, 4.5);
        QPainterPath hole;
        hole.addRoundedRect(QRectF(-5.5, -2, 11, 4), 2, 2);
        fillShape(p, placed(i % 2 ? link : link.subtracted(hole), at, angle),
                  Fill{lighter(colour, 0.4), darker(colour, 0.5), 2.2});
    }
}

// Helmet dome with a face slot. After the right cheek, the outline goes in at 0.12*s, climbs to
// 0.05*s below c, crosses to the left and comes back down. That leaves a notch 0.2 to 0.24*s wide
// open at the bottom.
QPainterPath helmet(QPointF c, double s) {
    QPainterPath dome;
    dome.moveTo(c.x() - 0.42 * s, c.y() + 0.25 * s);
    dome.cubicTo(c.x() - 0.45 * s, c.y() - 0.45 * s, c.x() + 0.45 * s, c.y() - 0.45 * s, c.x() + 0.42 * s,
                 c.y() + 0.25 * s);
    dome.lineTo(c.x() + 0.42 * s, c.y() + 0.45 * s);
    dome.lineTo(c.x() + 0.12 * s, c.y() + 0.45 * s);
    dome.lineTo(c.x() + 0.1 * s, c.y() + 0.05 * s);
    dome.lineTo(c.x() - 0.1 * s, c.y() + 0.05 * s);
    dome.lineTo(c.x() - 0.12 * s, c.y() + 0.45 * s);
    dome.lineTo(c.x() - 0.42 * s, c.y() + 0.45 * s);
    dome.closeSubpath();
    return dome;
}

// Builds the horn at the origin with its base at (0, 0) and its tip at (0.45*s, -0.6*s). The left
// horn is mirrored about x=0 before the translation, so the flip happens around its own base
// rather than around the tile.
QPainterPath horn(QPointF base, double s, bool right) {
    QPainterPath h;
    h.moveTo(0, 0);
    h.cubicTo(0.3 * s, -0.05 * s, 0.5 * s, -0.3 * s, 0.45 * s, -0.6 * s);
    h.cubicTo(0.35 * s, -0.4 * s, 0.2 * s, -0.25 * s, 0, -0.18 * s);
    h.closeSubpath();
    if (!right)
        h = mirroredX(h, 0);
    return h.translated(base);
}

// Paw print: a rounded pad below c, then four toes above it. Each toe is united with a triangular
// claw whose tip lies 0.24*s above the toe and is pushed outward by the 1.15 factor. For s=100 at
// (64, 66), the first toe is centred at (28, 44) and its claw tip is at (22.6, 20).
QPainterPath paw(QPointF c, double s) {
    QPainterPath pad;
    pad.moveTo(c.x(), c.y() - 0.05 * s);
    pad.cubicTo(c.x() + 0.32 * s, c.y() - 0.05 * s, c.x() + 0.42 * s, c.y() + 0.38 * s, c.x() + 0.22 * s,
                c.y() + 0.42 * s);
    pad.cubicTo(c.x() + 0.1 * s, c.y() + 0.44 * s, c.x() - 0.1 * s, c.y() + 0.44 * s, c.x() - 0.22 * s,
                c.y() + 0.42 * s);
    pad.cubicTo(c.x() - 0.42 * s, c.y() + 0.38 * s, c.x() - 0.32 * s, c.y() - 0.05 * s, c.x(),
                c.y() - 0.05 * s);
    pad.closeSubpath();
    const QPointF toes[] = {{-0.36, -0.22}, {-0.13, -0.38}, {0.13, -0.38}, {0.36, -0.22}};
    for (QPointF t : toes) {
        QPainterPath toe;
        toe.addEllipse(QPointF(c.x() + t.x() * s, c.y() + t.y() * s), 0.11 * s, 0.14 * s);
        // Each toe and claw is united into the pad, so the result is a single outline that fills
        // and strokes as one shape.
        pad = pad.united(toe);
        QPainterPath claw;
        const QPointF tip(c.x() + t.x() * s * 1.15, c.y() + t.y() * s - 0.24 * s);
        claw.moveTo(tip);
        claw.lineTo(c.x() + t.x() * s - 0.04 * s, c.y() + t.y() * s - 0.1 * s);
        claw.lineTo(c.x() + t.x() * s + 0.04 * s, c.y() + t.y() * s - 0.1 * s);
        claw.closeSubpath();
        pad = pad.united(claw);
    }
    return pad;
}

// Only the right wing is drawn by hand; mirroredX about c.x supplies the left one. The head
// ellipse and the pair of ear points are then united on top.
QPainterPath bat(QPointF c, double s) {
    QPainterPath wing;
    wing.moveTo(c.x(), c.y() - 0.05 * s);
    wing.cubicTo(c.x() + 0.2 * s, c.y() - 0.25 * s, c.x() + 0.45 * s, c.y() - 0.3 * s, c.x() + 0.6 * s,
                 c.y() - 0.15 * s);
    wing.quadTo(c.x() + 0.5 * s, c.y() - 0.02 * s, c.x() + 0.5 * s, c.y() + 0.12 * s);
    wing.quadTo(c.x() + 0.4 * s, c.y() + 0.0 * s, c.x() + 0.3 * s, c.y() + 0.12 * s);
    wing.quadTo(c.x() + 0.2 * s, c.y() + 0.0 * s, c.x() + 0.1 * s, c.y() + 0.15 * s);
    wing.lineTo(c.x(), c.y() + 0.2 * s);
    wing.closeSubpath();
    QPainterPath body = wing.united(mirroredX(wing, c.x()));
    QPainterPath head;
    head.addEllipse(QPointF(c.x(), c.y() - 0.02 * s), 0.09 * s, 0.14 * s);
    QPainterPath ears;
    ears.moveTo(c.x() - 0.08 * s, c.y() - 0.1 * s);
    ears.lineTo(c.x() - 0.07 * s, c.y() - 0.24 * s);
    ears.lineTo(c.x() - 0.01 * s, c.y() - 0.12 * s);
    ears.lineTo(c.x() + 0.01 * s, c.y() - 0.12 * s);
    ears.lineTo(c.x() + 0.07 * s, c.y() - 0.24 * s);
    ears.lineTo(c.x() + 0.08 * s, c.y() - 0.1 * s);
    ears.closeSubpath();
    return body.united(head).united(ears);
}

// Chalice outline traced clockwise from the top-left of the bowl: the bowl narrows into a 0.12*s
// wide stem, then flares into a foot 0.6*s wide at 0.5*s below c.
QPainterPath chaliceShape(QPointF c, double s) {
    QPainterPath cup;
    cup.moveTo(c.x() - 0.4 * s, c.y() - 0.45 * s);
    cup.lineTo(c.x() + 0.4 * s, c.y() - 0.45 * s);
    cup.cubicTo(c.x() + 0.4 * s, c.y() - 0.05 * s, c.x() + 0.2 * s, c.y() + 0.08 * s, c.x() + 0.06 * s,
                c.y() + 0.1 * s);
    cup.lineTo(c.x() + 0.06 * s, c.y() + 0.35 * s);
    cup.cubicTo(c.x() + 0.15 * s, c.y() + 0.38 * s, c.x() + 0.3 * s, c.y() + 0.42 * s, c.x() + 0.3 * s,
                c.y() + 0.5 * s);
    cup.lineTo(c.x() - 0.3 * s, c.y() + 0.5 * s);
    cup.cubicTo(c.x() - 0.3 * s, c.y() + 0.42 * s, c.x() - 0.15 * s, c.y() + 0.38 * s, c.x() - 0.06 * s,
                c.y() + 0.35 * s);
    cup.lineTo(c.x() - 0.06 * s, c.y() + 0.1 * s);
    cup.cubicTo(c.x() - 0.2 * s, c.y() + 0.08 * s, c.x() - 0.4 * s, c.y() - 0.05 * s, c.x() - 0.4 * s,
                c.y() - 0.45 * s);
    cup.closeSubpath();
    return cup;
}

// Six arms 60 degrees apart, each a 6.4-wide bar running from c out to radius r. Each arm carries
// two V-shaped twigs at 0.45*r and 0.72*r, and a small hexagon is united at the centre to tidy the
// joint where the arms meet.
QPainterPath snowflake(QPointF c, double r) {
    QPainterPath flake;
    for (int i = 0; i < 6; ++i) {
        QPainterPath arm = rect(-3.2, -r, 6.4, r, 2);
        for (double t : {0.45, 0.72}) {
            QPainterPath twig = rect(-2.4, -r * 0.28, 4.8, r * 0.3, 2);
            // The same twig is placed at +45 and at -45 degrees at one spot on the arm, which
            // forms a V. The arm is built upright at the origin and only moved to c and turned
            // afterwards.
            arm = arm.united(placed(twig, QPointF(0, -r * t), 45))
                      .united(placed(twig, QPointF(0, -r * t), -45));
        }
        flake = flake.united(placed(arm, c, i * 60));
    }
    return flake.united(regularPolygon(c, r * 0.22, 6, 0));
}

// Lantern made of a rounded body, a triangular roof with its apex 0.5*s above c, and a wider base
// plate, all united into one outline.
QPainterPath lantern(QPointF c, double s) {
    QPainterPath body = rect(c.x() - 0.26 * s, c.y() - 0.25 * s, 0.52 * s, 0.55 * s, 0.08 * s);
    QPainterPath roof;
    roof.moveTo(c.x() - 0.34 * s, c.y() - 0.25 * s);
    roof.lineTo(c.x(), c.y() - 0.5 * s);
    roof.lineTo(c.x() + 0.34 * s, c.y() - 0.25 * s);
    roof.closeSubpath();
    QPainterPath base = rect(c.x() - 0.32 * s, c.y() + 0.28 * s, 0.64 * s, 0.1 * s, 0.03 * s);
    return body.united(roof).united(base);
}

// Tower with a crenellated top and an arched door cut out. For s=96 at (64, 62), the three notches
// start at x 35.2, 58.24 and 81.28 and are each 11.52 wide.
QPainterPath tower(QPointF c, double s) {
    QPainterPath body = rect(c.x() - 0.3 * s, c.y() - 0.2 * s, 0.6 * s, 0.7 * s);
    QPainterPath top = rect(c.x() - 0.4 * s, c.y() - 0.42 * s, 0.8 * s, 0.26 * s);
    for (int i = 0; i < 3; ++i)
        top = top.subtracted(rect(c.x() - 0.3 * s + i * 0.24 * s, c.y() - 0.43 * s, 0.12 * s, 0.11 * s));
    QPainterPath door;
    door.moveTo(c.x() - 0.1 * s, c.y() + 0.5 * s);
    door.lineTo(c.x() - 0.1 * s, c.y() + 0.28 * s);
    door.quadTo(c.x(), c.y() + 0.14 * s, c.x() + 0.1 * s, c.y() + 0.28 * s);
    door.lineTo(c.x() + 0.1 * s, c.y() + 0.5 * s);
    door.closeSubpath();
    return body.united(top).subtracted(door);
}

// The S-shaped spine is a centre line. The stroker turns it into a filled band 0.16*s wide with
// rounded ends, which can then be united with the head.
QPainterPath serpentBody(QPointF c, double s) {
    QPainterPath spine;
    spine.moveTo(c.x() - 0.35 * s, c.y() + 0.42 * s);
    spine.cubicTo(c.x() + 0.45 * s, c.y() + 0.45 * s, c.x() + 0.45 * s, c.y() + 0.02 * s, c.x(),
                  c.y() + 0.02 * s);
    spine.cubicTo(c.x() - 0.45 * s, c.y() + 0.02 * s, c.x() - 0.45 * s, c.y() - 0.38 * s, c.x() + 0.15 * s,
                  c.y() - 0.34 * s);
    QPainterPathStroker stroker;
    stroker.setWidth(0.16 * s);
    stroker.setCapStyle(Qt::RoundCap);
    QPainterPath body = stroker.createStroke(spine);
    QPainterPath head;
    head.addEllipse(QPointF(c.x() + 0.22 * s, c.y() - 0.34 * s), 0.15 * s, 0.11 * s);
    // simplified() merges the overlapping stroke and head into one outline without inner seams, so
    // the outline pen is not drawn where the head joins the body.
    return body.united(head).simplified();
}

// One icon: the PNG name under the icon folder, the accent colour and rim that iconTile gets for
// the tile, and the glyph callback that paints the picture in 128-unit coordinates.
struct Icon {
    const char* file;
    QColor accent;
    Rim rim;
    std::function<void(QPainter&)> glyph;
};

// Builds the full icon list on each call. Colours used by more than one icon are locals, and only
// the lambdas that use them capture them, by value. Entries are drawn in list order, so a new icon
// only needs a new entry here.
QList<Icon> icons() {
    const QColor poison(0x7c, 0xd6, 0x3a);
    const QColor ice(0x9a, 0xe8, 0xff);
    const QColor violet(0x9a, 0x6a, 0xff);
    const QColor crimson(0xd0, 0x10, 0x28);
    const QColor teal(0x3a, 0xc8, 0xb0);
    return {
        {"backstab.png", QColor(0x8a, 0x10, 0x18), Rim::Iron,
         [](QPainter& p) {
             // The red slash arc sweeps 60 degrees from 20 degrees around (40, 90) at radius 62.
             // It is stroked first so the dagger lies over it.
             QPainterPath slashMark = arcPath(QPointF(40, 90), 62, 20, 60);
             strokeLine(p, slashMark, QColor(0xff, 0x50, 0x50), 5, 2);
             QPainterPath d = placed(dagger(70, 13), QPointF(46, 40), 145);
             glow(p, d, QColor(0xff, 0x30, 0x30), 5, 0.7);
             fillShape(p, d, Fill{QColor(0xf0, 0xf0, 0xf8), QColor(0x5a, 0x5e, 0x6a), 3.5});
             // Two blood drops trail off the blade towards the lower right, one 12 units further
             // along the diagonal than the other.
             for (QPointF at : {QPointF(92, 92), QPointF(104, 104)})
                 fillShape(p, drop(at, 16), Fill{QColor(0xff, 0x40, 0x40), blood, 2.5});
         }},
        {"battlecry.png", QColor(0xc0, 0x60, 0x10), Rim::Iron,
         [](QPainter& p) {
             // A war horn: thin curled tip at the lower left, wide bell at the upper right.
             QPainterPath hornShape;
             // The horn is filled before the bell, bands and sound arcs, so each of those is drawn
             // over it.
             hornShape.moveTo(16, 100);
             hornShape.cubicTo(22, 110, 40, 104, 58, 86);
             hornShape.cubicTo(72, 72, 80, 60, 84, 54);
             hornShape.lineTo(104, 74);
             hornShape.cubicTo(96, 76, 84, 84, 70, 96);
             hornShape.cubicTo(50, 114, 24, 118, 14, 106);
             hornShape.closeSubpath();
             fillShape(p, hornShape, Fill{bone, QColor(0x8a, 0x70, 0x48), 3.5});
             QPainterPath bell = placed(ellipse(QPointF(0, 0), 18, 8), QPointF(94, 64), -45);
             fillShape(p, bell, Fill{QColor(0x4a, 0x30, 0x18), ink, 3.5});
             for (double t : {0.45, 0.72}) {
                 // The bands are spaced along the line from (16, 104) with slope -46/82. t=0.45
                 // gives (52.9, 83.3) and t=0.72 gives (75.04, 70.88). Each band is turned -45
                 // degrees to wrap across the horn.
                 QPainterPath band = placed(rect(-3, -10, 6, 20, 2), QPointF(16 + t * 82, 104 - t * 46), -45);
                 fillShape(p, band, Fill{paleGold, bronze, 2});
             }
             // The sound arcs start at 0 degrees around (98, 60), just beyond the bell, so they
             // spread out from its mouth.
             soundArcs(p, QPointF(98, 60), 0, QColor(0xff, 0xc0, 0x60));
         }},
        {"boneshield.png", bone, Rim::Iron,
         [](QPainter& p) {
             // Glow, shield, bones, skull: each layer covers the previous one, so the skull ends
             // up on top of the crossed bones.
             QPainterPath s = shield(QRectF(22, 16, 84, 98));
             glow(p, s, QColor(0xb0, 0xd8, 0xa0), 6, 0.6);
             fillShape(p, s, Fill{QColor(0xf4, 0xee, 0xd8), QColor(0x9a, 0x8e, 0x70), 4});
             for (double a : {45.0, -45.0}) {
                 // Each bone is a 68-long rod with two overlapping knobs at each end. Two of them
                 // are placed at +45 and -45 degrees about (64, 66) to form a cross.
                 QPainterPath b = rect(-4, -34, 8, 68, 4);
                 b = b.united(circle(QPointF(-4, -34), 6)).united(circle(QPointF(4, -34), 6));
                 b = b.united(circle(QPointF(-4, 34), 6)).united(circle(QPointF(4, 34), 6));
                 fillShape(p, placed(b, QPointF(64, 66), a),
                           Fill{QColor(0xe8, 0xe0, 0xc8), QColor(0x8a, 0x80, 0x66), 2.5});
             }
             fillShape(p, skull(QPointF(64, 60), 40), Fill{Qt::white, QColor(0xb0, 0xa8, 0x90), 3});
         }},
        {"critchance.png", QColor(0xd0, 0xa0, 0x10), Rim::Gold,
         [](QPainter& p) {
             const QPointF c(64, 64);
             // A ring 8 wide, between radius 30 and 38. The four bars run from radius 32 to 54, so
             // they fuse into the ring and stick out 16 beyond it, like crosshair ticks at 0, 90,
             // 180 and 270 degrees.
             QPainterPath ringPath = circle(c, 38).subtracted(circle(c, 30));
             for (int i = 0; i < 4; ++i)
                 ringPath = ringPath.united(placed(rect(-4, -54, 8, 22, 2), c, i * 90));
             glow(p, ringPath, QColor(0xff, 0xd0, 0x40), 5, 0.7);
             fillShape(p, ringPath, Fill{QColor(0xff, 0xf0, 0xb0), QColor(0xa0, 0x70, 0x10), 3});
             QPainterPath s = star(c, 20, 8, 5);
             glow(p, s, Qt::white, 5, 0.9);
             fillShape(p, s, Fill{Qt::white, blaze, 2.5});
         }},
        {"critdamage.png", QColor(0xc0, 0x30, 0x10), Rim::Gold,
         [](QPainter& p) {
             // The burst is drawn first, so the sword placed across it stays fully visible.
             QPainterPath burst = star(QPointF(64, 64), 54, 26, 10, -72);
             glow(p, burst, ember, 7, 1.0);
             fillShape(p, burst, Fill{QColor(0xff, 0xd0, 0x60), QColor(0xc0, 0x30, 0x10), 3.5});
             QPainterPath s = placed(sword(70, 11), QPointF(46, 84), 40);
             fillShape(p, s, Fill{QColor(0xf4, 0xf4, 0xff), iron, 3.5});
         }},
        {"divineshield.png", holy, Rim::Iron,
         [](QPainter& p) {
             // Twelve rays 30 degrees apart, each covering radius 30 to 60 from the centre. They
             // are filled without a pen at 60 percent alpha before the shield, so the shield hides
             // their inner ends.
             for (int i = 0; i < 12; ++i) {
                 QPainterPath ray = placed(rect(-2.5, -60, 5, 30, 2), QPointF(64, 64), i * 30);
                 p.setPen(Qt::NoPen);
                 p.setBrush(withAlpha(holy, 0.6));
                 p.drawPath(ray);
             }
             QPainterPath s = shield(QRectF(28, 20, 72, 88));
             glow(p, s, holy, 8, 1.2);
             fillShape(p, s, Fill{QColor(0xff, 0xf4, 0xc8), QColor(0xc0, 0x90, 0x30), 4});
             QPainterPath cross = rect(58, 34, 12, 60, 2).united(rect(42, 50, 44, 12, 2));
             fillShape(p, cross, Fill{Qt::white, QColor(0xe0, 0xc0, 0x70), 2.5});
         }},
        {"dodgechance.png", teal, Rim::Gold,
         [](QPainter& p) {
             // Three motion arcs around (84, 96) with radius 30, 42 and 54 and alpha 0.8, 0.6 and
             // 0.4, so the outer trails look fainter.
             for (int i = 0; i < 3; ++i)
                 strokeLine(p, arcPath(QPointF(84, 96), 30 + i * 12, 100, 70),
                            withAlpha(QColor(0xa0, 0xff, 0xf0), 0.8 - i * 0.2), 4, 0);
             QPainterPath boot;
             // The boot's heel side is the left edge and its toe runs out to x 100. The cuff and
             // wing filled after it overlap its top.
             boot.moveTo(40, 26);
             boot.lineTo(66, 26);
             boot.lineTo(66, 78);
             boot.cubicTo(80, 80, 98, 84, 100, 98);
             boot.lineTo(100, 104);
             boot.lineTo(36, 104);
             boot.lineTo(38, 72);
             boot.closeSubpath();
             fillShape(p, boot, Fill{QColor(0xb0, 0x80, 0x50), QColor(0x4a, 0x2a, 0x12), 3.5});
             QPainterPath cuff = rect(36, 22, 34, 12, 3);
             fillShape(p, cuff, Fill{paleGold, bronze, 3});
             QPainterPath wing;
             wing.moveTo(64, 44);
             wing.cubicTo(84, 20, 104, 18, 116, 22);
             wing.cubicTo(106, 28, 108, 34, 100, 38);
             wing.cubicTo(106, 40, 100, 48, 92, 48);
             wing.cubicTo(94, 54, 84, 58, 68, 58);
             wing.closeSubpath();
             fillShape(p, wing, Fill{Qt::white, QColor(0x9a, 0xc8, 0xd8), 3});
         }},
        {"envenom.png", poison, Rim::Iron,
         [poison](QPainter& p) {
             // The dagger is drawn first in steel colours. Then the part of the same outline
             // inside the box x 40 to 88, y 16 to 56 gets a translucent poison wash over it.
             QPainterPath d = placed(dagger(78, 14), QPointF(64, 96), 0);
             glow(p, d, poison, 6, 0.8);
             fillShape(p, d, Fill{QColor(0xd8, 0xf0, 0xd0), QColor(0x4a, 0x6a, 0x4a), 3.5});
             // The placed call repeats the arguments of d, so the coated part lines up exactly
             // with the blade drawn above.
             QPainterPath coat = placed(dagger(78, 14), QPointF(64, 96), 0).intersected(rect(40, 16, 48, 40));
             p.setPen(Qt::NoPen);
             p.setBrush(withAlpha(poison, 0.75));
             p.drawPath(coat);
             for (QPointF at : {QPointF(80, 50), QPointF(88, 72), QPointF(46, 62)})
                 fillShape(p, drop(at, 18), Fill{QColor(0xc0, 0xff, 0x80), QColor(0x2a, 0x7a, 0x10), 2.5});
         }},
        {"fade.png", QColor(0x8a, 0x9a, 0xb8), Rim::Arcane,
         [](QPainter& p) {
             // The vertical gradient runs from y 20 to y 112, and its alpha falls from 0.95 to 0,
             // so the figure fades out towards the hem.
             QPainterPath figure = hooded(QPointF(64, 60), 84);
             QLinearGradient g(0, 20, 0, 112);
             g.setColorAt(0, withAlpha(QColor(0xe8, 0xf0, 0xff), 0.95));
             g.setColorAt(0.55, withAlpha(QColor(0xa0, 0xb0, 0xd0), 0.6));
             g.setColorAt(1, withAlpha(QColor(0xa0, 0xb0, 0xd0), 0.0));
             glow(p, figure, QColor(0xc0, 0xd0, 0xff), 6, 0.6);
             p.setPen(Qt::NoPen);
             p.setBrush(g);
             p.drawPath(figure);
             // A dark face oval inside the hood, followed by two pale eye dots on it.
             p.setBrush(withAlpha(ink, 0.85));
             p.drawEllipse(QRectF(50, 30, 28, 26));
             p.setBrush(QColor(0xd0, 0xe8, 0xff));
             p.drawEllipse(QPointF(58, 42), 3, 2.4);
             p.drawEllipse(QPointF(70, 42), 3, 2.4);
             // Fourteen specks under the figure. Each one takes its alpha, x and y from hashNoise
             // calls with different middle arguments: x is 30 plus 68 times one value and y is 84
             // plus 30 times another.
             for (int i = 0; i < 14; ++i) {
                 p.setBrush(withAlpha(QColor(0xd0, 0xe0, 0xff), 0.6 * hashNoise(i, 1, 3)));
                 p.drawRect(QRectF(30 + hashNoise(i, 2, 3) * 68, 84 + hashNoise(i, 3, 3) * 30, 4, 4));
             }
         }},
        {"fireshield.png", ember, Rim::Iron,
         [](QPainter& p) {
             // The flame is drawn behind and the round shield in front; the rim ring from radius
             // 24 to 30 and the 8-radius boss are then filled over the shield face.
             QPainterPath fire = flame(QRectF(14, 4, 100, 116), 4);
             glow(p, fire, ember, 6, 1.0);
             fillShape(p, fire, Fill{blaze, QColor(0xc0, 0x20, 0x08), 3});
             QPainterPath s = roundShield(QPointF(64, 74), 30);
             fillShape(p, s, Fill{QColor(0xd0, 0x70, 0x30), QColor(0x5a, 0x1a, 0x08), 4});
             QPainterPath rimPath = circle(QPointF(64, 74), 30).subtracted(circle(QPointF(64, 74), 24));
             fillShape(p, rimPath, Fill{paleGold, bronze, 2});
             fillShape(p, circle(QPointF(64, 74), 8), Fill{paleGold, bronze, 2});
         }},
        {"healingwinds.png", QColor(0x40, 0xc0, 0x80), Rim::Iron,
         [](QPainter& p) {
             // Three gusts at y 36, 62 and 88. Each is a wave across the tile that ends in a curl
             // turning back on itself near x 100.
             for (int i = 0; i < 3; ++i) {
                 QPainterPath gust;
                 const double y = 36 + i * 26;
                 gust.moveTo(14, y);
                 gust.cubicTo(50, y - 14, 80, y + 16, 104, y - 2);
                 gust.cubicTo(116, y - 10, 108, y - 24, 98, y - 18);
                 strokeLine(p, gust, QColor(0xc8, 0xff, 0xe0), 6, 2.5);
             }
             QPainterPath l = leaf(QPointF(44, 104), 40, 24, 40);
             fillShape(p, l, Fill{QColor(0x90, 0xf0, 0x80), QColor(0x2a, 0x80, 0x30), 3});
             // A small plus centred at (94, 87): the bar spans x 84 to 104 and the post spans y 77
             // to 97.
             fillShape(p, rect(84, 84, 20, 6, 2).united(rect(91, 77, 6, 20, 2)),
                       Fill{Qt::white, QColor(0x60, 0xd0, 0x90), 2});
         }},
        {"hone.png", QColor(0x4a, 0x7a, 0xa8), Rim::Iron,
         [](QPainter& p) {
             // The sword lies along the diagonal. The thin stroked line from (46, 76) to (100, 22)
             // highlights its edge before the whetstone is laid across the blade at 45 degrees.
             QPainterPath s = placed(sword(96, 16), QPointF(32, 96), 45);
             fillShape(p, s, Fill{QColor(0xf8, 0xfc, 0xff), QColor(0x5a, 0x64, 0x78), 3.5});
             QPainterPath edge;
             edge.moveTo(46, 76);
             edge.lineTo(100, 22);
             strokeLine(p, edge, QColor(0xe0, 0xf4, 0xff), 2, 0);
             QPainterPath stoneShape = placed(rect(-24, -9, 48, 18, 7), QPointF(84, 62), 45);
             fillShape(p, stoneShape, Fill{QColor(0xb0, 0xa4, 0x94), QColor(0x3a, 0x34, 0x2c), 3});
             // Four sparks near the upper end of the whetstone, each given a glow before it is
             // filled.
             for (QPointF at : {QPointF(96, 36), QPointF(108, 50), QPointF(86, 24), QPointF(110, 30)}) {
                 QPainterPath spark = star(at, 10, 2.5, 4, 0);
                 glow(p, spark, blaze, 3, 1.0);
                 fillShape(p, spark, Fill{Qt::white, blaze, 1.2, ink, false});
             }
         }},
        {"hpboost.png", health, Rim::Gold,
         [](QPainter& p) {
             // The heart is glowed, filled and then given a sheen, in that order, so the highlight
             // sits on top of the fill.
             QPainterPath h = heart(QPointF(58, 66), 92);
             glow(p, h, QColor(0xff, 0x30, 0x40), 7, 0.9);
             fillShape(p, h, Fill{QColor(0xff, 0x70, 0x70), QColor(0x8a, 0x04, 0x10), 4});
             sheen(p, h, 0.35);
             // Both bars are centred at (103, 75.5): the bar spans x 88 to 118 and y 70 to 81, and
             // the post spans x 97.5 to 108.5 and y 60.5 to 90.5.
             QPainterPath plus = rect(88, 70, 30, 11, 3).united(rect(97.5, 60.5, 11, 30, 3));
             fillShape(p, plus, Fill{Qt::white, QColor(0xc0, 0xf0, 0xc0), 3});
         }},
        {"arcanearmour.png", violet, Rim::Iron,
         [violet](QPainter& p) {
             // The breastplate outline is symmetric about x 64: each point on one side has a
             // partner at the same distance on the other, for example 98 and 30, or 110 and 18.
             QPainterPath plate;
             plate.moveTo(30, 22);
             plate.cubicTo(44, 20, 52, 36, 64, 36);
             plate.cubicTo(76, 36, 84, 20, 98, 22);
             plate.lineTo(110, 36);
             plate.cubicTo(98, 44, 92, 56, 94, 66);
             plate.lineTo(98, 104);
             plate.cubicTo(80, 114, 48, 114, 30, 104);
             plate.lineTo(34, 66);
             plate.cubicTo(36, 56, 30, 44, 18, 36);
             plate.closeSubpath();
             glow(p, plate, violet, 7, 0.8);
             fillShape(p, plate, Fill{QColor(0xd0, 0xc8, 0xf0), QColor(0x3a, 0x30, 0x5a), 4});
             sheen(p, plate, 0.3);
             p.setPen(QPen(withAlpha(ink, 0.5), 2.5));
             p.drawLine(QPointF(64, 40), QPointF(64, 108));
             p.setBrush(Qt::NoBrush);
             // drawArc takes angles in sixteenths of a degree. It sweeps from 200 to 340 degrees,
             // the lower part of the ellipse, which gives a curved line across the lower plate.
             p.drawArc(QRectF(34, 82, 60, 20), 200 * 16, 140 * 16);
             // The rune is a ring 4 wide, between radius 12 and 16, united with a four-point star
             // so it can be glowed and filled as one shape.
             QPainterPath rune = circle(QPointF(64, 62), 16).subtracted(circle(QPointF(64, 62), 12));
             rune = rune.united(star(QPointF(64, 62), 13, 5, 4));
             glow(p, rune, QColor(0xd0, 0xa0, 0xff), 5, 1.4);
             fillShape(p, rune, Fill{QColor(0xf4, 0xe8, 0xff), QColor(0xa0, 0x60, 0xff), 1.5, ink, false});
         }},
        {"mageshield.png", QColor(0x50, 0x60, 0xff), Rim::Iron,
         [](QPainter& p) {
             // The inner hexagon is filled first as a translucent pane. Only the band between
             // radius 44 and 52 is then filled with a stroke, which gives a frame that does not
             // cover the pane.
             QPainterPath hex = regularPolygon(QPointF(64, 64), 52, 6, 0);
             QPainterPath inner = regularPolygon(QPointF(64, 64), 44, 6, 0);
             glow(p, hex, QColor(0x60, 0x90, 0xff), 8, 1.0);
             p.setPen(Qt::NoPen);
             p.setBrush(withAlpha(QColor(0x60, 0x90, 0xff), 0.25));
             p.drawPath(inner);
             fillShape(p, hex.subtracted(inner), Fill{QColor(0xc8, 0xe0, 0xff), QColor(0x28, 0x40, 0xb0), 3});
             QPainterPath s = star(QPointF(64, 64), 28, 14, 6);
             glow(p, s, Qt::white, 5, 0.9);
             fillShape(p, s, Fill{Qt::white, QColor(0x80, 0xa8, 0xff), 2.5});
         }},
        {"manaboost.png", QColor(0x10, 0x50, 0xd0), Rim::Gold,
         [](QPainter& p) {
             // A diamond gem from y 14 to 114 whose widest row is at y 50. The facet lines drawn
             // later start from that row.
             QPainterPath gemShape;
             gemShape.moveTo(56, 14);
             gemShape.lineTo(88, 50);
             gemShape.lineTo(56, 114);
             gemShape.lineTo(24, 50);
             gemShape.closeSubpath();
             glow(p, gemShape, sky, 8, 0.9);
             fillShape(p, gemShape, Fill{QColor(0xb0, 0xe8, 0xff), QColor(0x06, 0x30, 0x90), 4});
             QPainterPath facet;
             facet.moveTo(24, 50);
             facet.lineTo(56, 58);
             facet.lineTo(88, 50);
             p.setPen(QPen(withAlpha(Qt::white, 0.6), 2));
             p.setBrush(Qt::NoBrush);
             p.drawPath(facet);
             p.drawLine(QPointF(56, 14), QPointF(56, 58));
             // The same plus as on the health boost icon, moved 10 units lower, so it is centred
             // at (103, 85.5).
             QPainterPath plus = rect(88, 80, 30, 11, 3).united(rect(97.5, 70.5, 11, 30, 3));
             fillShape(p, plus, Fill{Qt::white, QColor(0xa0, 0xd0, 0xff), 3});
         }},
        {"parrychance.png", QColor(0x8a, 0x90, 0xa8), Rim::Gold,
         [](QPainter& p) {
             // The two swords are mirror images about x 64: one sits at (26, 104) turned 60
             // degrees and the other at (102, 104) turned -60. The spark at (64, 50) marks where
             // they meet.
             QPainterPath a = placed(sword(76, 11), QPointF(26, 104), 60);
             QPainterPath b = placed(sword(76, 11), QPointF(102, 104), -60);
             fillShape(p, a, Fill{QColor(0xf4, 0xf4, 0xff), iron, 3.5});
             fillShape(p, b, Fill{QColor(0xf4, 0xf4, 0xff), iron, 3.5});
             QPainterPath spark = star(QPointF(64, 50), 22, 6, 8);
             glow(p, spark, blaze, 6, 1.2);
             fillShape(p, spark, Fill{Qt::white, blaze, 2, ink, false});
         }},
        {"regrowth.png", QColor(0x30, 0xa0, 0x30), Rim::Iron,
         [](QPainter& p) {
             QPainterPath mound;
             mound.addEllipse(QRectF(24, 92, 80, 30));
             fillShape(p, mound, Fill{QColor(0x8a, 0x60, 0x3a), QColor(0x3a, 0x22, 0x10), 3});
             QPainterPath stem;
             stem.moveTo(64, 100);
             stem.cubicTo(60, 80, 70, 62, 64, 40);
             strokeLine(p, stem, QColor(0x70, 0xd0, 0x50), 6, 2.5);
             QPainterPath l1 = leaf(QPointF(64, 70), 42, 26, -55);
             QPainterPath l2 = leaf(QPointF(65, 56), 40, 24, 50);
             QPainterPath bud = leaf(QPointF(64, 44), 24, 16, 0);
             // The glow is applied once to the union of the leaves and bud, which gives one shared
             // halo. Each leaf is then filled separately, so the outlines between overlapping
             // leaves stay visible.
             glow(p, l1.united(l2).united(bud), QColor(0x90, 0xff, 0x70), 6, 0.7);
             for (const QPainterPath& l : {l1, l2, bud})
                 fillShape(p, l, Fill{QColor(0xa8, 0xf8, 0x80), QColor(0x20, 0x70, 0x20), 3});
         }},
        {"thorns.png", QColor(0x5a, 0x7a, 0x20), Rim::Iron,
         [](QPainter& p) {
             // A vine ring 8 wide, between radius 32 and 40, with twelve thorns fused onto it.
             QPainterPath vine = circle(QPointF(64, 64), 40).subtracted(circle(QPointF(64, 64), 32));
             for (int i = 0; i < 12; ++i) {
                 const double a = i * 30.0;
                 QPainterPath thorn;
                 thorn.moveTo(-6, 0);
                 thorn.lineTo(0, -18);
                 thorn.lineTo(6, 0);
                 thorn.closeSubpath();
                 // Odd thorns sit on the outer edge (r 40) and point outward. Even thorns sit on
                 // the inner edge (r 32) and are turned an extra 180 degrees to point inward.
                 const double r = i % 2 ? 40 : 32;
                 // Subtracting 90 degrees puts i=0 at the top. With r=32 that thorn's base lands
                 // at (64, 33). Using r-1 sinks each base one unit into the ring, so the union
                 // fuses instead of touching along an edge.
                 const double rad = (a - 90) * M_PI / 180;
                 vine = vine.united(
                     placed(thorn, QPointF(64 + (r - 1) * std::cos(rad), 64 + (r - 1) * std::sin(rad)),
                            i % 2 ? a : a + 180));
             }
             fillShape(p, vine, Fill{QColor(0xa8, 0xc8, 0x50), QColor(0x3a, 0x4a, 0x10), 3});
             fillShape(p, drop(QPointF(64, 52), 26), Fill{QColor(0xff, 0x50, 0x50), blood, 2.5});
         }},
        {"warcry.png", QColor(0xb0, 0x30, 0x10), Rim::Iron,
         [](QPainter& p) {
             QPainterPath h = helmet(QPointF(64, 70), 76);
             // The horns are filled before the helmet, so the dome covers their bases at (36, 56)
             // and (92, 56).
             QPainterPath horns = horn(QPointF(36, 56), 44, false).united(horn(QPointF(92, 56), 44, true));
             fillShape(p, horns, Fill{bone, QColor(0x8a, 0x78, 0x58), 3});
             fillShape(p, h, Fill{QColor(0xd0, 0xd4, 0xdc), QColor(0x40, 0x44, 0x50), 4});
             // Two sets of arcs 180 degrees apart around (64, 92): one sweeps -35 to 35 degrees on
             // the right, the other 145 to 215 degrees on the left.
             soundArcs(p, QPointF(64, 92), -35, QColor(0xff, 0xa0, 0x50));
             soundArcs(p, QPointF(64, 92), 145, QColor(0xff, 0xa0, 0x50));
         }},
        {"poisoned.png", poison, Rim::Blood,
         [](QPainter& p) {
             // A large drop with a penless dark skull and three translucent white bubbles on top.
             // No outline is drawn on the skull, so it reads as a mark inside the drop.
             QPainterPath d = drop(QPointF(64, 10), 104);
             glow(p, d, QColor(0x80, 0xff, 0x40), 6, 0.8);
             fillShape(p, d, Fill{QColor(0xb0, 0xff, 0x60), QColor(0x1a, 0x60, 0x08), 4});
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(0x0c, 0x24, 0x06));
             p.drawPath(skull(QPointF(64, 80), 40));
             for (QPointF b : {QPointF(44, 44), QPointF(80, 38), QPointF(72, 58)}) {
                 p.setBrush(withAlpha(Qt::white, 0.5));
                 p.drawEllipse(b, 3.5, 3.5);
             }
         }},
        {"burning.png", ember, Rim::Blood,
         [](QPainter& p) {
             // A smaller flame is drawn inside the large one as a bright core, filled with no
             // outline width.
             QPainterPath f = flame(QRectF(20, 8, 88, 112), 4);
             glow(p, f, ember, 8, 1.2);
             fillShape(p, f, Fill{QColor(0xff, 0xe0, 0x60), QColor(0xd0, 0x20, 0x06), 4});
             QPainterPath core = flame(QRectF(42, 52, 44, 62), 1);
             fillShape(p, core, Fill{QColor(0xff, 0xff, 0xe0), blaze, 0, ink, false});
         }},
        {"frozen.png", ice, Rim::Blood,
         [ice](QPainter& p) {
             QPainterPath f = snowflake(QPointF(64, 64), 50);
             glow(p, f, ice, 7, 1.0);
             fillShape(p, f, Fill{Qt::white, QColor(0x40, 0x90, 0xc0), 2.5});
         }},
        {"penance.png", QColor(0xd0, 0xa0, 0x30), Rim::Blood,
         [](QPainter& p) {
             QPainterPath cross = rect(55, 12, 18, 104, 3).united(rect(28, 34, 72, 18, 3));
             glow(p, cross, holy, 7, 0.9);
             fillShape(p, cross, Fill{QColor(0xff, 0xec, 0xb0), QColor(0xa0, 0x70, 0x20), 4});
             // Eight chain links run diagonally from the lower left to the upper right across the
             // cross.
             chainLinks(p, QPointF(18, 98), QPointF(110, 22), 8, QColor(0x9a, 0x9e, 0xaa));
         }},
        {"stunned.png", QColor(0xd0, 0xb0, 0x20), Rim::Blood,
         [](QPainter& p) {
             QPainterPath spiral;
             // 61 points with t from 0 to 1. The angle runs through two full turns (4π) while the
             // radius grows from 4 to 24, and y is squashed by 0.8 around (64, 76). At i=60 the
             // point is (88, 76).
             for (int i = 0; i <= 60; ++i) {
                 const double t = i / 60.0;
                 const double a = t * 4 * M_PI;
                 const QPointF pt(64 + (4 + 20 * t) * std::cos(a), 76 + (4 + 20 * t) * std::sin(a) * 0.8);
                 if (i == 0)
                     spiral.moveTo(pt);
                 else
                     spiral.lineTo(pt);
             }
             strokeLine(p, spiral, QColor(0xd8, 0xd0, 0xff), 4, 1.5);
             p.setPen(QPen(withAlpha(QColor(0xff, 0xf0, 0xa0), 0.6), 3, Qt::DashLine));
             p.setBrush(Qt::NoBrush);
             // The dashed ellipse is the orbit that the three stars sit on.
             p.drawEllipse(QPointF(64, 40), 46, 16);
             for (int i = 0; i < 3; ++i) {
                 // Stars are 120 degrees apart, starting 0.4 radians past the top. For i=0, a is
                 // about -1.17 rad, which places the star near (81.9, 25.3) on the ellipse.
                 const double a = -M_PI / 2 + i * 2 * M_PI / 3 + 0.4;
                 QPainterPath s = star(QPointF(64 + 46 * std::cos(a), 40 + 16 * std::sin(a)), 15, 6, 5);
                 glow(p, s, blaze, 4, 1.0);
                 fillShape(p, s, Fill{QColor(0xff, 0xff, 0xc0), QColor(0xe0, 0x90, 0x10), 2.5});
             }
         }},
        {"bloodboil.png", crimson, Rim::Iron,
         [crimson](QPainter& p) {
             QPainterPath d = drop(QPointF(64, 30), 90);
             glow(p, d, crimson, 7, 1.0);
             fillShape(p, d, Fill{QColor(0xff, 0x50, 0x40), QColor(0x60, 0x00, 0x08), 4});
             // Each entry gives x, y and radius for one bubble. Every bubble gets a highlight 0.35
             // r up and to the left with radius 0.25 r; for (48, 20, 8) that is a dot of radius 2
             // at (45.2, 17.2).
             for (auto [x, y, r] : std::initializer_list<T3>{{48.0, 20.0, 8.0},
                                                             {70.0, 12.0, 6.0},
                                                             {84.0, 28.0, 9.0},
                                                             {40.0, 40.0, 5.0},
                                                             {58.0, 80.0, 7.0},
                                                             {74.0, 92.0, 5.0}}) {
                 QPainterPath bubble = circle(QPointF(x, y), r);
                 fillShape(p, bubble, Fill{QColor(0xff, 0x90, 0x80), QColor(0xa0, 0x10, 0x10), 2});
                 p.setPen(Qt::NoPen);
                 p.setBrush(withAlpha(Qt::white, 0.7));
                 p.drawEllipse(QPointF(x - r * 0.35, y - r * 0.35), r * 0.25, r * 0.25);
             }
         }},
        {"contagion.png", QColor(0xa0, 0xc0, 0x20), Rim::Iron,
         [](QPainter& p) {
             // Draws one spore: a disc with eight knobs at 1.25 r and eight spikes reaching from
             // 0.8 r to 1.2 r. Both sets step by 45 degrees, and each knob (covering 1.03 r to
             // 1.47 r) overlaps the tip of a spike.
             auto spore = [&p](QPointF c, double r) {
                 QPainterPath body = circle(c, r);
                 for (int i = 0; i < 8; ++i) {
                     const double a = i * M_PI / 4;
                     body = body.united(circle(
                         QPointF(c.x() + r * 1.25 * std::cos(a), c.y() + r * 1.25 * std::sin(a)), r * 0.22));
                     body = body.united(placed(rect(-r * 0.08, -r * 1.2, r * 0.16, r * 0.4), c, i * 45 + 0));
                 }
                 // The glow size scales with r, 7.8 for the large spore and 3.3 for the smallest,
                 // so the three spores keep the same proportions.
                 glow(p, body, QColor(0xd0, 0xff, 0x40), r * 0.3, 0.7);
                 fillShape(p, body, Fill{QColor(0xe0, 0xff, 0x80), QColor(0x4a, 0x6a, 0x08), 3});
                 p.setPen(Qt::NoPen);
                 p.setBrush(withAlpha(QColor(0x2a, 0x40, 0x04), 0.7));
                 p.drawEllipse(c + QPointF(r * 0.2, r * 0.1), r * 0.3, r * 0.3);
                 p.drawEllipse(c - QPointF(r * 0.3, r * 0.25), r * 0.2, r * 0.2);
             };
             // The largest spore is drawn first, so the two smaller ones appear over its glow.
             spore(QPointF(54, 66), 26);
             spore(QPointF(94, 36), 14);
             spore(QPointF(92, 96), 11);
         }},
        {"burningsermon.png", QColor(0xc0, 0x70, 0x10), Rim::Iron,
         [](QPainter& p) {
             // The flame is drawn above the book. The book at (64, 88), 100 by 48, spans x 14 to
             // 114, and its top edge at the spine is at y about 71.
             QPainterPath f = flame(QRectF(36, 6, 56, 66), 3);
             glow(p, f, ember, 6, 1.0);
             fillShape(p, f, Fill{QColor(0xff, 0xf0, 0x80), QColor(0xd0, 0x30, 0x08), 3});
             QPainterPath book = openBook(QPointF(64, 88), 100, 48);
             fillShape(p, book, Fill{QColor(0xf8, 0xec, 0xd0), QColor(0xb0, 0x98, 0x70), 3.5});
             p.setPen(QPen(withAlpha(QColor(0x6a, 0x50, 0x30), 0.8), 2));
             // Three text lines on each page, sloping 2 units down towards the spine. The ink line
             // at x 64 drawn after them marks the gutter.
             for (int i = 0; i < 3; ++i) {
                 p.drawLine(QPointF(24, 80 + i * 8), QPointF(56, 82 + i * 8));
                 p.drawLine(QPointF(72, 82 + i * 8), QPointF(104, 80 + i * 8));
             }
             p.setPen(QPen(ink, 2.5));
             p.drawLine(QPointF(64, 72), QPointF(64, 110));
         }},
        {"bleeding.png", health, Rim::Blood,
         [](QPainter& p) {
             // Three drops given as x, y and height. Each one is glowed, filled and given a sheen
             // in turn, so a later drop covers the drops before it.
             for (auto [x, y, h] :
                  std::initializer_list<T3>{{46.0, 14.0, 62.0}, {84.0, 30.0, 48.0}, {62.0, 70.0, 44.0}}) {
                 QPainterPath d = drop(QPointF(x, y), h);
                 glow(p, d, QColor(0xff, 0x20, 0x20), 5, 0.6);
                 fillShape(p, d, Fill{QColor(0xff, 0x50, 0x50), QColor(0x6a, 0x00, 0x08), 3.5});
                 sheen(p, d, 0.4);
             }
         }},
        {"prone.png", QColor(0x8a, 0x6a, 0x4a), Rim::Blood,
         [](QPainter& p) {
             QPainterPath ground = rect(12, 96, 104, 12, 4);
             fillShape(p, ground, Fill{QColor(0x9a, 0x7a, 0x50), QColor(0x4a, 0x32, 0x1a), 3});
             // A fallen figure: head, body and legs lying along the ground.
             QPainterPath figure = circle(QPointF(30, 84), 10);
             // The torso bar spans x 40 to 84 and the leg bar x 80 to 114. The arm is placed at
             // (58, 80) and turned -70 degrees so it sticks up from the body.
             figure = figure.united(rect(40, 78, 44, 14, 7)).united(rect(80, 82, 34, 10, 5));
             figure = figure.united(placed(rect(-4, -16, 8, 18, 4), QPointF(58, 80), -70));
             fillShape(p, figure, Fill{QColor(0xe8, 0xd0, 0xb0), QColor(0x8a, 0x6a, 0x4a), 3});
             QPainterPath arrow;
             // A downward arrow from y 8 to its tip at (64, 62), just above the fallen figure.
             arrow.moveTo(56, 8);
             arrow.lineTo(72, 8);
             arrow.lineTo(72, 38);
             arrow.lineTo(86, 38);
             arrow.lineTo(64, 62);
             arrow.lineTo(42, 38);
             arrow.lineTo(56, 38);
             arrow.closeSubpath();
             glow(p, arrow, QColor(0xff, 0x60, 0x40), 5, 0.8);
             fillShape(p, arrow, Fill{QColor(0xff, 0xb0, 0x90), QColor(0xb0, 0x20, 0x10), 3});
         }},
        {"righteousfury.png", QColor(0xe0, 0x90, 0x20), Rim::Iron,
         [](QPainter& p) {
             // Flame behind, sword in front. The two leaves at (56, 98) and (72, 98) are turned
             // -70 and 70 degrees to form a winged crossguard over the sword.
             QPainterPath f = flame(QRectF(40, 10, 48, 86), 3);
             glow(p, f, ember, 7, 1.0);
             fillShape(p, f, Fill{QColor(0xff, 0xe8, 0x80), QColor(0xe0, 0x40, 0x08), 2.5});
             QPainterPath s = placed(sword(86, 15), QPointF(64, 96), 0);
             glow(p, s, holy, 4, 0.8);
             fillShape(p, s, Fill{QColor(0xff, 0xff, 0xff), QColor(0x9a, 0x8a, 0x60), 3.5});
             QPainterPath wings =
                 leaf(QPointF(56, 98), 34, 12, -70).united(leaf(QPointF(72, 98), 34, 12, 70));
             fillShape(p, wings, Fill{paleGold, bronze, 2.5});
         }},
        {"solarorb.png", QColor(0xf0, 0xb0, 0x10), Rim::Iron,
         [](QPainter& p) {
             const QPointF c(64, 64);
             // The ray star is drawn first, so the orb covers its centre and leaves only the
             // points showing.
             QPainterPath rays = star(c, 56, 36, 12, -90);
             glow(p, rays, blaze, 8, 1.0);
             fillShape(p, rays, Fill{QColor(0xff, 0xe0, 0x60), QColor(0xe0, 0x70, 0x08), 3});
             QPainterPath orb = circle(c, 32);
             // The gradient centre is moved 10 units up and left of the orb's centre, so the
             // bright spot sits upper-left. Its radius of 40 is larger than the orb's 32, so the
             // last stop is only reached past the orb's edge on the far side.
             QRadialGradient g(c - QPointF(10, 10), 40);
             g.setColorAt(0, QColor(0xff, 0xff, 0xe8));
             g.setColorAt(0.6, QColor(0xff, 0xd0, 0x40));
             g.setColorAt(1, QColor(0xe0, 0x70, 0x08));
             p.setPen(QPen(ink, 3.5));
             p.setBrush(g);
             p.drawPath(orb);
         }},
        {"iceshield.png", ice, Rim::Iron,
         [ice](QPainter& p) {
             QPainterPath s = shield(QRectF(24, 14, 80, 100));
             glow(p, s, ice, 8, 1.0);
             fillShape(p, s, Fill{QColor(0xe8, 0xfa, 0xff), QColor(0x30, 0x80, 0xb8), 4});
             // The clip keeps the crack lines inside the shield. restore() drops both the clip and
             // the white pen before the snowflake is drawn.
             p.save();
             p.setClipPath(s);
             p.setPen(QPen(withAlpha(Qt::white, 0.7), 2.5));
             // Each pair is a line from its first point to its second; all five cracks meet at
             // (64, 64) under the snowflake.
             const QPointF lines[][2] = {{{40, 20}, {64, 64}},
                                         {{96, 28}, {64, 64}},
                                         {{64, 64}, {50, 110}},
                                         {{64, 64}, {84, 104}},
                                         {{24, 60}, {64, 64}}};
             for (const auto& l : lines)
                 p.drawLine(l[0], l[1]);
             p.restore();
             QPainterPath f = snowflake(QPointF(64, 62), 18);
             fillShape(p, f, Fill{Qt::white, QColor(0x80, 0xc8, 0xf0), 1.8});
         }},
        {"berserk.png", QColor(0xc0, 0x10, 0x10), Rim::Iron,
         [](QPainter& p) {
             // Ten rays 36 degrees apart, starting at 18 degrees, so none points straight up into
             // the axe head.
             for (int i = 0; i < 10; ++i) {
                 QPainterPath ray = placed(rect(-2, -60, 4, 20, 2), QPointF(64, 56), i * 36 + 18);
                 p.setPen(Qt::NoPen);
                 p.setBrush(withAlpha(QColor(0xff, 0x40, 0x30), 0.7));
                 p.drawPath(ray);
             }
             QPainterPath haft = rect(60, 24, 9, 96, 4);
             fillShape(p, haft, Fill{QColor(0xa0, 0x6a, 0x3a), wood, 3});
             // The axe head and the gem share x 64.5, the middle of the haft, which runs from x 60
             // to 69.
             QPainterPath head = placed(axeHead(74, true), QPointF(64.5, 44), 0);
             glow(p, head, QColor(0xff, 0x20, 0x20), 8, 1.2);
             fillShape(p, head, Fill{QColor(0xf8, 0xf4, 0xf4), QColor(0x5a, 0x40, 0x44), 3.5});
             fillShape(p, circle(QPointF(64.5, 44), 6), Fill{QColor(0xff, 0x60, 0x50), blood, 2});
         }},
        {"fortify.png", QColor(0x6a, 0x78, 0x90), Rim::Iron,
         [](QPainter& p) {
             QPainterPath t = tower(QPointF(64, 62), 96);
             fillShape(p, t, Fill{QColor(0xc8, 0xcc, 0xd8), QColor(0x44, 0x4a, 0x5a), 4});
             // The brick lines are clipped to the tower outline, so they stop at the walls, the
             // notches and the door.
             p.save();
             p.setClipPath(t);
             p.setPen(QPen(withAlpha(ink, 0.45), 2));
             for (int row = 0; row < 6; ++row) {
                 const double y = 48 + row * 11;
                 p.drawLine(QPointF(30, y), QPointF(98, y));
                 for (int col = 0; col < 4; ++col) {
                     // Odd rows move their joints 8 units right: row 0 has joints at x 38, 54, 70
                     // and 86, row 1 at 46, 62, 78 and 94, which gives a staggered bond.
                     const double x = 38 + col * 16 + (row % 2) * 8;
                     p.drawLine(QPointF(x, y), QPointF(x, y + 11));
                 }
             }
             p.restore();
             QPainterPath s = shield(QRectF(50, 50, 28, 32));
             fillShape(p, s, Fill{QColor(0x60, 0x90, 0xff), QColor(0x10, 0x30, 0x90), 2.5});
         }},
        {"blockchance.png", QColor(0x7a, 0x5a, 0x3a), Rim::Gold,
         [](QPainter& p) {
             const QPointF c(64, 64);
             QPainterPath s = circle(c, 50);
             fillShape(p, s, Fill{QColor(0xb0, 0x7a, 0x44), QColor(0x4a, 0x28, 0x0e), 4});
             // The plank lines run at x 22 to 106 in steps of 14 and are clipped to the disc. The
             // metal rim is filled after restore(), so it covers their ends.
             p.save();
             p.setClipPath(s);
             p.setPen(QPen(withAlpha(ink, 0.5), 2));
             for (int i = -3; i <= 3; ++i)
                 p.drawLine(QPointF(c.x() + i * 14, 10), QPointF(c.x() + i * 14, 118));
             p.restore();
             QPainterPath rimPath = circle(c, 50).subtracted(circle(c, 42));
             fillShape(p, rimPath, Fill{QColor(0xd0, 0xd4, 0xdc), ironDark, 2.5});
             // Eight rivets every 45 degrees at radius 46, the middle of the rim ring between 42
             // and 50.
             for (int i = 0; i < 8; ++i) {
                 const double a = i * M_PI / 4;
                 fillShape(p, circle(QPointF(c.x() + 46 * std::cos(a), c.y() + 46 * std::sin(a)), 3),
                           Fill{Qt::white, iron, 1.2});
             }
             QPainterPath boss = circle(c, 15);
             fillShape(p, boss, Fill{QColor(0xf0, 0xf0, 0xf8), iron, 3});
             sheen(p, boss, 0.6);
         }},
        {"damage.png", QColor(0xc0, 0x40, 0x10), Rim::Gold,
         [](QPainter& p) {
             QPainterPath s = placed(sword(84, 13), QPointF(44, 92), 0);
             glow(p, s, ember, 5, 0.8);
             fillShape(p, s, Fill{QColor(0xf8, 0xf8, 0xff), iron, 3.5});
             // Chevrons at y 38, 62 and 86. The green channel rises from 0x90 by 30 per step (144,
             // 174, 204), so each lower chevron is more yellow.
             for (int i = 0; i < 3; ++i) {
                 QPainterPath chevron;
                 const double y = 38 + i * 24;
                 chevron.moveTo(72, y + 14);
                 chevron.lineTo(92, y - 4);
                 chevron.lineTo(112, y + 14);
                 strokeLine(p, chevron, QColor(0xff, 0x90 + i * 30, 0x30), 8, 2.5);
             }
         }},
        {"bear.png", QColor(0x7a, 0x4a, 0x20), Rim::Gold,
         [](QPainter& p) {
             // The paw print is a single united path, so one glow and one fill cover the pad, toes
             // and claws.
             QPainterPath pawPrint = paw(QPointF(64, 66), 100);
             glow(p, pawPrint, QColor(0xd0, 0x90, 0x50), 5, 0.6);
             fillShape(p, pawPrint, Fill{QColor(0xc0, 0x88, 0x50), QColor(0x3a, 0x1e, 0x08), 3.5});
         }},
        {"serpent.png", QColor(0x20, 0x90, 0x70), Rim::Gold,
         [](QPainter& p) {
             // With c=(64, 66) and s=100, the head is centred at (86, 32). The eye at (90, 29)
             // sits on it, and the tongue starts at (100, 34), near the head's right end.
             QPainterPath snake = serpentBody(QPointF(64, 66), 100);
             glow(p, snake, QColor(0x40, 0xff, 0xa0), 5, 0.6);
             fillShape(p, snake, Fill{QColor(0x90, 0xe8, 0x80), QColor(0x10, 0x50, 0x30), 3.5});
             p.setPen(Qt::NoPen);
             p.setBrush(blaze);
             p.drawEllipse(QPointF(90, 29), 3, 2.5);
             QPainterPath tongue;
             // The second moveTo starts a separate subpath from the fork point, which draws the
             // lower tine of the forked tongue.
             tongue.moveTo(100, 34);
             tongue.lineTo(110, 38);
             tongue.lineTo(114, 34);
             tongue.moveTo(110, 38);
             tongue.lineTo(112, 43);
             strokeLine(p, tongue, QColor(0xe0, 0x20, 0x30), 2, 0.8);
         }},
        {"tome.png", QColor(0x6a, 0x30, 0xa0), Rim::Gold,
         [](QPainter& p) {
             // The pages are drawn first, offset right of the cover, so their edge shows beside
             // it. The spine and the corner studs are then laid over the cover.
             QPainterPath pages = rect(32, 22, 66, 88, 4);
             fillShape(p, pages, Fill{QColor(0xf8, 0xf0, 0xd8), QColor(0xb8, 0xa8, 0x88), 3});
             QPainterPath cover = rect(24, 16, 70, 90, 6);
             glow(p, cover, QColor(0xb0, 0x60, 0xff), 5, 0.6);
             fillShape(p, cover, Fill{QColor(0x9a, 0x50, 0xd8), QColor(0x2a, 0x0c, 0x48), 3.5});
             QPainterPath spine = rect(24, 16, 12, 90, 4);
             fillShape(p, spine, Fill{QColor(0x6a, 0x30, 0xa0), QColor(0x1a, 0x06, 0x30), 2.5});
             for (QPointF corner : {QPointF(90, 20), QPointF(90, 102)})
                 fillShape(p, circle(corner, 6), Fill{paleGold, bronze, 2});
             QPainterPath emblem = star(QPointF(64, 60), 20, 8, 4);
             glow(p, emblem, QColor(0xff, 0xd0, 0x60), 4, 0.9);
             fillShape(p, emblem, Fill{paleGold, bronze, 2.5});
         }},
        {"chalice.png", gold, Rim::Gold,
         [](QPainter& p) {
             // For s=96 at (64, 64), the bowl's top edge is at y 20.8 and spans x 25.6 to 102.4.
             // The wine ellipse (x 30 to 98, y 16 to 28) sits across that rim like a liquid
             // surface.
             QPainterPath cup = chaliceShape(QPointF(64, 64), 96);
             glow(p, cup, gold, 5, 0.7);
             fillShape(p, cup, Fill{QColor(0xff, 0xf0, 0xb8), QColor(0x8a, 0x5a, 0x10), 4});
             QPainterPath wine;
             wine.addEllipse(QRectF(30, 16, 68, 12));
             fillShape(p, wine, Fill{QColor(0xd0, 0x20, 0x40), QColor(0x60, 0x04, 0x14), 2.5});
             fillShape(p, circle(QPointF(64, 56), 7), Fill{QColor(0xff, 0x60, 0x60), blood, 2});
         }},
        {"healing.png", QColor(0x30, 0xb0, 0x50), Rim::Gold,
         [](QPainter& p) {
             // Two 28-wide rounded bars centred at (64, 64), united so the plus gets one outline
             // and one sheen.
             QPainterPath plus = rect(22, 50, 84, 28, 8).united(rect(50, 22, 28, 84, 8));
             glow(p, plus, QColor(0x80, 0xff, 0x90), 8, 1.1);
             fillShape(p, plus, Fill{QColor(0xd8, 0xff, 0xd8), QColor(0x18, 0x8a, 0x30), 4});
             sheen(p, plus, 0.4);
             for (QPointF at : {QPointF(24, 26), QPointF(104, 100), QPointF(102, 28)}) {
                 QPainterPath s = star(at, 8, 2.5, 4, 0);
                 fillShape(p, s, Fill{Qt::white, QColor(0xa0, 0xff, 0xa0), 1, ink, false});
             }
         }},
        {"resistance.png", QColor(0x6a, 0x6a, 0x80), Rim::Gold,
         [](QPainter& p) {
             QPainterPath s = shield(QRectF(20, 12, 88, 104));
             glow(p, s, QColor(0xd0, 0xd8, 0xff), 5, 0.6);
             fillShape(p, s, Fill{QColor(0xd8, 0xdc, 0xe8), QColor(0x34, 0x38, 0x48), 4});
             // The inner shield is only stroked, which gives a border line inside the outer
             // shield's edge.
             QPainterPath inner = shield(QRectF(30, 22, 68, 84));
             p.setPen(QPen(withAlpha(ink, 0.5), 2));
             p.setBrush(Qt::NoBrush);
             p.drawPath(inner);
             // The four elements it wards against, one orb each.
             const QColor colours[] = {QColor(0xff, 0x70, 0x20), QColor(0x70, 0xd0, 0xff),
                                       QColor(0x80, 0xe0, 0x30), QColor(0xff, 0xe8, 0x60)};
             const QPointF at[] = {{48, 46}, {80, 46}, {48, 76}, {80, 76}};
             for (int i = 0; i < 4; ++i) {
                 QPainterPath orb = circle(at[i], 12);
                 glow(p, orb, colours[i], 4, 1.0);
                 fillShape(p, orb, Fill{lighter(colours[i], 0.6), darker(colours[i], 0.4), 2.5});
             }
             // Each symbol sits on its orb: the flame box centred at (48, 45), the snowflake at
             // (80, 46), the drop over the orb at (48, 76), and the bolt box centred at (80, 76).
             // All are filled without an outline.
             fillShape(p, flame(QRectF(42, 36, 12, 18), 1),
                       Fill{Qt::white, QColor(0xff, 0xa0, 0x40), 0, ink, false});
             fillShape(p, snowflake(QPointF(80, 46), 8),
                       Fill{Qt::white, QColor(0xa0, 0xe0, 0xff), 0, ink, false});
             fillShape(p, drop(QPointF(48, 67), 16),
                       Fill{Qt::white, QColor(0xb0, 0xff, 0x80), 0, ink, false});
             fillShape(p, bolt(QRectF(73, 66, 14, 20)),
                       Fill{Qt::white, QColor(0xff, 0xf0, 0x90), 0, ink, false});
         }},
        {"ironheart.png", QColor(0x6a, 0x70, 0x80), Rim::Gold,
         [](QPainter& p) {
             QPainterPath h = heart(QPointF(64, 64), 100);
             glow(p, h, QColor(0xff, 0x60, 0x40), 6, 0.5);
             fillShape(p, h, Fill{QColor(0xe0, 0xe4, 0xec), QColor(0x30, 0x34, 0x40), 4});
             // The two bands at y 54 and 80 are clipped to the heart, so they read as plate seams.
             p.save();
             p.setClipPath(h);
             p.setPen(QPen(withAlpha(ink, 0.6), 2.5));
             p.drawLine(QPointF(14, 54), QPointF(114, 54));
             p.drawLine(QPointF(14, 80), QPointF(114, 80));
             p.restore();
             for (QPointF r : {QPointF(30, 46), QPointF(98, 46), QPointF(44, 66), QPointF(84, 66),
                               QPointF(64, 90), QPointF(64, 66)})
                 fillShape(p, circle(r, 4), Fill{Qt::white, iron, 1.5});
             // From here to the end of this lambda, the local name ember refers to this path and
             // no longer to the palette colour of that name. The core covers the rivet at (64,
             // 66).
             QPainterPath ember = circle(QPointF(64, 66), 9);
             glow(p, ember, QColor(0xff, 0x60, 0x20), 5, 1.0);
             fillShape(p, ember, Fill{QColor(0xff, 0xd0, 0x80), QColor(0xd0, 0x30, 0x10), 2});
         }},
        {"stormfury.png", QColor(0x30, 0x70, 0xe0), Rim::Gold,
         [](QPainter& p) {
             // Three overlapping circles plus a rounded base bar make one cloud outline. The bolt
             // is filled after it, so it hangs in front of the cloud.
             QPainterPath cloud = circle(QPointF(40, 40), 18)
                                      .united(circle(QPointF(64, 30), 22))
                                      .united(circle(QPointF(88, 40), 18));
             cloud = cloud.united(rect(24, 38, 80, 20, 10));
             fillShape(p, cloud, Fill{QColor(0x9a, 0xa4, 0xc0), QColor(0x2a, 0x30, 0x48), 3.5});
             QPainterPath b = bolt(QRectF(40, 44, 52, 78));
             glow(p, b, QColor(0x80, 0xd0, 0xff), 8, 1.2);
             fillShape(p, b, Fill{Qt::white, QColor(0x40, 0xa0, 0xff), 3.5});
         }},
        {"lightbringer.png", QColor(0xe0, 0xc0, 0x60), Rim::Gold,
         [](QPainter& p) {
             // Ten rays 36 degrees apart around (64, 68), drawn without a pen before the lantern,
             // so the lantern body covers their inner ends.
             for (int i = 0; i < 10; ++i) {
                 QPainterPath ray = placed(rect(-2, -62, 4, 26, 2), QPointF(64, 68), i * 36);
                 p.setPen(Qt::NoPen);
                 p.setBrush(withAlpha(holy, 0.65));
                 p.drawPath(ray);
             }
             // The handle is the upper half circle over (64, 30), from x 50 to 78. Its ends are
             // level with the lantern roof's apex, which is at y 30 for s=84.
             QPainterPath handle = arcPath(QPointF(64, 30), 14, 0, 180);
             strokeLine(p, handle, paleGold, 4, 2);
             QPainterPath l = lantern(QPointF(64, 72), 84);
             fillShape(p, l, Fill{QColor(0xe0, 0xc0, 0x70), bronze, 3.5});
             // The window (x 47 to 81, y 56 to 92) fits inside the lantern body, which spans x
             // 42.16 to 85.84 and y 51 to 97.2. Window and flame are drawn last so they stay
             // bright.
             QPainterPath window = rect(47, 56, 34, 36, 5);
             glow(p, window, holy, 8, 1.3);
             fillShape(p, window, Fill{QColor(0xff, 0xff, 0xf0), QColor(0xff, 0xc0, 0x40), 2.5});
             fillShape(p, flame(QRectF(56, 62, 16, 26), 1), Fill{Qt::white, blaze, 1.5});
         }},
        {"dawnshard.png", QColor(0xe0, 0x70, 0x70), Rim::Gold,
         [](QPainter& p) {
             // Intersecting the circle with the area above y 96 leaves only the upper half, a sun
             // rising on the horizon bar drawn at y 96 to 99.
             QPainterPath sun = circle(QPointF(64, 96), 44).intersected(rect(0, 0, 128, 96));
             glow(p, sun, QColor(0xff, 0xa0, 0x60), 8, 1.0);
             fillShape(p, sun, Fill{QColor(0xff, 0xd0, 0x90), QColor(0xe0, 0x50, 0x40), 3});
             p.fillRect(QRectF(8, 96, 112, 3), ink);
             QPainterPath shard;
             shard.moveTo(64, 8);
             shard.lineTo(82, 44);
             shard.lineTo(70, 104);
             shard.lineTo(58, 104);
             shard.lineTo(46, 44);
             shard.closeSubpath();
             glow(p, shard, QColor(0xff, 0xc0, 0xd0), 6, 1.0);
             fillShape(p, shard, Fill{QColor(0xff, 0xf0, 0xf4), QColor(0xd0, 0x60, 0x80), 3.5});
             p.setPen(QPen(withAlpha(Qt::white, 0.8), 2));
             p.drawLine(QPointF(64, 12), QPointF(64, 100));
         }},
        {"celestial.png", QColor(0x90, 0x80, 0xe0), Rim::Gold,
         [](QPainter& p) {
             // The dashed lines start at the big star's centre and end at the first two small
             // stars, (96, 28) and (100, 92).
             QPainterPath big = star(QPointF(58, 62), 46, 10, 4);
             glow(p, big, QColor(0xd0, 0xc8, 0xff), 8, 1.2);
             fillShape(p, big, Fill{Qt::white, QColor(0x90, 0x80, 0xe0), 3});
             for (auto [x, y, r] : std::initializer_list<T3>{
                      {96.0, 28.0, 14.0}, {100.0, 92.0, 10.0}, {24.0, 104.0, 8.0}, {26.0, 24.0, 7.0}}) {
                 QPainterPath s = star(QPointF(x, y), r, r * 0.3, 4);
                 fillShape(p, s, Fill{Qt::white, QColor(0xb0, 0xa8, 0xf0), 2});
             }
             p.setPen(QPen(withAlpha(QColor(0xd0, 0xc8, 0xff), 0.5), 1.5, Qt::DashLine));
             p.drawLine(QPointF(58, 62), QPointF(96, 28));
             p.drawLine(QPointF(58, 62), QPointF(100, 92));
         }},
        {"moonlit.png", QColor(0x40, 0x60, 0xa0), Rim::Gold,
         [](QPainter& p) {
             // A crescent moon, with three small stars beside it on its right.
             QPainterPath moon = crescent(QPointF(58, 66), 44, 0.55);
             glow(p, moon, QColor(0xc0, 0xd8, 0xff), 8, 1.0);
             fillShape(p, moon, Fill{QColor(0xf8, 0xfc, 0xff), QColor(0x70, 0x88, 0xc0), 4});
             for (auto [x, y, r] :
                  std::initializer_list<T3>{{92.0, 34.0, 10.0}, {104.0, 64.0, 6.0}, {84.0, 92.0, 7.0}}) {
                 QPainterPath s = star(QPointF(x, y), r, r * 0.35, 4);
                 fillShape(p, s, Fill{Qt::white, QColor(0xb0, 0xc8, 0xff), 1.5});
             }
         }},
        {"gravebound.png", QColor(0x50, 0x70, 0x50), Rim::Gold,
         [](QPainter& p) {
             QPainterPath stoneShape;
             // A headstone with a rounded top: the curve from (34, 44) to (94, 44) has control
             // points at y 8. The chain at y 92 is drawn across it last.
             stoneShape.moveTo(34, 112);
             stoneShape.lineTo(34, 44);
             stoneShape.cubicTo(34, 8, 94, 8, 94, 44);
             stoneShape.lineTo(94, 112);
             stoneShape.closeSubpath();
             glow(p, stoneShape, QColor(0x80, 0xff, 0x90), 6, 0.6);
             fillShape(p, stoneShape, Fill{QColor(0xb0, 0xc0, 0xb0), QColor(0x38, 0x44, 0x3a), 4});
             fillShape(p, skull(QPointF(64, 56), 34),
                       Fill{QColor(0xd0, 0xff, 0xc0), QColor(0x60, 0x90, 0x60), 2.5});
             chainLinks(p, QPointF(14, 92), QPointF(114, 92), 7, QColor(0x8a, 0x8e, 0x96));
         }},
        {"nightfall.png", QColor(0x3a, 0x20, 0x70), Rim::Gold,
         [](QPainter& p) {
             // The bat is filled over the moon disc. Its head is centred at (64, 70) for s=100 at
             // (64, 72), so the red eyes at (61, 70) and (67, 70) land on it.
             QPainterPath moon = circle(QPointF(64, 54), 38);
             glow(p, moon, QColor(0xb0, 0x80, 0xff), 8, 0.9);
             fillShape(p, moon, Fill{QColor(0xe8, 0xd8, 0xff), QColor(0x7a, 0x5a, 0xb0), 3});
             QPainterPath b = bat(QPointF(64, 72), 100);
             fillShape(p, b, Fill{QColor(0x3a, 0x2a, 0x50), QColor(0x0a, 0x06, 0x14), 3});
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(0xff, 0x40, 0x40));
             p.drawEllipse(QPointF(61, 70), 1.8, 1.8);
             p.drawEllipse(QPointF(67, 70), 1.8, 1.8);
         }},
        {"shadowstrike.png", QColor(0x6a, 0x20, 0xa0), Rim::Gold,
         [](QPainter& p) {
             // Three slashes, each fainter and thinner than the last: alpha 0.9, 0.7, 0.5 and
             // width 5, 4, 3.
             for (int i = 0; i < 3; ++i) {
                 QPainterPath slashPath;
                 slashPath.moveTo(18 + i * 14, 104 - i * 6);
                 slashPath.cubicTo(40 + i * 14, 70, 70 + i * 10, 40, 110, 20 + i * 12);
                 strokeLine(p, slashPath, withAlpha(QColor(0xc0, 0x70, 0xff), 0.9 - i * 0.2), 5 - i, 1.5);
             }
             QPainterPath d = placed(dagger(76, 14), QPointF(48, 84), 40);
             glow(p, d, QColor(0xa0, 0x40, 0xff), 7, 1.0);
             fillShape(p, d, Fill{QColor(0x6a, 0x50, 0x8a), QColor(0x10, 0x06, 0x1c), 3.5});
         }},
        {"whispering.png", teal, Rim::Gold,
         [](QPainter& p) {
             // Draws one wisp with a face at size s. The glow is drawn before the opacity is set,
             // so it stays full strength. save() and restore() limit the opacity, pen and brush
             // changes to the body and face.
             auto wisp = [&p](QPointF c, double s, double alpha) {
                 QPainterPath w;
                 w.moveTo(c.x(), c.y() - s * 0.5);
                 w.cubicTo(c.x() + s * 0.4, c.y() - s * 0.5, c.x() + s * 0.45, c.y() + s * 0.1,
                           c.x() + s * 0.1, c.y() + s * 0.3);
                 w.cubicTo(c.x() - s * 0.1, c.y() + s * 0.45, c.x() + s * 0.2, c.y() + s * 0.6,
                           c.x() - s * 0.25, c.y() + s * 0.55);
                 w.cubicTo(c.x() - s * 0.1, c.y() + s * 0.4, c.x() - s * 0.45, c.y() + s * 0.2,
                           c.x() - s * 0.4, c.y() - s * 0.1);
                 w.cubicTo(c.x() - s * 0.38, c.y() - s * 0.4, c.x() - s * 0.2, c.y() - s * 0.5, c.x(),
                           c.y() - s * 0.5);
                 w.closeSubpath();
                 glow(p, w, QColor(0x60, 0xff, 0xe0), s * 0.08, 0.9);
                 p.save();
                 p.setOpacity(alpha);
                 fillShape(p, w, Fill{QColor(0xe0, 0xff, 0xf8), QColor(0x20, 0x90, 0x80), 2.5});
                 p.setPen(Qt::NoPen);
                 p.setBrush(QColor(0x06, 0x30, 0x2a));
                 p.drawEllipse(QPointF(c.x() - s * 0.12, c.y() - s * 0.18), s * 0.06, s * 0.09);
                 p.drawEllipse(QPointF(c.x() + s * 0.12, c.y() - s * 0.18), s * 0.06, s * 0.09);
                 p.drawEllipse(QPointF(c.x(), c.y() + s * 0.02), s * 0.07, s * 0.05);
                 p.restore();
             };
             // The small, fainter wisp is drawn first, so the large one covers it where they
             // overlap.
             wisp(QPointF(92, 40), 40, 0.7);
             wisp(QPointF(54, 66), 70, 1.0);
         }},
        {"lifeleechpoison.png", QColor(0x60, 0xa0, 0x20), Rim::Blood,
         [](QPainter& p) {
             QPainterPath fangs;
             // Two fangs centred on x 40 and 88. Each one tapers from 28 wide at y 14 to a tip at
             // (x+2, 84), and both are united to share one outline.
             for (double x : {40.0, 88.0}) {
                 QPainterPath fang;
                 fang.moveTo(x - 14, 14);
                 fang.cubicTo(x - 14, 50, x - 6, 70, x + 2, 84);
                 fang.cubicTo(x + 6, 66, x + 14, 44, x + 14, 14);
                 fang.closeSubpath();
                 fangs = fangs.united(fang);
             }
             fillShape(p, fangs, Fill{Qt::white, QColor(0xb0, 0xa8, 0x90), 3.5});
             // The bool chooses the green poison colours or the red blood colours for both the
             // glow and the fill. The first two drops hang just below the fang tips.
             for (auto [x, y, h, green] : std::initializer_list<T4>{
                      {42.0, 86.0, 28.0, true}, {90.0, 86.0, 24.0, false}, {66.0, 98.0, 20.0, true}}) {
                 QPainterPath d = drop(QPointF(x, y), h);
                 glow(p, d, green ? QColor(0x90, 0xff, 0x40) : QColor(0xff, 0x30, 0x30), 4, 0.8);
                 fillShape(p, d,
                           green ? Fill{QColor(0xc0, 0xff, 0x60), QColor(0x2a, 0x70, 0x08), 2.5}
                                 : Fill{QColor(0xff, 0x60, 0x60), blood, 2.5});
             }
         }},
        {"shadowform.png", shadow, Rim::Arcane,
         [](QPainter& p) {
             // Six smoke puffs from x 24 to 104, at y 104 and 96 in turn. Only glow is drawn for
             // them, no fill, so they read as soft haze behind the figure.
             for (int i = 0; i < 6; ++i) {
                 QPainterPath smoke = circle(QPointF(24 + i * 16, 104 - (i % 2) * 8), 14);
                 glow(p, smoke, QColor(0x6a, 0x30, 0xa0), 6, 0.7);
             }
             QPainterPath figure = hooded(QPointF(64, 62), 90);
             glow(p, figure, QColor(0x9a, 0x40, 0xff), 7, 0.9);
             fillShape(p, figure, Fill{QColor(0x3a, 0x2a, 0x50), QColor(0x08, 0x04, 0x10), 3.5});
             p.setPen(Qt::NoPen);
             p.setBrush(ink);
             // The ink oval darkens the face inside the hood. The eyes are glowed and then filled
             // over it.
             p.drawEllipse(QRectF(48, 28, 32, 30));
             QPainterPath eyes = circle(QPointF(57, 43), 3.6).united(circle(QPointF(71, 43), 3.6));
             glow(p, eyes, QColor(0xd0, 0x80, 0xff), 4, 1.5);
             p.setBrush(QColor(0xf0, 0xd8, 0xff));
             p.drawPath(eyes);
         }},
        // The demo world's abilities.
        {"slash.png", QColor(0xa0, 0x20, 0x20), Rim::Iron,
         [](QPainter& p) {
             // Three arcs around (20, 110) with radius 70, 84 and 98, each sweeping 80 degrees
             // from 5 degrees. The middle one is paler and thicker to read as the main cut.
             for (int i = 0; i < 3; ++i) {
                 QPainterPath arc = arcPath(QPointF(20, 110), 70 + i * 14, 5, 80);
                 strokeLine(p, arc, i == 1 ? QColor(0xff, 0xf0, 0xe0) : QColor(0xff, 0x70, 0x50),
                            i == 1 ? 7 : 4, 2);
             }
             QPainterPath s = placed(sword(80, 13), QPointF(36, 96), 50);
             fillShape(p, s, Fill{QColor(0xf8, 0xf8, 0xff), iron, 3.5});
         }},
        {"firebolt.png", QColor(0xd0, 0x50, 0x10), Rim::Iron,
         [](QPainter& p) {
             // The flame is built around the origin, from y -70 down to 14, then moved to (54, 74)
             // and turned -135 degrees so the tail trails down-left. The head at (82, 46) is drawn
             // last, over the flame's end.
             QPainterPath trail = placed(flame(QRectF(-22, -70, 44, 84), 3), QPointF(54, 74), -135);
             glow(p, trail, ember, 8, 1.0);
             fillShape(p, trail, Fill{QColor(0xff, 0xe0, 0x70), QColor(0xc0, 0x20, 0x08), 3});
             QPainterPath head = circle(QPointF(82, 46), 20);
             glow(p, head, blaze, 8, 1.4);
             fillShape(p, head, Fill{QColor(0xff, 0xff, 0xe0), QColor(0xff, 0x80, 0x10), 3});
         }},
        {"mend.png", QColor(0xc0, 0xa0, 0x30), Rim::Iron,
         [](QPainter& p) {
             // Eight rays 45 degrees apart, starting at 22.5 degrees, so none lines up with the
             // vertical axis through the heart and hands.
             for (int i = 0; i < 8; ++i) {
                 QPainterPath ray = placed(rect(-2, -58, 4, 22, 2), QPointF(64, 64), i * 45 + 22.5);
                 p.setPen(Qt::NoPen);
                 p.setBrush(withAlpha(holy, 0.6));
                 p.drawPath(ray);
             }
             // Two cupped hands holding a glowing heart.
             QPainterPath hands;
             hands.moveTo(14, 78);
             hands.cubicTo(20, 96, 40, 108, 64, 108);
             hands.cubicTo(88, 108, 108, 96, 114, 78);
             hands.lineTo(104, 74);
             hands.cubicTo(96, 88, 82, 94, 64, 94);
             hands.cubicTo(46, 94, 32, 88, 24, 74);
             hands.closeSubpath();
             // The heart is drawn before the hands, so the cupped hands overlap its lower part.
             QPainterPath h = heart(QPointF(64, 62), 54);
             glow(p, h, QColor(0xff, 0xd0, 0x80), 8, 1.3);
             fillShape(p, h, Fill{QColor(0xff, 0xe8, 0xc0), QColor(0xe0, 0x60, 0x40), 3});
             fillShape(p, hands, Fill{QColor(0xf0, 0xd0, 0xa8), QColor(0x9a, 0x70, 0x48), 3});
         }},
    };
}

} // namespace

// Paints every icon from icons() into its own 128 tile with its accent colour and rim, and hands
// each picture to the sink under assets/ui/icons/ plus the entry's file name.
void drawEffectIcons(AssetSink& sink) {
    for (const Icon& icon : icons()) {
        sink.picture(QStringLiteral("assets/ui/icons/") + QLatin1String(icon.file),
                     iconTile(kIconSize, icon.accent, icon.rim, icon.glyph));
    }
}

} // namespace quenlor::artgen
