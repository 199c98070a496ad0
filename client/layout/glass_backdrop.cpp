/*
 * Provides the frosted card look. GlassBackdrop blurs a background picture, and only when the
 * picture changes, using three box passes per axis. It keeps the plain blur and a copy with the
 * card fill laid over it, and paints a rounded card by shifting that glass to the widget's place
 * in the reference widget. GlassCardCache renders one card into a pixmap, keyed on size, offset,
 * radius, glass key, device pixel ratio and whether it is on the glass. A repaint then only copies
 * the exposed parts: the opaque inside from an alpha-free copy, and the edges blended.
 */
#include "layout/glass_backdrop.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <vector>

namespace quenlor {

namespace {

// Box radii whose three passes approximate a Gaussian of the given sigma.
std::vector<int> boxRadiiForGauss(double sigma, int passes) {
    // The ideal box width for `passes` passes whose variances add up to sigma². wl is the largest
    // odd width not above it, wu = wl + 2, and the first m passes use wl. For sigma 4.5: wIdeal =
    // √82 ≈ 9.06, wl = 9, mIdeal = −117 / −40 ≈ 2.9, m = 3, so every radius is 4.
    const double wIdeal = std::sqrt(12.0 * sigma * sigma / passes + 1.0);
    int wl = static_cast<int>(std::floor(wIdeal));
    if (wl % 2 == 0)
        --wl;
    const int wu = wl + 2;
    const double mIdeal =
        (12.0 * sigma * sigma - passes * wl * wl - 4.0 * passes * wl - 3.0 * passes) / (-4.0 * wl - 4.0);
    const int m = static_cast<int>(std::round(mIdeal));
    std::vector<int> radii;
    for (int i = 0; i < passes; ++i)
        radii.push_back(((i < m ? wl : wu) - 1) / 2);
    return radii;
}

// One box pass along lines of `count` pixels `step` apart, repeated for `lines` lines `lineStep`
// apart, on four 8-bit channels, clamping at the edges.
void boxPass(quint32* data, int count, int step, int lines, int lineStep, int r, std::vector<quint32>& tmp) {
    // A zero radius or an empty line leaves the data untouched.
    if (r <= 0 || count <= 0)
        return;
    // Each line is copied into tmp first, because it is overwritten in place while the sliding
    // window still needs the original pixels.
    tmp.resize(static_cast<size_t>(count));
    const int div = 2 * r + 1;
    for (int line = 0; line < lines; ++line) {
        quint32* px = data + static_cast<qsizetype>(line) * lineStep;
        for (int i = 0; i < count; ++i)
            tmp[static_cast<size_t>(i)] = px[static_cast<qsizetype>(i) * step];
        // Clamped indices repeat the first or last pixel beyond the ends, so the edges do not
        // darken.
        auto at = [&](int i) { return tmp[static_cast<size_t>(std::clamp(i, 0, count - 1))]; };
        int sum[4] = {0, 0, 0, 0};
        // The starting window covers −r…r around pixel 0. Each of the four bytes is summed on its
        // own, and at most 255 × div fits easily in an int.
        for (int i = -r; i <= r; ++i) {
            const quint32 v = at(i);
            for (int c = 0; c < 4; ++c)
                sum[c] += static_cast<int>((v >> (8 * c)) & 0xFF);
        }
        for (int i = 0; i < count; ++i) {
            quint32 out = 0;
            for (int c = 0; c < 4; ++c)
                out |= static_cast<quint32>((sum[c] + r) / div) << (8 * c);
            px[static_cast<qsizetype>(i) * step] = out;
            // The window slides one pixel: it gains the pixel entering on the right and loses the
            // one leaving on the left.
            const quint32 add = at(i + r + 1);
            const quint32 sub = at(i - r);
            for (int c = 0; c < 4; ++c)
                sum[c] +=
                    static_cast<int>((add >> (8 * c)) & 0xFF) - static_cast<int>((sub >> (8 * c)) & 0xFF);
        }
    }
}

} // namespace

QImage GlassBackdrop::blur(const QImage& src, double sigma) {
    // A null image, or a sigma that is not positive (NaN included), returns the source unchanged.
    if (src.isNull() || !(sigma > 0))
        return src;
    // A blur this wide loses nothing when worked at a quarter of the size.
    const int factor = sigma >= 8 ? 4 : 1;
    const QSize small(std::max(1, src.width() / factor), std::max(1, src.height() / factor));
    QImage work = src.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // For example, 1920 × 1080 at sigma 18 is blurred at 480 × 270 with sigma 4.5.
    const double s = sigma / factor;
    std::vector<quint32> tmp;
    auto* data = reinterpret_cast<quint32*>(work.bits());
    const int stride = static_cast<int>(work.bytesPerLine() / 4);
    // Each radius runs a horizontal pass along the rows, then a vertical pass along the columns,
    // which are stride pixels apart.
    for (int r : boxRadiiForGauss(s, 3)) {
        boxPass(data, work.width(), 1, work.height(), stride, r, tmp);
        boxPass(data, work.height(), stride, work.width(), 1, r, tmp);
    }
    // With factor 1 the work image already has the source's size.
    if (factor == 1)
        return work;
    return work.scaled(src.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void GlassBackdrop::setBackground(const QImage& sharp, QWidget* reference) {
    m_reference = reference;
    if (sharp.isNull()) {
        m_blurred = QPixmap();
        m_glass = QPixmap();
        // Clearing both pixmaps makes hasBackground() false and glassKey() 0, so cached cards are
        // rendered again.
        m_sourceKey = 0;
        return;
    }
    // A picture with the same cache key and size is skipped, and blurCount stays the same.
    if (sharp.cacheKey() == m_sourceKey && sharp.size() == m_sourceSize && !m_blurred.isNull())
        return;
    m_sourceKey = sharp.cacheKey();
    m_sourceSize = sharp.size();
    // Logical pixels are enough for something this blurred.
    QImage logical = sharp;
    logical.setDevicePixelRatio(1.0);
    QImage blurred = blur(logical, kBlurSigma);
    m_blurred = QPixmap::fromImage(blurred);
    {
        QPainter p(&blurred);
        // The fill goes only onto this copy: m_blurred keeps the plain blur, and m_glass gets the
        // fill.
        p.fillRect(blurred.rect(), QColor::fromRgba(kFill));
    }
    m_glass = QPixmap::fromImage(blurred);
    ++m_blurCount;
}

void GlassBackdrop::paintCard(QPainter& p, const QWidget* widget, const QRectF& rect, double radius) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const QRectF r = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    path.addRoundedRect(r, radius, radius);
    // The glass is used only for the reference widget or its descendants, since only their
    // positions in the reference are known. Anything else gets the plain fill.
    if (!m_glass.isNull() && m_reference && widget &&
        (widget == m_reference.data() || m_reference->isAncestorOf(widget))) {
        const QPoint off = widget->mapTo(m_reference.data(), QPoint(0, 0));
        QBrush glass(m_glass);
        // The brush is shifted by the widget's offset so that each glass pixel lines up with the
        // background pixel behind it.
        glass.setTransform(QTransform::fromTranslate(-off.x(), -off.y()));
        p.fillPath(path, glass);
    } else {
        p.fillPath(path, QColor::fromRgba(kFill));
    }
    p.setPen(QPen(QColor::fromRgba(kBorder), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.restore();
}

void GlassCardCache::render(const GlassBackdrop& backdrop, const QWidget* widget, const Key& key) {
    m_key = key;
    // The glass is opaque, and so is the card wherever it is not near its edge.
    m_opaque = key.onGlass && backdrop.hasBackground() ? opaqueArea(key.size, key.radius) : QRegion();
    ++m_renderCount;
    // The image is sized in device pixels (size × dpr, rounded up) and carries the dpr, so
    // painting it stays in logical coordinates.
    QImage card(QSize(qCeil(key.size.width() * key.dpr), qCeil(key.size.height() * key.dpr)),
                QImage::Format_ARGB32_Premultiplied);
    card.setDevicePixelRatio(key.dpr);
    card.fill(Qt::transparent);
    {
        QPainter p(&card);
        backdrop.paintCard(p, widget, QRectF(QPointF(0, 0), QSizeF(key.size)), key.radius);
    }
    m_card = QPixmap::fromImage(card);
    m_inside =
        m_opaque.isEmpty() ? QPixmap() : QPixmap::fromImage(card.convertToFormat(QImage::Format_RGB32));
}

QRegion GlassCardCache::opaqueArea(const QSize& size, double radius) {
    const QRect inner = QRect(QPoint(0, 0), size).adjusted(1, 1, -1, -1);
    // Keeps ceil(radius) + 1 clear at each corner. For 100 × 60 with radius 8, the inner rect is
    // 98 × 58 and the corner is 9, giving a plus shape of 80 × 58 and 98 × 40. A card with no room
    // beyond two corners has an empty region.
    const int corner = qCeil(radius) + 1;
    QRegion area;
    if (inner.width() > 2 * corner && inner.height() > 2 * corner) {
        area += inner.adjusted(corner, 0, -corner, 0);
        area += inner.adjusted(0, corner, 0, -corner);
    }
    return area;
}

void GlassCardCache::paint(QPainter& p, const GlassBackdrop& backdrop, const QWidget* widget, double radius,
                           const QRegion& exposed) {
    const QWidget* reference = backdrop.reference();
    // Away from the backdrop's widget the card is the plain translucent fill, nowhere opaque.
    const bool onGlass = reference && (widget == reference || reference->isAncestorOf(widget));
    const QPoint offset = onGlass ? widget->mapTo(reference, QPoint(0, 0)) : QPoint();
    // Any field differing from the cached key (size, place, radius, backdrop, dpr, onGlass) forces
    // a new render below.
    const Key key{widget->size(), offset, radius, backdrop.glassKey(), widget->devicePixelRatioF(), onGlass};
    if (key.size.isEmpty())
        return;
    // m_valid is false only before the first render.
    if (!m_valid || !(key == m_key)) {
        render(backdrop, widget, key);
        m_valid = true;
    }
    const qreal dpr = key.dpr;
    auto copy = [&](const QRegion& region, const QPixmap& from) {
        // Regions are in logical pixels and the source pixmaps in device pixels, so each source
        // rect is scaled by dpr.
        for (const QRect& r : region)
            p.drawPixmap(QRectF(r), from,
                         QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr));
    };
    const QRegion area = exposed & QRect(QPoint(0, 0), key.size);
    // Where the card is opaque, the RGB copy gives the same pixels without blending over what lies
    // beneath.
    copy(area & m_opaque, m_inside);
    // The edge lets what lies behind show through: blended over it.
    copy(area - m_opaque, m_card);
}

} // namespace quenlor
