/*
 * Draws the HUD glow as stacked rounded rings and caches rendered copies. paint quantises the
 * glow's device-space edges, radius, blur and ring alphas into a Key, renders a missing picture
 * once with a margin and blits it at whole device pixels. Rotated or unevenly scaled painters,
 * empty boxes, a full cache or a refused insert fall back to painting the rings directly.
 */
#include "hud/glow_pictures.h"

#include <QHashFunctions>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace quenlor {

namespace {

constexpr int kQuarters = 4;

int floorDiv(int a, int b) {
    // Rounds toward negative infinity for positive b: floorDiv(-5, 4) is -2, where C++ division
    // gives -1.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

int hudGlowRingAlpha(double opacity, int ring) {
    // At opacity 1, ring 1 gets 1/5 = 0.2 (alpha 51) and ring 5 gets 0.2 * (1 - 4/5) = 0.04 (alpha
    // 10).
    const double share = opacity / kHudGlowRings * (1.0 - double(ring - 1) / kHudGlowRings);
    return std::clamp(int(std::lround(255 * share)), 0, 255);
}

void paintHudGlowRings(QPainter& p, const QRectF& box, double radius, double blur,
                       const int (&alphas)[kHudGlowRings]) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    // Widest first; the narrower rings stack on top, so alpha builds up toward the box.
    for (int k = kHudGlowRings; k >= 1; --k) {
        const double grow = blur * k / kHudGlowRings;
        QPainterPath ring;
        ring.addRoundedRect(box.adjusted(-grow, -grow, grow, grow), radius + grow, radius + grow);
        p.setBrush(QColor(255, 255, 255, alphas[k - 1]));
        p.drawPath(ring);
    }
    p.restore();
}

size_t qHash(const GlowPictures::Key& key, size_t seed) {
    return qHashMulti(seed, key.leftFraction, key.topFraction, key.width, key.height, key.radius, key.blur,
                      key.alphas);
}

GlowPictures::GlowPictures() : m_pictures(kMaxBytes) {}

void GlowPictures::clear() {
    m_pictures.clear();
    m_made = 0;
}

void GlowPictures::paint(QPainter& p, const QRectF& box, double radius, double opacity, double blur) {
    if (opacity <= 0 || blur <= 0)
        return;
    int alphas[kHudGlowRings];
    for (int k = 1; k <= kHudGlowRings; ++k)
        alphas[k - 1] = hudGlowRingAlpha(opacity, k);
    const QTransform t = p.deviceTransform();
    // Caching works only for translation plus an equal positive scale on both axes.
    if (t.type() > QTransform::TxScale || t.m11() <= 0 || t.m11() != t.m22()) {
        paintHudGlowRings(p, box, radius, blur, alphas);
        return;
    }
    const double zoom = t.m11();
    const QRectF dev = t.mapRect(box);
    // Quarter pixels: a left edge at 10.3 gives 41, whose whole part 10 goes to the origin and
    // remainder 1 to the key.
    const int left = int(std::lround(dev.left() * kQuarters));
    const int top = int(std::lround(dev.top() * kQuarters));
    Key key;
    key.leftFraction = left - floorDiv(left, kQuarters) * kQuarters;
    key.topFraction = top - floorDiv(top, kQuarters) * kQuarters;
    key.width = int(std::lround(dev.right() * kQuarters)) - left;
    key.height = int(std::lround(dev.bottom() * kQuarters)) - top;
    key.radius = int(std::lround(radius * zoom * kQuarters));
    // Half pixels: blur 6 at zoom 1.5 gives 18.
    key.blur = int(std::lround(blur * zoom * 2));
    for (int k = 0; k < kHudGlowRings; ++k)
        key.alphas |= quint64(alphas[k]) << (8 * k);
    if (key.width <= 0 || key.height <= 0) {
        paintHudGlowRings(p, box, radius, blur, alphas);
        return;
    }

    // The picture's margin holds the widest ring and its antialiased edge.
    const int margin = (key.blur + 1) / 2 + 2;
    // With key.blur 18 the margin is 19 / 2 + 2 = 11 pixels on every side.
    const QImage* picture = m_pictures.object(key);
    if (!picture) {
        const QRectF at(margin + double(key.leftFraction) / kQuarters, margin + double(key.topFraction) / kQuarters,
                        double(key.width) / kQuarters, double(key.height) / kQuarters);
        const QSize size(int(std::ceil(at.right())) + margin, int(std::ceil(at.bottom())) + margin);
        // A breath visits its pictures in a cycle: evicting the oldest for a new one would make every
        // frame a miss. When full, the ones kept still serve and the rest are drawn as rings.
        if (m_pictures.totalCost() + qsizetype(size.width()) * size.height() * 4 > m_pictures.maxCost()) {
            paintHudGlowRings(p, box, radius, blur, alphas);
            return;
        }
        auto* image = new QImage(size, QImage::Format_ARGB32_Premultiplied);
        image->fill(Qt::transparent);
        {
            QPainter q(image);
            paintHudGlowRings(q, at, double(key.radius) / kQuarters, double(key.blur) / 2, alphas);
        }
        // Counted before the insert, so an image the cache refuses still counts.
        ++m_made;
        // On a refused insert QCache deletes the image itself, so only the rings remain.
        if (!m_pictures.insert(key, image, qsizetype(image->sizeInBytes()))) {
            paintHudGlowRings(p, box, radius, blur, alphas);
            return;
        }
        picture = m_pictures.object(key);
    }
    // Whole device pixels from here: the picture lands on the grid it was drawn on.
    const QPointF origin(floorDiv(left, kQuarters) - margin, floorDiv(top, kQuarters) - margin);
    p.save();
    p.resetTransform();
    const QTransform base = p.deviceTransform();
    if (base.type() > QTransform::TxScale || base.m11() <= 0 || base.m11() != base.m22()) {
        p.restore();
        paintHudGlowRings(p, box, radius, blur, alphas);
        return;
    }
    QImage shown = *picture; // shares the pixels
    shown.setDevicePixelRatio(base.m11());
    // origin is in device pixels; the inverted base maps it back for drawImage, and the ratio set
    // above keeps one image pixel per device pixel.
    p.drawImage(base.inverted().map(origin), shown);
    p.restore();
}

} // namespace quenlor
