#include "layout/glass_backdrop.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

namespace quenlor {

namespace {

// Box radii whose three passes approximate a Gaussian of the given sigma.
std::vector<int> boxRadiiForGauss(double sigma, int passes) {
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
    if (r <= 0 || count <= 0)
        return;
    tmp.resize(static_cast<size_t>(count));
    const int div = 2 * r + 1;
    for (int line = 0; line < lines; ++line) {
        quint32* px = data + static_cast<qsizetype>(line) * lineStep;
        for (int i = 0; i < count; ++i)
            tmp[static_cast<size_t>(i)] = px[static_cast<qsizetype>(i) * step];
        auto at = [&](int i) { return tmp[static_cast<size_t>(std::clamp(i, 0, count - 1))]; };
        int sum[4] = {0, 0, 0, 0};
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
    if (src.isNull() || !(sigma > 0))
        return src;
    // A blur this wide loses nothing when worked at a quarter of the size.
    const int factor = sigma >= 8 ? 4 : 1;
    const QSize small(std::max(1, src.width() / factor), std::max(1, src.height() / factor));
    QImage work = src.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const double s = sigma / factor;
    std::vector<quint32> tmp;
    auto* data = reinterpret_cast<quint32*>(work.bits());
    const int stride = static_cast<int>(work.bytesPerLine() / 4);
    for (int r : boxRadiiForGauss(s, 3)) {
        boxPass(data, work.width(), 1, work.height(), stride, r, tmp);
        boxPass(data, work.height(), stride, work.width(), 1, r, tmp);
    }
    if (factor == 1)
        return work;
    return work.scaled(src.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void GlassBackdrop::setBackground(const QImage& sharp, QWidget* reference) {
    m_reference = reference;
    if (sharp.isNull()) {
        m_blurred = QPixmap();
        m_glass = QPixmap();
        m_sourceKey = 0;
        return;
    }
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
    if (!m_glass.isNull() && m_reference && widget &&
        (widget == m_reference.data() || m_reference->isAncestorOf(widget))) {
        const QPoint off = widget->mapTo(m_reference.data(), QPoint(0, 0));
        QBrush glass(m_glass);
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

} // namespace quenlor
