// Portraits: the demo world's creatures and the generic keys of the portrait rules (fighters, guards,
// the lich), pets, player races and sexes, and camp folk. Humanoids share one bust builder so that
// every face is drawn the same way; beasts are drawn one by one.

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

// Side of every portrait in pixels. The drawing code works in a 0..128 square; impPortrait scales
// by 192 / 128 = 1.5 to draw into that same space on a finished portrait.
constexpr int kPortraitSize = 192;

enum class Ears { Round, Pointed, Long, Huge };
enum class Hair { None, Short, Long, Braids, Bun, Mohawk, Wild };
enum class Headgear { None, Horned, Kettle, Crested, Closed, Cap, Plumed, Crown, Coif, Hood, GoldHelm };
enum class Torso { Robe, Leather, Plate, Mail, Tunic };

// The look of one humanoid, read by bust and the draw functions it calls. The defaults give a
// round-eared, short-haired, bareheaded figure in a tunic; presets change only the fields they
// need.
struct Bust {
    QColor skin = QColor(0xd8, 0xa8, 0x88);
    QColor hair = QColor(0x4a, 0x30, 0x1c);
    QColor eyes = QColor(0x3a, 0x5a, 0x7a);
    QColor cloth = QColor(0x5a, 0x3a, 0x2a);
    QColor trim = palette::brass;
    Ears ears = Ears::Round;
    Hair hairStyle = Hair::Short;
    Headgear gear = Headgear::None;
    Torso torso = Torso::Tunic;
    bool female = false;
    bool beard = false;
    bool longBeard = false;
    bool tusks = false;
    bool scar = false;
    bool glowingEyes = false;
    bool skullFace = false;
    double jaw = 1.0; // width of the lower face
    // Scales the head outline about its centre, as well as the ear offset and the eye spacing.
    double headScale = 1.0;
    QString emblem; // "keys", "spear", "whip", "shield" held or worn
};

// Draws both ears, called before the head is filled so that the head outline covers their inner
// edge. The ears sit 21 * headScale from the head centre and 2 below it. Every non-round ear gets
// a crease line, reaching 7 units out for pointed ears and 14 for long or huge ones.
void drawEars(QPainter& p, const Bust& b, QPointF head) {
    const Fill skin{lighter(b.skin, 0.12), darker(b.skin, 0.35), 3};
    for (int side : {-1, 1}) {
        QPainterPath ear;
        const double x = head.x() + side * 21 * b.headScale;
        const double y = head.y() + 2;
        switch (b.ears) {
        case Ears::Round:
            // Round ears are plain ellipses set 2 units further out. The other styles are closed
            // curves whose x offsets are multiplied by side, so one path mirrors to either ear.
            ear = ellipse(QPointF(x + side * 2, y), 5, 8);
            break;
        case Ears::Pointed:
            ear.moveTo(x, y - 6);
            ear.lineTo(x + side * 12, y - 14);
            ear.lineTo(x + side * 4, y + 8);
            ear.closeSubpath();
            break;
        case Ears::Long:
            ear.moveTo(x, y - 4);
            ear.cubicTo(x + side * 14, y - 12, x + side * 24, y - 26, x + side * 28, y - 30);
            ear.cubicTo(x + side * 20, y - 14, x + side * 12, y + 2, x + side * 2, y + 9);
            ear.closeSubpath();
            break;
        case Ears::Huge:
            ear.moveTo(x, y - 10);
            ear.cubicTo(x + side * 22, y - 22, x + side * 36, y - 20, x + side * 42, y - 16);
            ear.cubicTo(x + side * 30, y - 2, x + side * 18, y + 10, x + side * 2, y + 10);
            ear.closeSubpath();
            break;
        }
        fillShape(p, ear, skin);
        if (b.ears != Ears::Round) {
            p.setPen(QPen(withAlpha(darker(b.skin, 0.5), 0.6), 1.5));
            p.drawLine(QPointF(x + side * 3, y),
                       QPointF(x + side * (b.ears == Ears::Pointed ? 7 : 14), y - 8));
        }
    }
}

// An egg-shaped head from 30 * s above the centre down to the chin at 31 * s below, widest (24 *
// s) a little above the centre. jaw multiplies only the x of the lower curves: for an orc (jaw
// 1.3, scale 1.05) those control points sit 27.3 out instead of 20.
QPainterPath headShape(const Bust& b, QPointF c) {
    const double s = b.headScale;
    QPainterPath head;
    head.moveTo(c.x(), c.y() - 30 * s);
    head.cubicTo(c.x() + 22 * s, c.y() - 30 * s, c.x() + 24 * s, c.y() - 8 * s, c.x() + 22 * s,
                 c.y() + 6 * s);
    head.cubicTo(c.x() + 20 * s * b.jaw, c.y() + 22 * s, c.x() + 10 * s * b.jaw, c.y() + 30 * s, c.x(),
                 c.y() + 31 * s);
    head.cubicTo(c.x() - 10 * s * b.jaw, c.y() + 30 * s, c.x() - 20 * s * b.jaw, c.y() + 22 * s,
                 c.x() - 22 * s, c.y() + 6 * s);
    head.cubicTo(c.x() - 24 * s, c.y() - 8 * s, c.x() - 22 * s, c.y() - 30 * s, c.x(), c.y() - 30 * s);
    head.closeSubpath();
    return head;
}

// Shoulders and chest form one shape spanning x 10 to 118 and y 94 to 128, the bottom of the
// portrait square. It is then dressed by torso kind.
void drawTorso(QPainter& p, const Bust& b) {
    QPainterPath body;
    body.moveTo(10, 128);
    body.cubicTo(12, 108, 26, 98, 46, 94);
    body.lineTo(82, 94);
    body.cubicTo(102, 98, 116, 108, 118, 128);
    body.closeSubpath();
    switch (b.torso) {
    case Torso::Plate: {
        fillShape(p, body, Fill{QColor(0xc8, 0xcc, 0xd8), QColor(0x3a, 0x3e, 0x4a), 3});
        // Pauldrons sit 42 units to either side of the centre line, each with a rivet.
        for (int side : {-1, 1}) {
            QPainterPath pauldron = ellipse(QPointF(64 + side * 42, 106), 20, 13);
            fillShape(p, pauldron, Fill{QColor(0xe0, 0xe4, 0xee), QColor(0x4a, 0x4e, 0x5a), 3});
            fillShape(p, circle(QPointF(64 + side * 42, 104), 2.5), Fill{paleGold, bronze, 1});
        }
        // A dark seam runs down the breastplate's centre line at x 64.
        p.setPen(QPen(withAlpha(ink, 0.5), 2));
        p.drawLine(QPointF(64, 98), QPointF(64, 128));
        break;
    }
    case Torso::Mail: {
        fillShape(p, body, Fill{QColor(0xa0, 0xa4, 0xb0), QColor(0x30, 0x32, 0x3c), 3});
        p.save();
        p.setClipPath(body);
        p.setPen(QPen(withAlpha(ink, 0.35), 1.2));
        p.setBrush(Qt::NoBrush);
        // Rings go in rows every 5 units, with every other row shifted by 3 so they interlock.
        // Each ring is a lower half-arc; Qt angles are in 1/16 degree, so this is a start of 180
        // and a span of 180. The clip keeps the rings inside the body, and restore drops it before
        // the tabard.
        for (int y = 96; y < 128; y += 5)
            for (int x = 10 + (y / 5 % 2) * 3; x < 120; x += 6)
                p.drawArc(QRectF(x, y, 6, 6), 180 * 16, 180 * 16);
        p.restore();
        // Mail gets a cloth tabard down the chest in the figure's cloth colour.
        QPainterPath tabard = rect(50, 98, 28, 30, 2);
        fillShape(p, tabard, Fill{lighter(b.cloth, 0.15), darker(b.cloth, 0.4), 2.5});
        break;
    }
    case Torso::Leather:
        fillShape(p, body, Fill{QColor(0x9a, 0x6a, 0x40), QColor(0x3a, 0x22, 0x10), 3});
        // Leather shows dashed stitching down both sides and a belt across the chest.
        p.setPen(QPen(withAlpha(QColor(0xe0, 0xc0, 0x90), 0.5), 1.2, Qt::DashLine));
        p.drawLine(QPointF(40, 100), QPointF(46, 128));
        p.drawLine(QPointF(88, 100), QPointF(82, 128));
        fillShape(p, rect(22, 112, 84, 7, 2), Fill{QColor(0x6a, 0x44, 0x20), QColor(0x2a, 0x16, 0x08), 2});
        break;
    case Torso::Robe:
        fillShape(p, body, Fill{lighter(b.cloth, 0.15), darker(b.cloth, 0.5), 3});
        // Two trim lines in the trim colour run from the neckline to the hem, converging.
        p.setPen(QPen(b.trim, 3));
        p.drawLine(QPointF(52, 96), QPointF(60, 128));
        p.drawLine(QPointF(76, 96), QPointF(68, 128));
        break;
    case Torso::Tunic:
        fillShape(p, body, Fill{lighter(b.cloth, 0.15), darker(b.cloth, 0.45), 3});
        p.setPen(QPen(withAlpha(b.trim, 0.9), 2.5));
        // The collar is an arc of 140 degrees starting at 200, the lower part of an ellipse under
        // the chin.
        p.drawArc(QRectF(48, 86, 32, 18), 200 * 16, 140 * 16);
        break;
    }
}

// Hair that hangs behind the head and shoulders. bust calls this first so that the torso, neck and
// head paint over it. Long and wild hair fall to 58 below the head centre; braids are five circles
// united on each side, from 8 to 44 below the centre.
void drawHairBack(QPainter& p, const Bust& b, QPointF c) {
    const Fill hair{lighter(b.hair, 0.2), darker(b.hair, 0.45), 3};
    if (b.hairStyle == Hair::Long || b.hairStyle == Hair::Wild) {
        QPainterPath back;
        back.moveTo(c.x() - 26, c.y() - 12);
        back.cubicTo(c.x() - 34, c.y() + 20, c.x() - 34, c.y() + 44, c.x() - 24, c.y() + 58);
        back.lineTo(c.x() + 24, c.y() + 58);
        back.cubicTo(c.x() + 34, c.y() + 44, c.x() + 34, c.y() + 20, c.x() + 26, c.y() - 12);
        back.closeSubpath();
        fillShape(p, back, hair);
    }
    if (b.hairStyle == Hair::Braids) {
        for (int side : {-1, 1}) {
            QPainterPath braid;
            for (int i = 0; i < 5; ++i)
                braid = braid.united(ellipse(QPointF(c.x() + side * 24, c.y() + 8 + i * 9), 6, 6));
            fillShape(p, braid, hair);
        }
    }
}

// Hair over the top of the head, painted after the face. None returns before any fill. Long,
// braids and wild share one fringe shape, and wild adds five leaf tufts angled from -40 to 40
// degrees in steps of 20. The bun adds a circle of radius 11 above the head.
void drawHairFront(QPainter& p, const Bust& b, QPointF c) {
    const Fill hair{lighter(b.hair, 0.25), darker(b.hair, 0.4), 3};
    const double s = b.headScale;
    QPainterPath top;
    switch (b.hairStyle) {
    case Hair::None:
        return;
    case Hair::Short:
        top.moveTo(c.x() - 23 * s, c.y() - 4);
        top.cubicTo(c.x() - 26 * s, c.y() - 36, c.x() + 26 * s, c.y() - 36, c.x() + 23 * s, c.y() - 4);
        top.cubicTo(c.x() + 14, c.y() - 20, c.x() - 6, c.y() - 14, c.x() - 23 * s, c.y() - 4);
        break;
    case Hair::Long:
    case Hair::Braids:
    case Hair::Wild:
        top.moveTo(c.x() - 25 * s, c.y() + 10);
        top.cubicTo(c.x() - 30 * s, c.y() - 38, c.x() + 30 * s, c.y() - 38, c.x() + 25 * s, c.y() + 10);
        top.cubicTo(c.x() + 20, c.y() - 16, c.x() + 2, c.y() - 20, c.x() - 4, c.y() - 12);
        top.cubicTo(c.x() - 12, c.y() - 20, c.x() - 20, c.y() - 12, c.x() - 25 * s, c.y() + 10);
        if (b.hairStyle == Hair::Wild) {
            for (int i = 0; i < 5; ++i)
                top = top.united(placed(leaf(QPointF(0, 0), 16, 8, 0),
                                        QPointF(c.x() - 20 + i * 10, c.y() - 24), -40 + i * 20));
        }
        break;
    case Hair::Bun:
        top.moveTo(c.x() - 23 * s, c.y() - 2);
        top.cubicTo(c.x() - 26 * s, c.y() - 36, c.x() + 26 * s, c.y() - 36, c.x() + 23 * s, c.y() - 2);
        top.cubicTo(c.x() + 10, c.y() - 22, c.x() - 10, c.y() - 22, c.x() - 23 * s, c.y() - 2);
        top = top.united(circle(QPointF(c.x(), c.y() - 36), 11));
        break;
    case Hair::Mohawk:
        top.moveTo(c.x() - 6, c.y() - 26);
        top.cubicTo(c.x() - 8, c.y() - 48, c.x() + 8, c.y() - 48, c.x() + 6, c.y() - 26);
        top.closeSubpath();
        break;
    }
    fillShape(p, top, hair);
}

void drawFace(QPainter& p, const Bust& b, QPointF c) {
    const double eyeY = c.y() + 2;
    p.setPen(Qt::NoPen);
    // A skull face replaces eyes, brows, mouth and beard. It has dark sockets with small glowing
    // eyes, a triangular nose hole, and a jaw line crossed by five teeth marks (i = -4 to 4 in
    // steps of 2). It returns early, so the female, scar, tusk and beard fields have no effect on
    // it.
    if (b.skullFace) {
        for (int side : {-1, 1}) {
            QPainterPath socket = ellipse(QPointF(c.x() + side * 9, eyeY), 7, 8);
            p.setBrush(ink);
            p.drawPath(socket);
            QPainterPath eye = circle(QPointF(c.x() + side * 9, eyeY + 1), 3);
            glow(p, eye, b.eyes, 5, 1.5);
            p.setBrush(lighter(b.eyes, 0.6));
            p.drawPath(eye);
        }
        QPainterPath nose;
        nose.moveTo(c.x(), eyeY + 9);
        nose.lineTo(c.x() - 4, eyeY + 16);
        nose.lineTo(c.x() + 4, eyeY + 16);
        nose.closeSubpath();
        p.setBrush(ink);
        p.drawPath(nose);
        p.setPen(QPen(ink, 1.6));
        p.drawLine(QPointF(c.x() - 10, eyeY + 22), QPointF(c.x() + 10, eyeY + 22));
        for (int i = -4; i <= 4; i += 2)
            p.drawLine(QPointF(c.x() + i * 2.2, eyeY + 19), QPointF(c.x() + i * 2.2, eyeY + 25));
        return;
    }
    // Eyes: whites, iris, shading lid; glowing eyes have no whites.
    for (int side : {-1, 1}) {
        // Eye spacing follows headScale: 9 units from the centre at scale 1, 8.1 for a goblin's
        // 0.9.
        const QPointF eye(c.x() + side * 9 * b.headScale, eyeY);
        if (b.glowingEyes) {
            QPainterPath e = ellipse(eye, 4.5, 2.8);
            glow(p, e, b.eyes, 4, 1.4);
            p.setBrush(lighter(b.eyes, 0.5));
            p.drawPath(e);
        } else {
            p.setBrush(QColor(0xf4, 0xf0, 0xe8));
            p.drawEllipse(eye, 5, 3.2);
            p.setBrush(b.eyes);
            p.drawEllipse(eye, 2.6, 2.8);
            p.setBrush(ink);
            p.drawEllipse(eye, 1.2, 1.4);
        }
        // Brows take a darkened hair colour. Female brows are thinner and set a unit higher. Male
        // brows end 1.5 lower at the outer side than at the inner one, on both eyes, because side
        // flips which end is outer.
        QPainterPath brow;
        brow.moveTo(eye.x() - 6, eye.y() - 5 - (b.female ? 1 : 0));
        brow.quadTo(eye.x(), eye.y() - (b.female ? 9 : 8), eye.x() + 6,
                    eye.y() - 5 + side * (b.female ? 0 : 1.5));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(darker(b.hair, 0.2), b.female ? 1.6 : 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(brow);
        p.setPen(Qt::NoPen);
    }
    // Nose and mouth.
    p.setPen(QPen(withAlpha(darker(b.skin, 0.55), 0.8), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(c.x() + 1, eyeY + 4), QPointF(c.x() + 3, eyeY + 12));
    p.drawLine(QPointF(c.x() + 3, eyeY + 12), QPointF(c.x() - 2, eyeY + 13));
    // Female faces get filled lips, a lash stroke at each outer eye corner and, further down,
    // blush on both cheeks. Male faces get a flat mouth line and, when beard is set, a beard.
    if (b.female) {
        QPainterPath lips;
        lips.moveTo(c.x() - 6, eyeY + 19);
        lips.quadTo(c.x(), eyeY + 15.5, c.x() + 6, eyeY + 19);
        lips.quadTo(c.x(), eyeY + 23, c.x() - 6, eyeY + 19);
        lips.closeSubpath();
        fillShape(p, lips,
                  Fill{QColor(0xd0, 0x5a, 0x66), QColor(0x8a, 0x28, 0x34), 0.8, darker(b.skin, 0.6), false});
        p.setPen(QPen(ink, 1.4, Qt::SolidLine, Qt::RoundCap));
        for (int side : {-1, 1}) {
            // The lash starts at the outer edge of the eye white (9 + 5 = 14 units out at scale 1)
            // and rises outward by 2.5.
            const QPointF corner(c.x() + side * (9 * b.headScale + 5), eyeY - 1);
            p.drawLine(corner, corner + QPointF(side * 3, -2.5));
        }
    } else {
        p.setPen(QPen(withAlpha(darker(b.skin, 0.6), 0.9), 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(c.x() - 6, eyeY + 19), QPointF(c.x() + 6, eyeY + 19));
    }
    if (b.scar) {
        p.setPen(QPen(QColor(0xa0, 0x50, 0x50), 1.8));
        p.drawLine(QPointF(c.x() + 6, eyeY - 10), QPointF(c.x() + 14, eyeY + 10));
    }
    // Tusks rise from the lower lip. They are drawn before any beard, so a beard would paint over
    // them.
    if (b.tusks) {
        for (int side : {-1, 1}) {
            QPainterPath tusk;
            tusk.moveTo(c.x() + side * 6, eyeY + 20);
            tusk.lineTo(c.x() + side * 9, eyeY + 9);
            tusk.lineTo(c.x() + side * 11, eyeY + 20);
            tusk.closeSubpath();
            fillShape(p, tusk, Fill{Qt::white, QColor(0xc0, 0xb8, 0x98), 1.4});
        }
    }
    if (!b.female) {
        // Stubble shadow or a beard.
        if (b.beard) {
            QPainterPath beard;
            // The chin of the beard reaches 26 + length below the head centre: y 102 for a short
            // beard and 118 for a long one, with the bust's centre at 58. The mouth ellipse is cut
            // out so the mouth line shows through. The beard is never drawn on a female face, even
            // when beard is set.
            const double length = b.longBeard ? 34 : 18;
            beard.moveTo(c.x() - 21, c.y() + 6);
            beard.cubicTo(c.x() - 20, c.y() + 18 + length * 0.5, c.x() - 8, c.y() + 24 + length, c.x(),
                          c.y() + 26 + length);
            beard.cubicTo(c.x() + 8, c.y() + 24 + length, c.x() + 20, c.y() + 18 + length * 0.5, c.x() + 21,
                          c.y() + 6);
            beard.cubicTo(c.x() + 14, c.y() + 14, c.x() + 8, c.y() + 16, c.x(), c.y() + 16);
            beard.cubicTo(c.x() - 8, c.y() + 16, c.x() - 14, c.y() + 14, c.x() - 21, c.y() + 6);
            beard.closeSubpath();
            QPainterPath mouth = ellipse(QPointF(c.x(), eyeY + 19), 6, 2.5);
            fillShape(p, beard.subtracted(mouth), Fill{lighter(b.hair, 0.2), darker(b.hair, 0.45), 2.5});
        }
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(QColor(0xff, 0x70, 0x70), 0.18));
        p.drawEllipse(QPointF(c.x() - 13, eyeY + 10), 5, 3);
        p.drawEllipse(QPointF(c.x() + 13, eyeY + 10), 5, 3);
    }
}

void drawHeadgear(QPainter& p, const Bust& b, QPointF c) {
    const Fill steelFill{QColor(0xd8, 0xdc, 0xe6), QColor(0x40, 0x44, 0x50), 3};
    switch (b.gear) {
    case Headgear::None:
        return;
    case Headgear::Horned:
    case Headgear::Kettle:
    case Headgear::Crested:
    // The four domed helms share the dome, the band and one fill. The kettle adds a wide brim and
    // has no nose guard. The horned helm adds bone horns, painted before the dome so that it
    // covers their roots. Crested and gold helms add a red crest, and the gold helm swaps steel
    // for gold.
    case Headgear::GoldHelm: {
        QPainterPath dome;
        dome.moveTo(c.x() - 26, c.y() - 4);
        dome.cubicTo(c.x() - 28, c.y() - 42, c.x() + 28, c.y() - 42, c.x() + 26, c.y() - 4);
        dome.closeSubpath();
        if (b.gear == Headgear::Kettle) {
            dome = dome.united(ellipse(QPointF(c.x(), c.y() - 6), 38, 7));
        }
        if (b.gear == Headgear::Horned) {
            for (int side : {-1, 1}) {
                QPainterPath h;
                h.moveTo(c.x() + side * 22, c.y() - 18);
                h.cubicTo(c.x() + side * 40, c.y() - 22, c.x() + side * 46, c.y() - 40, c.x() + side * 42,
                          c.y() - 58);
                h.cubicTo(c.x() + side * 36, c.y() - 40, c.x() + side * 30, c.y() - 32, c.x() + side * 20,
                          c.y() - 28);
                h.closeSubpath();
                fillShape(p, h, Fill{bone, QColor(0x8a, 0x78, 0x58), 3});
            }
        }
        // The fill is chosen once so the nose guard matches the dome.
        const Fill fill = b.gear == Headgear::GoldHelm ? Fill{paleGold, bronze, 3} : steelFill;
        fillShape(p, dome, fill);
        QPainterPath band = rect(c.x() - 27, c.y() - 10, 54, 7, 3);
        fillShape(p, band,
                  b.gear == Headgear::GoldHelm ? Fill{QColor(0xff, 0xf0, 0xc0), brass, 2.5}
                                               : Fill{paleGold, bronze, 2.5});
        if (b.gear != Headgear::Kettle) {
            QPainterPath nasal = rect(c.x() - 3, c.y() - 6, 6, 16, 2);
            fillShape(p, nasal, fill);
        }
        if (b.gear == Headgear::Crested || b.gear == Headgear::GoldHelm) {
            QPainterPath crest;
            crest.moveTo(c.x() - 4, c.y() - 34);
            crest.cubicTo(c.x() - 10, c.y() - 56, c.x() + 20, c.y() - 62, c.x() + 34, c.y() - 44);
            crest.cubicTo(c.x() + 20, c.y() - 46, c.x() + 8, c.y() - 42, c.x() + 4, c.y() - 34);
            crest.closeSubpath();
            fillShape(p, crest, Fill{QColor(0xe0, 0x30, 0x30), QColor(0x60, 0x04, 0x08), 3});
        }
        break;
    }
    case Headgear::Closed: {
        // The closed helm covers the whole head and chin in steel, so bust skips the ears, face
        // and hair under it. A dark visor slit, five breathing slots 6 apart and a plume go on
        // top.
        QPainterPath helm = headShape(b, c).united(rect(c.x() - 24, c.y() - 8, 48, 40, 8));
        fillShape(p, helm, steelFill);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRect(QRectF(c.x() - 17, c.y() - 1, 34, 5));
        for (int i = -2; i <= 2; ++i)
            p.drawRect(QRectF(c.x() + i * 6 - 1.2, c.y() + 10, 2.4, 10));
        QPainterPath plume;
        plume.moveTo(c.x(), c.y() - 28);
        plume.cubicTo(c.x() + 8, c.y() - 52, c.x() + 26, c.y() - 56, c.x() + 34, c.y() - 46);
        plume.cubicTo(c.x() + 20, c.y() - 44, c.x() + 10, c.y() - 36, c.x() + 4, c.y() - 26);
        plume.closeSubpath();
        fillShape(p, plume, Fill{QColor(0x60, 0x90, 0xff), QColor(0x10, 0x20, 0x70), 2.5});
        break;
    }
    case Headgear::Cap: {
        QPainterPath cap;
        cap.moveTo(c.x() - 25, c.y() - 8);
        cap.cubicTo(c.x() - 26, c.y() - 38, c.x() + 26, c.y() - 38, c.x() + 25, c.y() - 8);
        cap.closeSubpath();
        fillShape(p, cap, Fill{lighter(b.cloth, 0.2), darker(b.cloth, 0.5), 3});
        QPainterPath band = rect(c.x() - 27, c.y() - 13, 54, 7, 3);
        fillShape(p, band, Fill{QColor(0xd0, 0x30, 0x30), QColor(0x60, 0x08, 0x08), 2.5});
        break;
    }
    case Headgear::Plumed: {
        QPainterPath hat;
        hat.moveTo(c.x() - 40, c.y() - 12);
        hat.cubicTo(c.x() - 20, c.y() - 20, c.x() + 20, c.y() - 20, c.x() + 40, c.y() - 12);
        hat.cubicTo(c.x() + 30, c.y() - 6, c.x() - 30, c.y() - 6, c.x() - 40, c.y() - 12);
        hat.closeSubpath();
        QPainterPath crown;
        crown.moveTo(c.x() - 20, c.y() - 14);
        crown.lineTo(c.x() - 18, c.y() - 38);
        crown.quadTo(c.x(), c.y() - 44, c.x() + 18, c.y() - 38);
        crown.lineTo(c.x() + 20, c.y() - 14);
        crown.closeSubpath();
        // The feather is painted first so that the hat's crown and brim cover its base.
        QPainterPath feather = placed(leaf(QPointF(0, 0), 46, 14, 0), QPointF(c.x() + 14, c.y() - 22), 35);
        fillShape(p, feather, Fill{QColor(0xff, 0xf0, 0xd0), QColor(0xb0, 0x90, 0x50), 2.5});
        fillShape(p, crown.united(hat), Fill{QColor(0x3a, 0x3a, 0x5a), QColor(0x10, 0x10, 0x1c), 3});
        fillShape(p, rect(c.x() - 19, c.y() - 20, 38, 5, 2), Fill{paleGold, bronze, 2});
        break;
    }
    case Headgear::Crown: {
        QPainterPath crown;
        crown.moveTo(c.x() - 24, c.y() - 16);
        crown.lineTo(c.x() - 26, c.y() - 44);
        crown.lineTo(c.x() - 14, c.y() - 30);
        crown.lineTo(c.x() - 6, c.y() - 52);
        crown.lineTo(c.x() + 2, c.y() - 32);
        crown.lineTo(c.x() + 12, c.y() - 50);
        crown.lineTo(c.x() + 16, c.y() - 30);
        crown.lineTo(c.x() + 28, c.y() - 44);
        crown.lineTo(c.x() + 24, c.y() - 16);
        crown.closeSubpath();
        // The crown glows in the figure's eye colour and carries a gem of the same hue.
        glow(p, crown, b.eyes, 5, 0.6);
        fillShape(p, crown, Fill{QColor(0xc8, 0xc8, 0xb0), QColor(0x4a, 0x4a, 0x38), 3});
        fillShape(p, circle(QPointF(c.x() + 1, c.y() - 24), 4.5),
                  Fill{lighter(b.eyes, 0.4), darker(b.eyes, 0.4), 1.5});
        break;
    }
    case Headgear::Coif: {
        // The coif and the hood each subtract a face-shaped ellipse from a widened head, so the
        // face already drawn shows through. The coif adds rings clipped to the mail, with the same
        // 5 by 6 spacing and row shift as mail armour.
        QPainterPath coif = headShape(b, c).united(rect(c.x() - 30, c.y() - 6, 60, 44, 20));
        QPainterPath face = ellipse(QPointF(c.x(), c.y() + 6), 18, 24);
        QPainterPath mail = coif.subtracted(face);
        fillShape(p, mail, Fill{QColor(0xb0, 0xb4, 0xc0), QColor(0x36, 0x38, 0x42), 3});
        p.save();
        p.setClipPath(mail);
        p.setPen(QPen(withAlpha(ink, 0.35), 1.1));
        p.setBrush(Qt::NoBrush);
        for (int y = int(c.y()) - 34; y < int(c.y()) + 40; y += 5)
            for (int x = int(c.x()) - 32 + (y / 5 % 2) * 3; x < int(c.x()) + 32; x += 6)
                p.drawArc(QRectF(x, y, 6, 6), 180 * 16, 180 * 16);
        p.restore();
        break;
    }
    case Headgear::Hood: {
        QPainterPath hood = headShape(b, c).united(rect(c.x() - 30, c.y() - 4, 60, 46, 22));
        hood = hood.united(ellipse(QPointF(c.x(), c.y() - 8), 30, 30));
        QPainterPath face = ellipse(QPointF(c.x(), c.y() + 6), 19, 25);
        fillShape(p, hood.subtracted(face), Fill{lighter(b.cloth, 0.15), darker(b.cloth, 0.55), 3});
        break;
    }
    }
}

// Picks the held or worn item by exact string; an empty or unlisted emblem draws nothing. Items
// sit at the right of the chest, roughly from x 90 to 124, except the net's trident, which stands
// at the left.
void drawEmblem(QPainter& p, const Bust& b) {
    if (b.emblem == QLatin1String("spear")) {
        fillShape(p, rect(108, 14, 6, 114, 3), Fill{QColor(0xa0, 0x6a, 0x3a), wood, 2.5});
        QPainterPath head;
        head.moveTo(111, 0);
        head.lineTo(119, 22);
        head.lineTo(103, 22);
        head.closeSubpath();
        fillShape(p, head, Fill{QColor(0xf0, 0xf4, 0xff), iron, 2.5});
    } else if (b.emblem == QLatin1String("keys")) {
        // The ring is a circle with a smaller one cut out. Three keys hang from it, fanned at -30,
        // 0 and 30 degrees.
        QPainterPath ringPath = circle(QPointF(96, 114), 8).subtracted(circle(QPointF(96, 114), 5));
        fillShape(p, ringPath, Fill{paleGold, bronze, 2});
        for (int i = 0; i < 3; ++i) {
            QPainterPath key = placed(rect(-1.8, 0, 3.6, 16, 1).united(rect(-1.8, 12, 7, 3)),
                                      QPointF(96, 118), -30 + i * 30);
            fillShape(p, key, Fill{paleGold, bronze, 1.5});
        }
    } else if (b.emblem == QLatin1String("whip")) {
        QPainterPath lash;
        lash.moveTo(100, 126);
        lash.cubicTo(124, 100, 90, 80, 116, 50);
        lash.cubicTo(124, 40, 118, 30, 110, 34);
        strokeLine(p, lash, QColor(0x8a, 0x5a, 0x30), 3, 1.5);
        fillShape(p, rect(94, 112, 8, 16, 3), Fill{QColor(0x6a, 0x44, 0x20), wood, 2});
    } else if (b.emblem == QLatin1String("shield")) {
        QPainterPath s = shield(QRectF(90, 92, 34, 40));
        fillShape(p, s, Fill{QColor(0x50, 0x70, 0xd0), QColor(0x10, 0x20, 0x60), 3});
        fillShape(p, star(QPointF(107, 108), 8, 3, 5), Fill{paleGold, bronze, 1.5});
    } else if (b.emblem == QLatin1String("net")) {
        p.setPen(QPen(QColor(0xc0, 0xa8, 0x70), 1.6));
        for (int i = 0; i < 5; ++i) {
            p.drawLine(QPointF(94 + i * 6, 96), QPointF(100 + i * 6, 128));
            p.drawLine(QPointF(94, 100 + i * 6), QPointF(126, 98 + i * 6));
        }
        // The net is a grid of five slanted and five level strands at the right. The trident is a
        // shaft with three prongs and a cross-bar at the left.
        QPainterPath trident = rect(18, 20, 5, 108, 2);
        for (int i = -1; i <= 1; ++i)
            trident = trident.united(rect(17 + i * 8, 6, 4, 20, 2));
        trident = trident.united(rect(8, 22, 24, 4, 2));
        fillShape(p, trident, Fill{QColor(0xf0, 0xf0, 0xf8), iron, 2});
    } else if (b.emblem == QLatin1String("sword")) {
        QPainterPath s = placed(sword(70, 10), QPointF(108, 118), 12);
        fillShape(p, s, Fill{QColor(0xf0, 0xf4, 0xff), iron, 2.5});
    } else if (b.emblem == QLatin1String("staff")) {
        fillShape(p, rect(106, 24, 6, 104, 3), Fill{QColor(0x9a, 0x6a, 0x3a), wood, 2.5});
        QPainterPath orb = circle(QPointF(109, 20), 9);
        glow(p, orb, b.eyes, 6, 1.2);
        fillShape(p, orb, Fill{lighter(b.eyes, 0.6), darker(b.eyes, 0.3), 2.5});
    } else if (b.emblem == QLatin1String("pack")) {
        QPainterPath bag = rect(92, 96, 30, 32, 8);
        fillShape(p, bag, Fill{QColor(0xa0, 0x78, 0x48), QColor(0x40, 0x28, 0x10), 2.5});
        fillShape(p, rect(96, 92, 22, 8, 3), Fill{QColor(0x7a, 0x50, 0x28), wood, 2});
    }
}

// Builds one humanoid portrait from a Bust. The call order is the layering: back hair, torso,
// neck, then ears, head, shading, face and front hair, and finally headgear and emblem on top. The
// point (64, 58) is the head centre that every part measures from.
QImage bust(const QColor& backdrop, const Bust& b) {
    return portrait(kPortraitSize, backdrop, [&b](QPainter& p) {
        const QPointF c(64, 58);
        drawHairBack(p, b, c);
        drawTorso(p, b);
        QPainterPath neck = rect(c.x() - 10, c.y() + 20, 20, 20, 4);
        fillShape(p, neck, Fill{darker(b.skin, 0.1), darker(b.skin, 0.45), 3});
        // A closed helm hides the whole head, so none of the head is drawn under it.
        if (b.gear != Headgear::Closed) {
            drawEars(p, b, c);
            QPainterPath head = headShape(b, c);
            fillShape(p, head, Fill{lighter(b.skin, 0.15), darker(b.skin, 0.3), 3});
            // A shadow from above and light from the left keep every face in one light.
            p.save();
            p.setClipPath(head);
            QLinearGradient side(c.x() - 24, 0, c.x() + 24, 0);
            side.setColorAt(0, withAlpha(Qt::white, 0.12));
            side.setColorAt(1, withAlpha(ink, 0.25));
            // The whole 128-unit square is filled, but the clip keeps the gradient inside the head
            // path.
            p.fillRect(QRectF(0, 0, 128, 128), side);
            p.restore();
            drawFace(p, b, c);
            drawHairFront(p, b, c);
        }
        drawHeadgear(p, b, c);
        drawEmblem(p, b);
    });
}

// Beasts.

QImage ratPortrait(bool giant) {
    // giant switches to a warmer backdrop, browner fur, glowing red eyes and six scratch strokes
    // across the brow whose heights alternate by 3 units. The plain rat keeps grey fur and dark
    // eyes. Both get three whiskers per side and the same incisors.
    return portrait(
        kPortraitSize, giant ? QColor(0x5a, 0x2a, 0x1a) : QColor(0x3a, 0x40, 0x4a), [giant](QPainter& p) {
            const QColor fur = giant ? QColor(0x6a, 0x4e, 0x38) : QColor(0x9a, 0x96, 0x94);
            QPainterPath body = ellipse(QPointF(70, 112), 48, 30);
            fillShape(p, body, Fill{lighter(fur, 0.1), darker(fur, 0.6), 3});
            for (int side : {-1, 1}) {
                QPainterPath ear = circle(QPointF(64 + side * 28, 32), 17);
                fillShape(p, ear, Fill{lighter(fur, 0.15), darker(fur, 0.5), 3});
                fillShape(p, circle(QPointF(64 + side * 28, 33), 10),
                          Fill{QColor(0xf0, 0xa8, 0xa8), QColor(0x9a, 0x50, 0x50), 0});
            }
            QPainterPath head;
            head.moveTo(64, 96);
            head.cubicTo(50, 96, 30, 80, 32, 58);
            head.cubicTo(34, 38, 52, 32, 64, 32);
            head.cubicTo(76, 32, 94, 38, 96, 58);
            head.cubicTo(98, 80, 78, 96, 64, 96);
            head.closeSubpath();
            fillShape(p, head, Fill{lighter(fur, 0.2), darker(fur, 0.5), 3});
            QPainterPath snout = ellipse(QPointF(64, 82), 14, 12);
            fillShape(p, snout, Fill{lighter(fur, 0.35), darker(fur, 0.3), 2.5});
            fillShape(p, ellipse(QPointF(64, 76), 6, 4.5),
                      Fill{QColor(0xf0, 0x90, 0xa0), QColor(0x9a, 0x30, 0x40), 2});
            for (int side : {-1, 1}) {
                QPainterPath eye = ellipse(QPointF(64 + side * 14, 58), 5, 6);
                if (giant)
                    glow(p, eye, QColor(0xff, 0x20, 0x20), 4, 1.2);
                p.setPen(Qt::NoPen);
                p.setBrush(giant ? QColor(0xd0, 0x10, 0x10) : QColor(0x14, 0x10, 0x12));
                p.drawPath(eye);
                p.setBrush(withAlpha(Qt::white, 0.8));
                p.drawEllipse(QPointF(64 + side * 14 - 1.5, 56), 1.5, 1.5);
                p.setPen(QPen(withAlpha(QColor(0xe0, 0xe0, 0xe0), 0.8), 1));
                for (int w = -1; w <= 1; ++w)
                    p.drawLine(QPointF(64 + side * 12, 84 + w * 3), QPointF(64 + side * 42, 80 + w * 8));
            }
            // Yellow incisors.
            fillShape(p, rect(59.5, 90, 4, 8, 1).united(rect(64.5, 90, 4, 8, 1)),
                      Fill{QColor(0xff, 0xf0, 0xb0), QColor(0xc0, 0xa0, 0x40), 1.5});
            if (giant) {
                p.setPen(QPen(withAlpha(QColor(0x30, 0x20, 0x10), 0.7), 2));
                for (int i = 0; i < 6; ++i)
                    p.drawLine(QPointF(40 + i * 9, 36 + (i % 2) * 3), QPointF(44 + i * 9, 44 + (i % 2) * 3));
            }
        });
}

// A wolf head with tall pointed ears whose tips are at (24, 18) and (104, 18), shared by wild and
// pet wolves.
QPainterPath wolfHead() {
    QPainterPath head;
    head.moveTo(64, 104);
    head.cubicTo(54, 104, 48, 96, 44, 88);
    head.cubicTo(34, 84, 24, 74, 22, 60);
    head.lineTo(24, 18);
    head.lineTo(44, 38);
    head.cubicTo(54, 34, 74, 34, 84, 38);
    head.lineTo(104, 18);
    head.lineTo(106, 60);
    head.cubicTo(104, 74, 94, 84, 84, 88);
    head.cubicTo(80, 96, 74, 104, 64, 104);
    head.closeSubpath();
    return head;
}

// Wild and pet wolves come from one drawing. collar marks the pet: it adds a collar with a tag,
// and the fang loop breaks at once, so the pet shows no bared fangs. mangy adds seven sore patches
// and a scar line over one eye.
QImage wolfPortrait(const QColor& fur, const QColor& eyes, const QColor& backdrop, bool mangy,
                    bool collar = false) {
    return portrait(kPortraitSize, backdrop, [=](QPainter& p) {
        QPainterPath ruff = ellipse(QPointF(64, 118), 54, 26);
        fillShape(p, ruff, Fill{fur, darker(fur, 0.6), 3});
        if (collar) {
            QPainterPath band =
                ellipse(QPointF(64, 108), 40, 12).subtracted(ellipse(QPointF(64, 104), 36, 9));
            fillShape(p, band, Fill{QColor(0xc0, 0x40, 0x30), QColor(0x5a, 0x10, 0x08), 2.5});
            fillShape(p, circle(QPointF(64, 120), 6), Fill{paleGold, bronze, 2});
        }
        QPainterPath head = wolfHead();
        fillShape(p, head, Fill{lighter(fur, 0.2), darker(fur, 0.55), 3});
        for (int side : {-1, 1}) {
            QPainterPath inner;
            inner.moveTo(64 + side * 36, 26);
            inner.lineTo(64 + side * 30, 44);
            inner.lineTo(64 + side * 22, 40);
            inner.closeSubpath();
            p.setPen(Qt::NoPen);
            p.setBrush(withAlpha(QColor(0x30, 0x20, 0x20), 0.8));
            p.drawPath(inner);
        }
        QPainterPath muzzle;
        muzzle.moveTo(64, 58);
        muzzle.cubicTo(76, 58, 80, 74, 80, 84);
        muzzle.cubicTo(78, 96, 70, 100, 64, 100);
        muzzle.cubicTo(58, 100, 50, 96, 48, 84);
        muzzle.cubicTo(48, 74, 52, 58, 64, 58);
        muzzle.closeSubpath();
        fillShape(p, muzzle, Fill{lighter(fur, 0.45), darker(fur, 0.2), 2.5});
        fillShape(p, ellipse(QPointF(64, 84), 7, 5), Fill{QColor(0x3a, 0x3a, 0x40), ink, 2});
        for (int side : {-1, 1}) {
            QPainterPath eye;
            // The slanted eye triangles are higher at the outer corner and glow in the eye colour.
            eye.moveTo(64 + side * 10, 58);
            eye.lineTo(64 + side * 24, 52);
            eye.lineTo(64 + side * 20, 60);
            eye.closeSubpath();
            glow(p, eye, eyes, 4, 1.0);
            p.setPen(QPen(ink, 1.5));
            p.setBrush(eyes);
            p.drawPath(eye);
        }
        // Bared fangs, except on a pet.
        for (int side : {-1, 1}) {
            if (collar)
                break;
            QPainterPath fang;
            fang.moveTo(64 + side * 6, 94);
            fang.lineTo(64 + side * 8, 104);
            fang.lineTo(64 + side * 10, 94);
            fang.closeSubpath();
            fillShape(p, fang, Fill{Qt::white, QColor(0xc0, 0xb8, 0xa0), 1.2});
        }
        if (mangy) {
            p.setPen(Qt::NoPen);
            for (int i = 0; i < 7; ++i) {
                p.setBrush(withAlpha(QColor(0x8a, 0x50, 0x40), 0.55));
                p.drawEllipse(QPointF(34 + hashNoise(i, 1, 9) * 60, 46 + hashNoise(i, 2, 9) * 40),
                              4 + hashNoise(i, 3, 9) * 4, 3);
            }
            p.setPen(QPen(QColor(0x9a, 0x40, 0x40), 2));
            p.drawLine(QPointF(36, 40), QPointF(48, 62));
        }
    });
}

// The bear pet has round ears with dark insides, a pale muzzle, and a mouth made of a short line
// and two half arcs.
QImage bearPortrait() {
    return portrait(kPortraitSize, QColor(0x3a, 0x4a, 0x2a), [](QPainter& p) {
        const QColor fur(0x6a, 0x44, 0x24);
        fillShape(p, ellipse(QPointF(64, 124), 60, 30), Fill{fur, darker(fur, 0.6), 3});
        for (int side : {-1, 1}) {
            fillShape(p, circle(QPointF(64 + side * 34, 30), 14),
                      Fill{lighter(fur, 0.1), darker(fur, 0.5), 3});
            fillShape(p, circle(QPointF(64 + side * 34, 31), 7), Fill{QColor(0x3a, 0x22, 0x10), ink, 0});
        }
        QPainterPath head = ellipse(QPointF(64, 64), 42, 40);
        fillShape(p, head, Fill{lighter(fur, 0.2), darker(fur, 0.5), 3});
        fillShape(p, ellipse(QPointF(64, 82), 20, 16),
                  Fill{QColor(0xc8, 0xa0, 0x70), QColor(0x7a, 0x5a, 0x30), 2.5});
        fillShape(p, ellipse(QPointF(64, 74), 9, 6), Fill{QColor(0x3a, 0x30, 0x30), ink, 2});
        p.setPen(Qt::NoPen);
        for (int side : {-1, 1}) {
            p.setBrush(ink);
            p.drawEllipse(QPointF(64 + side * 16, 56), 4.5, 5);
            p.setBrush(withAlpha(Qt::white, 0.8));
            p.drawEllipse(QPointF(64 + side * 16 - 1.2, 54.5), 1.4, 1.4);
        }
        p.setPen(QPen(ink, 2));
        p.drawLine(QPointF(64, 80), QPointF(64, 88));
        p.drawArc(QRectF(54, 82, 10, 8), 180 * 16, 180 * 16);
        p.drawArc(QRectF(64, 82, 10, 8), 180 * 16, 180 * 16);
    });
}

// The raven pet is shown in profile: the beak points right and one eye shows. Five arcs at
// alternating heights mark the breast feathers.
QImage ravenPortrait() {
    return portrait(kPortraitSize, QColor(0x3a, 0x3a, 0x5a), [](QPainter& p) {
        const QColor feather(0x1e, 0x20, 0x2e);
        QPainterPath body;
        body.moveTo(30, 128);
        body.cubicTo(24, 96, 40, 70, 64, 66);
        body.cubicTo(88, 70, 104, 96, 98, 128);
        body.closeSubpath();
        fillShape(p, body, Fill{QColor(0x3a, 0x3e, 0x58), feather, 3});
        QPainterPath head = circle(QPointF(64, 52), 26);
        fillShape(p, head, Fill{QColor(0x44, 0x48, 0x66), feather, 3});
        QPainterPath beak;
        beak.moveTo(78, 48);
        beak.cubicTo(96, 48, 110, 56, 116, 64);
        beak.cubicTo(104, 62, 92, 64, 78, 62);
        beak.closeSubpath();
        fillShape(p, beak, Fill{QColor(0x5a, 0x5a, 0x66), QColor(0x10, 0x10, 0x14), 2.5});
        QPainterPath eye = circle(QPointF(70, 46), 4.5);
        glow(p, eye, QColor(0xff, 0xd0, 0x40), 3, 1.0);
        p.setPen(QPen(ink, 1.5));
        p.setBrush(QColor(0xff, 0xd0, 0x40));
        p.drawPath(eye);
        p.setPen(QPen(withAlpha(QColor(0x80, 0x90, 0xc0), 0.5), 1.5));
        for (int i = 0; i < 5; ++i)
            p.drawArc(QRectF(36 + i * 8, 84 + (i % 2) * 6, 20, 16), 200 * 16, 120 * 16);
    });
}

// The eight legs are three-point strokes drawn first so that the body covers their roots. pet
// switches the eyes to green and changes the backdrop and the abdomen marking to purple. Without
// it the spider has red eyes and a red marking.
QImage spiderPortrait(bool pet = false) {
    const QColor eyeColour = pet ? QColor(0x60, 0xff, 0x90) : QColor(0xff, 0x40, 0x40);
    return portrait(kPortraitSize, pet ? QColor(0x3a, 0x2a, 0x4a) : QColor(0x2a, 0x3a, 0x2a),
                    [pet, eyeColour](QPainter& p) {
                        for (int side : {-1, 1}) {
                            for (int i = 0; i < 4; ++i) {
                                QPainterPath leg;
                                leg.moveTo(64 + side * 14, 74 + i * 6);
                                leg.lineTo(64 + side * (38 + i * 4), 50 + i * 14);
                                leg.lineTo(64 + side * (54 + i * 2), 96 + i * 8);
                                strokeLine(p, leg, QColor(0x3a, 0x2a, 0x2a), 5, 2);
                            }
                        }
                        fillShape(p, ellipse(QPointF(64, 108), 30, 24),
                                  Fill{QColor(0x4a, 0x3a, 0x3a), QColor(0x12, 0x0a, 0x0a), 3});
                        p.setPen(Qt::NoPen);
                        p.setBrush(pet ? QColor(0xa0, 0x60, 0xff) : QColor(0xc0, 0x20, 0x20));
                        p.drawPath(regularPolygon(QPointF(64, 108), 9, 4, 0));
                        fillShape(p, ellipse(QPointF(64, 70), 22, 20),
                                  Fill{QColor(0x5a, 0x48, 0x48), QColor(0x1a, 0x10, 0x10), 3});
                        // Six eyes as (x, y, radius) entries: two large ones in front and four
                        // smaller ones above.
                        for (auto [x, y, r] :
                             std::initializer_list<std::tuple<double, double, double>>{{56, 64, 4.5},
                                                                                       {72, 64, 4.5},
                                                                                       {50, 56, 2.8},
                                                                                       {78, 56, 2.8},
                                                                                       {60, 56, 2.4},
                                                                                       {68, 56, 2.4}}) {
                            QPainterPath e = circle(QPointF(x, y), r);
                            glow(p, e, eyeColour, 2, 0.8);
                            p.setBrush(eyeColour);
                            p.drawPath(e);
                        }
                        for (int side : {-1, 1}) {
                            QPainterPath fang;
                            fang.moveTo(64 + side * 4, 84);
                            fang.quadTo(64 + side * 8, 92, 64 + side * 3, 98);
                            fang.lineTo(64 + side * 1, 86);
                            fang.closeSubpath();
                            fillShape(p, fang, Fill{QColor(0xe0, 0xe0, 0xd0), QColor(0x60, 0x60, 0x50), 1.5});
                        }
                    });
}

// Built as a Bust with a skull face rather than drawn by hand. The monster wears mail and holds a
// sword; the pet form has green eyes, a green robe and no emblem.
QImage skeletonPortrait(bool pet = false) {
    Bust b;
    b.skin = bone;
    b.skullFace = true;
    b.eyes = QColor(0x60, 0xd0, 0xff);
    b.hairStyle = Hair::None;
    b.torso = Torso::Mail;
    b.cloth = QColor(0x3a, 0x3a, 0x44);
    b.jaw = 0.8;
    b.emblem = pet ? QString() : QStringLiteral("sword");
    if (pet) {
        b.eyes = QColor(0x80, 0xff, 0x80);
        b.torso = Torso::Robe;
        b.cloth = QColor(0x2a, 0x4a, 0x2a);
    }
    return bust(pet ? QColor(0x2a, 0x4a, 0x2a) : QColor(0x2a, 0x3a, 0x4a), b);
}

QImage impPortrait() {
    Bust b;
    b.skin = QColor(0xc0, 0x40, 0x30);
    b.eyes = QColor(0xff, 0xd0, 0x20);
    b.glowingEyes = true;
    b.ears = Ears::Huge;
    b.hairStyle = Hair::None;
    b.gear = Headgear::None;
    b.torso = Torso::Leather;
    b.jaw = 0.8;
    b.headScale = 0.9;
    QImage image = bust(QColor(0x5a, 0x20, 0x10), b);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The horns are added on top of the finished bust. The 192 / 128 = 1.5 scale puts them in the
    // bust's 0..128 coordinates, between the huge ears.
    p.scale(kPortraitSize / 128.0, kPortraitSize / 128.0);
    for (int side : {-1, 1}) {
        QPainterPath h;
        h.moveTo(64 + side * 10, 32);
        h.quadTo(64 + side * 22, 22, 64 + side * 20, 8);
        h.quadTo(64 + side * 14, 20, 64 + side * 4, 30);
        h.closeSubpath();
        fillShape(p, h, Fill{QColor(0x3a, 0x2a, 0x2a), ink, 2.5});
    }
    return image;
}

// The spirit is one glowing curl with three dark holes for eyes and mouth, drawn without a Bust.
QImage spiritPortrait() {
    return portrait(kPortraitSize, QColor(0x20, 0x4a, 0x5a), [](QPainter& p) {
        QPainterPath wisp;
        wisp.moveTo(64, 20);
        wisp.cubicTo(96, 20, 104, 60, 92, 84);
        wisp.cubicTo(84, 100, 96, 116, 110, 124);
        wisp.cubicTo(90, 128, 70, 120, 62, 106);
        wisp.cubicTo(40, 108, 24, 80, 28, 56);
        wisp.cubicTo(30, 36, 44, 20, 64, 20);
        wisp.closeSubpath();
        glow(p, wisp, QColor(0x80, 0xff, 0xf0), 8, 1.0);
        fillShape(p, wisp, Fill{QColor(0xe0, 0xff, 0xfa), QColor(0x30, 0xa0, 0xa0), 3});
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x06, 0x30, 0x30));
        p.drawEllipse(QPointF(54, 56), 6, 9);
        p.drawEllipse(QPointF(76, 56), 6, 9);
        p.drawEllipse(QPointF(65, 78), 7, 5);
    });
}

// The boar has pointed ears, a ridge of seven bristle leaves angled from -30 to 30 degrees, red
// eyes, and curved tusks beside the snout.
QImage boarPortrait() {
    return portrait(kPortraitSize, QColor(0x4a, 0x3a, 0x20), [](QPainter& p) {
        const QColor hide(0x5a, 0x3a, 0x28);
        fillShape(p, ellipse(QPointF(64, 122), 60, 28), Fill{hide, darker(hide, 0.6), 3});
        for (int side : {-1, 1}) {
            QPainterPath ear;
            ear.moveTo(64 + side * 22, 36);
            ear.lineTo(64 + side * 42, 18);
            ear.lineTo(64 + side * 38, 44);
            ear.closeSubpath();
            fillShape(p, ear, Fill{lighter(hide, 0.15), darker(hide, 0.5), 3});
        }
        QPainterPath head = ellipse(QPointF(64, 62), 38, 36);
        fillShape(p, head, Fill{lighter(hide, 0.2), darker(hide, 0.5), 3});
        QPainterPath bristle;
        for (int i = 0; i < 7; ++i)
            bristle =
                bristle.united(placed(leaf(QPointF(0, 0), 14, 6, 0), QPointF(46 + i * 6, 30), -30 + i * 10));
        fillShape(p, bristle, Fill{QColor(0x3a, 0x28, 0x1a), ink, 1.5});
        fillShape(p, ellipse(QPointF(64, 84), 18, 13),
                  Fill{QColor(0xd0, 0x90, 0x80), QColor(0x7a, 0x40, 0x38), 2.5});
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(QPointF(58, 84), 3, 4);
        p.drawEllipse(QPointF(70, 84), 3, 4);
        for (int side : {-1, 1}) {
            p.setBrush(QColor(0xd0, 0x30, 0x10));
            p.drawEllipse(QPointF(64 + side * 16, 56), 4, 4);
            QPainterPath tusk;
            tusk.moveTo(64 + side * 16, 92);
            tusk.quadTo(64 + side * 30, 92, 64 + side * 30, 74);
            tusk.quadTo(64 + side * 24, 88, 64 + side * 14, 86);
            tusk.closeSubpath();
            fillShape(p, tusk, Fill{Qt::white, QColor(0xc0, 0xb8, 0x98), 2});
        }
    });
}

// Humanoid presets.

Bust fighter(const QColor& skin, const QColor& cloth, Headgear gear, Torso torso, const QString& emblem) {
    // The base for the encounter humanoids: bearded, dark-haired and slightly wide-jawed (1.1).
    // Callers turn the beard off or add scars, trim and longer beards afterwards.
    Bust b;
    b.skin = skin;
    b.cloth = cloth;
    b.gear = gear;
    b.torso = torso;
    b.emblem = emblem;
    b.beard = true;
    b.hair = QColor(0x3a, 0x2a, 0x1a);
    b.jaw = 1.1;
    return b;
}

// A player race's fixed look; key also selects the extra choices made in playerBust and the
// aliases made in drawCreatures.
struct Race {
    const char* key;
    QColor skin;
    QColor hair;
    QColor eyes;
    Ears ears;
    bool tusks;
    double jaw;
    double headScale;
    QColor backdrop;
};

// The order matters: kRaces[0] must stay human, since drawCreatures builds every camp villager
// from it.
const Race kRaces[] = {
    {"human", QColor(0xe0, 0xb0, 0x90), QColor(0x5a, 0x3a, 0x22), QColor(0x3a, 0x6a, 0x9a), Ears::Round,
     false, 1.0, 1.0, QColor(0x3a, 0x40, 0x5a)},
    {"dwarf", QColor(0xd8, 0xa0, 0x80), QColor(0xb0, 0x50, 0x20), QColor(0x4a, 0x6a, 0x4a), Ears::Round,
     false, 1.25, 1.05, QColor(0x5a, 0x3a, 0x22)},
    {"elf", QColor(0xf0, 0xd8, 0xc0), QColor(0xe8, 0xd0, 0x80), QColor(0x3a, 0xa0, 0x6a), Ears::Long, false,
     0.85, 0.95, QColor(0x2a, 0x5a, 0x3a)},
    {"drow", QColor(0x5a, 0x4a, 0x6a), QColor(0xf0, 0xf0, 0xf8), QColor(0xe0, 0x40, 0x40), Ears::Long, false,
     0.85, 0.95, QColor(0x3a, 0x20, 0x4a)},
    {"goblin", QColor(0x7a, 0xa0, 0x40), QColor(0x2a, 0x2a, 0x1a), QColor(0xff, 0xd0, 0x20), Ears::Huge,
     false, 0.8, 0.9, QColor(0x3a, 0x4a, 0x1a)},
    {"orc", QColor(0x6a, 0x88, 0x50), QColor(0x1a, 0x1a, 0x12), QColor(0xd0, 0x30, 0x20), Ears::Pointed, true,
     1.3, 1.05, QColor(0x4a, 0x2a, 0x1a)},
};

// Combines a race with a sex. Female jaws are narrowed by 0.85, so human goes from 1.0 to 0.85 and
// orc from 1.3 to 1.105. Any key not listed falls to the last branch, which also serves human. The
// dwarf sets longBeard for both sexes, but only the male has beard set.
Bust playerBust(const Race& race, bool female) {
    Bust b;
    b.skin = race.skin;
    b.hair = race.hair;
    b.eyes = race.eyes;
    b.ears = race.ears;
    b.tusks = race.tusks;
    b.jaw = female ? race.jaw * 0.85 : race.jaw;
    b.headScale = race.headScale;
    b.female = female;
    const QString key = QLatin1String(race.key);
    if (key == QLatin1String("dwarf")) {
        b.hairStyle = female ? Hair::Braids : Hair::Short;
        b.beard = !female;
        b.longBeard = true;
        b.torso = Torso::Plate;
    } else if (key == QLatin1String("elf")) {
        b.hairStyle = female ? Hair::Long : Hair::Short;
        b.torso = Torso::Robe;
        b.cloth = QColor(0x2a, 0x6a, 0x4a);
        b.trim = gold;
    } else if (key == QLatin1String("drow")) {
        b.hairStyle = female ? Hair::Long : Hair::Short;
        b.scar = !female;
        b.torso = Torso::Leather;
        b.cloth = QColor(0x3a, 0x1a, 0x4a);
    } else if (key == QLatin1String("goblin")) {
        b.hairStyle = female ? Hair::Bun : Hair::Mohawk;
        b.torso = Torso::Leather;
    } else if (key == QLatin1String("orc")) {
        b.hairStyle = female ? Hair::Braids : Hair::Mohawk;
        b.torso = Torso::Mail;
        b.cloth = QColor(0x6a, 0x1a, 0x10);
        b.scar = !female;
    } else {
        b.hairStyle = female ? Hair::Long : Hair::Short;
        b.beard = !female;
        b.torso = Torso::Tunic;
        b.cloth = QColor(0x3a, 0x4a, 0x7a);
    }
    return b;
}

} // namespace

void drawCreatures(AssetSink& sink) {
    const QString monsters = QStringLiteral("assets/ui/monsters/");
    // Stores a monster picture at assets/ui/monsters/<key>.png. Aliases are bare keys, turned into
    // paths in the same folder and passed to the sink as extra names for that picture.
    auto monster = [&](const QString& key, const QImage& image, const QStringList& aliases = {}) {
        QStringList paths;
        for (const QString& a : aliases)
            paths << monsters + a + QStringLiteral(".png");
        sink.picture(monsters + key + QStringLiteral(".png"), image, paths);
    };
    // The demo world's creatures under every key its names can give (with and without the article,
    // the boss-minion form, the bare animal).
    monster(QStringLiteral("giantrat"), ratPortrait(true),
            {QStringLiteral("agiantrat"), QStringLiteral("giant_rat")});
    // The plain rat has no extra names.
    monster(QStringLiteral("rat"), ratPortrait(false));
    monster(QStringLiteral("mangywolf"),
            wolfPortrait(QColor(0x7a, 0x70, 0x60), QColor(0xff, 0xc0, 0x20), QColor(0x2a, 0x3a, 0x2a), true),
            {QStringLiteral("amangywolf"), QStringLiteral("mangy_wolf")});
    monster(QStringLiteral("wolf"), wolfPortrait(QColor(0x6a, 0x6e, 0x7a), QColor(0x80, 0xe0, 0xff),
                                                 QColor(0x2a, 0x30, 0x4a), false));

    // Generic encounter keys: fighter nouns, guard nouns, the chief guard and the lich.
    const QColor tan(0xd0, 0xa0, 0x80);
    const QColor pale(0xe8, 0xc8, 0xb0);
    const QColor dark(0x8a, 0x60, 0x48);
    // The presets below differ mainly in headgear, torso and emblem. Fields set after each call
    // override fighter's defaults.
    Bust warrior =
        fighter(tan, QColor(0x7a, 0x2a, 0x1a), Headgear::Horned, Torso::Leather, QStringLiteral("sword"));
    // The bare fighter has no helm and no emblem, but wild hair and a scar.
    Bust fighterBust = fighter(pale, QColor(0x5a, 0x4a, 0x2a), Headgear::None, Torso::Leather, {});
    fighterBust.hairStyle = Hair::Wild;
    fighterBust.scar = true;
    Bust combatant =
        fighter(dark, QColor(0x4a, 0x3a, 0x5a), Headgear::Kettle, Torso::Mail, QStringLiteral("shield"));
    combatant.beard = false;
    Bust gladiator =
        fighter(tan, QColor(0x8a, 0x1a, 0x10), Headgear::Crested, Torso::Plate, QStringLiteral("net"));
    gladiator.beard = false;
    Bust guard =
        fighter(pale, QColor(0x2a, 0x3a, 0x6a), Headgear::Coif, Torso::Mail, QStringLiteral("spear"));
    guard.beard = false;
    Bust sentinel =
        fighter(tan, QColor(0x2a, 0x4a, 0x4a), Headgear::Closed, Torso::Plate, QStringLiteral("spear"));
    Bust officer =
        fighter(pale, QColor(0x2a, 0x2a, 0x5a), Headgear::Plumed, Torso::Tunic, QStringLiteral("sword"));
    // The officer alone gets gold trim on the tunic collar.
    officer.trim = gold;
    Bust warden =
        fighter(dark, QColor(0x3a, 0x3a, 0x2a), Headgear::Hood, Torso::Leather, QStringLiteral("keys"));
    Bust overseer =
        fighter(tan, QColor(0x5a, 0x2a, 0x2a), Headgear::Cap, Torso::Leather, QStringLiteral("whip"));
    overseer.scar = true;
    overseer.beard = false;
    overseer.cloth = QColor(0x4a, 0x3a, 0x2a);
    Bust chief =
        fighter(tan, QColor(0x6a, 0x10, 0x10), Headgear::GoldHelm, Torso::Plate, QStringLiteral("shield"));
    chief.longBeard = true;
    // The lich does not come from fighter. It has a skull face, a crown that glows in its green
    // eye colour, robe trim in the same green, and a staff whose orb also glows in that colour.
    Bust lich;
    lich.skin = QColor(0xc8, 0xc4, 0xb0);
    lich.skullFace = true;
    lich.eyes = QColor(0x60, 0xff, 0x90);
    lich.hairStyle = Hair::None;
    lich.gear = Headgear::Crown;
    lich.torso = Torso::Robe;
    lich.cloth = QColor(0x2a, 0x1a, 0x3a);
    lich.trim = QColor(0x60, 0xff, 0x90);
    lich.jaw = 0.75;
    lich.emblem = QStringLiteral("staff");
    monster(QStringLiteral("warrior"), bust(QColor(0x5a, 0x2a, 0x1a), warrior));
    monster(QStringLiteral("fighter"), bust(QColor(0x4a, 0x3a, 0x2a), fighterBust));
    monster(QStringLiteral("combatant"), bust(QColor(0x3a, 0x3a, 0x4a), combatant));
    monster(QStringLiteral("gladiator"), bust(QColor(0x6a, 0x4a, 0x20), gladiator));
    monster(QStringLiteral("guard"), bust(QColor(0x2a, 0x3a, 0x5a), guard));
    monster(QStringLiteral("sentinel"), bust(QColor(0x2a, 0x4a, 0x4a), sentinel));
    monster(QStringLiteral("officer"), bust(QColor(0x2a, 0x2a, 0x4a), officer));
    monster(QStringLiteral("warden"), bust(QColor(0x3a, 0x3a, 0x2a), warden));
    monster(QStringLiteral("overseer"), bust(QColor(0x4a, 0x2a, 0x2a), overseer));
    monster(QStringLiteral("chief_guard"), bust(QColor(0x5a, 0x1a, 0x1a), chief));
    monster(QStringLiteral("lich"), bust(QColor(0x1a, 0x3a, 0x2a), lich));
    monster(QStringLiteral("skeleton"), skeletonPortrait());
    // The spider also answers to giantspider.
    monster(QStringLiteral("spider"), spiderPortrait(), {QStringLiteral("giantspider")});

    // Pets.
    const QString pets = QStringLiteral("assets/ui/pets/");
    // Pet pictures pass full paths as aliases, unlike the monster helper, which builds the paths
    // from bare keys.
    sink.picture(pets + QStringLiteral("wolf.png"),
                 wolfPortrait(QColor(0xb0, 0x8a, 0x60), QColor(0xff, 0xd0, 0x60), QColor(0x3a, 0x4a, 0x2a),
                              false, true));
    sink.picture(pets + QStringLiteral("bear.png"), bearPortrait());
    sink.picture(pets + QStringLiteral("raven.png"), ravenPortrait(), {pets + QStringLiteral("crow.png")});
    sink.picture(pets + QStringLiteral("spider.png"), spiderPortrait(true));
    sink.picture(pets + QStringLiteral("skeleton.png"), skeletonPortrait(true));
    sink.picture(pets + QStringLiteral("imp.png"), impPortrait());
    sink.picture(pets + QStringLiteral("spirit.png"), spiritPortrait(), {pets + QStringLiteral("wisp.png")});
    sink.picture(pets + QStringLiteral("boar.png"), boarPortrait());

    // Players: every race and sex; the banner's raw race names that differ get aliases.
    const QString player = QStringLiteral("assets/ui/player/");
    // Six races times two sexes give twelve pictures named <race>_<sex>.png. Drow also answers to
    // darkelf_<sex>, orc to half-orc_ and halforc_<sex>, and human to the bare male.png and
    // female.png.
    for (const Race& race : kRaces) {
        for (bool female : {false, true}) {
            const QString sex = female ? QStringLiteral("female") : QStringLiteral("male");
            QStringList aliases;
            const QString key = QLatin1String(race.key);
            if (key == QLatin1String("drow"))
                aliases << player + QStringLiteral("darkelf_") + sex + QStringLiteral(".png");
            if (key == QLatin1String("orc"))
                aliases << player + QStringLiteral("half-orc_") + sex + QStringLiteral(".png")
                        << player + QStringLiteral("halforc_") + sex + QStringLiteral(".png");
            if (key == QLatin1String("human"))
                aliases << player + sex + QStringLiteral(".png");
            sink.picture(player + key + QLatin1Char('_') + sex + QStringLiteral(".png"),
                         bust(race.backdrop, playerBust(race, female)), aliases);
        }
    }
    // The hooded figure stored as player.png: no hair is drawn, and the hood leaves only the face
    // open.
    Bust wanderer;
    wanderer.gear = Headgear::Hood;
    wanderer.cloth = QColor(0x3a, 0x3a, 0x4a);
    wanderer.torso = Torso::Leather;
    wanderer.hairStyle = Hair::None;
    wanderer.eyes = QColor(0x7a, 0x9a, 0xb0);
    sink.picture(player + QStringLiteral("player.png"), bust(QColor(0x30, 0x34, 0x4a), wanderer));

    // Camp folk.
    const QString camp = QStringLiteral("assets/ui/camp/");
    // The camp folk start from the human male or female player bust and change clothes, hair,
    // headgear and items.
    Bust villager = playerBust(kRaces[0], false);
    villager.torso = Torso::Tunic;
    villager.cloth = QColor(0x6a, 0x5a, 0x3a);
    villager.emblem = QStringLiteral("pack");
    sink.picture(camp + QStringLiteral("male.png"), bust(QColor(0x4a, 0x3a, 0x2a), villager));
    Bust villagerWoman = playerBust(kRaces[0], true);
    villagerWoman.hairStyle = Hair::Bun;
    villagerWoman.cloth = QColor(0x5a, 0x2a, 0x3a);
    villagerWoman.hair = QColor(0x7a, 0x3a, 0x1a);
    sink.picture(camp + QStringLiteral("female.png"), bust(QColor(0x4a, 0x2a, 0x3a), villagerWoman));
    Bust maren = playerBust(kRaces[0], true);
    maren.hair = QColor(0xc8, 0xc8, 0xc8);
    maren.hairStyle = Hair::Bun;
    maren.gear = Headgear::Hood;
    maren.cloth = QColor(0x4a, 0x4a, 0x6a);
    maren.skin = QColor(0xd8, 0xb8, 0xa0);
    // Old Maren is also stored under maren.png.
    sink.picture(camp + QStringLiteral("oldmaren.png"), bust(QColor(0x3a, 0x3a, 0x5a), maren),
                 {camp + QStringLiteral("maren.png")});
    Bust merchant = playerBust(kRaces[0], false);
    merchant.gear = Headgear::Cap;
    merchant.cloth = QColor(0x7a, 0x5a, 0x1a);
    merchant.torso = Torso::Robe;
    merchant.trim = gold;
    merchant.emblem = QStringLiteral("pack");
    // The merchant answers to three names: atiredmerchant, merchant and tiredmerchant.
    sink.picture(camp + QStringLiteral("atiredmerchant.png"), bust(QColor(0x5a, 0x4a, 0x1a), merchant),
                 {camp + QStringLiteral("merchant.png"), camp + QStringLiteral("tiredmerchant.png")});
    // The hermit has wild white hair and longBeard. The beard shows because the human male player
    // bust already has beard set.
    Bust hermit = playerBust(kRaces[0], false);
    hermit.hair = QColor(0xd8, 0xd8, 0xd0);
    hermit.hairStyle = Hair::Wild;
    hermit.longBeard = true;
    hermit.torso = Torso::Robe;
    hermit.cloth = QColor(0x4a, 0x5a, 0x3a);
    hermit.emblem = QStringLiteral("staff");
    hermit.eyes = QColor(0x60, 0xc0, 0x60);
    // The hermit is also stored as hermit.png.
    sink.picture(camp + QStringLiteral("thehermit.png"), bust(QColor(0x2a, 0x4a, 0x2a), hermit),
                 {camp + QStringLiteral("hermit.png")});
}

} // namespace quenlor::artgen
