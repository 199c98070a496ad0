// Item icons: every equipment picture the item icon rules name (armour by slot and material, the
// weapon kinds, rings, amulets, scrolls, waystones, supplies) and the essences by tier and element.

#include "art.h"
#include "paint_kit.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>

namespace quenlor::artgen {

using namespace palette;

namespace {

constexpr int kItemSize = 128;

enum class Material { Cloth, Leather, Metal };

Fill materialFill(Material m) {
    switch (m) {
    case Material::Cloth:
        return Fill{QColor(0x8a, 0x78, 0xc8), QColor(0x2a, 0x1e, 0x5a), 3.5};
    case Material::Leather:
        return Fill{QColor(0xc0, 0x88, 0x50), QColor(0x4a, 0x28, 0x0e), 3.5};
    case Material::Metal:
        break;
    }
    return Fill{QColor(0xe8, 0xec, 0xf4), QColor(0x3a, 0x3e, 0x4a), 3.5};
}

QColor materialAccent(Material m) {
    switch (m) {
    case Material::Cloth:
        return QColor(0x5a, 0x40, 0xa0);
    case Material::Leather:
        return QColor(0x8a, 0x5a, 0x2a);
    case Material::Metal:
        break;
    }
    return QColor(0x5a, 0x6a, 0x80);
}

// Stitches for cloth and leather, rivets for metal, along a path.
void detail(QPainter& p, Material m, const QPainterPath& along) {
    // Rivets sit at fractions 1/6 to 5/6 of the path's length, so the two endpoints stay bare. A
    // 68 px line like the chest's gets five rivets about 11.3 px apart, at x ≈ 41.3, 52.7, 64,
    // 75.3 and 86.7.
    if (m == Material::Metal) {
        for (int i = 1; i < 6; ++i) {
            const QPointF at = along.pointAtPercent(i / 6.0);
            fillShape(p, circle(at, 2.6), Fill{Qt::white, iron, 1.2});
        }
        return;
    }
    // Cloth gets the first stitch colour and Leather the second. QPen dash lengths are in units of
    // pen width, so {2, 2} at width 1.8 gives 3.6 px dashes with 3.6 px gaps.
    QPen pen(m == Material::Cloth ? QColor(0xe8, 0xd8, 0xff) : QColor(0xf0, 0xd0, 0x90), 1.8, Qt::DashLine);
    pen.setDashPattern({2.0, 2.0});
    // The painter is left with this dashed pen and no brush. Any later raw draw call must set its
    // own pen first, as the shoulder and glove branches do.
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(along);
}

// Builds a two-point open path, so detail() can run stitches or rivets along a straight seam.
QPainterPath line(QPointF a, QPointF b) {
    QPainterPath path;
    path.moveTo(a);
    path.lineTo(b);
    return path;
}

// Draws the head slot in one of three forms: Metal gives a closed helm, Cloth a hood, and any
// other value (Leather) a cap with ear flaps. All coordinates are on the 128 px tile.
void head(QPainter& p, Material m) {
    if (m == Material::Metal) {
        // A great helm: rounded top, face plate with a cross-shaped opening.
        QPainterPath helm;
        helm.moveTo(26, 108);
        helm.lineTo(24, 52);
        helm.cubicTo(24, 14, 104, 14, 104, 52);
        helm.lineTo(102, 108);
        helm.quadTo(64, 116, 26, 108);
        helm.closeSubpath();
        // The two rounded bars (x 34..94 at y 54..62, and x 60..68 at y 54..90) unite into a
        // cross. Subtracting it from the helm makes the opening a real hole in the outlined shape.
        // The hole is then painted dark so it reads as hollow.
        QPainterPath slit = rect(34, 54, 60, 8, 3).united(rect(60, 54, 8, 36, 3));
        fillShape(p, helm.subtracted(slit), materialFill(m));
        // The sheen uses the whole helm, slit included. The dark slit is painted afterwards, so
        // any sheen over the opening is covered.
        sheen(p, helm, 0.35);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x06, 0x06, 0x0a));
        p.drawPath(slit);
        // The brow band is drawn after the body and slit, so it overlaps the helm's top outline.
        fillShape(p, rect(22, 40, 84, 8, 3), Fill{paleGold, bronze, 2.5});
        // This loop and the next draw two rows of four rivets at y 96, at x 36..60 and 76..100.
        // That leaves a 16 px gap under the vertical slit.
        for (int i = 0; i < 4; ++i)
            fillShape(p, circle(QPointF(36 + i * 8, 96), 2.4), Fill{Qt::white, iron, 1});
        for (int i = 0; i < 4; ++i)
            fillShape(p, circle(QPointF(76 + i * 8, 96), 2.4), Fill{Qt::white, iron, 1});
        return;
    }
    if (m == Material::Cloth) {
        QPainterPath hood;
        hood.moveTo(64, 14);
        hood.cubicTo(100, 22, 108, 60, 104, 110);
        hood.lineTo(24, 110);
        hood.cubicTo(20, 60, 28, 22, 64, 14);
        hood.closeSubpath();
        // The face opening is filled with no pen first, then outlined once with a 3 px ink pen.
        // This keeps it from picking up a second outline.
        QPainterPath opening = ellipse(QPointF(64, 70), 22, 28);
        fillShape(p, hood, materialFill(m));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x0a, 0x08, 0x14));
        p.drawPath(opening);
        p.setPen(QPen(ink, 3));
        p.setBrush(Qt::NoBrush);
        p.drawPath(opening);
        // The stitch ellipse is 4 px larger in each radius than the opening (26×32 against 22×28),
        // so the stitches ring the opening instead of crossing it.
        detail(p, m, ellipse(QPointF(64, 70), 26, 32));
        return;
    }
    // The cubic from (26,74) to (102,74), closed back to its start, makes the dome. The side flaps
    // are united with it so the whole cap is filled and outlined as one piece.
    QPainterPath cap;
    cap.moveTo(26, 74);
    cap.cubicTo(24, 24, 104, 24, 102, 74);
    cap.closeSubpath();
    QPainterPath flaps = rect(22, 66, 18, 40, 8).united(rect(88, 66, 18, 40, 8));
    fillShape(p, cap.united(flaps), materialFill(m));
    // The band at y 64..76 is drawn over the seam where the flaps meet the dome.
    fillShape(p, rect(22, 64, 84, 12, 5), Fill{QColor(0xe0, 0xc0, 0x90), QColor(0x7a, 0x5a, 0x30), 3});
    detail(p, m, line(QPointF(64, 30), QPointF(64, 64)));
    detail(p, m, line(QPointF(31, 78), QPointF(31, 100)));
    detail(p, m, line(QPointF(97, 78), QPointF(97, 100)));
}

void shoulders(QPainter& p, Material m) {
    // Each pass draws one pad. Every horizontal offset is multiplied by side, so the right pad
    // (side 1, cx 92) mirrors the left pad (side -1, cx 36).
    for (int side : {-1, 1}) {
        QPainterPath pad;
        const double cx = 64 + side * 28;
        // The start point cx - side*24 falls at 68 for the right pad and 60 for the left. Each pad
        // therefore begins near the centre and bulges outwards.
        pad.moveTo(cx - side * 24, 86);
        pad.cubicTo(cx - side * 24, 44, cx + side * 26, 36, cx + side * 30, 80);
        pad.cubicTo(cx + side * 20, 76, cx, 80, cx - side * 24, 86);
        pad.closeSubpath();
        fillShape(p, pad, materialFill(m));
        // Metal adds a lower plate, then the sheen on the main pad only, then the spike. The spike
        // is drawn last so it sits on top.
        if (m == Material::Metal) {
            QPainterPath lame;
            lame.moveTo(cx - side * 20, 84);
            lame.cubicTo(cx - side * 8, 98, cx + side * 20, 96, cx + side * 28, 88);
            lame.lineTo(cx + side * 26, 98);
            lame.cubicTo(cx + side * 18, 106, cx - side * 8, 108, cx - side * 20, 96);
            lame.closeSubpath();
            fillShape(p, lame, materialFill(m));
            sheen(p, pad, 0.4);
            QPainterPath spike;
            // Only the spike's tip is offset by side, by 6 px, so each spike leans outwards while
            // its base stays centred on cx.
            spike.moveTo(cx - 5, 52);
            spike.lineTo(cx + side * 6, 24);
            spike.lineTo(cx + 5, 50);
            spike.closeSubpath();
            fillShape(p, spike, materialFill(m));
        } else if (m == Material::Cloth) {
            // Four tassels at steps of 7 px. On the right pad (cx 92) the first one's left edge is
            // at 92 - 4 - 2 = 86 and the fourth one's at 92 + 17 - 2 = 107. On the left pad they
            // mirror around cx 36.
            for (int i = 0; i < 4; ++i)
                fillShape(p, rect(cx + side * (i * 7 - 4) - 2, 78, 4, 20, 2), Fill{paleGold, bronze, 1.5});
        } else {
            // The leather pad's second layer is only a stroked open curve with no fill, so it adds
            // a seam without covering the pad.
            QPainterPath second;
            second.moveTo(cx - side * 18, 84);
            second.cubicTo(cx - side * 16, 62, cx + side * 20, 56, cx + side * 24, 82);
            p.setPen(QPen(withAlpha(ink, 0.6), 2));
            p.setBrush(Qt::NoBrush);
            p.drawPath(second);
        }
        // This runs for every material, after the material-specific parts. On metal it places five
        // rivets on the ellipse, and on cloth or leather a ring of stitches.
        detail(p, m, ellipse(QPointF(cx + side * 2, 64), 16, 14));
    }
}

void chest(QPainter& p, Material m) {
    // Each material has its own body outline. Cloth and Leather return early, and anything else
    // falls through to the plate.
    if (m == Material::Cloth) {
        // The outline runs from the left shoulder down into a V neck at (64,40), then out to the
        // sleeve tips at x 110 and 18. It steps in at the armpits (94 and 34) before dropping to
        // the hem at y 116.
        QPainterPath robe;
        robe.moveTo(44, 16);
        robe.lineTo(64, 40);
        robe.lineTo(84, 16);
        robe.lineTo(110, 30);
        robe.lineTo(100, 60);
        robe.lineTo(94, 56);
        robe.lineTo(100, 116);
        robe.lineTo(28, 116);
        robe.lineTo(34, 56);
        robe.lineTo(28, 60);
        robe.lineTo(18, 30);
        robe.closeSubpath();
        fillShape(p, robe, materialFill(m));
        fillShape(p, rect(34, 68, 60, 10, 3), Fill{paleGold, bronze, 2.5});
        // The centre stitch runs from 42 to 112 and is drawn after the belt, so it crosses over
        // it.
        detail(p, m, line(QPointF(64, 42), QPointF(64, 112)));
        return;
    }
    if (m == Material::Leather) {
        QPainterPath jerkin;
        jerkin.moveTo(40, 18);
        jerkin.lineTo(64, 34);
        jerkin.lineTo(88, 18);
        jerkin.lineTo(108, 34);
        jerkin.lineTo(100, 62);
        jerkin.lineTo(98, 110);
        jerkin.lineTo(30, 110);
        jerkin.lineTo(28, 62);
        jerkin.lineTo(20, 34);
        jerkin.closeSubpath();
        fillShape(p, jerkin, materialFill(m));
        // Five lace crosses, each 12 px wide and 6 px tall, step down 12 px from y 42, so the last
        // one spans y 90..96. The pen is set inside the loop, so the state detail() leaves behind
        // does not matter here.
        for (int i = 0; i < 5; ++i) {
            p.setPen(QPen(QColor(0xf0, 0xd8, 0xa0), 2));
            p.drawLine(QPointF(58, 42 + i * 12), QPointF(70, 48 + i * 12));
            p.drawLine(QPointF(70, 42 + i * 12), QPointF(58, 48 + i * 12));
        }
        fillShape(p, rect(28, 88, 72, 9, 3), Fill{QColor(0x6a, 0x44, 0x20), wood, 2.5});
        // The buckle is 13 px tall against the belt's 9, so it overhangs the belt by 2 px top and
        // bottom.
        fillShape(p, rect(58, 86, 12, 13, 2), Fill{paleGold, bronze, 2});
        detail(p, m, line(QPointF(36, 40), QPointF(38, 104)));
        detail(p, m, line(QPointF(92, 40), QPointF(90, 104)));
        return;
    }
    // The quadratic curves give the neckline a dip and the waist an inward curve, so the
    // breastplate reads as shaped rather than straight-sided.
    QPainterPath plate;
    plate.moveTo(42, 16);
    plate.quadTo(64, 28, 86, 16);
    plate.lineTo(110, 28);
    plate.lineTo(104, 58);
    plate.quadTo(96, 70, 98, 108);
    plate.quadTo(64, 120, 30, 108);
    plate.quadTo(32, 70, 24, 58);
    plate.lineTo(18, 28);
    plate.closeSubpath();
    fillShape(p, plate, materialFill(m));
    sheen(p, plate, 0.35);
    // The centre ridge and the lower arc use a half-transparent ink pen. drawArc angles are in
    // sixteenths of a degree: start 200° with span 140° ends at 340°, which is the lower part of
    // the ellipse.
    p.setPen(QPen(withAlpha(ink, 0.45), 2.5));
    p.drawLine(QPointF(64, 28), QPointF(64, 112));
    p.drawArc(QRectF(30, 74, 68, 24), 200 * 16, 140 * 16);
    fillShape(p, regularPolygon(QPointF(64, 52), 9, 4, 0), Fill{paleGold, bronze, 2});
    // Rivets along the collar line at y 32. See detail() for their spacing.
    detail(p, m, line(QPointF(30, 32), QPointF(98, 32)));
}

void legs(QPainter& p, Material m) {
    // The single outline serves all materials. The inner point at (64,48) splits the two legs.
    QPainterPath pants;
    pants.moveTo(32, 16);
    pants.lineTo(96, 16);
    pants.lineTo(102, 112);
    pants.lineTo(72, 112);
    pants.lineTo(64, 48);
    pants.lineTo(56, 112);
    pants.lineTo(26, 112);
    pants.closeSubpath();
    fillShape(p, pants, materialFill(m));
    // A metal waistband gets the gold fill, and cloth or leather gets a brown fill with the wood
    // edge colour.
    fillShape(p, rect(30, 14, 68, 12, 3),
              m == Material::Metal ? Fill{paleGold, bronze, 2.5} : Fill{QColor(0x6a, 0x44, 0x20), wood, 2.5});
    if (m == Material::Metal) {
        // The knee plates sit at x 42 and 86, y 72, each with a small gold boss. The sheen over
        // the whole outline is drawn after them.
        for (int side : {-1, 1}) {
            QPainterPath knee = ellipse(QPointF(64 + side * 22, 72), 12, 10);
            fillShape(p, knee, materialFill(m));
            fillShape(p, circle(QPointF(64 + side * 22, 72), 3), Fill{paleGold, bronze, 1.2});
        }
        sheen(p, pants, 0.3);
    } else if (m == Material::Leather) {
        // Leather gets darker knee patches. Cloth gets nothing extra here.
        for (int side : {-1, 1})
            fillShape(p, ellipse(QPointF(64 + side * 22, 74), 10, 12),
                      Fill{QColor(0x9a, 0x6a, 0x3a), QColor(0x3a, 0x20, 0x0a), 2.5});
    }
    // Side seams run down both legs for every material: stitches for cloth and leather, rivets for
    // metal.
    detail(p, m, line(QPointF(40, 30), QPointF(36, 108)));
    detail(p, m, line(QPointF(88, 30), QPointF(92, 108)));
}

void hands(QPainter& p, Material m) {
    // The outline is traced from the cuff's lower left, up the wrist and around the thumb. It then
    // goes over each fingertip with a cubic cap and back down to (88,118). The result is one
    // closed glove shape.
    QPainterPath glove;
    glove.moveTo(40, 118);
    glove.lineTo(38, 72);
    glove.cubicTo(30, 62, 22, 50, 20, 44);
    glove.cubicTo(18, 38, 26, 34, 30, 40);
    glove.lineTo(42, 54);
    glove.lineTo(42, 22);
    glove.cubicTo(42, 14, 52, 14, 52, 22);
    glove.lineTo(54, 48);
    glove.lineTo(58, 14);
    glove.cubicTo(58, 6, 68, 6, 68, 14);
    glove.lineTo(68, 48);
    glove.lineTo(74, 18);
    glove.cubicTo(76, 10, 86, 12, 84, 20);
    glove.lineTo(80, 52);
    glove.lineTo(88, 30);
    glove.cubicTo(90, 22, 100, 26, 98, 34);
    glove.lineTo(90, 72);
    glove.lineTo(88, 118);
    glove.closeSubpath();
    fillShape(p, glove, materialFill(m));
    QPainterPath cuff = rect(34, 92, 60, 26, 5);
    // The cuff (y 92..118) overlaps the base of the palm. Cloth gets a gold cuff, and the other
    // materials reuse their body fill.
    fillShape(p, cuff, m == Material::Cloth ? Fill{paleGold, bronze, 3} : materialFill(m));
    if (m == Material::Metal) {
        p.setPen(QPen(withAlpha(ink, 0.55), 2));
        // Knuckle lines: two rows, at y 30 and 40, of three 12 px strokes centred at x 47, 63 and
        // 79.
        for (double y : {30.0, 40.0})
            for (double x : {47.0, 63.0, 79.0})
                p.drawLine(QPointF(x - 6, y), QPointF(x + 6, y));
        sheen(p, glove, 0.35);
        // Three rivets across the cuff at y 105, drawn after the sheen so they stay crisp.
        for (double x : {44.0, 64.0, 84.0})
            fillShape(p, circle(QPointF(x, 105), 3), Fill{Qt::white, iron, 1.2});
    } else {
        // Cloth and leather get one stitched seam across the cuff at y 100.
        detail(p, m, line(QPointF(38, 100), QPointF(90, 100)));
    }
}

void feet(QPainter& p, Material m) {
    QPainterPath boot;
    // Cloth draws a low slipper and returns. Leather and Metal share the tall boot outline below.
    if (m == Material::Cloth) {
        boot.moveTo(24, 70);
        boot.cubicTo(30, 56, 70, 56, 86, 70);
        boot.cubicTo(104, 74, 114, 86, 112, 96);
        boot.lineTo(20, 96);
        boot.closeSubpath();
        fillShape(p, boot, materialFill(m));
        // The sole (x 18..114) is wider than the slipper on both sides. The gold disc at (104,78)
        // sits on the toe.
        fillShape(p, rect(18, 94, 96, 10, 4), Fill{QColor(0x8a, 0x6a, 0x4a), QColor(0x3a, 0x24, 0x10), 2.5});
        fillShape(p, circle(QPointF(104, 78), 6), Fill{paleGold, bronze, 2});
        detail(p, m, line(QPointF(30, 70), QPointF(84, 72)));
        return;
    }
    boot.moveTo(34, 12);
    boot.lineTo(74, 12);
    boot.lineTo(72, 70);
    boot.cubicTo(90, 74, 110, 84, 112, 100);
    boot.lineTo(112, 110);
    boot.lineTo(30, 110);
    boot.lineTo(32, 70);
    boot.closeSubpath();
    fillShape(p, boot, materialFill(m));
    // The sole spans x 26..116, past the boot's outline at 30 and 112, so it shows at both ends.
    fillShape(p, rect(26, 104, 90, 10, 4), Fill{QColor(0x5a, 0x3a, 0x20), ink, 2.5});
    if (m == Material::Metal) {
        // Three curved lines over the toe start 10 px apart at x 72. They fan downwards towards
        // the tip (92, 98, 104 at x 108).
        for (int i = 0; i < 3; ++i) {
            QPainterPath plate;
            plate.moveTo(72, 74 + i * 10);
            plate.cubicTo(88, 76 + i * 10, 102, 84 + i * 8, 108, 92 + i * 6);
            p.setPen(QPen(withAlpha(ink, 0.5), 2.2));
            p.setBrush(Qt::NoBrush);
            p.drawPath(plate);
        }
        sheen(p, boot, 0.35);
        fillShape(p, rect(30, 12, 48, 12, 4), Fill{paleGold, bronze, 2.5});
    } else {
        // Four lace crosses step down 11 px from y 26. The cuff band at the top is drawn after
        // them.
        for (int i = 0; i < 4; ++i) {
            p.setPen(QPen(QColor(0xf0, 0xd8, 0xa0), 2));
            p.drawLine(QPointF(46, 26 + i * 11), QPointF(62, 32 + i * 11));
            p.drawLine(QPointF(62, 26 + i * 11), QPointF(46, 32 + i * 11));
        }
        fillShape(p, rect(30, 12, 48, 10, 4), Fill{QColor(0xe0, 0xc0, 0x90), QColor(0x7a, 0x5a, 0x30), 2.5});
    }
}

void cloak(QPainter& p, Material m) {
    QPainterPath cape;
    cape.moveTo(44, 18);
    cape.lineTo(84, 18);
    cape.cubicTo(96, 50, 110, 86, 116, 116);
    cape.cubicTo(96, 108, 84, 120, 64, 112);
    cape.cubicTo(44, 120, 32, 108, 12, 116);
    cape.cubicTo(18, 86, 32, 50, 44, 18);
    cape.closeSubpath();
    // Metal swaps out its usual body fill for a separate one. Cloth and Leather keep materialFill.
    Fill fill = materialFill(m);
    if (m == Material::Metal)
        fill = Fill{QColor(0x5a, 0x6a, 0x9a), QColor(0x12, 0x18, 0x30), 3.5};
    fillShape(p, cape, fill);
    p.setPen(QPen(withAlpha(ink, 0.45), 2.5));
    p.setBrush(Qt::NoBrush);
    // Three fold lines at x 48, 64 and 80 bow 4 px left, then right, from y 30 down to 112. They
    // are drawn before the collar, so for leather and metal their tops sit under the fur or
    // mantle.
    for (double x : {48.0, 64.0, 80.0}) {
        QPainterPath fold;
        fold.moveTo(x, 30);
        fold.cubicTo(x - 4, 60, x + 4, 90, x, 112);
        p.drawPath(fold);
    }
    if (m == Material::Leather) {
        QPainterPath fur;
        // Eight circles of radius 7 step 7 px along x from 40 to 89. Their centres alternate
        // between y 20 and 23. Uniting them, starting from an empty path, gives one scalloped fur
        // collar.
        for (int i = 0; i < 8; ++i)
            fur = fur.united(circle(QPointF(40 + i * 7, 20 + (i % 2) * 3), 7));
        fillShape(p, fur, Fill{QColor(0xe8, 0xd8, 0xc0), QColor(0x8a, 0x78, 0x60), 2.5});
    } else if (m == Material::Metal) {
        QPainterPath mantle = rect(34, 14, 60, 18, 8);
        fillShape(p, mantle, Fill{QColor(0xe0, 0xe4, 0xee), iron, 3});
        // Five rivets at x 40..88, 12 px apart, along the mantle's middle at y 23.
        for (int i = 0; i < 5; ++i)
            fillShape(p, circle(QPointF(40 + i * 12, 23), 4.5), Fill{Qt::white, iron, 1.5});
    } else {
        fillShape(p, rect(38, 14, 52, 12, 6), materialFill(m));
    }
    // The clasp and its stone are drawn last, so they sit on top of whichever collar the material
    // chose.
    QPainterPath clasp = circle(QPointF(64, 26), 8);
    fillShape(p, clasp, Fill{paleGold, bronze, 2.5});
    fillShape(p, circle(QPointF(64, 26), 3.5), Fill{QColor(0xff, 0x70, 0x70), blood, 1.2});
}

using Draw = std::function<void(QPainter&)>;

// Every picture in this file goes through iconTile at the fixed 128 px size. Item tiles here all
// keep the default Iron rim; only essence() chooses other rims.
QImage item(const QColor& accent, const Draw& draw, Rim rim = Rim::Iron) {
    return iconTile(kItemSize, accent, rim, draw);
}

// The shared fill for steel parts of weapons, and for the spikes on the mace.
Fill bladeFill() {
    return Fill{QColor(0xf4, 0xf6, 0xff), QColor(0x5a, 0x62, 0x74), 3.5};
}
// The shared fill for handles, hafts, staves, bow limbs and the crossbow stock.
Fill woodFill() {
    return Fill{QColor(0xb0, 0x7a, 0x44), QColor(0x3a, 0x20, 0x0c), 3};
}

// Each entry pairs a name with an image built when the list is made. drawItems turns each name
// into the file name "<name>.png" under the equipment folder.
QList<QPair<QString, QImage>> weapons() {
    const QColor steelAccent(0x4a, 0x5a, 0x7a);
    return {
        {QStringLiteral("weapon_slash"),
         item(steelAccent,
              [](QPainter& p) {
                  fillShape(p, placed(sword(84, 13), QPointF(40, 92), 45), bladeFill());
                  fillShape(p, circle(QPointF(29, 103), 6), Fill{paleGold, bronze, 2});
              })},
        {QStringLiteral("weapon_slash_2h"), item(steelAccent,
                                                 [](QPainter& p) {
                                                     QPainterPath s =
                                                         placed(sword(104, 19), QPointF(34, 96), 45);
                                                     // The glow is drawn before the blade fill so the
                                                     // blade sits over its own halo. The line drawn after
                                                     // it runs along a 45° diagonal (dx 64, dy -64) as a
                                                     // fuller.
                                                     glow(p, s, QColor(0x80, 0xb0, 0xff), 4, 0.5);
                                                     fillShape(p, s, bladeFill());
                                                     p.setPen(QPen(withAlpha(ink, 0.45), 2));
                                                     p.drawLine(QPointF(36, 92), QPointF(100, 28));
                                                 })},
        {QStringLiteral("weapon_blunt"),
         item(QColor(0x6a, 0x5a, 0x4a),
              [](QPainter& p) {
                  // The handle is built as a 10×70 bar starting at the origin, then handed to
                  // placed() with the end point and angle, like the other hafts here.
                  fillShape(p, placed(rect(-5, 0, 10, 70, 4), QPointF(30, 104), -135), woodFill());
                  QPainterPath head = circle(QPointF(76, 52), 20);
                  // Each of the eight spikes is placed with a rotation of i*45. It is then shifted
                  // by (22·cos(i·π/4), 22·sin(i·π/4)). So i = 0 is offset by (22,0), i = 1 by
                  // about (15.6,15.6), and i = 2 by (0,22), which is downwards since y grows down.
                  for (int i = 0; i < 8; ++i)
                      head = head.united(
                          placed(star(QPointF(0, 0), 12, 4, 3, -90), QPointF(76, 52), i * 45)
                              .translated(22 * std::cos(i * M_PI / 4), 22 * std::sin(i * M_PI / 4)));
                  fillShape(p, head, bladeFill());
                  // The sheen covers only the central ball, not the spikes.
                  sheen(p, circle(QPointF(76, 52), 20), 0.4);
              })},
        {QStringLiteral("weapon_blunt_2h"),
         item(QColor(0x6a, 0x5a, 0x4a),
              [](QPainter& p) {
                  fillShape(p, placed(rect(-5, 0, 10, 100, 4), QPointF(22, 114), -135), woodFill());
                  // The head's local rectangle runs from -34,-17 to 34,17, so it is centred on its
                  // origin. The band below uses the same anchor and angle to stay centred on it.
                  // At 38 px tall against the head's 34, the band overhangs both edges.
                  QPainterPath head = placed(rect(-34, -17, 68, 34, 6), QPointF(82, 46), 45);
                  fillShape(p, head, bladeFill());
                  sheen(p, head, 0.35);
                  fillShape(p, placed(rect(-8, -19, 16, 38, 3), QPointF(82, 46), 45),
                            Fill{paleGold, bronze, 2.5});
              })},
        {QStringLiteral("weapon_pierce"),
         item(steelAccent,
              [](QPainter& p) {
                  fillShape(p, placed(rect(-4, 0, 8, 96, 3), QPointF(18, 118), -135), woodFill());
                  QPainterPath head;
                  // The spearhead is built in local coordinates pointing up to its tip at y -40,
                  // with a 10 px wide base at y 4. The collar below shares its anchor (86,42) and
                  // angle so the two stay joined.
                  head.moveTo(0, -40);
                  head.cubicTo(12, -20, 12, -6, 5, 4);
                  head.lineTo(-5, 4);
                  head.cubicTo(-12, -6, -12, -20, 0, -40);
                  head.closeSubpath();
                  fillShape(p, placed(head, QPointF(86, 42), 45), bladeFill());
                  fillShape(p, placed(rect(-7, 0, 14, 8, 2), QPointF(86, 42), 45), Fill{paleGold, bronze, 2});
              })},
        {QStringLiteral("weapon_axe"),
         item(QColor(0x7a, 0x4a, 0x3a),
              [](QPainter& p) {
                  fillShape(p, placed(rect(-5, 0, 10, 96, 4), QPointF(28, 112), -150), woodFill());
                  QPainterPath head = placed(axeHead(70, false), QPointF(72, 34), -60);
                  fillShape(p, head, bladeFill());
                  sheen(p, head, 0.3);
              })},
        {QStringLiteral("weapon_bow_2h"),
         item(QColor(0x5a, 0x6a, 0x3a),
              [](QPainter& p) {
                  // The limb is a single cubic. QPainterPathStroker turns it into a 9 px wide
                  // closed outline with rounded ends, so it can be filled and outlined like a
                  // solid shape.
                  QPainterPath limb;
                  limb.moveTo(30, 14);
                  limb.cubicTo(80, 30, 100, 70, 92, 116);
                  QPainterPathStroker stroker;
                  stroker.setWidth(9);
                  stroker.setCapStyle(Qt::RoundCap);
                  fillShape(p, stroker.createStroke(limb), woodFill());
                  p.setPen(QPen(QColor(0xf0, 0xe8, 0xd8), 1.8));
                  // The string joins the limb's two endpoints, (30,14) and (92,116).
                  p.drawLine(QPointF(30, 14), QPointF(92, 116));
                  QPainterPath arrow = placed(blade(94, 5), QPointF(24, 104), 40);
                  fillShape(p, arrow, Fill{QColor(0xd0, 0xa0, 0x60), QColor(0x5a, 0x3a, 0x18), 2});
                  QPainterPath tip = placed(star(QPointF(0, 0), 9, 3, 3, -90), QPointF(85, 32), 40);
                  fillShape(p, tip, bladeFill());
                  // Two fletching leaves at 40 - 30 = 10° and 40 + 30 = 70° share the anchor
                  // (30,98) near the arrow's tail.
                  for (int i = 0; i < 2; ++i)
                      fillShape(p,
                                placed(leaf(QPointF(0, 0), 18, 8, 0), QPointF(30, 98), 40 + (i ? 30 : -30)),
                                Fill{QColor(0xff, 0x60, 0x50), blood, 1.5});
              })},
        {QStringLiteral("weapon_crossbow_2h"),
         item(QColor(0x5a, 0x4a, 0x3a),
              [](QPainter& p) {
                  QPainterPath stock = rect(56, 30, 16, 88, 5);
                  fillShape(p, stock, woodFill());
                  QPainterPath prod;
                  // The prod is another stroked curve, this one with the steel fill. The string
                  // runs from its two ends to a V at (64,74) on the stock.
                  prod.moveTo(14, 56);
                  prod.quadTo(64, 22, 114, 56);
                  QPainterPathStroker stroker;
                  stroker.setWidth(9);
                  stroker.setCapStyle(Qt::RoundCap);
                  fillShape(p, stroker.createStroke(prod), bladeFill());
                  p.setPen(QPen(QColor(0xf0, 0xe8, 0xd8), 1.8));
                  p.drawLine(QPointF(14, 56), QPointF(64, 74));
                  p.drawLine(QPointF(114, 56), QPointF(64, 74));
                  QPainterPath bolt = placed(blade(62, 5), QPointF(64, 80), 0);
                  fillShape(p, bolt, Fill{QColor(0xd0, 0xa0, 0x60), QColor(0x5a, 0x3a, 0x18), 1.8});
                  // The nut at y 84..92 is drawn over the bolt.
                  fillShape(p, rect(58, 84, 12, 8, 2), Fill{paleGold, bronze, 2});
              })},
        {QStringLiteral("weapon_staff_2h"),
         item(QColor(0x4a, 0x3a, 0x7a),
              [](QPainter& p) {
                  QPainterPath staff = placed(rect(-5, 0, 10, 108, 4), QPointF(26, 118), -145);
                  fillShape(p, staff, woodFill());
                  QPainterPath claw;
                  // Three leaves at -90°, 30° and 150° share the anchor (84,36) and form the claw.
                  // The orb is centred 4 px right of it and 4 px up, at (88,32), and covers the
                  // claw's middle.
                  for (int i = 0; i < 3; ++i)
                      claw =
                          claw.united(placed(leaf(QPointF(0, 0), 22, 7, 0), QPointF(84, 36), -90 + i * 120));
                  fillShape(p, claw, woodFill());
                  QPainterPath orb = circle(QPointF(88, 32), 15);
                  glow(p, orb, QColor(0x90, 0x70, 0xff), 8, 1.3);
                  fillShape(p, orb, Fill{QColor(0xe8, 0xe0, 0xff), QColor(0x50, 0x30, 0xc0), 3});
              })},
        {QStringLiteral("weapon_wand"),
         item(QColor(0x3a, 0x5a, 0x7a),
              [](QPainter& p) {
                  QPainterPath wand = placed(rect(-4, 0, 8, 74, 3), QPointF(34, 106), -135);
                  fillShape(p, wand, Fill{QColor(0xf0, 0xe8, 0xd8), QColor(0x7a, 0x6a, 0x50), 3});
                  fillShape(p, placed(rect(-6, 0, 12, 10, 2), QPointF(52, 88), -135),
                            Fill{paleGold, bronze, 2});
                  // The main spark gets a glow before its fill. The three small sparkles after it
                  // pass extra Fill fields and no glow.
                  QPainterPath spark = star(QPointF(88, 40), 22, 7, 4, 0);
                  glow(p, spark, sky, 8, 1.3);
                  fillShape(p, spark, Fill{Qt::white, sky, 2});
                  for (QPointF s : {QPointF(104, 20), QPointF(70, 22), QPointF(108, 60)})
                      fillShape(p, star(s, 7, 2, 4, 0), Fill{Qt::white, sky, 1, ink, false});
              })},
    };
}

QList<QPair<QString, QImage>> trinkets() {
    return {
        {QStringLiteral("finger"),
         item(QColor(0x7a, 0x60, 0x20),
              [](QPainter& p) {
                  // The inner ellipse is smaller and 4 px lower than the outer one, so the band is
                  // uneven. It is 15 px thick at the top (44 to 59), 7 px at the bottom (97 to
                  // 104) and 11 px at the sides.
                  QPainterPath band =
                      ellipse(QPointF(64, 74), 38, 30).subtracted(ellipse(QPointF(64, 78), 27, 19));
                  fillShape(p, band, Fill{paleGold, bronze, 3.5});
                  sheen(p, band, 0.4);
                  // The setting is filled first and the smaller stone on top. The stone's 22.5°
                  // rotation turns it against the setting.
                  QPainterPath setting = regularPolygon(QPointF(64, 42), 18, 6, 0);
                  fillShape(p, setting, Fill{paleGold, bronze, 3});
                  QPainterPath stone = regularPolygon(QPointF(64, 42), 12, 8, 22.5);
                  glow(p, stone, QColor(0xff, 0x30, 0x50), 5, 1.0);
                  fillShape(p, stone, Fill{QColor(0xff, 0x90, 0xa0), QColor(0x90, 0x04, 0x20), 2.5});
              })},
        {QStringLiteral("neck"),
         item(QColor(0x2a, 0x5a, 0x6a),
              [](QPainter& p) {
                  QPainterPath chain = ellipse(QPointF(64, 44), 40, 34);
                  p.setBrush(Qt::NoBrush);
                  // The same arc is drawn twice: first with a 6 px ink pen, then with a 3.5 px
                  // dotted gold pen on top, so the gold links show against a dark outline. Start
                  // 200° with a -220° span runs clockwise over the top to -20°. This leaves the
                  // bottom open where the pendant hangs.
                  p.setPen(QPen(ink, 6));
                  p.drawArc(QRectF(24, 10, 80, 68), 200 * 16, -220 * 16);
                  QPen links(paleGold, 3.5, Qt::DotLine, Qt::RoundCap);
                  p.setPen(links);
                  p.drawArc(QRectF(24, 10, 80, 68), 200 * 16, -220 * 16);
                  QPainterPath pendant;
                  // The pendant is a kite with its top at (64,64) and its point at (64,120). The
                  // stone is drawn over its middle.
                  pendant.moveTo(64, 64);
                  pendant.lineTo(88, 86);
                  pendant.lineTo(64, 120);
                  pendant.lineTo(40, 86);
                  pendant.closeSubpath();
                  fillShape(p, pendant, Fill{paleGold, bronze, 3});
                  QPainterPath stone = regularPolygon(QPointF(64, 90), 12, 4, 0);
                  glow(p, stone, QColor(0x40, 0xe0, 0xd0), 6, 1.0);
                  fillShape(p, stone, Fill{QColor(0xa0, 0xff, 0xf0), QColor(0x08, 0x70, 0x70), 2.5});
              })},
        {QStringLiteral("scroll"),
         item(QColor(0x7a, 0x6a, 0x40),
              [](QPainter& p) {
                  QPainterPath sheet = rect(26, 26, 76, 76, 2);
                  fillShape(p, sheet, Fill{QColor(0xf8, 0xec, 0xc8), QColor(0xc0, 0xa0, 0x70), 3});
                  // The rolls at y 24 and 104 are 16 px tall and 92 px wide. They are drawn after
                  // the sheet (y 26..102) and cover its top and bottom edges.
                  for (double y : {24.0, 104.0}) {
                      QPainterPath roll = rect(18, y - 8, 92, 16, 8);
                      fillShape(p, roll, Fill{QColor(0xf0, 0xe0, 0xb8), QColor(0x9a, 0x7a, 0x48), 3});
                  }
                  p.setPen(QPen(withAlpha(QColor(0x5a, 0x40, 0x20), 0.7), 2.2));
                  // Five writing lines, 11 px apart from y 42. The last ends at x 70 instead of
                  // 92, like a short final line of text.
                  for (int i = 0; i < 5; ++i)
                      p.drawLine(QPointF(36, 42 + i * 11), QPointF(i == 4 ? 70 : 92, 42 + i * 11));
                  QPainterPath seal = circle(QPointF(84, 88), 11);
                  fillShape(p, seal, Fill{QColor(0xe0, 0x40, 0x40), QColor(0x6a, 0x04, 0x08), 2.5});
                  fillShape(p, star(QPointF(84, 88), 6, 2.5, 5),
                            Fill{QColor(0xff, 0xb0, 0xb0), blood, 0, ink, false});
              })},
        {QStringLiteral("waystone"),
         item(QColor(0x3a, 0x5a, 0x8a),
              [](QPainter& p) {
                  QPainterPath stoneShape;
                  stoneShape.moveTo(48, 112);
                  stoneShape.lineTo(36, 40);
                  stoneShape.lineTo(58, 14);
                  stoneShape.lineTo(88, 22);
                  stoneShape.lineTo(96, 112);
                  stoneShape.closeSubpath();
                  fillShape(p, stoneShape, Fill{QColor(0xa8, 0xac, 0xbc), QColor(0x34, 0x38, 0x48), 4});
                  QPainterPath rune;
                  // The rune is one path of separate strokes started with moveTo: a stem from y 40
                  // to 92 with three branches. Stroking it at 5 px with round caps gives a closed
                  // shape that can glow and be filled.
                  rune.moveTo(66, 40);
                  rune.lineTo(66, 92);
                  rune.moveTo(66, 52);
                  rune.lineTo(80, 40);
                  rune.moveTo(66, 64);
                  rune.lineTo(52, 52);
                  rune.moveTo(66, 76);
                  rune.lineTo(80, 88);
                  QPainterPathStroker stroker;
                  stroker.setWidth(5);
                  stroker.setCapStyle(Qt::RoundCap);
                  const QPainterPath glyph = stroker.createStroke(rune);
                  glow(p, glyph, sky, 5, 1.4);
                  fillShape(p, glyph, Fill{Qt::white, sky, 0, ink, false});
                  QPainterPath grass;
                  // The grass ellipse (y 106..118) is drawn last so it covers the foot of the
                  // stone at y 112.
                  grass.addEllipse(QRectF(30, 106, 76, 12));
                  fillShape(p, grass, Fill{QColor(0x6a, 0x90, 0x3a), QColor(0x24, 0x3a, 0x10), 2});
              })},
        {QStringLiteral("supplies"),
         item(QColor(0x6a, 0x5a, 0x3a),
              [](QPainter& p) {
                  QPainterPath sack;
                  sack.moveTo(44, 40);
                  sack.cubicTo(14, 60, 16, 112, 64, 112);
                  sack.cubicTo(112, 112, 114, 60, 84, 40);
                  sack.closeSubpath();
                  QPainterPath top;
                  top.moveTo(44, 42);
                  top.lineTo(36, 18);
                  top.lineTo(56, 28);
                  top.lineTo(64, 14);
                  top.lineTo(72, 28);
                  top.lineTo(92, 18);
                  top.lineTo(84, 42);
                  top.closeSubpath();
                  // Uniting the body and the gathered top gives one outline, so no seam line is
                  // drawn between them.
                  fillShape(p, sack.united(top),
                            Fill{QColor(0xd8, 0xc0, 0x90), QColor(0x6a, 0x50, 0x28), 3.5});
                  fillShape(p, rect(40, 38, 48, 8, 4), Fill{QColor(0xa0, 0x6a, 0x3a), wood, 2.5});
                  p.setPen(QPen(withAlpha(QColor(0x5a, 0x40, 0x20), 0.6), 2));
                  // Four seam lines start 18 px apart at the top (x 34..88) and end 16 px apart at
                  // the bottom (x 38..86), so they close in slightly towards the base.
                  for (int i = 0; i < 4; ++i)
                      p.drawLine(QPointF(34 + i * 18, 60), QPointF(38 + i * 16, 104));
                  // The bread and flask are drawn last, over the lower corners of the sack.
                  QPainterPath bread = ellipse(QPointF(92, 98), 18, 11);
                  fillShape(p, bread, Fill{QColor(0xf0, 0xb0, 0x60), QColor(0x8a, 0x50, 0x18), 2.5});
                  QPainterPath flask = rect(24, 78, 18, 30, 6);
                  fillShape(p, flask, Fill{QColor(0x9a, 0xc0, 0xe0), QColor(0x2a, 0x50, 0x7a), 2.5});
              })},
    };
}

// The cover shape used by the book tiles: a rectangle with fixed 6 px corners.
QPainterPath closedBook(double x, double y, double w, double h) {
    return rect(x, y, w, h, 6);
}

QList<QPair<QString, QImage>> readables() {
    // Builds one book tile from a cover colour and a clasp flag; the tile accent is the cover
    // darkened by 0.2. Both values are captured by value into the draw function.
    auto book = [](const QColor& cover, bool clasp) {
        return item(darker(cover, 0.2), [cover, clasp](QPainter& p) {
            // The pages (x 34..100) are drawn before the cover (x 24..96), so only a 4 px strip of
            // page shows at the right edge. The six short lines every 14 px mark page edges in
            // that strip.
            fillShape(p, rect(34, 20, 66, 90, 4),
                      Fill{QColor(0xf8, 0xf0, 0xd8), QColor(0xb8, 0xa8, 0x88), 3});
            p.setPen(QPen(withAlpha(QColor(0x8a, 0x7a, 0x5a), 0.8), 1.5));
            for (int i = 0; i < 6; ++i)
                p.drawLine(QPointF(96, 26 + i * 14), QPointF(100, 26 + i * 14));
            QPainterPath c = closedBook(24, 14, 72, 94);
            fillShape(p, c, Fill{lighter(cover, 0.25), darker(cover, 0.55), 3.5});
            // The spine is 13 px wide and overlays the cover's left edge, using the full cover
            // colour.
            fillShape(p, rect(24, 14, 13, 94, 5), Fill{cover, darker(cover, 0.7), 2.5});
            p.setPen(QPen(withAlpha(paleGold, 0.8), 2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(44, 26, 42, 70), 4, 4);
            // With a clasp, the strap runs from x 84 to 106, past the cover's edge at 96. Without
            // one, a star emblem sits in the middle of the cover frame.
            if (clasp) {
                fillShape(p, rect(84, 52, 22, 14, 3), Fill{paleGold, bronze, 2.5});
                fillShape(p, circle(QPointF(98, 59), 3), Fill{QColor(0x30, 0x20, 0x10), ink, 1});
            } else {
                fillShape(p, star(QPointF(65, 61), 14, 5, 4), Fill{paleGold, bronze, 2});
            }
        });
    };
    return {
        {QStringLiteral("diary"), book(QColor(0x6a, 0x42, 0x22), true)},
        {QStringLiteral("book"), book(QColor(0x7a, 0x1a, 0x22), false)},
        {QStringLiteral("letter"),
         item(QColor(0x6a, 0x5a, 0x3a),
              [](QPainter& p) {
                  QPainterPath envelope = rect(14, 32, 100, 66, 4);
                  fillShape(p, envelope, Fill{QColor(0xf8, 0xec, 0xd0), QColor(0xc0, 0xa4, 0x78), 3.5});
                  QPainterPath flap;
                  // The flap is an open V meeting at (64,72), and the seal is centred on that
                  // point.
                  flap.moveTo(14, 34);
                  flap.lineTo(64, 72);
                  flap.lineTo(114, 34);
                  p.setPen(QPen(QColor(0x9a, 0x80, 0x58), 3));
                  p.setBrush(Qt::NoBrush);
                  p.drawPath(flap);
                  QPainterPath seal = circle(QPointF(64, 72), 12);
                  fillShape(p, seal, Fill{QColor(0xe0, 0x40, 0x40), QColor(0x6a, 0x04, 0x08), 2.5});
                  fillShape(p, star(QPointF(64, 72), 6, 2.5, 5),
                            Fill{QColor(0xff, 0xb0, 0xb0), blood, 0, ink, false});
              })},
        {QStringLiteral("notice"),
         item(QColor(0x5a, 0x4a, 0x2a),
              [](QPainter& p) {
                  QPainterPath board = rect(12, 16, 104, 96, 5);
                  fillShape(p, board, Fill{QColor(0x9a, 0x6a, 0x3a), QColor(0x3a, 0x22, 0x0c), 3.5});
                  QPainterPath sheet;
                  sheet.moveTo(30, 26);
                  sheet.lineTo(98, 30);
                  sheet.lineTo(94, 104);
                  sheet.lineTo(34, 100);
                  sheet.closeSubpath();
                  fillShape(p, sheet, Fill{QColor(0xf4, 0xe8, 0xc8), QColor(0xb8, 0x9c, 0x70), 2.5});
                  p.setPen(QPen(withAlpha(QColor(0x5a, 0x40, 0x20), 0.7), 2.2));
                  // Each writing line drops 1 px from start to end, following the sheet's skew.
                  // The fifth line stops at x 66.
                  for (int i = 0; i < 5; ++i)
                      p.drawLine(QPointF(40, 44 + i * 11), QPointF(i == 4 ? 66 : 86, 45 + i * 11));
                  // The pin at (64,30) sits on the sheet's top edge.
                  fillShape(p, circle(QPointF(64, 30), 5), Fill{QColor(0xd0, 0xd4, 0xdc), ironDark, 2});
              })},
    };
}

// One sign and one colour per element. None is used only for the plain essence icon.
enum class Element { Fire, Cold, Holy, Poison, Physical, None };

// None breaks out of the switch to the final return, and so would any value outside the listed
// ones.
QColor elementColour(Element e) {
    switch (e) {
    case Element::Fire:
        return QColor(0xff, 0x70, 0x18);
    case Element::Cold:
        return QColor(0x60, 0xd0, 0xff);
    case Element::Holy:
        return QColor(0xff, 0xe0, 0x70);
    case Element::Poison:
        return QColor(0x80, 0xe0, 0x30);
    case Element::Physical:
        return QColor(0xd0, 0x50, 0x50);
    case Element::None:
        break;
    }
    return QColor(0xc8, 0xc8, 0xd8);
}

// Every sign is sized from s, and its outline width is s*0.05. For a tier 0 essence, r = 24, so s
// = 31.2 and the outline is about 1.56 px.
void elementSign(QPainter& p, Element e, QPointF c, double s) {
    const QColor col = elementColour(e);
    const Fill fill{Qt::white, darker(col, 0.2), s * 0.05};
    switch (e) {
    case Element::Fire:
        fillShape(p, flame(QRectF(c.x() - s * 0.28, c.y() - s * 0.45, s * 0.56, s * 0.85), 1, 0.12), fill);
        break;
    case Element::Cold:
        // Three equal bars rotated by 0°, 60° and 120° about c cross at their middles, giving six
        // arms.
        for (int i = 0; i < 3; ++i)
            fillShape(p, placed(rect(-s * 0.05, -s * 0.38, s * 0.1, s * 0.76, s * 0.04), c, i * 60), fill);
        break;
    case Element::Holy:
        // The vertical bar is 0.76s long. The crossbar, 0.52s wide, sits above centre (from -0.18s
        // to -0.04s), so the cross has a longer lower arm.
        fillShape(p,
                  rect(c.x() - s * 0.07, c.y() - s * 0.38, s * 0.14, s * 0.76, 2)
                      .united(rect(c.x() - s * 0.26, c.y() - s * 0.18, s * 0.52, s * 0.14, 2)),
                  fill);
        break;
    case Element::Poison:
        fillShape(p, skull(c, s * 0.5), fill);
        break;
    case Element::Physical:
        // The sword is anchored left of and below c by (0.14s, 0.2s) and turned 45°.
        fillShape(p, placed(sword(s * 0.6, s * 0.11), QPointF(c.x() - s * 0.14, c.y() + s * 0.2), 45), fill);
        break;
    case Element::None:
        fillShape(p, star(c, s * 0.34, s * 0.12, 4), fill);
        break;
    }
}

QImage essence(int tier, Element e) {
    const QColor col = elementColour(e);
    // Tier 2 gets the Gold rim and tier 1 the Arcane rim. Tier 0, and any other value, gets Iron.
    const Rim rim = tier == 2 ? Rim::Gold : (tier == 1 ? Rim::Arcane : Rim::Iron);
    return iconTile(kItemSize, col, rim, [tier, e, col](QPainter& p) {
        const QPointF c(64, 64);
        // The orb radius grows with tier: 24, 32 and 40 px for tiers 0, 1 and 2.
        const double r = 24 + tier * 8;
        // The tier 2 rays are drawn first so the halo and orb cover their inner part.
        if (tier == 2) {
            QPainterPath rays = star(c, r + 26, r + 4, 12, -90);
            glow(p, rays, col, 6, 0.8);
            fillShape(p, rays, Fill{lighter(col, 0.5), darker(col, 0.3), 2.5});
        }
        if (tier >= 1) {
            // The halo is a ring between r+4 and r+9. At tier 2 that is 44..49 px from the centre,
            // so its outer edge reaches 64 + 49 = 113 on the 128 px tile.
            QPainterPath halo = circle(c, r + 9).subtracted(circle(c, r + 4));
            fillShape(p, halo, Fill{paleGold, bronze, 2.5});
        }
        QPainterPath orb = circle(c, r);
        glow(p, orb, col, 8 + tier * 3, 1.2);
        // The gradient centre is moved up-left by 0.35r, with a radius of 1.5r, so the white
        // highlight sits at the upper left of the orb.
        QRadialGradient g(c - QPointF(r * 0.35, r * 0.35), r * 1.5);
        g.setColorAt(0, Qt::white);
        g.setColorAt(0.35, lighter(col, 0.35));
        g.setColorAt(0.8, col);
        g.setColorAt(1, darker(col, 0.55));
        p.setPen(QPen(ink, 3.5));
        p.setBrush(g);
        p.drawPath(orb);
        // Swirl of the essence inside the orb.
        p.save();
        p.setClipPath(orb);
        p.setPen(QPen(withAlpha(Qt::white, 0.45), 2.5));
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 3; ++i)
            p.drawArc(QRectF(c.x() - r + i * 6, c.y() - r * 0.6 + i * 5, r * 1.6, r * 1.2),
                      (30 + i * 40) * 16, 160 * 16);
        p.restore();
        // The sign is scaled to 1.3 times the orb radius, so it grows with tier too.
        elementSign(p, e, c, r * 1.3);
    });
}

} // namespace

void drawItems(AssetSink& sink) {
    const QString equipment = QStringLiteral("assets/ui/equipment/");
    // The function pointer type matches all seven slot painters, so they can sit in one table with
    // their file-name parts.
    struct Slot {
        const char* name;
        void (*draw)(QPainter&, Material);
    };
    const Slot kinds[] = {{"head", head},   {"shoulders", shoulders}, {"chest", chest}, {"legs", legs},
                          {"hands", hands}, {"feet", feet},           {"cloak", cloak}};
    const std::pair<const char*, Material> materials[] = {
        {"cloth", Material::Cloth}, {"leather", Material::Leather}, {"metal", Material::Metal}};
    // Three materials times seven slots gives 21 equipment pictures, named like
    // "leather_hands.png".
    for (const auto& [materialName, material] : materials) {
        for (const Slot& slot : kinds) {
            // In C++17 a lambda cannot capture a structured binding. The binding and the function
            // pointer are copied into plain locals first, so the lambda can capture them by value.
            const Material m = material;
            const auto draw = slot.draw;
            sink.picture(equipment + QLatin1String(materialName) + QLatin1Char('_') +
                             QLatin1String(slot.name) + QStringLiteral(".png"),
                         item(materialAccent(m), [m, draw](QPainter& p) { draw(p, m); }));
        }
    }
    // Weapons and trinkets share the equipment folder with the armour, so their names must not
    // clash with the "<material>_<slot>" names.
    for (const auto& [name, image] : weapons())
        sink.picture(equipment + name + QStringLiteral(".png"), image);
    for (const auto& [name, image] : trinkets())
        sink.picture(equipment + name + QStringLiteral(".png"), image);

    // Readables are the only pictures written to their own readables folder rather than the
    // equipment folder.
    for (const auto& [name, image] : readables())
        sink.picture(QStringLiteral("assets/ui/readables/") + name + QStringLiteral(".png"), image);

    const QString essences = QStringLiteral("assets/ui/essence/");
    // The plain essence is drawn as tier 1 with no element, so it has the Arcane rim and a 32 px
    // orb.
    sink.picture(essences + QStringLiteral("essence.png"), essence(1, Element::None));
    const std::pair<const char*, Element> elements[] = {{"fire", Element::Fire},
                                                        {"cold", Element::Cold},
                                                        {"holy", Element::Holy},
                                                        {"poison", Element::Poison},
                                                        {"physical", Element::Physical}};
    const char* tiers[] = {"minor", "lesser", "greater"};
    // The tier index doubles as the name index: tier 0 is written as "minor_<element>_essence.png"
    // with an Iron rim and a 24 px orb. Three tiers times five elements makes 15 pictures.
    for (int tier = 0; tier < 3; ++tier) {
        for (const auto& [elementName, element] : elements) {
            sink.picture(essences + QLatin1String(tiers[tier]) + QLatin1Char('_') +
                             QLatin1String(elementName) + QStringLiteral("_essence.png"),
                         essence(tier, element));
        }
    }
}

} // namespace quenlor::artgen
