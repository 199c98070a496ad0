// The pack's map tiles and log pictures. Tiles are small (64 px) and drawn unsmoothed by the client,
// so they use broad shapes and gentle noise rather than fine detail.

#include "art.h"
#include "paint_kit.h"

#include <QFont>
#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>
#include <functional>

namespace quenlor::artgen {

using namespace palette;

namespace {

// Tile side in pixels. The over() drawings do not scale, so their 64-unit coordinates are these
// pixels.
constexpr int kTile = 64;

// A tile filled pixel by pixel from `colour(x, y)` (x, y in 0..1), periodic noise so tiles join.
QImage texture(const std::function<QColor(double, double)>& colour) {
    // Each pixel gets the colour at its centre: x 0 samples 0.5/64 ≈ 0.008, and x 63 samples ≈
    // 0.992.
    QImage image(kTile, kTile, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < kTile; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kTile; ++x)
            line[x] = colour((x + 0.5) / kTile, (y + 0.5) / kTile).rgba();
    }
    return image;
}

// Noise that wraps around the tile edges.
double tileNoise(double x, double y, int cells, int seed) {
    // Smoothed value noise on a cells × cells lattice over the unit tile. Lattice indices are
    // wrapped modulo cells, so the lattice line at x = 1 uses the same values as x = 0 and
    // opposite edges match.
    const double fx = x * cells;
    const double fy = y * cells;
    const int x0 = int(std::floor(fx));
    const int y0 = int(std::floor(fy));
    const double tx = fx - x0;
    const double ty = fy - y0;
    // Smoothstep weights give zero slope at lattice points, which avoids visible creases. With tx
    // 0.6, sx = 0.36 × 1.8 = 0.648.
    const double sx = tx * tx * (3 - 2 * tx);
    const double sy = ty * ty * (3 - 2 * ty);
    // The double modulo keeps negative indices in range: -1 with 4 cells gives -1 % 4 = -1, then
    // +4 and % 4 gives 3.
    auto h = [cells, seed](int a, int b) {
        return hashNoise(((a % cells) + cells) % cells, ((b % cells) + cells) % cells, seed);
    };
    const double a = h(x0, y0);
    const double b = h(x0 + 1, y0);
    const double c = h(x0, y0 + 1);
    const double d = h(x0 + 1, y0 + 1);
    // Bilinear blend of the four corners with the smoothed weights. The result stays within the
    // range of the corner values.
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

// Three octaves at 4, 8 and 16 cells. The weights add up to 1.0, and every cell count tiles the
// square, so the sum still wraps at the edges.
double fbm(double x, double y, int seed) {
    return 0.55 * tileNoise(x, y, 4, seed) + 0.3 * tileNoise(x, y, 8, seed + 1) +
           0.15 * tileNoise(x, y, 16, seed + 2);
}

// n = 0.5 returns base unchanged. Values below it darken by up to range at n = 0; values above it
// lighten by up to 0.6 × range at n = 1. Example: n 0.25 with range 0.35 darkens by 0.175.
QColor shade(const QColor& base, double n, double range = 0.35) {
    return n < 0.5 ? darker(base, (0.5 - n) * 2 * range) : lighter(base, (n - 0.5) * 2 * range * 0.6);
}

// Draw over a texture in 64-unit coordinates.
QImage over(QImage image, const std::function<void(QPainter&)>& draw) {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return image;
}

// Draws a running-bond mortar grid of rows × cols stones across the 64-unit tile.
void mortarStones(QPainter& p, int rows, int cols, double jitter, int seed, const QColor& mortar,
                  double width) {
    p.setPen(QPen(mortar, width, Qt::SolidLine, Qt::RoundCap));
    // Horizontal joints are drawn at every row boundary, including y 0 and y 64, so mortar lies on
    // both tile edges.
    for (int r = 0; r <= rows; ++r) {
        const double y = r * 64.0 / rows;
        p.drawLine(QPointF(0, y), QPointF(64, y));
        // Stops after the bottom line, so no vertical joints are drawn below the tile.
        if (r == rows)
            break;
        // Odd rows shift by half a stone width: with cols 2, stones are 32 wide and the shift is
        // 16.
        const double offset = (r % 2) * 32.0 / cols;
        // c runs up to cols, so a joint is also drawn at the right edge.
        for (int c = 0; c <= cols; ++c) {
            // Each joint moves sideways by up to ±jitter/2, taken from the hash of its row and
            // column, so stones differ in width but repeat on every rebuild.
            const double x = c * 64.0 / cols + offset + (hashNoise(r, c, seed) - 0.5) * jitter;
            p.drawLine(QPointF(x, y), QPointF(x, y + 64.0 / rows));
        }
    }
}

// A 2 × 2 stone floor with 8 units of joint jitter and dark mortar at 0.75 alpha.
QImage flagstones(const QColor& base, int seed) {
    QImage image = texture([&](double x, double y) { return shade(base, fbm(x, y, seed)); });
    return over(image, [&](QPainter& p) { mortarStones(p, 2, 2, 8, seed, withAlpha(ink, 0.75), 2.2); });
}

QImage grass(const QColor& base, const QColor& dirt, int seed) {
    QImage image = texture([&](double x, double y) {
        const double n = fbm(x, y, seed);
        const double patch = tileNoise(x, y, 2, seed + 7);
        // The coarse 2-cell patch noise turns to dirt above 0.55 and is pure dirt from 0.8, since
        // (0.8 − 0.55) × 4 = 1. The clamp keeps the mix factor between 0 and 1.
        return shade(mix(base, dirt, std::clamp((patch - 0.55) * 4, 0.0, 1.0)), n);
    });
    return over(image, [&](QPainter& p) {
        // Forty blades at hashed points, each 3 px tall and leaning by up to ±1.5 px.
        for (int i = 0; i < 40; ++i) {
            const double x = hashNoise(i, 0, seed) * 64;
            const double y = hashNoise(i, 1, seed) * 64;
            p.setPen(QPen(withAlpha(lighter(base, 0.3), 0.7), 1));
            p.drawLine(QPointF(x, y), QPointF(x + (hashNoise(i, 2, seed) - 0.5) * 3, y - 3));
        }
    });
}

// The forest floor uses fixed seeds (31 for the texture, 5 for the leaves), so it takes no
// parameters.
QImage darkWoods() {
    QImage image = texture([](double x, double y) {
        const double n = fbm(x, y, 31);
        return shade(QColor(0x22, 0x30, 0x1a), n, 0.5);
    });
    return over(image, [](QPainter& p) {
        // The leaves use the reddish-brown colour except when i is a multiple of three, which
        // gives the olive one.
        for (int i = 0; i < 14; ++i) {
            const QPointF at(hashNoise(i, 0, 5) * 64, hashNoise(i, 1, 5) * 64);
            p.setPen(Qt::NoPen);
            p.setBrush(withAlpha(i % 3 ? QColor(0x5a, 0x3a, 0x1a) : QColor(0x7a, 0x6a, 0x2a), 0.8));
            p.drawPath(leaf(at, 6, 4, hashNoise(i, 2, 5) * 360));
        }
        QPainterPath root;
        root.moveTo(0, 50);
        root.cubicTo(20, 44, 34, 58, 64, 48);
        strokeLine(p, root, QColor(0x4a, 0x32, 0x1a), 3, 1);
        for (QPointF c : {QPointF(14, 16), QPointF(48, 28)}) {
            // Each fern is three leaves at −30°, 30° and 0° merged into one path, so fillShape
            // draws a single outline around the whole frond.
            QPainterPath fern = leaf(c, 12, 6, -30).united(leaf(c, 12, 6, 30)).united(leaf(c, 10, 5, 0));
            fillShape(p, fern, Fill{QColor(0x5a, 0x8a, 0x3a), QColor(0x1a, 0x3a, 0x10), 1});
        }
    });
}

// Each mushroom is drawn in the order glow, stem, cap, so the cap covers the top of the stem and
// the halo sits behind both.
QImage enchantedForest() {
    QImage image =
        texture([](double x, double y) { return shade(QColor(0x1a, 0x4a, 0x44), fbm(x, y, 41), 0.5); });
    return over(image, [](QPainter& p) {
        for (int i = 0; i < 5; ++i) {
            // Positions are kept within x 8..56 and y 12..56, clear of the tile edges.
            const QPointF at(8 + hashNoise(i, 0, 9) * 48, 12 + hashNoise(i, 1, 9) * 44);
            const QColor cap = i % 2 ? QColor(0x70, 0xe0, 0xff) : QColor(0xd0, 0x80, 0xff);
            // Even and odd mushrooms alternate between the two cap colours.
            glow(p, ellipse(at, 5, 3), cap, 4, 1.0);
            fillShape(p, rect(at.x() - 1, at.y(), 2, 5),
                      Fill{QColor(0xe0, 0xf0, 0xe0), QColor(0x80, 0x90, 0x80), 0.8});
            QPainterPath top;
            top.moveTo(at.x() - 5, at.y() + 1);
            top.cubicTo(at.x() - 5, at.y() - 5, at.x() + 5, at.y() - 5, at.x() + 5, at.y() + 1);
            top.closeSubpath();
            fillShape(p, top, Fill{lighter(cap, 0.4), darker(cap, 0.3), 0.8});
        }
        // Ten fireflies at hashed points, drawn after the mushrooms so they sit on top.
        for (int i = 0; i < 10; ++i) {
            p.setPen(Qt::NoPen);
            p.setBrush(withAlpha(QColor(0xe0, 0xff, 0xa0), 0.8));
            p.drawEllipse(QPointF(hashNoise(i, 3, 9) * 64, hashNoise(i, 4, 9) * 64), 0.8, 0.8);
        }
    });
}

QImage abandonedFields() {
    QImage image = texture([](double x, double y) {
        // Five whole sine periods down the tile keep the furrows periodic vertically. The noise
        // added to the phase bends the rows, and it wraps at the edges too.
        const double furrow = 0.5 + 0.5 * std::sin(y * 2 * M_PI * 5 + tileNoise(x, y, 4, 51) * 2);
        return shade(mix(QColor(0x8a, 0x72, 0x3a), QColor(0x5a, 0x44, 0x22), furrow * 0.6), fbm(x, y, 52),
                     0.4);
    });
    return over(image, [](QPainter& p) {
        for (int i = 0; i < 30; ++i) {
            const double x = hashNoise(i, 0, 53) * 64;
            const double y = hashNoise(i, 1, 53) * 64;
            p.setPen(QPen(withAlpha(QColor(0xd8, 0xc0, 0x70), 0.8), 1));
            p.drawLine(QPointF(x, y), QPointF(x + 2, y - 5));
            p.drawLine(QPointF(x, y), QPointF(x - 2, y - 4));
        }
    });
}

// The background is the base colour darkened by 0.55, so the gaps between stones read as mortar.
QImage cobbles(const QColor& base, int seed) {
    QImage image = texture([&](double x, double y) { return shade(darker(base, 0.55), fbm(x, y, seed)); });
    return over(image, [&](QPainter& p) {
        for (int r = 0; r < 5; ++r) {
            for (int c = 0; c < 5; ++c) {
                // A 5 × 5 grid with 12.8 px spacing (64 / 5). Odd rows shift by half a stone. The
                // x and y jitter use the hash with its arguments swapped, so they differ.
                const double x = c * 12.8 + (r % 2) * 6.4 + (hashNoise(r, c, seed) - 0.5) * 2;
                const double y = r * 12.8 + (hashNoise(c, r, seed) - 0.5) * 2;
                // Each stone is drawn at its own place and one tile to the left and to the right,
                // so stones crossing a side edge also appear on the opposite side.
                for (int dx : {-64, 0, 64}) {
                    QPainterPath stone = ellipse(QPointF(x + dx + 6.4, y + 6.4), 5.4, 5.0);
                    fillShape(p, stone,
                              Fill{lighter(base, 0.15 * hashNoise(r, c, seed + 1)), darker(base, 0.35), 1.1});
                }
            }
        }
    });
}

// Moss is optional. The crack is always at the same place.
QImage blocks(const QColor& base, int seed, bool moss) {
    QImage image = texture([&](double x, double y) {
        QColor c = shade(base, fbm(x, y, seed));
        // Moss appears only where the 4-cell noise is above 0.68, and it is a 60% mix toward
        // green.
        if (moss && tileNoise(x, y, 4, seed + 9) > 0.68)
            c = mix(c, QColor(0x3a, 0x6a, 0x2a), 0.6);
        return c;
    });
    return over(image, [&](QPainter& p) {
        mortarStones(p, 2, 1, 4, seed, withAlpha(ink, 0.8), 2.4);
        QPainterPath crack;
        crack.moveTo(40, 6);
        crack.lineTo(36, 16);
        crack.lineTo(42, 24);
        p.setPen(QPen(withAlpha(ink, 0.7), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(crack);
    });
}

// The ripple phase runs diagonally and is bent by the same fbm value used for shading.
QImage swamp() {
    QImage image = texture([](double x, double y) {
        const double n = fbm(x, y, 61);
        const double ripple = 0.5 + 0.5 * std::sin((x + y * 0.3) * 2 * M_PI * 3 + n * 4);
        return shade(mix(QColor(0x2a, 0x3a, 0x22), QColor(0x3a, 0x2a, 0x3a), ripple * 0.4), n, 0.45);
    });
    return over(image, [](QPainter& p) {
        for (QPointF c : {QPointF(16, 20), QPointF(46, 44)}) {
            // Each lily pad is an ellipse with a narrow rectangle cut out from its centre to its
            // right edge, giving the notch.
            QPainterPath pad = ellipse(c, 8, 6).subtracted(rect(c.x(), c.y() - 1, 9, 2));
            fillShape(p, pad, Fill{QColor(0x6a, 0x9a, 0x3a), QColor(0x2a, 0x4a, 0x10), 1});
        }
        for (int i = 0; i < 6; ++i) {
            p.setPen(QPen(withAlpha(QColor(0xa0, 0xc0, 0x70), 0.7), 0.8));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(hashNoise(i, 0, 62) * 64, hashNoise(i, 1, 62) * 64), 1.8, 1.8);
        }
    });
}

// A single crack path with branches. moveTo jumps back to an earlier junction before each branch.
QImage darkLands() {
    QImage image =
        texture([](double x, double y) { return shade(QColor(0x24, 0x1e, 0x20), fbm(x, y, 71), 0.5); });
    return over(image, [](QPainter& p) {
        QPainterPath cracks;
        cracks.moveTo(0, 20);
        cracks.lineTo(18, 26);
        cracks.lineTo(30, 18);
        cracks.lineTo(44, 30);
        cracks.lineTo(64, 24);
        // Returning to (30, 18) starts the branch at an existing joint, so the strokes meet there.
        cracks.moveTo(30, 18);
        cracks.lineTo(26, 0);
        cracks.moveTo(44, 30);
        cracks.lineTo(40, 48);
        cracks.lineTo(52, 64);
        cracks.moveTo(40, 48);
        cracks.lineTo(20, 52);
        // The crack lines are turned into a 2.2-wide outline shape. This lets the same shape be
        // used for the glow and then filled solid on top of it.
        QPainterPathStroker stroker;
        stroker.setWidth(2.2);
        const QPainterPath lava = stroker.createStroke(cracks);
        glow(p, lava, QColor(0xff, 0x40, 0x10), 3, 1.2);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xff, 0x90, 0x30));
        p.drawPath(lava);
    });
}

// The weapons and shield are drawn in the tile's own 64-unit space, over a ground with scattered
// dark-red patches.
QImage battlefield() {
    QImage image = texture([](double x, double y) {
        const double n = fbm(x, y, 81);
        QColor c = shade(QColor(0x4a, 0x3a, 0x2a), n, 0.45);
        // The blood patches come from their own 3-cell noise and seed and cover only values above
        // 0.72.
        if (tileNoise(x, y, 3, 82) > 0.72)
            c = mix(c, QColor(0x5a, 0x10, 0x10), 0.5);
        return c;
    });
    return over(image, [](QPainter& p) {
        QPainterPath s = placed(sword(26, 4), QPointF(18, 44), 60);
        fillShape(p, s, Fill{QColor(0xc0, 0xc4, 0xcc), QColor(0x4a, 0x4e, 0x58), 1});
        for (int i = 0; i < 2; ++i) {
            QPainterPath arrow = placed(blade(22, 1.6), QPointF(40 + i * 10, 54 - i * 6), 20 + i * 25);
            fillShape(p, arrow, Fill{QColor(0xb0, 0x8a, 0x50), QColor(0x4a, 0x30, 0x10), 0.6});
        }
        fillShape(p, placed(shield(QRectF(-7, -8, 14, 16)), QPointF(46, 18), 20),
                  Fill{QColor(0x8a, 0x3a, 0x2a), QColor(0x3a, 0x10, 0x08), 1});
    });
}

// Mortar with zero jitter gives a regular 2 × 2 block grid. The rune is stroked into an outline
// for the same glow-then-fill layering as the lava cracks.
QImage blackFortress() {
    QImage image =
        texture([](double x, double y) { return shade(QColor(0x1c, 0x1a, 0x24), fbm(x, y, 91), 0.4); });
    return over(image, [](QPainter& p) {
        mortarStones(p, 2, 2, 0, 91, QColor(0x08, 0x06, 0x0c), 2.4);
        QPainterPath rune;
        rune.moveTo(32, 18);
        rune.lineTo(32, 46);
        rune.moveTo(24, 26);
        rune.lineTo(40, 38);
        rune.moveTo(40, 26);
        rune.lineTo(24, 38);
        QPainterPathStroker stroker;
        stroker.setWidth(2);
        const QPainterPath glyph = stroker.createStroke(rune);
        glow(p, glyph, arcane, 3, 1.2);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xe0, 0xb0, 0xff));
        p.drawPath(glyph);
    });
}

QImage blackTower() {
    QImage image = texture([](double x, double y) {
        // The veins sit where the warped sine is near zero. pow(1 − vein, 8) keeps them thin: vein
        // 0.1 gives about 0.43 of the light colour, while vein 0.5 gives about 0.004.
        const double vein = std::abs(std::sin((x * 3 + fbm(x, y, 101) * 2.5) * M_PI));
        return shade(mix(QColor(0x26, 0x28, 0x34), QColor(0x4a, 0x4c, 0x5a), std::pow(1 - vein, 8)),
                     fbm(x, y, 102), 0.3);
    });
    return over(image, [](QPainter& p) {
        p.setPen(QPen(withAlpha(QColor(0xb0, 0xb8, 0xd0), 0.8), 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(32, 32), 22, 22);
        p.drawLine(QPointF(0, 0), QPointF(64, 64));
        p.drawLine(QPointF(64, 0), QPointF(0, 64));
        p.setPen(QPen(ink, 1.5));
        // Insetting by 0.75 with a 1.5 pen puts the frame's outer edge exactly on the tile's 0..64
        // border.
        p.drawRect(QRectF(0.75, 0.75, 62.5, 62.5));
    });
}

// Walls, shown faint and turned: shapes that read from any side.
QImage rocks() {
    QImage image =
        texture([](double x, double y) { return shade(QColor(0x3a, 0x38, 0x3a), fbm(x, y, 111), 0.5); });
    return over(image, [](QPainter& p) {
        for (int i = 0; i < 6; ++i) {
            const QPointF c(hashNoise(i, 0, 112) * 64, hashNoise(i, 1, 112) * 64);
            // Seven-sided boulders with radius 9..16, each rotated by up to 60°.
            QPainterPath boulder =
                regularPolygon(c, 9 + hashNoise(i, 2, 112) * 7, 7, hashNoise(i, 3, 112) * 60);
            fillShape(p, boulder, Fill{QColor(0x9a, 0x96, 0x90), QColor(0x3a, 0x36, 0x34), 1.6});
        }
    });
}

QImage brickWall() {
    QImage image =
        texture([](double x, double y) { return shade(QColor(0x5a, 0x2e, 0x22), fbm(x, y, 121), 0.45); });
    return over(image, [](QPainter& p) { mortarStones(p, 6, 3, 0, 121, QColor(0x1a, 0x14, 0x12), 1.8); });
}

QImage palisade() {
    QImage image = texture([](double x, double y) {
        // |sin(5πx)| reaches zero at x 0, 0.2, 0.4 and so on, which are exactly the dark lines
        // drawn every 12.8 px. sqrt widens the bright middle of each log.
        const double log = std::abs(std::sin(x * M_PI * 5));
        return shade(mix(QColor(0x3a, 0x24, 0x12), QColor(0x8a, 0x5a, 0x30), std::sqrt(log)), fbm(x, y, 131),
                     0.3);
    });
    return over(image, [](QPainter& p) {
        p.setPen(QPen(QColor(0x1a, 0x10, 0x08), 1.6));
        // Lines are drawn at i = 0 and i = 5, so both side edges have a seam.
        for (int i = 0; i <= 5; ++i)
            p.drawLine(QPointF(i * 12.8, 0), QPointF(i * 12.8, 64));
        fillShape(p, rect(0, 22, 64, 5, 1), Fill{QColor(0x9a, 0x9e, 0xa8), QColor(0x3a, 0x3e, 0x48), 1});
        fillShape(p, rect(0, 46, 64, 5, 1), Fill{QColor(0x9a, 0x9e, 0xa8), QColor(0x3a, 0x3e, 0x48), 1});
    });
}

QImage thicket() {
    QImage image =
        texture([](double x, double y) { return shade(QColor(0x1a, 0x2a, 0x14), fbm(x, y, 141), 0.5); });
    return over(image, [](QPainter& p) {
        // Each vine starts at x −4 and ends at x 68, so it runs off both sides instead of stopping
        // short of them.
        for (int i = 0; i < 7; ++i) {
            QPainterPath vine;
            const double y = hashNoise(i, 0, 142) * 64;
            vine.moveTo(-4, y);
            vine.cubicTo(20, y - 14, 40, y + 14, 68, y - 4);
            strokeLine(p, vine, QColor(0x5a, 0x3a, 0x20), 2.4, 0.8);
            // Thorns are placed at 20%, 40%, 60% and 80% along each vine, skipping the ends.
            for (int t = 1; t < 5; ++t) {
                const QPointF at = vine.pointAtPercent(t / 5.0);
                QPainterPath thorn;
                thorn.moveTo(at + QPointF(-1.5, 0));
                thorn.lineTo(at + QPointF(0, -5));
                thorn.lineTo(at + QPointF(1.5, 0));
                thorn.closeSubpath();
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(0xc0, 0xb0, 0x90));
                p.drawPath(thorn);
            }
        }
    });
}

QImage rubble() {
    QImage image =
        texture([](double x, double y) { return shade(QColor(0x4a, 0x44, 0x3a), fbm(x, y, 151), 0.45); });
    return over(image, [](QPainter& p) {
        for (int i = 0; i < 12; ++i) {
            const QPointF c(hashNoise(i, 0, 152) * 64, hashNoise(i, 1, 152) * 64);
            QPainterPath chunk =
                placed(rect(-5, -3.5, 10, 7), c, hashNoise(i, 2, 152) * 90, 0.6 + hashNoise(i, 3, 152) * 0.8);
            fillShape(p, chunk, Fill{QColor(0xa8, 0xa0, 0x90), QColor(0x4a, 0x44, 0x3a), 1.2});
        }
    });
}

// Special places: a floor with the place's sign, bold enough for a 30-pixel tile.

QImage woodFloor() {
    QImage image = texture([](double x, double y) {
        // floor(5y) gives five planks of 12.8 px. Each plank takes its own colour from the hash of
        // its index.
        const double plank = std::floor(y * 5);
        const double grain = 0.5 + 0.5 * std::sin(x * 40 + plank * 7 + tileNoise(x, y, 8, 161) * 5);
        // The plank index shifts the grain phase, so neighbouring planks do not line up.
        return shade(mix(QColor(0x6a, 0x44, 0x22), QColor(0x8a, 0x5a, 0x30), hashNoise(int(plank), 0, 162)),
                     grain, 0.3);
    });
    return over(image, [](QPainter& p) {
        p.setPen(QPen(withAlpha(ink, 0.7), 1.2));
        // Only the four inner plank joints are drawn. The tile edges get none.
        for (int i = 1; i < 5; ++i)
            p.drawLine(QPointF(0, i * 12.8), QPointF(64, i * 12.8));
    });
}

// Adds a soft radial wash of glowColour over the floor, then draws the sign in 128-unit
// coordinates at half scale. This is why every sign is centred on (64, 64).
QImage signOn(const QImage& floor, const QColor& glowColour, const std::function<void(QPainter&)>& sign) {
    return over(floor, [&](QPainter& p) {
        // Radius 34 reaches just past the tile edge, so the wash fades out at about the border.
        QRadialGradient g(QPointF(32, 32), 34);
        g.setColorAt(0, withAlpha(glowColour, 0.35));
        g.setColorAt(1, withAlpha(glowColour, 0.0));
        p.fillRect(QRectF(0, 0, 64, 64), g);
        p.save();
        // save and restore keep the half scale from leaking into later drawing on the same
        // painter.
        p.scale(0.5, 0.5);
        sign(p);
        p.restore();
    });
}

QImage portalTile() {
    return signOn(flagstones(QColor(0x4a, 0x48, 0x58), 171), arcane, [](QPainter& p) {
        const QPointF c(64, 64);
        glow(p, circle(c, 46), QColor(0x90, 0x60, 0xff), 10, 1.2);
        QRadialGradient g(c, 46);
        g.setColorAt(0, QColor(0xf8, 0xf0, 0xff));
        g.setColorAt(0.3, QColor(0xa0, 0x70, 0xff));
        g.setColorAt(1, QColor(0x20, 0x08, 0x50));
        p.setPen(QPen(ink, 6));
        p.setBrush(g);
        p.drawEllipse(c, 44, 44);
        // Four spiral arms start a quarter turn apart.
        for (int arm = 0; arm < 4; ++arm) {
            QPainterPath spiral;
            for (int i = 0; i <= 30; ++i) {
                const double t = i / 30.0;
                const double a = arm * M_PI / 2 + t * 3.2;
                // The radius shrinks from 44 at t = 0 to 4 at t = 1 while the angle turns 3.2
                // radians, so each arm curls inward.
                const QPointF pt(c.x() + (40 * (1 - t) + 4) * std::cos(a),
                                 c.y() + (40 * (1 - t) + 4) * std::sin(a));
                i == 0 ? spiral.moveTo(pt) : spiral.lineTo(pt);
            }
            p.setPen(QPen(withAlpha(Qt::white, 0.6), 5, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            p.drawPath(spiral);
        }
    });
}

QImage healingTile() {
    return signOn(flagstones(QColor(0x5a, 0x60, 0x6a), 181), QColor(0x60, 0xff, 0xd0), [](QPainter& p) {
        QPainterPath rim = ellipse(QPointF(64, 64), 54, 46);
        fillShape(p, rim, Fill{QColor(0xc0, 0xc4, 0xcc), QColor(0x4a, 0x4e, 0x58), 5});
        QPainterPath water = ellipse(QPointF(64, 66), 42, 34);
        glow(p, water, QColor(0x60, 0xff, 0xd0), 10, 1.0);
        QRadialGradient g(QPointF(58, 56), 50);
        g.setColorAt(0, QColor(0xd0, 0xff, 0xf4));
        g.setColorAt(0.6, QColor(0x30, 0xc0, 0xb0));
        g.setColorAt(1, QColor(0x08, 0x50, 0x60));
        p.setPen(QPen(ink, 4));
        p.setBrush(g);
        p.drawPath(water);
        // The plus sign is two rounded bars merged, so it gets a single outline.
        QPainterPath plus = rect(52, 44, 24, 44, 5).united(rect(42, 54, 44, 24, 5));
        fillShape(p, plus, Fill{Qt::white, QColor(0x80, 0xff, 0xe0), 4});
    });
}

QImage auctionTile() {
    return signOn(woodFloor(), blaze, [](QPainter& p) {
        QPainterPath block = rect(20, 88, 60, 18, 4);
        fillShape(p, block, Fill{QColor(0xb0, 0x7a, 0x44), QColor(0x3a, 0x20, 0x0c), 5});
        QPainterPath handle = placed(rect(-6, 0, 12, 64, 5), QPointF(72, 62), -50);
        fillShape(p, handle, Fill{QColor(0xc0, 0x88, 0x50), QColor(0x4a, 0x28, 0x0e), 5});
        QPainterPath head = placed(rect(-28, -14, 56, 28, 8), QPointF(60, 52), -50);
        fillShape(p, head, Fill{QColor(0xd0, 0x98, 0x58), QColor(0x5a, 0x34, 0x14), 5});
        for (QPointF c : {QPointF(98, 96), QPointF(108, 84), QPointF(94, 78)})
            fillShape(p, circle(c, 10), Fill{blaze, QColor(0xa0, 0x6a, 0x10), 4});
    });
}

QImage barTile() {
    return signOn(woodFloor(), QColor(0xff, 0xc0, 0x40), [](QPainter& p) {
        QPainterPath mug = rect(30, 34, 54, 70, 8);
        // The handle is a ring made by cutting a smaller ellipse out of a larger one. It is merged
        // with the mug before filling so they share one outline.
        QPainterPath handle = ellipse(QPointF(88, 68), 20, 22).subtracted(ellipse(QPointF(88, 68), 11, 13));
        fillShape(p, handle.united(mug), Fill{QColor(0xc0, 0x88, 0x50), QColor(0x4a, 0x28, 0x0e), 5});
        for (double y : {44.0, 92.0})
            fillShape(p, rect(26, y, 62, 8, 3), Fill{QColor(0xd0, 0xd4, 0xdc), ironDark, 4});
        QPainterPath foam = circle(QPointF(40, 32), 12)
                                .united(circle(QPointF(58, 26), 14))
                                .united(circle(QPointF(76, 32), 12));
        fillShape(p, foam, Fill{Qt::white, QColor(0xe0, 0xd0, 0xa0), 4});
    });
}

QImage bossTile() {
    QImage floor =
        texture([](double x, double y) { return shade(QColor(0x3a, 0x0c, 0x0c), fbm(x, y, 191), 0.5); });
    return signOn(floor, QColor(0xff, 0x20, 0x10), [](QPainter& p) {
        // side takes −1 and 1, mirroring one horn definition to both sides of x 64.
        for (int side : {-1, 1}) {
            QPainterPath horn;
            horn.moveTo(64 + side * 22, 48);
            horn.cubicTo(64 + side * 50, 40, 64 + side * 56, 20, 64 + side * 50, 4);
            horn.cubicTo(64 + side * 44, 22, 64 + side * 36, 30, 64 + side * 18, 32);
            horn.closeSubpath();
            fillShape(p, horn, Fill{bone, QColor(0x7a, 0x6a, 0x50), 4});
        }
        QPainterPath s = skull(QPointF(64, 70), 70);
        glow(p, s, QColor(0xff, 0x30, 0x10), 8, 1.0);
        fillShape(p, s, Fill{Qt::white, QColor(0xb0, 0xa0, 0x88), 4});
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xff, 0x30, 0x20));
        p.drawEllipse(QPointF(52, 62), 6, 6);
        p.drawEllipse(QPointF(76, 62), 6, 6);
    });
}

QImage treasureTile() {
    QImage floor = flagstones(QColor(0x5a, 0x4a, 0x30), 201);
    return signOn(floor, blaze, [](QPainter& p) {
        QPainterPath heap;
        heap.moveTo(10, 110);
        heap.cubicTo(24, 50, 104, 50, 118, 110);
        heap.closeSubpath();
        glow(p, heap, blaze, 8, 0.9);
        fillShape(p, heap, Fill{QColor(0xff, 0xf0, 0x90), QColor(0xb0, 0x70, 0x10), 5});
        for (int i = 0; i < 9; ++i) {
            // Coins 0–4 form a bottom row 19 apart at y 92, with odd ones raised by 4. Coins 5–8
            // form a second row shifted 9 right and 18 up. Example: i 6 gives x 26 + 19 + 9 = 54
            // and y 92 − 18 = 74.
            const QPointF c(26 + (i % 5) * 19 + (i / 5) * 9, 92 - (i / 5) * 18 - (i % 2) * 4);
            fillShape(p, ellipse(c, 11, 7), Fill{QColor(0xff, 0xe8, 0x70), QColor(0xa0, 0x60, 0x10), 3});
        }
        fillShape(p, star(QPointF(80, 44), 16, 4, 4), Fill{Qt::white, blaze, 2, ink, false});
        QPainterPath gemShape = regularPolygon(QPointF(48, 62), 9, 6, 0);
        fillShape(p, gemShape, Fill{QColor(0xff, 0x80, 0x90), blood, 3});
    });
}

QImage templeTile() {
    QImage floor = texture([](double x, double y) {
        // A 4 × 4 checkerboard from the parity of the cell indices. Example: x 0.3 and y 0.6 give
        // 1 + 2 = 3, which is odd, so that cell is dark. Four cells per side keeps the pattern
        // continuous across edges.
        const bool check = (int(std::floor(x * 4)) + int(std::floor(y * 4))) % 2 == 0;
        return shade(check ? QColor(0xb8, 0xb4, 0xa8) : QColor(0x6a, 0x66, 0x60), fbm(x, y, 211), 0.25);
    });
    return signOn(floor, holy, [](QPainter& p) {
        QPainterPath disc = circle(QPointF(64, 64), 44);
        glow(p, disc, holy, 10, 1.2);
        QPainterPath rays = star(QPointF(64, 64), 56, 40, 12);
        fillShape(p, rays, Fill{QColor(0xff, 0xf0, 0xb0), QColor(0xc0, 0x90, 0x30), 4});
        fillShape(p, disc, Fill{QColor(0xff, 0xf8, 0xe0), QColor(0xd0, 0xa0, 0x40), 5});
        QPainterPath cross = rect(56, 30, 16, 68, 3).united(rect(36, 48, 56, 16, 3));
        fillShape(p, cross, Fill{QColor(0xff, 0xe0, 0x80), bronze, 4});
    });
}

QImage shopTile() {
    return signOn(woodFloor(), blaze, [](QPainter& p) {
        fillShape(p, rect(60, 24, 8, 80, 3), Fill{paleGold, bronze, 4});
        fillShape(p, rect(30, 100, 68, 10, 4), Fill{paleGold, bronze, 4});
        fillShape(p, rect(18, 28, 92, 8, 3), Fill{paleGold, bronze, 4});
        for (int side : {-1, 1}) {
            p.setPen(QPen(ink, 3));
            p.drawLine(QPointF(64 + side * 40, 34), QPointF(64 + side * 28, 70));
            p.drawLine(QPointF(64 + side * 40, 34), QPointF(64 + side * 52, 70));
            // Each pan hangs from two chains leading to the beam end at x 64 ± 40 and is mirrored
            // by side.
            QPainterPath pan;
            pan.moveTo(64 + side * 22, 70);
            pan.lineTo(64 + side * 58, 70);
            pan.cubicTo(64 + side * 54, 86, 64 + side * 26, 86, 64 + side * 22, 70);
            pan.closeSubpath();
            fillShape(p, pan, Fill{paleGold, bronze, 4});
        }
        fillShape(p, circle(QPointF(24, 62), 9), Fill{blaze, QColor(0xa0, 0x6a, 0x10), 3});
    });
}

QImage workshopTile() {
    return signOn(flagstones(QColor(0x5a, 0x50, 0x48), 221), ember, [](QPainter& p) {
        QPainterPath anvil;
        anvil.moveTo(14, 54);
        anvil.lineTo(104, 54);
        anvil.cubicTo(116, 54, 120, 46, 122, 40);
        anvil.lineTo(122, 66);
        anvil.lineTo(92, 70);
        anvil.lineTo(84, 90);
        anvil.lineTo(100, 104);
        anvil.lineTo(28, 104);
        anvil.lineTo(44, 90);
        anvil.lineTo(38, 70);
        anvil.cubicTo(24, 70, 14, 64, 14, 54);
        anvil.closeSubpath();
        fillShape(p, anvil, Fill{QColor(0x9a, 0xa0, 0xb0), QColor(0x22, 0x26, 0x30), 5});
        QPainterPath handle = placed(rect(-5, 0, 10, 50, 4), QPointF(64, 38), 40);
        fillShape(p, handle, Fill{QColor(0xc0, 0x88, 0x50), QColor(0x4a, 0x28, 0x0e), 4});
        QPainterPath head = placed(rect(-20, -10, 40, 20, 4), QPointF(60, 32), 40);
        fillShape(p, head, Fill{QColor(0xd0, 0xd4, 0xdc), ironDark, 4});
        for (QPointF s : {QPointF(34, 40), QPointF(22, 30), QPointF(44, 26)})
            fillShape(p, star(s, 8, 2, 4, 0), Fill{Qt::white, blaze, 1, ink, false});
    });
}

QImage arenaTile() {
    QImage sand =
        texture([](double x, double y) { return shade(QColor(0xb0, 0x90, 0x60), fbm(x, y, 231), 0.35); });
    return signOn(sand, QColor(0xff, 0x60, 0x30), [](QPainter& p) {
        p.setPen(QPen(withAlpha(QColor(0x5a, 0x30, 0x10), 0.8), 5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(64, 64), 52, 52);
        QPainterPath a = placed(sword(70, 11), QPointF(36, 96), 40);
        QPainterPath b = placed(sword(70, 11), QPointF(92, 96), -40);
        fillShape(p, a, Fill{QColor(0xf4, 0xf4, 0xff), iron, 4});
        fillShape(p, b, Fill{QColor(0xf4, 0xf4, 0xff), iron, 4});
    });
}

QImage eventTile() {
    QImage floor =
        texture([](double x, double y) { return shade(QColor(0x14, 0x1c, 0x34), fbm(x, y, 241), 0.4); });
    return signOn(floor, sky, [](QPainter& p) {
        // The ring is the outer circle minus the inner one, so only the band between radius 38 and
        // 46 is filled and glowed.
        QPainterPath ring = circle(QPointF(64, 64), 46).subtracted(circle(QPointF(64, 64), 38));
        glow(p, ring, sky, 8, 1.0);
        fillShape(p, ring, Fill{QColor(0xd0, 0xf0, 0xff), QColor(0x20, 0x60, 0xc0), 3});
        QPainterPath s = star(QPointF(64, 64), 32, 12, 5);
        glow(p, s, sky, 8, 1.3);
        fillShape(p, s, Fill{Qt::white, QColor(0x40, 0x90, 0xff), 4});
    });
}

QImage playerMarker() {
    // The pin is drawn in 128-unit coordinates, as its coordinates and the 128 argument show.
    return drawn(64, 64, 128, [](QPainter& p) {
        QPainterPath pin;
        pin.moveTo(64, 120);
        pin.cubicTo(44, 90, 22, 70, 22, 48);
        pin.cubicTo(22, 24, 42, 8, 64, 8);
        pin.cubicTo(86, 8, 106, 24, 106, 48);
        pin.cubicTo(106, 70, 84, 90, 64, 120);
        pin.closeSubpath();
        glow(p, pin, blaze, 10, 1.3);
        fillShape(p, pin, Fill{QColor(0xff, 0xf0, 0xa0), QColor(0xc0, 0x70, 0x10), 7});
        QPainterPath core = circle(QPointF(64, 48), 20);
        fillShape(p, core, Fill{Qt::white, QColor(0xff, 0xe0, 0x90), 5});
    });
}

// Log pictures, 640 x 360.

QImage scene(const QColor& skyTop, const QColor& skyBottom, int seed,
             const std::function<void(QPainter&)>& draw) {
    // Builds a 640 × 360 picture in a fixed order: sky gradient, 80 stars in the top 160 px, the
    // caller's drawing, then the vignette over everything.
    QImage image(640, 360, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 360);
    g.setColorAt(0, skyTop);
    g.setColorAt(1, skyBottom);
    p.fillRect(0, 0, 640, 360, g);
    // Star brightness varies between 0.2 and 0.7 alpha with the hash.
    for (int i = 0; i < 80; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(Qt::white, 0.2 + 0.5 * hashNoise(i, 1, seed)));
        p.drawEllipse(QPointF(hashNoise(i, 2, seed) * 640, hashNoise(i, 3, seed) * 160), 0.9, 0.9);
    }
    draw(p);
    // The vignette is clear out to 60% of its 380 radius and darkens to 0.7 at the rim. It is
    // painted last so the subject is darkened toward the corners too.
    QRadialGradient vignette(QPointF(320, 180), 380);
    vignette.setColorAt(0.6, withAlpha(ink, 0));
    vignette.setColorAt(1, withAlpha(ink, 0.7));
    p.fillRect(0, 0, 640, 360, vignette);
    return image;
}

QImage bossImage() {
    return scene(QColor(0x1a, 0x04, 0x04), QColor(0x4a, 0x10, 0x08), 251, [](QPainter& p) {
        glow(p, circle(QPointF(320, 200), 140), QColor(0xff, 0x40, 0x10), 60, 0.8);
        QPainterPath body;
        body.moveTo(140, 360);
        body.cubicTo(170, 250, 240, 220, 280, 200);
        body.lineTo(360, 200);
        body.cubicTo(400, 220, 470, 250, 500, 360);
        body.closeSubpath();
        QPainterPath head = ellipse(QPointF(320, 160), 56, 62);
        for (int side : {-1, 1}) {
            QPainterPath horn;
            horn.moveTo(320 + side * 40, 120);
            horn.cubicTo(320 + side * 110, 110, 320 + side * 130, 40, 320 + side * 100, 10);
            horn.cubicTo(320 + side * 100, 60, 320 + side * 70, 90, 320 + side * 30, 100);
            horn.closeSubpath();
            // The horns are merged into the head, and later the head into the body, so the whole
            // figure is filled as one silhouette with no seams.
            head = head.united(horn);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x0c, 0x04, 0x06));
        p.drawPath(body.united(head));
        for (int side : {-1, 1}) {
            QPainterPath eye = ellipse(QPointF(320 + side * 22, 156), 12, 6);
            glow(p, eye, QColor(0xff, 0x60, 0x10), 10, 1.5);
            p.setBrush(QColor(0xff, 0xd0, 0x60));
            p.drawPath(eye);
        }
        // Sixty embers in the lower part of the picture (y 200..360), with random alpha.
        for (int i = 0; i < 60; ++i) {
            p.setBrush(withAlpha(QColor(0xff, 0xa0, 0x40), 0.7 * hashNoise(i, 5, 252)));
            p.drawEllipse(QPointF(hashNoise(i, 6, 252) * 640, 200 + hashNoise(i, 7, 252) * 160), 1.6, 1.6);
        }
    });
}

QImage villageImage() {
    return scene(QColor(0x10, 0x12, 0x2a), QColor(0x5a, 0x3a, 0x4a), 261, [](QPainter& p) {
        glow(p, circle(QPointF(500, 80), 30), QColor(0xe0, 0xe0, 0xff), 30, 0.8);
        p.setBrush(QColor(0xf0, 0xf0, 0xf8));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(500, 80), 26, 26);
        for (int i = 0; i < 7; ++i) {
            const double x = 20 + i * 92;
            const double h = 80 + hashNoise(i, 1, 262) * 60;
            // Each house rectangle runs 60 px below its base line at 300, past the picture's
            // bottom edge, so no gap shows under it.
            QPainterPath house = rect(x, 300 - h, 80, h + 60);
            QPainterPath roof;
            roof.moveTo(x - 10, 300 - h);
            roof.lineTo(x + 40, 300 - h - 50);
            roof.lineTo(x + 90, 300 - h);
            roof.closeSubpath();
            p.setBrush(QColor(0x16, 0x12, 0x1c));
            p.drawPath(house.united(roof));
            // Only some houses get a lit window, chosen by the hash, so the pattern is fixed
            // across rebuilds.
            if (hashNoise(i, 2, 262) > 0.35) {
                const QRectF window(x + 28, 320 - h, 22, 26);
                glow(p, rect(window.x(), window.y(), window.width(), window.height()),
                     QColor(0xff, 0xb0, 0x50), 10, 0.8);
                p.setBrush(QColor(0xff, 0xc8, 0x70));
                p.drawRect(window);
            }
        }
        QPainterPath fountain = ellipse(QPointF(320, 330), 90, 20);
        p.setBrush(QColor(0x3a, 0x36, 0x40));
        p.drawPath(fountain);
        p.fillRect(QRectF(0, 330, 640, 30), QColor(0x0c, 0x0a, 0x10));
    });
}

QImage woodsImage() {
    return scene(QColor(0x06, 0x10, 0x0c), QColor(0x1a, 0x3a, 0x2a), 271, [](QPainter& p) {
        for (int layer = 0; layer < 3; ++layer) {
            // Three trunk layers get steadily darker and wider (14, 24, 34 px). Fog is painted
            // after each layer, so earlier layers end up under more fog and look farther away.
            const QColor colour = mix(QColor(0x2a, 0x4a, 0x3a), QColor(0x04, 0x08, 0x06), layer / 2.0);
            for (int i = 0; i < 14; ++i) {
                // The x range is −30 to 670, so trunks can stand partly off both sides.
                const double x = hashNoise(i, layer, 272) * 700 - 30;
                const double w = 14 + layer * 10;
                p.setPen(Qt::NoPen);
                p.setBrush(colour);
                p.drawRect(QRectF(x, 0, w, 360));
            }
            QRadialGradient fogGradient(QPointF(320, 300), 400);
            fogGradient.setColorAt(0, withAlpha(QColor(0x80, 0xa0, 0x90), 0.15));
            fogGradient.setColorAt(1, withAlpha(QColor(0x80, 0xa0, 0x90), 0.0));
            p.fillRect(QRectF(0, 0, 640, 360), fogGradient);
        }
        for (int side : {-1, 1}) {
            QPainterPath eye = ellipse(QPointF(330 + side * 18, 190), 7, 4);
            glow(p, eye, QColor(0xff, 0xe0, 0x40), 8, 1.3);
            p.setBrush(QColor(0xff, 0xf0, 0x80));
            p.drawPath(eye);
        }
    });
}

QImage shrineImage() {
    return scene(QColor(0x08, 0x0a, 0x1a), QColor(0x20, 0x24, 0x44), 281, [](QPainter& p) {
        QPainterPath pool = ellipse(QPointF(320, 290), 170, 40);
        glow(p, pool, QColor(0x60, 0xe0, 0xff), 40, 1.0);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xa0, 0xf0, 0xff));
        p.drawPath(pool);
        for (int i = 0; i < 7; ++i) {
            // The angles run from π to 2π in sixths, placing seven standing stones along the upper
            // half of an ellipse behind the pool. Example: i 3 gives x 320 and y 210.
            const double a = M_PI + i * M_PI / 6;
            const double x = 320 + 230 * std::cos(a);
            const double y = 280 + 70 * std::sin(a);
            QPainterPath stoneShape = rect(x - 16, y - 120, 32, 130, 10);
            p.setBrush(QColor(0x2a, 0x2c, 0x3a));
            p.drawPath(stoneShape);
        }
        p.fillRect(QRectF(0, 330, 640, 30), QColor(0x0a, 0x0a, 0x14));
    });
}

} // namespace

// Generates every tile and picture and hands each one to the sink under its asset path. All of
// them rebuild the same way because every noise input comes from fixed seeds.
void drawTiles(AssetSink& sink) {
    const QString tiles = QStringLiteral("assets/map_tiles/");
    auto tile = [&](const char* name, const QImage& image) {
        sink.picture(tiles + QLatin1String(name) + QStringLiteral(".png"), image);
    };
    tile("inside_room", flagstones(QColor(0x6a, 0x60, 0x56), 1));
    tile("outside_room", grass(QColor(0x4a, 0x6a, 0x2e), QColor(0x7a, 0x60, 0x3a), 2));
    tile("dark_woods", darkWoods());
    tile("enchanted_forest", enchantedForest());
    tile("abandoned_fields", abandonedFields());
    tile("abandoned_town", cobbles(QColor(0x8a, 0x7a, 0x66), 3));
    tile("abandoned_fortress", blocks(QColor(0x6a, 0x6c, 0x70), 4, true));
    tile("corrupted_swamp", swamp());
    tile("dark_lands", darkLands());
    tile("dark_battlefield", battlefield());
    tile("black_fortress", blackFortress());
    tile("black_tower", blackTower());
    tile("impassible1", rocks());
    tile("impassible2", brickWall());
    tile("impassible3", palisade());
    tile("impassible4", thicket());
    tile("impassible5", rubble());
    tile("portal", portalTile());
    tile("healing", healingTile());
    tile("auction", auctionTile());
    tile("bar", barTile());
    tile("boss", bossTile());
    tile("treasure", treasureTile());
    tile("temple", templeTile());
    tile("shop", shopTile());
    tile("workshop", workshopTile());
    tile("arena", arenaTile());
    tile("event", eventTile());
    tile("player", playerMarker());

    // The four scene pictures use the 640 × 360 scene() frame rather than the 64 px tile size.
    const QString images = QStringLiteral("assets/images/");
    sink.picture(images + QStringLiteral("boss.png"), bossImage());
    sink.picture(images + QStringLiteral("greywick_square.png"), villageImage());
    sink.picture(images + QStringLiteral("whispering_woods.png"), woodsImage());
    sink.picture(images + QStringLiteral("moonlit_shrine.png"), shrineImage());
}

} // namespace quenlor::artgen
