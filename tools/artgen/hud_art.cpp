// The HUD's pictures: app icon, background, orb frame, potions, banner pieces, title plate, minimap
// border, rarity frames, quick-cast buttons, map markers and the store banner.

#include "art.h"
#include "paint_kit.h"
#include "svg_canvas.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>

namespace quenlor::artgen {

using namespace palette;

namespace {

// Metal ring between two radii: a bevelled band with ink edges.
template <class Surface>
void ring(Surface& p, QPointF c, double outer, double inner, const QColor& light, const QColor& dark) {
    // The band is the outer disc minus the inner disc, so the centre stays unpainted and whatever
    // was drawn there earlier shows through. In appIcon, ring(p, c, 61, 51, ...) gives a band 10
    // units thick.
    QPainterPath band = circle(c, outer).subtracted(circle(c, inner));
    // The gradient runs along the diagonal of the outer circle's bounding square, so the light
    // colour sits top-left and the dark one bottom-right. The two close stops at 0.45 and 0.55
    // make a sharp step across the middle instead of a smooth blend.
    QLinearGradient g(c.x() - outer, c.y() - outer, c.x() + outer, c.y() + outer);
    g.setColorAt(0, light);
    g.setColorAt(0.45, mix(light, dark, 0.55));
    g.setColorAt(0.55, mix(light, dark, 0.35));
    g.setColorAt(1, dark);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(band);
    p.setBrush(Qt::NoBrush);
    // The highlight and edge widths scale with the band thickness. For a 10-unit band the
    // highlight pen is 0.8 wide, on a circle of radius 61 − 1.2 = 59.8, just inside the outer
    // edge.
    p.setPen(QPen(withAlpha(lighter(light, 0.5), 0.5), (outer - inner) * 0.08));
    p.drawEllipse(c, outer - (outer - inner) * 0.12, outer - (outer - inner) * 0.12);
    // The ink edge is kept at least 1 unit wide, so thin bands still get a visible outline. For a
    // 10-unit band, 0.08 × 10 = 0.8 is raised to 1.
    p.setPen(QPen(ink, std::max(1.0, (outer - inner) * 0.08)));
    p.drawEllipse(c, outer, outer);
    p.drawEllipse(c, inner, inner);
}

// A rivet is a dome filled with a radial gradient, brass by default. The gradient centre is moved
// up and left by 0.35 of the radius and spread over 1.3 radii, so the lightest point is upper-left
// and the rim fades to the darkened base. The outline is 0.3 of the radius, so a 2.2 rivet gets a
// 0.66 ink edge.
template <class Surface> void rivet(Surface& p, QPointF c, double r, const QColor& base = brass) {
    QRadialGradient g(c - QPointF(r * 0.35, r * 0.35), r * 1.3);
    g.setColorAt(0, lighter(base, 0.6));
    g.setColorAt(0.5, base);
    g.setColorAt(1, darker(base, 0.6));
    p.setPen(QPen(ink, r * 0.3));
    p.setBrush(g);
    p.drawEllipse(c, r, r);
}

// A gem is an eight-sided stone with a halo, a shaded face and a white highlight spot. Outline,
// glow and highlight all scale from r, so one call covers stones from 2.6 on the rarity frames up
// to 12 on the banner ends.
template <class Surface> void gem(Surface& p, QPointF c, double r, const QColor& colour) {
    // 22.5 is half of the 45-degree step between the eight corners, so the octagon is turned half
    // a side away from the −90 start.
    QPainterPath stone = regularPolygon(c, r, 8, -90 + 22.5);
    // The glow goes down first. The stone's fill then covers its inner part, so only the halo
    // outside the outline stays visible.
    glow(p, stone, colour, r * 0.9, 0.8);
    QRadialGradient g(c - QPointF(r * 0.3, r * 0.35), r * 1.4);
    g.setColorAt(0, lighter(colour, 0.75));
    g.setColorAt(0.45, colour);
    g.setColorAt(1, darker(colour, 0.6));
    p.setPen(QPen(ink, r * 0.22));
    p.setBrush(g);
    p.drawPath(stone);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(Qt::white, 0.8));
    // The highlight is an ellipse of 0.4 × 0.28 of r, placed up-left on the same side as the
    // gradient's light point.
    p.drawEllipse(c - QPointF(r * 0.32, r * 0.32), r * 0.2, r * 0.14);
}

// The sigil of the game: a crescent moon behind an upright sword, under a four-point star.
template <class Surface> void sigil(Surface& p, QPointF c, double s) {
    // Every piece of the sigil is placed as a fraction of s around c, so one call serves the icon
    // (s = 100), the small icon (116) and the banner medal (70). With s = 100 the moon has radius
    // 34 and the star sits 43 units above c.
    QPainterPath moon = crescent(QPointF(c.x() - s * 0.04, c.y() + s * 0.02), s * 0.34, 0.5);
    // Each piece draws its glow before its filled shape. The pieces go in the order moon, blade,
    // hilt, star, so each one lies over the ones before it: the blade is in front of the moon and
    // the crossguard in front of the blade.
    glow(p, moon, QColor(0x9f, 0xb8, 0xff), s * 0.06, 0.9);
    fillShape(p, moon, Fill{QColor(0xe8, 0xee, 0xff), QColor(0x6a, 0x78, 0xa8), s * 0.025});
    QPainterPath blade = placed(sword(s * 0.5, s * 0.075), QPointF(c.x() + s * 0.02, c.y() + s * 0.12), 0);
    glow(p, blade, gold, s * 0.05, 0.6);
    fillShape(p, blade, Fill{steel, iron, s * 0.022});
    QPainterPath hilt;
    // The crossguard is centred on the blade's x (c.x() + 0.02 s) and is 0.26 s wide. Its top edge
    // is at the point where the blade is placed.
    hilt.addRoundedRect(QRectF(c.x() + s * 0.02 - s * 0.13, c.y() + s * 0.12, s * 0.26, s * 0.055), s * 0.02,
                        s * 0.02);
    fillShape(p, hilt, Fill{paleGold, bronze, s * 0.018});
    QPainterPath spark = star(QPointF(c.x() + s * 0.02, c.y() - s * 0.43), s * 0.1, s * 0.025, 4);
    glow(p, spark, holy, s * 0.05, 1.2);
    fillShape(p, spark, Fill{Qt::white, paleGold, s * 0.012, ink, false});
}

// The eight rivets and four gems set in the emblem's ring, around its centre `c`.
template <class Surface> void ringStuds(Surface& p, QPointF c) {
    // The eight rivets sit at 22.5°, 67.5° and so on, on radius 56. That is the middle of the
    // 51–61 band that ring() draws in appIcon and in the large emblem. They are offset by π/8 from
    // the gem angles, so no rivet falls on a gem.
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4 + M_PI / 8;
        rivet(p, QPointF(c.x() + 56 * std::cos(a), c.y() + 56 * std::sin(a)), 2.2, iron);
    }
    for (int i = 0; i < 4; ++i) {
        // The angles are −90°, 0°, 90° and 180°. Qt's y axis points down, so i = 0 is the top, 1
        // the right, 2 the bottom and 3 the left. The top gem is arcane, the bottom one health and
        // the two side gems sky.
        const double a = i * M_PI / 2 - M_PI / 2;
        gem(p, QPointF(c.x() + 56 * std::cos(a), c.y() + 56 * std::sin(a)), 3.6,
            i == 0 ? arcane : (i == 2 ? health : sky));
    }
}

QImage appIcon() {
    // The lambda draws in 128 units across the 512-pixel image.
    return drawn(512, 512, 128, [](QPainter& p) {
        const QPointF c(64, 64);
        // The glow is drawn first and the disc over it. The disc covers the glow's centre, so only
        // the halo outside radius 52 remains, and the ring drawn later covers the halo out to 61.
        glow(p, circle(c, 58), QColor(0x60, 0x40, 0xa0), 5, 0.8);
        QRadialGradient disc(QPointF(60, 52), 58);
        disc.setColorAt(0, QColor(0x3a, 0x2a, 0x66));
        disc.setColorAt(0.7, QColor(0x16, 0x12, 0x2a));
        disc.setColorAt(1, night);
        p.setPen(Qt::NoPen);
        p.setBrush(disc);
        // The disc's radius of 52 is one unit more than the ring's inner radius of 51, so the ring
        // overlaps the disc and no gap shows between them.
        p.drawEllipse(c, 52, 52);
        // Faint stars in the disc.
        for (int i = 0; i < 26; ++i) {
            // Fixed seeds give the same 26 stars on every run. The large programEmblem uses the
            // same seed 7 and the same index pattern, so both icons show the same star field. For
            // noise values in 0..1 the radius runs from 12 to 48, inside the 52 disc.
            const double a = hashNoise(i, 1, 7) * 2 * M_PI;
            const double r = 12 + hashNoise(i, 2, 7) * 36;
            p.setBrush(withAlpha(Qt::white, 0.25 + 0.4 * hashNoise(i, 3, 7)));
            p.drawEllipse(QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a)), 0.5, 0.5);
        }
        // The sigil is drawn before the ring and the studs, so any part of it that reaches past
        // radius 51 is covered by the metal.
        sigil(p, QPointF(64, 66), 100);
        ring(p, c, 61, 51, paleGold, bronze);
        ringStuds(p, c);
    });
}

// The program icon at one of its sizes, in a 128-unit square. From 48 pixels up it is the emblem with
// its stars, rivets and gems; below that those would blur into noise, so the small sizes keep the
// disc, a heavier ring and a larger sigil that fill the square, with the fine detail left out.
template <class Surface> void programEmblem(Surface& p, bool small) {
    // small also changes sizes, not only detail. The ring widens to 50–63 (13 units instead of
    // 10), the sigil grows from 100 to 116 and moves 2 units down, and the outer glow is skipped.
    const QPointF c(64, 64);
    const double ringOuter = small ? 63 : 61;
    const double ringInner = small ? 50 : 51;
    if (!small)
        glow(p, circle(c, 58), QColor(0x60, 0x40, 0xa0), 5, 0.8);
    // The disc radius (ringInner + 1) and the gradient radius (ringInner + 6) both follow the
    // ring, so the disc always tucks 1 unit under the ring's inner edge. That gives a disc of 52
    // in the large form and 51 in the small.
    QRadialGradient disc(QPointF(60, 52), ringInner + 6);
    disc.setColorAt(0, QColor(0x4a, 0x36, 0x80));
    disc.setColorAt(0.7, QColor(0x1c, 0x16, 0x36));
    disc.setColorAt(1, night);
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    p.drawEllipse(c, ringInner + 1, ringInner + 1);
    if (!small) {
        for (int i = 0; i < 26; ++i) {
            const double a = hashNoise(i, 1, 7) * 2 * M_PI;
            const double r = 12 + hashNoise(i, 2, 7) * 36;
            p.setBrush(withAlpha(Qt::white, 0.25 + 0.4 * hashNoise(i, 3, 7)));
            p.drawEllipse(QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a)), 0.5, 0.5);
        }
    }
    // The order matters as in appIcon: sigil first, then the ring over it, then the studs on the
    // ring.
    sigil(p, QPointF(64, small ? 68 : 66), small ? 116 : 100);
    ring(p, c, ringOuter, ringInner, paleGold, bronze);
    // The small form ends with the ring and gets no rivets or gems.
    if (small)
        return;
    ringStuds(p, c);
}

QImage programIconImage(int size) {
    // The cut-off is strict: 32 and 47 pixels use the small form, 48 and up the large one.
    const bool small = size < 48;
    return drawn(size, size, 128, [small](QPainter& p) { programEmblem(p, small); });
}

QImage background() {
    // Unlike the other pictures, this one paints straight into a 1920 × 1080 QImage in pixel units
    // instead of going through drawn.
    const int w = 1920;
    const int h = 1080;
    // QImage leaves its pixel memory uninitialised. The opaque full-size sky fill below is what
    // sets every pixel, so it has to stay the first thing painted.
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(0x06, 0x07, 0x10));
    sky.setColorAt(0.45, QColor(0x22, 0x1c, 0x3c));
    sky.setColorAt(0.62, QColor(0x4a, 0x2c, 0x4a));
    sky.setColorAt(0.75, QColor(0x1c, 0x16, 0x26));
    sky.setColorAt(1, QColor(0x08, 0x08, 0x0c));
    p.fillRect(0, 0, w, h, sky);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 420; ++i) {
        const double x = hashNoise(i, 0, 21) * w;
        // Raising the noise to the power 1.6 pushes stars toward the top, and the factor 0.6 keeps
        // them in the upper 648 rows. A noise of 0.5 lands at about 0.33 × 648 ≈ 214.
        const double y = std::pow(hashNoise(i, 1, 21), 1.6) * h * 0.6;
        const double r = 0.6 + hashNoise(i, 2, 21) * 1.6;
        p.setBrush(withAlpha(QColor(0xe8, 0xe8, 0xff), 0.2 + 0.7 * hashNoise(i, 3, 21)));
        p.drawEllipse(QPointF(x, y), r, r);
    }
    // Thin clouds, behind the moon.
    for (int band = 0; band < 5; ++band) {
        QPainterPath cloud;
        // The five cloud strips are each 18 tall. For noise in 0..1 they start between y 220 and
        // 442 and between x 500 and 1400, with widths of 520 to 920. They are drawn before the
        // moon, so they sit behind it.
        const double y = 220 + band * 48 + hashNoise(band, 0, 3) * 30;
        cloud.addRoundedRect(
            QRectF(hashNoise(band, 1, 3) * 900 + 500, y, 520 + hashNoise(band, 2, 3) * 400, 18), 9, 9);
        glow(p, cloud, withAlpha(QColor(0x30, 0x28, 0x48), 0.9), 16, 0.9);
    }
    // The moon, low over the mountains, and its halo.
    const QPointF moonCentre(1380, 300);
    // The halo is built around radius 110, larger than the 96 disc, before the disc covers its
    // middle.
    glow(p, circle(moonCentre, 110), QColor(0xb0, 0xb8, 0xff), 120, 0.8);
    QRadialGradient moon(moonCentre - QPointF(30, 30), 140);
    moon.setColorAt(0, QColor(0xfa, 0xf4, 0xe6));
    moon.setColorAt(1, QColor(0xb8, 0xb0, 0xc8));
    p.setBrush(moon);
    p.drawEllipse(moonCentre, 96, 96);
    // The three translucent craters are offset from the centre, and each stays inside the 96
    // radius: the largest reaches 36 + 20 = 56 from the centre.
    p.setBrush(withAlpha(QColor(0x8a, 0x84, 0xa0), 0.35));
    p.drawEllipse(moonCentre + QPointF(-30, 20), 20, 16);
    p.drawEllipse(moonCentre + QPointF(28, -24), 14, 12);
    p.drawEllipse(moonCentre + QPointF(20, 40), 10, 9);
    // Mountain ranges, far to near, with a lonely tower on a peak.
    auto ridge = [&](double base, double amplitude, double roughness, int seed, const QColor& colour) {
        QPainterPath path;
        path.moveTo(0, h);
        for (int x = 0; x <= w; x += 8) {
            const double n = valueNoise(x / roughness, 0.5, seed) * 0.65 +
                             valueNoise(x / (roughness / 3), 1.5, seed) * 0.35 +
                             valueNoise(x / (roughness / 12), 2.5, seed) * 0.06;
            path.lineTo(x, base - amplitude * n);
        }
        path.lineTo(w, h);
        path.closeSubpath();
        p.setBrush(colour);
        p.drawPath(path);
        return path;
    };
    // The lonely tower stands on the far ridge's highest point.
    double peakX = 0;
    double peakY = h;
    for (int x = 300; x <= 900; x += 8) {
        // The third layer (weight 0.06 at roughness 35) is left out here. With noise in 0..1 it
        // moves the drawn skyline by at most 300 × 0.06 = 18, which is less than the 20 the tower
        // body reaches below peakY.
        const double n = valueNoise(x / 420.0, 0.5, 5) * 0.65 + valueNoise(x / 140.0, 1.5, 5) * 0.35;
        const double y = 700 - 300 * n;
        if (y < peakY) {
            peakY = y;
            peakX = x;
        }
    }
    QPainterPath tower;
    // The body runs from peakY − 150 to peakY + 20. The tower is painted before the far ridge, so
    // the ridge covers its foot and the tower seems to stand in the rock.
    tower.addRect(QRectF(peakX - 17, peakY - 150, 34, 170));
    tower.addRect(QRectF(peakX - 27, peakY - 162, 54, 18));
    QPainterPath spire;
    spire.moveTo(peakX - 29, peakY - 160);
    spire.lineTo(peakX, peakY - 230);
    spire.lineTo(peakX + 29, peakY - 160);
    spire.closeSubpath();
    // The spire is united into the tower so that spire, battlement and body fill as one shape.
    tower = tower.united(spire);
    p.setBrush(QColor(0x1c, 0x16, 0x2a));
    p.drawPath(tower);
    // A lit window spans peakY − 120 to peakY − 108, and its glow is centred on it at peakY − 114.
    p.setBrush(QColor(0xff, 0xb0, 0x50));
    p.drawRect(QRectF(peakX - 4, peakY - 120, 8, 12));
    glow(p, circle(QPointF(peakX, peakY - 114), 6), QColor(0xff, 0xa0, 0x40), 10, 1.0);
    // The ranges are painted far to near, each over the last. The mist goes between the second
    // range and the nearest, so the front range cuts across it.
    ridge(700, 300, 420, 5, QColor(0x2a, 0x22, 0x3c));
    ridge(800, 260, 300, 9, QColor(0x1e, 0x18, 0x2c));
    // Mist in the valley.
    for (int i = 0; i < 6; ++i) {
        QPainterPath mist;
        mist.addEllipse(QRectF(hashNoise(i, 0, 33) * w - 300, 760 + i * 26, 900, 60));
        glow(p, mist, QColor(0x6a, 0x5a, 0x88), 40, 0.35);
    }
    ridge(930, 180, 220, 13, QColor(0x12, 0x10, 0x1c));
    // Pines along the front.
    for (int i = 0; i < 90; ++i) {
        // Trees are spread from x −50 to w + 50, so some stand partly off either edge. Their bases
        // sit between h − 50 and h + 10, at or near the bottom edge.
        const double x = hashNoise(i, 0, 44) * (w + 100) - 50;
        const double height = 120 + hashNoise(i, 1, 44) * 200;
        const double base = h + 10 - hashNoise(i, 2, 44) * 60;
        QPainterPath tree;
        // The outline goes down the right side in five tiers, across a 12-wide trunk, and back up
        // the left side with the same tiers mirrored. Each tier sits at height fraction (tier + 1)
        // / 5.5 below the tip and reaches out 0.072 × height × (tier + 1), then steps back in to
        // 45 % of that. For a 200-tall tree, tier 0 reaches 14.4 out at 36.4 below the tip, and
        // tier 4 reaches 72 out at 181.8 below it.
        tree.moveTo(x, base - height);
        for (int tier = 0; tier < 5; ++tier) {
            const double y = base - height + height * (tier + 1) / 5.5;
            const double half = height * 0.08 * (tier + 1) * 0.9;
            tree.lineTo(x + half, y);
            tree.lineTo(x + half * 0.45, y);
        }
        tree.lineTo(x + 6, base);
        tree.lineTo(x - 6, base);
        // The left side walks the tiers from 4 back down to 0, so the path climbs back to the tip
        // in order and closes without crossing itself.
        for (int tier = 4; tier >= 0; --tier) {
            const double y = base - height + height * (tier + 1) / 5.5;
            const double half = height * 0.08 * (tier + 1) * 0.9;
            tree.lineTo(x - half * 0.45, y);
            tree.lineTo(x - half, y);
        }
        tree.closeSubpath();
        p.setBrush(QColor(0x07, 0x07, 0x0c));
        p.drawPath(tree);
    }
    // The vignette is clear out to 0.55 of its 1344 radius, about 739 pixels from the centre, and
    // darkens to 0.7 ink at the full radius. The corners, about 1101 from the centre, reach
    // roughly 0.82 of that radius.
    QRadialGradient vignette(QPointF(w / 2.0, h / 2.0), w * 0.7);
    vignette.setColorAt(0.55, withAlpha(ink, 0));
    vignette.setColorAt(1, withAlpha(ink, 0.7));
    p.fillRect(0, 0, w, h, vignette);
    return image;
}

QImage orbFrame() {
    // Drawn at 1.32 x the orb: the glass well (0.39 of the orb) has a radius of 0.2955 of the picture.
    return drawn(528, 528, 132, [](QPainter& p) {
        const QPointF c(66, 66);
        // 0.2955 × 132 ≈ 39.0, the radius of the glass well in picture units.
        const double well = 0.2955 * 132;
        // Glass: a dark rim shadow inside the well, a curved reflection and a specular point.
        QRadialGradient shade(c, well);
        // The shade is clear out to 78 % of the well radius and darkens toward the rim, so only an
        // outer band of about 8.6 units is shaded.
        shade.setColorAt(0.78, withAlpha(ink, 0));
        shade.setColorAt(1, withAlpha(ink, 0.55));
        p.setPen(Qt::NoPen);
        p.setBrush(shade);
        p.drawEllipse(c, well, well);
        QPainterPath reflection =
            circle(c, well * 0.9).subtracted(circle(c + QPointF(well * 0.16, well * 0.2), well * 0.88));
        QLinearGradient shine(c.x() - well, c.y() - well, c.x(), c.y());
        shine.setColorAt(0, withAlpha(Qt::white, 0.55));
        shine.setColorAt(1, withAlpha(Qt::white, 0.0));
        p.setBrush(shine);
        p.drawPath(reflection);
        p.setBrush(withAlpha(Qt::white, 0.7));
        p.drawEllipse(QPointF(c.x() - well * 0.42, c.y() - well * 0.5), well * 0.1, well * 0.06);

        // The metal ring with four claws reaching over the glass.
        ring(p, c, 61, well - 1.5, QColor(0xa8, 0xac, 0xb8), ironDark);
        ring(p, c, well + 5, well - 1.5, paleGold, bronze);
        for (int i = 0; i < 4; ++i) {
            const double a = i * M_PI / 2 + M_PI / 4;
            QPainterPath claw;
            claw.moveTo(-5, 0);
            claw.quadTo(-4, -10, 0, -16);
            claw.quadTo(4, -10, 5, 0);
            claw.closeSubpath();
            // Each claw's base is at radius well + 4 ≈ 43, just inside the gold ring's outer edge.
            // The claws sit at the four diagonals: 45°, 135°, 225° and 315°.
            const QPointF at(c.x() + (well + 4) * std::cos(a), c.y() + (well + 4) * std::sin(a));
            fillShape(p, placed(claw, at, a * 180 / M_PI - 90, 1.0), Fill{paleGold, bronze, 1.2});
        }
        for (int i = 0; i < 12; ++i) {
            // Twelve rivets sit every 30° on radius 55, inside the iron band from 44 to 61. The
            // gems below use 0°, 90°, 180° and 270°, which are also rivet angles, so those four
            // rivets end up under gems.
            const double a = i * M_PI / 6;
            rivet(p, QPointF(c.x() + 55 * std::cos(a), c.y() + 55 * std::sin(a)), 1.9, iron);
        }
        for (int i = 0; i < 4; ++i) {
            // With y pointing down, i = 1 (90°) is the bottom and i = 3 the top. The top and
            // bottom gems are arcane; the left and right ones are health.
            const double a = i * M_PI / 2;
            gem(p, QPointF(c.x() + 55.5 * std::cos(a), c.y() + 55.5 * std::sin(a)), 3.2,
                i % 2 ? arcane : health);
        }
    });
}

QImage potionPlate() {
    // The picture is 118 × 170 units at two pixels per unit. The plate is 114 × 166, inside a
    // 2-unit margin.
    return drawn(236, 340, 118, [](QPainter& p) {
        QPainterPath plate;
        plate.addRoundedRect(QRectF(2, 2, 114, 166), 12, 12);
        glow(p, plate, ink, 3, 0.9);
        QLinearGradient stoneFill(0, 0, 0, 170);
        stoneFill.setColorAt(0, QColor(0x2a, 0x2c, 0x36));
        stoneFill.setColorAt(1, QColor(0x12, 0x13, 0x1a));
        p.setPen(Qt::NoPen);
        p.setBrush(stoneFill);
        p.drawPath(plate);
        // Two arched niches, one per bottle.
        for (int i = 0; i < 2; ++i) {
            // The niches start at x 5 and 60 and are each 53 wide. Together they fill 5..113 and
            // leave 2 units between them.
            const double x = 5 + i * 55;
            QPainterPath niche;
            niche.moveTo(x, 160);
            niche.lineTo(x, 48);
            // The arc starts at the left side (180°) and sweeps −180° over the top to the right
            // side. The arch therefore spans y 22 to 48 and joins the vertical sides at y 48.
            niche.arcTo(QRectF(x, 22, 53, 52), 180, -180);
            niche.lineTo(x + 53, 160);
            niche.closeSubpath();
            QLinearGradient inner(0, 20, 0, 160);
            inner.setColorAt(0, QColor(0x06, 0x07, 0x0b));
            inner.setColorAt(1, QColor(0x16, 0x18, 0x22));
            p.setBrush(inner);
            p.setPen(QPen(withAlpha(brass, 0.8), 1.6));
            p.drawPath(niche);
            // The tint is centred in the niche (x + 26 of its 53 width) and fades out over 40
            // units. The left niche is tinted health and the right one mana. The tint is drawn
            // over the already-outlined niche with no pen.
            QRadialGradient tint(QPointF(x + 26, 120), 40);
            tint.setColorAt(0, withAlpha(i == 0 ? health : mana, 0.25));
            tint.setColorAt(1, withAlpha(i == 0 ? health : mana, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(tint);
            p.drawPath(niche);
        }
        p.setBrush(Qt::NoBrush);
        // Three outlines are drawn: a 3-wide brass line inset 3.5, between ink lines inset 2 and
        // 5.5. The brass shows as a band edged in ink on both sides.
        QPen trim(brass, 3);
        p.setPen(trim);
        p.drawRoundedRect(QRectF(3.5, 3.5, 111, 163), 11, 11);
        p.setPen(QPen(ink, 1.4));
        p.drawRoundedRect(QRectF(2, 2, 114, 166), 12, 12);
        p.drawRoundedRect(QRectF(5.5, 5.5, 107, 159), 9, 9);
        // The corner rivets sit 7 units in from the plate's corners. The gem at x 59 is on the
        // plate's horizontal centre.
        for (QPointF corner : {QPointF(9, 9), QPointF(109, 9), QPointF(9, 161), QPointF(109, 161)})
            rivet(p, corner, 2.6);
        gem(p, QPointF(59, 10), 3.4, gold);
    });
}

QImage potionBottle(bool healthPotion) {
    // seal is captured by value into the lambda, along with healthPotion.
    const QColor seal = healthPotion ? QColor(0x9a, 0x10, 0x18) : QColor(0x12, 0x3a, 0x9a);
    // Box 22 x 34 units; the liquid shows through the glass between 36 % and 94 % of the height.
    return drawn(132, 204, 22, [seal, healthPotion](QPainter& p) {
        // The box is 22 × 34 units at six pixels per unit. The body spans y 11.4 to 33. 36 % and
        // 94 % of 34 are 12.24 and 31.96, both inside the body.
        QPainterPath body;
        body.addRoundedRect(QRectF(2.6, 11.4, 16.8, 21.6), 4.2, 4.2);
        QPainterPath neck;
        neck.addRect(QRectF(8.2, 5.6, 5.6, 7.2));
        QPainterPath glass = body.united(neck);
        // Faint glass tint and reflections; the liquid is painted underneath by the client.
        p.setPen(Qt::NoPen);
        // The glass is only 10 % opaque, so the liquid painted underneath shows through.
        p.setBrush(withAlpha(QColor(0xc8, 0xd8, 0xf0), 0.1));
        p.drawPath(glass);
        p.setBrush(withAlpha(Qt::white, 0.35));
        p.drawRoundedRect(QRectF(4.2, 13.5, 1.6, 16), 0.8, 0.8);
        p.setBrush(withAlpha(Qt::white, 0.18));
        p.drawRoundedRect(QRectF(16.0, 14.5, 1.0, 10), 0.5, 0.5);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, 1.3));
        // The outline is stroked twice: a 1.3 ink line, then a 0.55 light line on top. The result
        // is a dark edge with a bright centre line.
        p.drawPath(glass.simplified());
        p.setPen(QPen(withAlpha(QColor(0xd8, 0xe6, 0xff), 0.65), 0.55));
        p.drawPath(glass.simplified());
        // Brass collar and wax-sealed cork.
        QPainterPath collar;
        collar.addRoundedRect(QRectF(7.2, 10.6, 7.6, 2.0), 0.8, 0.8);
        fillShape(p, collar, Fill{paleGold, bronze, 0.5});
        QPainterPath cork;
        cork.addRoundedRect(QRectF(8.6, 2.4, 4.8, 4.0), 0.9, 0.9);
        fillShape(p, cork, Fill{QColor(0xc8, 0x9a, 0x64), wood, 0.5});
        QPainterPath wax;
        wax.addRoundedRect(QRectF(7.8, 1.2, 6.4, 2.6), 1.2, 1.2);
        fillShape(p, wax, Fill{lighter(seal, 0.3), darker(seal, 0.4), 0.5});
        // A small brass tag with the bottle's sign, hung on the collar.
        QPainterPath tag;
        // The tag (x 13.8–19.2) starts at the neck's right edge and overlaps the end of the collar
        // at 14.8. The sign on it is a heart for health and a drop for mana.
        tag.addRoundedRect(QRectF(13.8, 6.2, 5.4, 5.0), 0.9, 0.9);
        fillShape(p, tag, Fill{paleGold, brass, 0.45});
        if (healthPotion)
            fillShape(p, heart(QPointF(16.5, 8.8), 3.6),
                      Fill{QColor(0xff, 0x50, 0x50), blood, 0.35, ink, false});
        else
            fillShape(p, drop(QPointF(16.5, 6.9), 3.6), Fill{sky, mana, 0.35, ink, false});
    });
}

// The bottom band: a dark slab with bronze trim top and bottom. Ends carry a pillar and a gem.
void slab(QPainter& p, double width, double height) {
    // The slab fills y 10 to height − 10, and the trims below lie over its edges. For height 302,
    // nothing here paints above y 5 or below y 297.5.
    QLinearGradient g(0, 0, 0, height);
    g.setColorAt(0, QColor(0x1c, 0x1e, 0x28));
    g.setColorAt(0.5, QColor(0x12, 0x13, 0x1b));
    g.setColorAt(1, QColor(0x0a, 0x0b, 0x10));
    p.fillRect(QRectF(0, 10, width, height - 20), g);
    // Fine vertical grain, periodic in the width so the centre piece tiles.
    for (int i = 0; i < int(width); i += 4) {
        const double v = hashNoise(i % int(width), 0, 17);
        p.fillRect(QRectF(i, 14, 2, height - 28), withAlpha(Qt::white, 0.012 + 0.02 * v));
    }
    // Each trim is a 9-tall gradient band at y. It has a 1.5 ink line starting 1 unit above it and
    // another at its bottom edge. trim(6) covers 5..16.5; for height 302, trim(287) covers
    // 286..297.5.
    auto trim = [&](double y) {
        QLinearGradient t(0, y, 0, y + 9);
        t.setColorAt(0, paleGold);
        t.setColorAt(0.5, brass);
        t.setColorAt(1, bronze);
        p.fillRect(QRectF(0, y, width, 9), t);
        p.fillRect(QRectF(0, y - 1, width, 1.5), ink);
        p.fillRect(QRectF(0, y + 9, width, 1.5), ink);
    };
    trim(6);
    trim(height - 15);
    // Faint brass lines run just inside each trim.
    p.fillRect(QRectF(0, 20, width, 2), withAlpha(brass, 0.25));
    p.fillRect(QRectF(0, height - 22, width, 2), withAlpha(brass, 0.25));
}

QImage bannerCentre() {
    // The centre piece is drawn at one unit per pixel, and slab fills its full 128 width, so each
    // copy of the tile is identical.
    return drawn(128, 302, 128, [](QPainter& p) {
        slab(p, 128, 302);
        // A faint diamond lattice, one diamond per tile.
        QPainterPath diamond;
        // The diamond is centred at (64, 151), the middle of the 302-unit height. It is 48 wide
        // and 62 tall.
        diamond.moveTo(64, 120);
        diamond.lineTo(88, 151);
        diamond.lineTo(64, 182);
        diamond.lineTo(40, 151);
        diamond.closeSubpath();
        p.setPen(QPen(withAlpha(brass, 0.12), 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(diamond);
    });
}

QImage bannerEnd(bool left, int width) {
    // The end is drawn 1:1. For the right end the painter is mirrored about x = width / 2
    // (translate by width, then scale x by −1), so all coordinates below describe the left end and
    // the right end is its mirror image. The gem colour still follows left, so the right end gets
    // mana.
    return drawn(width, 302, width, [left, width](QPainter& p) {
        if (!left) {
            p.translate(width, 0);
            p.scale(-1, 1);
        }
        slab(p, width, 302);
        // The end pillar: a carved bronze column with a gem, then a rounded cap at the outer edge.
        QPainterPath pillar;
        // The pillar spans x 8..42 at full height. Its caps at y 24 and 278 and its rivets at y 70
        // and 232 are each symmetric about the centre line y 151, where the gem sits.
        pillar.addRoundedRect(QRectF(8, 0, 34, 302), 6, 6);
        fillShape(p, pillar, Fill{QColor(0x4a, 0x3a, 0x22), QColor(0x1a, 0x12, 0x08), 3});
        for (double y : {24.0, 278.0}) {
            QPainterPath cap;
            cap.addRoundedRect(QRectF(4, y - 10, 42, 20), 5, 5);
            fillShape(p, cap, Fill{paleGold, bronze, 2.5});
        }
        gem(p, QPointF(25, 151), 12, left ? health : mana);
        for (double y : {70.0, 232.0})
            rivet(p, QPointF(25, y), 5);
        QPainterPath flourish;
        // The flourish leaves the pillar's right edge at x 42, curves out to x 110 at the centre
        // line and comes back. Its two halves are mirrored about y 151.
        flourish.moveTo(42, 60);
        flourish.cubicTo(90, 70, 70, 130, 110, 151);
        flourish.cubicTo(70, 172, 90, 232, 42, 242);
        p.setPen(QPen(withAlpha(brass, 0.35), 3));
        p.setBrush(Qt::NoBrush);
        p.drawPath(flourish);
    });
}

QImage titlePlate() {
    // 600 x 158 units; the portrait square is (32.5, 16.2, 112.2, 112.2) and shows through a hole.
    return drawn(1200, 316, 600, [](QPainter& p) {
        // The plate is 600 × 158 units at two pixels per unit. The hole is the square the portrait
        // shows through.
        const QRectF hole(32.5, 16.2, 112.2, 112.2);
        QPainterPath ribbon;
        // The ribbon runs from x 148 to 585 and from y 34 to 124, with a notch cut in to x 560 at
        // y 79, halfway down. It starts left of the frame's outer edge (144.7 + 9 ≈ 153.7). The
        // frame is painted after it, so the ribbon's left end tucks under the frame.
        ribbon.moveTo(148, 34);
        ribbon.lineTo(585, 34);
        ribbon.lineTo(560, 79);
        ribbon.lineTo(585, 124);
        ribbon.lineTo(148, 124);
        ribbon.closeSubpath();
        glow(p, ribbon, ink, 6, 0.9);
        QLinearGradient fill(0, 34, 0, 124);
        // The fills are 92–94 % opaque, so a little of what lies behind the plate shows through.
        fill.setColorAt(0, withAlpha(QColor(0x22, 0x1c, 0x30), 0.94));
        fill.setColorAt(0.5, withAlpha(QColor(0x12, 0x10, 0x1a), 0.92));
        fill.setColorAt(1, withAlpha(QColor(0x0a, 0x09, 0x10), 0.94));
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawPath(ribbon);
        QLinearGradient fade(148, 0, 585, 0);
        fade.setColorAt(0, withAlpha(gold, 0.08));
        fade.setColorAt(1, withAlpha(gold, 0.0));
        p.setBrush(fade);
        p.drawPath(ribbon);
        QPen line(gold, 2.2);
        line.setJoinStyle(Qt::MiterJoin);
        p.setBrush(Qt::NoBrush);
        // The 4-wide ink stroke goes first and the 2.2 gold one on top, leaving about 0.9 of ink
        // showing on each side of the gold line.
        p.setPen(QPen(ink, 4));
        p.drawPath(ribbon);
        p.setPen(line);
        p.drawPath(ribbon);
        p.setPen(QPen(withAlpha(gold, 0.45), 1));
        // Two thin inner lines run 7 units inside the top and bottom edges and stop at x 560, the
        // depth of the notch.
        p.drawLine(QPointF(160, 41), QPointF(560, 41));
        p.drawLine(QPointF(160, 117), QPointF(560, 117));

        // The portrait frame: a gold square ring with corner studs, open in the middle.
        QPainterPath frame;
        // The band runs from 9 units outside the hole to 1 unit inside it. It overlaps the
        // portrait's edge by one unit, so no seam shows between them.
        frame.addRoundedRect(hole.adjusted(-9, -9, 9, 9), 10, 10);
        QPainterPath opening;
        opening.addRoundedRect(hole.adjusted(1, 1, -1, -1), 6, 6);
        frame = frame.subtracted(opening);
        glow(p, frame, ink, 4, 0.9);
        fillShape(p, frame, Fill{paleGold, bronze, 2});
        QPainterPath innerLine;
        innerLine.addRoundedRect(hole.adjusted(-4, -4, 4, 4), 8, 8);
        p.setPen(QPen(withAlpha(ink, 0.7), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(innerLine);
        // Gems sit on the hole's four corners, which fall on the band. One more, larger gem sits
        // on the lower band below the centre.
        for (QPointF corner : {hole.topLeft(), hole.topRight(), hole.bottomLeft(), hole.bottomRight()})
            gem(p, corner, 5, arcane);
        gem(p, QPointF(hole.center().x(), hole.bottom() + 4.5), 6, health);
    });
}

QImage mapBorder() {
    // Stretched over the minimap and enlarged 1.188 times: the tiles fill the inner 84 %.
    return drawn(512, 512, 512, [](QPainter& p) {
        // 512 × (1 − 1 / 1.188) / 2 ≈ 40.5. Taking 3 off gives about 37.5 for the opening's edge,
        // so the opening is about 437 wide.
        const double inner = 512 * (1 - 1 / 1.188) / 2 - 3;
        QPainterPath frame;
        frame.addRoundedRect(QRectF(4, 4, 504, 504), 28, 28);
        QPainterPath opening;
        opening.addRoundedRect(QRectF(inner, inner, 512 - 2 * inner, 512 - 2 * inner), 8, 8);
        frame = frame.subtracted(opening);
        // A soft shadow cast by the frame onto the tiles, only along the opening's edge.
        QPainterPathStroker edge;
        // A 14-wide stroke around the opening, cut back to the opening itself, leaves a 7-unit
        // strip along its inner edge for the shadow.
        edge.setWidth(14);
        glow(p, edge.createStroke(opening).intersected(opening), withAlpha(ink, 0.8), 6, 0.9);
        fillShape(p, frame, Fill{QColor(0x6a, 0x6e, 0x7a), QColor(0x1c, 0x1e, 0x26), 5});
        // Gold inner and outer trims.
        QPainterPath trim;
        // The trim path lies 8 units outside the opening. It is stroked at widths 9, 5 and 1.5 in
        // turn, giving a brass band with an ink edge and a pale centre line.
        trim.addRoundedRect(QRectF(inner - 8, inner - 8, 512 - 2 * inner + 16, 512 - 2 * inner + 16), 12, 12);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, 9));
        p.drawPath(trim);
        p.setPen(QPen(brass, 5));
        p.drawPath(trim);
        p.setPen(QPen(withAlpha(paleGold, 0.7), 1.5));
        p.drawPath(trim);
        p.setPen(QPen(withAlpha(brass, 0.6), 3));
        // The outer trim sits 8 units in from the frame's outer edge.
        p.drawRoundedRect(QRectF(12, 12, 488, 488), 22, 22);
        for (int i = 1; i < 8; ++i) {
            // t runs 109, 158, … 403: seven positions centred on 256 on each of the four sides, 18
            // units from the edge. The rivet at (256, 18) is covered by the north star drawn
            // later.
            const double t = 60 + i * 49;
            for (QPointF at : {QPointF(t, 18), QPointF(t, 494), QPointF(18, t), QPointF(494, t)})
                rivet(p, at, 4.2, iron);
        }
        // Bosses of radius 24 are centred 28 units in from each corner, each with a gem.
        for (QPointF corner : {QPointF(28, 28), QPointF(484, 28), QPointF(28, 484), QPointF(484, 484)}) {
            QPainterPath boss = circle(corner, 24);
            fillShape(p, boss, Fill{paleGold, bronze, 4});
            gem(p, corner, 12, arcane);
        }
        // North mark: a small compass star at the top.
        QPainterPath north = star(QPointF(256, 22), 22, 7, 4);
        glow(p, north, gold, 6, 0.9);
        fillShape(p, north, Fill{paleGold, bronze, 3});
        gem(p, QPointF(256, 22), 6, sky);
    });
}

enum class Rarity { Normal, Magical, Rare, Legendary };

QImage rarityFrame(Rarity rarity) {
    // Over a 92-unit portrait at 112 units: the frame band is the outer 10 units, open inside.
    return drawn(224, 224, 112, [rarity](QPainter& p) {
        // The frame is 112 units at two pixels per unit. The opening spans 9.5..102.5, which is 93
        // wide against the 92-unit portrait.
        const QRectF opening(9.5, 9.5, 93, 93);
        QPainterPath frame;
        frame.addRoundedRect(QRectF(1, 1, 110, 110), 9, 9);
        QPainterPath hole;
        hole.addRoundedRect(opening, 5, 5);
        frame = frame.subtracted(hole);
        // Every Rarity value sets fill and accent in the switch below.
        Fill fill;
        QColor accent;
        switch (rarity) {
        case Rarity::Normal:
            fill = Fill{QColor(0x7a, 0x7e, 0x88), QColor(0x26, 0x28, 0x30), 1.6};
            accent = iron;
            break;
        case Rarity::Magical:
            fill = Fill{QColor(0xb8, 0xd4, 0xff), QColor(0x1c, 0x36, 0x70), 1.6};
            accent = QColor(0x4a, 0x8c, 0xff);
            break;
        case Rarity::Rare:
            fill = Fill{paleGold, QColor(0x6a, 0x4a, 0x10), 1.6};
            accent = QColor(0xff, 0xd0, 0x30);
            break;
        case Rarity::Legendary:
            fill = Fill{QColor(0xff, 0xd8, 0x90), QColor(0x8a, 0x2a, 0x06), 1.6};
            accent = QColor(0xff, 0x7a, 0x1a);
            break;
        }
        // Only Legendary gets a glow. It is drawn before the fill, so only its outer part shows.
        if (rarity == Rarity::Legendary)
            glow(p, frame, accent, 3, 1.0);
        fillShape(p, frame, fill);
        QPainterPath groove;
        // A groove runs 5 units in, about midway between the frame's outer edge at 1 and the
        // opening at 9.5.
        groove.addRoundedRect(QRectF(5, 5, 102, 102), 7, 7);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(withAlpha(ink, 0.55), 0.9));
        p.drawPath(groove);
        if (rarity != Rarity::Normal) {
            p.setPen(QPen(withAlpha(lighter(accent, 0.3), 0.8), 0.8));
            p.drawRoundedRect(opening.adjusted(-1.2, -1.2, 1.2, 1.2), 5.5, 5.5);
        }
        p.setPen(QPen(ink, 1.2));
        p.drawRoundedRect(opening, 5, 5);
        // The corners sit at 5.2 and 106.8 (= 112 − 5.2), on the groove line and mirrored about
        // the centre 56.
        const QPointF corners[] = {{5.2, 5.2}, {106.8, 5.2}, {5.2, 106.8}, {106.8, 106.8}};
        switch (rarity) {
        case Rarity::Normal:
            for (QPointF c : corners)
                rivet(p, c, 2.2, iron);
            break;
        case Rarity::Magical:
            for (QPointF c : corners)
                rivet(p, c, 2.2, QColor(0xa0, 0xb8, 0xe0));
            gem(p, QPointF(56, 5), 3.4, accent);
            gem(p, QPointF(56, 107), 3.4, accent);
            break;
        case Rarity::Rare:
            for (QPointF c : corners)
                gem(p, c, 3.2, accent);
            gem(p, QPointF(56, 5), 3.0, QColor(0xff, 0x90, 0x20));
            gem(p, QPointF(56, 107), 3.0, QColor(0xff, 0x90, 0x20));
            gem(p, QPointF(5, 56), 2.6, QColor(0xff, 0x90, 0x20));
            gem(p, QPointF(107, 56), 2.6, QColor(0xff, 0x90, 0x20));
            break;
        case Rarity::Legendary:
            for (QPointF c : corners) {
                // The angle from the frame centre (56, 56) to each corner is −135°, −45°, 135° and
                // 45°, in the order of the corners.
                const double a = std::atan2(c.y() - 56, c.x() - 56) * 180 / M_PI;
                QPainterPath spike = placed(star(QPointF(0, 0), 7.5, 2.6, 4, 0), c, a, 1.0);
                fillShape(p, spike, Fill{QColor(0xff, 0xe8, 0xb0), QColor(0xa0, 0x40, 0x08), 0.9});
                gem(p, c, 3.2, QColor(0xff, 0x30, 0x20));
            }
            // The four mid-edge gems sit at the middle of each side, on the groove.
            for (QPointF c : {QPointF(56, 5), QPointF(56, 107), QPointF(5, 56), QPointF(107, 56)})
                gem(p, c, 3.3, accent);
            break;
        }
    });
}

QImage portalButton() {
    // The button is 128 units at two pixels per unit.
    return drawn(256, 256, 128, [](QPainter& p) {
        const QPointF c(64, 64);
        // The drawing order is the halo, the vortex disc of radius 48, the spiral arms, then the
        // stone ring from 47 to 58 over the disc's edge, and finally the runes on the ring.
        glow(p, circle(c, 50), QColor(0x80, 0x50, 0xff), 10, 1.2);
        QRadialGradient vortex(c, 50);
        vortex.setColorAt(0, QColor(0xf0, 0xe8, 0xff));
        vortex.setColorAt(0.25, QColor(0xa0, 0x70, 0xff));
        vortex.setColorAt(0.7, QColor(0x3a, 0x1a, 0x8a));
        vortex.setColorAt(1, QColor(0x10, 0x08, 0x30));
        p.setPen(Qt::NoPen);
        p.setBrush(vortex);
        p.drawEllipse(c, 48, 48);
        // Spiral arms turning inward.
        for (int arm = 0; arm < 5; ++arm) {
            QPainterPath spiral;
            // Each arm has 41 points. Its angle starts at arm × 72° and turns 3.6 radians, while
            // its radius shrinks linearly from 50 at t = 0 to 4 at t = 1. The outer start at
            // radius 50 lies under the ring drawn next.
            for (int i = 0; i <= 40; ++i) {
                const double t = i / 40.0;
                const double a = arm * 2 * M_PI / 5 + t * 3.6;
                const double r = 46 * (1 - t) + 4;
                const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
                if (i == 0)
                    spiral.moveTo(pt);
                else
                    spiral.lineTo(pt);
            }
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(withAlpha(QColor(0xe0, 0xd0, 0xff), 0.55), 3.2, Qt::SolidLine, Qt::RoundCap));
            p.drawPath(spiral);
        }
        // Standing stones around it.
        ring(p, c, 58, 47, QColor(0x9a, 0x96, 0xa8), QColor(0x2a, 0x28, 0x34));
        // Eight rune diamonds sit every 45° on radius 52.5, the middle of the 47–58 ring.
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            QPainterPath rune =
                regularPolygon(QPointF(c.x() + 52.5 * std::cos(a), c.y() + 52.5 * std::sin(a)), 2.6, 4, 0);
            glow(p, rune, arcane, 2, 1.0);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xe8, 0xd8, 0xff));
            p.drawPath(rune);
        }
    });
}

QImage ultimateButton() {
    // The rays, the burst and the core are all centred on (64, 66).
    return iconTile(256, arcane, Rim::Arcane, [](QPainter& p) {
        const QPointF c(64, 66);
        // There are twelve thin wedges, one every 30°. Each is ±0.08 rad (about ±4.6°) wide and 60
        // long.
        for (int i = 0; i < 12; ++i) {
            const double a = i * M_PI / 6;
            QPainterPath ray;
            ray.moveTo(c);
            ray.lineTo(c.x() + 60 * std::cos(a - 0.08), c.y() + 60 * std::sin(a - 0.08));
            ray.lineTo(c.x() + 60 * std::cos(a + 0.08), c.y() + 60 * std::sin(a + 0.08));
            ray.closeSubpath();
            p.setPen(Qt::NoPen);
            p.setBrush(withAlpha(QColor(0xd8, 0xb0, 0xff), 0.25));
            p.drawPath(ray);
        }
        // The 8-point burst (radii 48 and 18) and the smaller 4-point core each get a glow first
        // and are filled over it. The core is drawn last, so it sits on top of the burst.
        QPainterPath burst = star(c, 48, 18, 8, -90);
        glow(p, burst, arcane, 10, 1.4);
        fillShape(p, burst, Fill{QColor(0xf4, 0xe0, 0xff), QColor(0x6a, 0x20, 0xc0), 3.5});
        QPainterPath core = star(c, 24, 9, 4, -90);
        glow(p, core, Qt::white, 6, 1.2);
        fillShape(p, core, Fill{Qt::white, QColor(0xd0, 0xa8, 0xff), 2.5});
    });
}

QImage hourglass() {
    return drawn(256, 256, 128, [](QPainter& p) {
        glow(p, circle(QPointF(64, 64), 40), withAlpha(paleGold, 0.6), 14, 0.8);
        QPainterPath glass;
        // The glass outline is symmetric about x 64. The two bulbs narrow to a waist 8 wide (x
        // 60–68) at y 64.
        glass.moveTo(38, 22);
        glass.lineTo(90, 22);
        glass.cubicTo(90, 50, 68, 56, 68, 64);
        glass.cubicTo(68, 72, 90, 78, 90, 106);
        glass.lineTo(38, 106);
        glass.cubicTo(38, 78, 60, 72, 60, 64);
        glass.cubicTo(60, 56, 38, 50, 38, 22);
        glass.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(QColor(0xd8, 0xe8, 0xff), 0.35));
        p.drawPath(glass);
        // Sand: a little left on top, a heap below, a thin falling stream.
        QPainterPath top;
        top.moveTo(47, 42);
        top.lineTo(81, 42);
        top.cubicTo(78, 52, 66, 56, 64, 62);
        top.cubicTo(62, 56, 50, 52, 47, 42);
        top.closeSubpath();
        QPainterPath heap;
        heap.moveTo(41, 104);
        heap.cubicTo(46, 86, 58, 80, 64, 79);
        heap.cubicTo(70, 80, 82, 86, 87, 104);
        heap.closeSubpath();
        fillShape(p, top, Fill{blaze, QColor(0xb0, 0x70, 0x10), 2});
        fillShape(p, heap, Fill{blaze, QColor(0xb0, 0x70, 0x10), 2});
        p.fillRect(QRectF(63, 60, 2, 22), blaze);
        // The glass outline is stroked after the sand, so its edge lies over the sand: a 4-wide
        // ink stroke, then a 1.6 white one on top.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, 4));
        p.drawPath(glass);
        p.setPen(QPen(withAlpha(Qt::white, 0.7), 1.6));
        p.drawPath(glass);
        // The end plates span y 14–24 and 104–114. The posts (y 22–106) are drawn after them and
        // overlap each plate by 2 units.
        for (double y : {14.0, 104.0}) {
            QPainterPath plate;
            plate.addRoundedRect(QRectF(28, y, 72, 10), 4, 4);
            fillShape(p, plate, Fill{paleGold, bronze, 3});
        }
        for (double x : {33.0, 95.0}) {
            QPainterPath post;
            post.addRoundedRect(QRectF(x - 3, 22, 6, 84), 3, 3);
            fillShape(p, post, Fill{QColor(0xb0, 0x7a, 0x4a), wood, 2.5});
        }
    });
}

QImage pickupButton() {
    return iconTile(256, QColor(0x8a, 0x6a, 0x2a), Rim::Iron, [](QPainter& p) {
        // A leather pouch with coins spilling, and an arrow into it.
        QPainterPath bag;
        // The bag and the neck overlap between y 56 and 58. They are united so they get one
        // outline, and the tie then covers the join.
        bag.moveTo(44, 56);
        bag.cubicTo(20, 76, 24, 108, 64, 108);
        bag.cubicTo(104, 108, 108, 76, 84, 56);
        bag.closeSubpath();
        QPainterPath neck;
        neck.moveTo(46, 58);
        neck.lineTo(38, 44);
        neck.lineTo(90, 44);
        neck.lineTo(82, 58);
        neck.closeSubpath();
        fillShape(p, bag.united(neck), Fill{QColor(0xb0, 0x7a, 0x44), QColor(0x4a, 0x2a, 0x12), 4});
        QPainterPath tie;
        tie.addRoundedRect(QRectF(42, 54, 44, 8), 4, 4);
        fillShape(p, tie, Fill{paleGold, bronze, 3});
        for (QPointF c : {QPointF(60, 86), QPointF(74, 92), QPointF(52, 96)})
            fillShape(p, circle(c, 8), Fill{blaze, QColor(0xa0, 0x6a, 0x10), 2.5});
        QPainterPath arrow;
        // The arrow's tip at y 42 stops 2 units above the neck's top edge at 44.
        arrow.moveTo(56, 10);
        arrow.lineTo(72, 10);
        arrow.lineTo(72, 26);
        arrow.lineTo(82, 26);
        arrow.lineTo(64, 42);
        arrow.lineTo(46, 26);
        arrow.lineTo(56, 26);
        arrow.closeSubpath();
        glow(p, arrow, blaze, 4, 0.8);
        fillShape(p, arrow, Fill{QColor(0xff, 0xf0, 0xc0), gold, 3});
    });
}

QImage attackButton() {
    return iconTile(256, blood, Rim::Blood, [](QPainter& p) {
        // The two swords are tilted +38° and −38° and placed at x 40 and 88, symmetric about x 64.
        // The glow is taken from their union, so both share one halo, and then each sword is
        // filled.
        QPainterPath a = placed(sword(72, 10), QPointF(40, 88), 38);
        QPainterPath b = placed(sword(72, 10), QPointF(88, 88), -38);
        glow(p, a.united(b), QColor(0xff, 0x40, 0x30), 6, 0.9);
        fillShape(p, a, Fill{QColor(0xf0, 0xf4, 0xff), iron, 3.5});
        fillShape(p, b, Fill{QColor(0xf0, 0xf4, 0xff), iron, 3.5});
    });
}

QImage lookButton() {
    return iconTile(256, QColor(0x2a, 0x6a, 0x8a), Rim::Iron, [](QPainter& p) {
        QPainterPath eye;
        // The eye's two curves have control points 36 above and below y 64, so the eye is
        // symmetric about that line and spans x 12 to 116.
        eye.moveTo(12, 64);
        eye.cubicTo(36, 28, 92, 28, 116, 64);
        eye.cubicTo(92, 100, 36, 100, 12, 64);
        eye.closeSubpath();
        glow(p, eye, QColor(0x80, 0xe0, 0xff), 8, 0.9);
        fillShape(p, eye, Fill{bone, QColor(0x9a, 0x92, 0x80), 4});
        // The iris gradient is centred 2 units above the disc's centre, which moves the bright
        // point slightly up.
        QRadialGradient iris(QPointF(64, 62), 22);
        iris.setColorAt(0, QColor(0x9a, 0xf0, 0xff));
        iris.setColorAt(0.7, QColor(0x1a, 0x7a, 0xa8));
        iris.setColorAt(1, QColor(0x0a, 0x2a, 0x48));
        p.setPen(QPen(ink, 3));
        p.setBrush(iris);
        p.drawEllipse(QPointF(64, 64), 21, 21);
        p.setBrush(ink);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(64, 64), 9, 9);
        p.setBrush(withAlpha(Qt::white, 0.9));
        p.drawEllipse(QPointF(57, 57), 5, 4);
    });
}

// The body is the lower 62 % of the box, from y + 0.38 h to y + h.
QPainterPath chestBody(double x, double y, double w, double h) {
    QPainterPath body;
    body.addRoundedRect(QRectF(x, y + h * 0.38, w, h * 0.62), 3, 3);
    return body;
}

// The lid runs from y + 0.42 h up to y + 0.2 h and arches over with control points at y − 0.04 h.
// Its bottom at 0.42 h overlaps the body's top at 0.38 h. containerIcon draws the lid after the
// body, so the lid's lower edge covers the seam.
QPainterPath chestLid(double x, double y, double w, double h) {
    QPainterPath lid;
    lid.moveTo(x, y + h * 0.42);
    lid.lineTo(x, y + h * 0.2);
    lid.cubicTo(x, y - h * 0.04, x + w, y - h * 0.04, x + w, y + h * 0.2);
    lid.lineTo(x + w, y + h * 0.42);
    lid.closeSubpath();
    return lid;
}

void chestBands(QPainter& p, double x, double y, double w, double h) {
    // Two bands, each 10 % of w wide, are centred at 18 % and 82 % across and run from y + 0.02 h
    // to y + h.
    for (double bx : {x + w * 0.18, x + w * 0.82}) {
        QPainterPath band;
        band.addRect(QRectF(bx - w * 0.05, y + h * 0.02, w * 0.1, h * 0.98));
        fillShape(p, band, Fill{QColor(0xc0, 0xc4, 0xcc), ironDark, 2});
    }
    QPainterPath lockPlate;
    // The lock plate spans y + 0.34 h to y + 0.56 h, across the 0.38–0.42 strip where lid and body
    // meet. The keyhole is at its horizontal centre, 0.44 h down.
    lockPlate.addRoundedRect(QRectF(x + w * 0.42, y + h * 0.34, w * 0.16, h * 0.22), 2, 2);
    fillShape(p, lockPlate, Fill{paleGold, bronze, 2});
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(QPointF(x + w * 0.5, y + h * 0.44), w * 0.022, w * 0.022);
}

QImage containerIcon() {
    return iconTile(256, QColor(0x6a, 0x4a, 0x2a), Rim::Iron, [](QPainter& p) {
        // The box spans x 18–110 and y 26–104.
        const double x = 18;
        const double y = 26;
        const double w = 92;
        const double h = 78;
        fillShape(p, chestBody(x, y, w, h), Fill{QColor(0x9a, 0x62, 0x34), QColor(0x3a, 0x20, 0x0c), 4});
        fillShape(p, chestLid(x, y, w, h), Fill{QColor(0xb8, 0x7a, 0x44), QColor(0x5a, 0x34, 0x14), 4});
        p.setPen(QPen(withAlpha(ink, 0.6), 1.5));
        // The plank lines sit at y 72.8 and 88.4 (0.6 and 0.8 of h). They are drawn before the
        // bands, so the bands cover them where they cross.
        for (double ly : {y + h * 0.6, y + h * 0.8})
            p.drawLine(QPointF(x + 4, ly), QPointF(x + w - 4, ly));
        chestBands(p, x, y, w, h);
    });
}

QImage treasureMarker() {
    return drawn(256, 256, 128, [](QPainter& p) {
        const double x = 16;
        const double y = 34;
        const double w = 96;
        const double h = 80;
        // The marker is painted back to front: halo, open lid, gold, coins and gems, then the
        // front of the box, its bands and a sparkle.
        glow(p, circle(QPointF(64, 60), 44), withAlpha(blaze, 0.8), 14, 1.0);
        // Open lid behind, gold heaped inside, then the front of the box.
        QPainterPath lid;
        lid.moveTo(x + 2, y + 30);
        lid.lineTo(x + 8, y - 10);
        lid.cubicTo(x + 20, y - 24, x + w - 20, y - 24, x + w - 8, y - 10);
        lid.lineTo(x + w - 2, y + 30);
        lid.closeSubpath();
        fillShape(p, lid, Fill{QColor(0x9a, 0x5a, 0x2a), QColor(0x3a, 0x1c, 0x08), 4});
        // For the rest of this lambda the name gold refers to this path, not to the palette colour
        // of the same name.
        QPainterPath gold;
        gold.moveTo(x + 6, y + 36);
        gold.cubicTo(x + 20, y + 8, x + w - 20, y + 8, x + w - 6, y + 36);
        gold.closeSubpath();
        fillShape(p, gold, Fill{QColor(0xff, 0xf0, 0x90), QColor(0xc0, 0x80, 0x10), 3});
        // Seven coins sit 9.5 apart from x 36 to 93, alternating between y 56 and 62.
        for (int i = 0; i < 7; ++i)
            fillShape(p, circle(QPointF(x + 20 + i * 9.5, y + 22 + (i % 2) * 6), 5.5),
                      Fill{blaze, QColor(0xa0, 0x6a, 0x10), 1.8});
        gem(p, QPointF(x + 40, y + 16), 5, health);
        gem(p, QPointF(x + 62, y + 14), 4.5, sky);
        QPainterPath front;
        front.addRoundedRect(QRectF(x, y + 32, w, h - 32), 4, 4);
        fillShape(p, front, Fill{QColor(0xa8, 0x6a, 0x34), QColor(0x40, 0x22, 0x0a), 4});
        // The bands are given a box that starts 26 units lower and is 54 tall. They therefore
        // begin at y 61.08, above the front's top at 66, and the lock plate spans about 78.4 to
        // 90.2.
        chestBands(p, x, y + 26, w, h - 26);
        QPainterPath sparkle = star(QPointF(x + w - 14, y + 2), 10, 2.5, 4);
        fillShape(p, sparkle, Fill{Qt::white, paleGold, 1.5, ink, false});
    });
}

QImage tombstone() {
    return drawn(256, 256, 128, [](QPainter& p) {
        glow(p, circle(QPointF(64, 70), 40), withAlpha(QColor(0x90, 0xb0, 0xff), 0.5), 14, 0.8);
        QPainterPath mound;
        // The mound is drawn first and the stone after it, so the stone's base at y 110 stands in
        // the mound.
        mound.addEllipse(QRectF(14, 98, 100, 24));
        fillShape(p, mound, Fill{QColor(0x4a, 0x6a, 0x2a), QColor(0x1a, 0x2a, 0x0c), 3});
        QPainterPath stoneShape;
        stoneShape.moveTo(32, 110);
        stoneShape.lineTo(32, 42);
        stoneShape.cubicTo(32, 6, 96, 6, 96, 42);
        stoneShape.lineTo(96, 110);
        stoneShape.closeSubpath();
        fillShape(p, stoneShape, Fill{QColor(0xb4, 0xb8, 0xc4), QColor(0x44, 0x48, 0x54), 4});
        // A carved cross and a crack.
        QPainterPath cross;
        cross.addRect(QRectF(59, 30, 10, 50));
        cross.addRect(QRectF(46, 42, 36, 10));
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(ink, 0.6));
        // The two rectangles overlap in a middle square. QPainterPath fills with the odd-even rule
        // by default, so without simplified() that square would be left empty.
        p.drawPath(cross.simplified());
        QPainterPath crack;
        crack.moveTo(88, 50);
        crack.lineTo(80, 62);
        crack.lineTo(86, 72);
        crack.lineTo(78, 86);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(withAlpha(ink, 0.7), 2));
        p.drawPath(crack);
        for (int i = 0; i < 9; ++i) {
            // Nine blades sit 10.5 apart from x 22 to 106 at y 112. The second argument cycles
            // through 12, 16 and 20, and the last alternates between −14 (even i) and 12 (odd i).
            QPainterPath blade = leaf(QPointF(22 + i * 10.5, 112), 12 + (i % 3) * 4, 5, (i % 2 ? 12 : -14));
            fillShape(p, blade, Fill{QColor(0x7a, 0xa0, 0x3a), QColor(0x2a, 0x40, 0x10), 1.5});
        }
    });
}

QImage wishlistBanner() {
    // The banner is drawn at one unit per pixel, 500 × 120.
    return drawn(500, 120, 500, [](QPainter& p) {
        QPainterPath plate;
        plate.addRoundedRect(QRectF(4, 6, 492, 108), 16, 16);
        glow(p, plate, withAlpha(gold, 0.6), 6, 0.7);
        QLinearGradient g(0, 6, 0, 114);
        g.setColorAt(0, QColor(0x2c, 0x22, 0x40));
        g.setColorAt(1, QColor(0x0e, 0x0c, 0x16));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(plate);
        p.setBrush(Qt::NoBrush);
        // Ink at width 6 goes first and gold at width 3 over it, leaving 1.5 of ink showing on
        // each side.
        p.setPen(QPen(ink, 6));
        p.drawPath(plate);
        p.setPen(QPen(gold, 3));
        p.drawPath(plate);
        p.setPen(QPen(withAlpha(gold, 0.4), 1.2));
        p.drawRoundedRect(QRectF(12, 14, 476, 92), 11, 11);
        // The sigil on a round plate at the left.
        QPainterPath medal = circle(QPointF(62, 60), 40);
        fillShape(p, medal, Fill{QColor(0x3a, 0x2a, 0x66), night, 4});
        sigil(p, QPointF(62, 62), 70);
        // If no font of this family is installed, Qt's font matching substitutes another one, and
        // the text's width and centring follow whatever font is used.
        QFont title(QStringLiteral("Cinzel"));
        title.setPixelSize(38);
        title.setWeight(QFont::Bold);
        title.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
        QFont sub(QStringLiteral("Cinzel"));
        sub.setPixelSize(20);
        sub.setWeight(QFont::DemiBold);
        sub.setLetterSpacing(QFont::AbsoluteSpacing, 3);
        // Each line is turned into a path so it can be outlined and gradient-filled like the
        // shapes. addText puts the baseline at y 0, so the y argument sets the baseline. The
        // translation centres the text's bounding box in the band from x 120 to 480. For example,
        // a 300-wide line whose box starts at x 0 is shifted to start at 120 + 30 = 150.
        auto text = [&p](const QFont& font, const QString& s, double y, const QColor& light,
                         const QColor& dark, double outline) {
            QPainterPath path;
            path.addText(0, 0, font, s);
            const QRectF box = path.boundingRect();
            path.translate(120 + (360 - box.width()) / 2 - box.left(), y);
            p.setPen(Qt::NoPen);
            // A copy shifted by (1.5, 2) in 80 % ink, drawn before the text, is the drop shadow.
            p.setBrush(withAlpha(ink, 0.8));
            p.drawPath(path.translated(1.5, 2));
            fillShape(p, path, Fill{light, dark, outline, ink, false});
        };
        text(title, QStringLiteral("WISHLIST NOW"), 62, QColor(0xff, 0xf4, 0xd0), QColor(0xd0, 0xa0, 0x48),
             1.2);
        text(sub, QStringLiteral("QUENLOR ZERODE"), 92, QColor(0xf4, 0xf4, 0xfa), QColor(0xb8, 0xbc, 0xc8),
             0);
    });
}

} // namespace

QImage programIcon(int size) {
    // This public wrapper calls programIconImage, where the size picks the form: below 48 pixels,
    // the small one.
    return programIconImage(size);
}

QByteArray programIconSvg() {
    // The large form: a scalable icon is shown big.
    SvgCanvas svg(128);
    programEmblem(svg, false);
    return svg.document();
}

// Each picture is built by its function and handed to the sink under its asset path. The banner
// ends get different widths: 278 for the left and 282 for the right.
void drawHud(AssetSink& sink) {
    sink.picture(QStringLiteral("assets/icon.png"), appIcon());
    sink.picture(QStringLiteral("assets/background_img.jpg"), background());
    sink.picture(QStringLiteral("assets/ui/orb.png"), orbFrame());
    sink.picture(QStringLiteral("assets/ui/potions_bg.png"), potionPlate());
    sink.picture(QStringLiteral("assets/ui/healthpotion.png"), potionBottle(true));
    sink.picture(QStringLiteral("assets/ui/manapotion.png"), potionBottle(false));
    sink.picture(QStringLiteral("assets/ui/banner_left.png"), bannerEnd(true, 278));
    sink.picture(QStringLiteral("assets/ui/banner_center.png"), bannerCentre());
    sink.picture(QStringLiteral("assets/ui/banner_right.png"), bannerEnd(false, 282));
    sink.picture(QStringLiteral("assets/ui/title_bg.png"), titlePlate());
    sink.picture(QStringLiteral("assets/ui/map-border.png"), mapBorder());
    sink.picture(QStringLiteral("assets/ui/normal.png"), rarityFrame(Rarity::Normal));
    sink.picture(QStringLiteral("assets/ui/magical.png"), rarityFrame(Rarity::Magical));
    sink.picture(QStringLiteral("assets/ui/rare.png"), rarityFrame(Rarity::Rare));
    sink.picture(QStringLiteral("assets/ui/legendary.png"), rarityFrame(Rarity::Legendary));
    sink.picture(QStringLiteral("assets/ui/portal.png"), portalButton());
    sink.picture(QStringLiteral("assets/ui/ultimate.png"), ultimateButton());
    sink.picture(QStringLiteral("assets/ui/hourglass.png"), hourglass());
    sink.picture(QStringLiteral("assets/ui/pickup.png"), pickupButton());
    sink.picture(QStringLiteral("assets/ui/attack.png"), attackButton());
    sink.picture(QStringLiteral("assets/ui/look.png"), lookButton());
    // This call passes a second path in a list along with the main one, and it is the only call
    // here that does.
    sink.picture(QStringLiteral("assets/ui/chest.png"), containerIcon(),
                 {QStringLiteral("assets/ui/equipment/chest.png")});
    sink.picture(QStringLiteral("assets/ui/treasurechest.png"), treasureMarker());
    sink.picture(QStringLiteral("assets/ui/tombstone.png"), tombstone());
    sink.picture(QStringLiteral("assets/ui/wishlist.png"), wishlistBanner());
}

} // namespace quenlor::artgen
