/*
 * Resolves asset paths to files, paints vector fallback icons and darkened rounded portrait slots,
 * and drives AssetImageWithFallbacks through its ordered candidates. load() resets the walk and
 * calls settle(), which asks the resolver for each candidate in turn and hands each found file to
 * the shared PictureDecodeCache. The walk stops at the first Ready picture, pauses on one still
 * Loading, or ends after the last candidate. Each const getter and paint() calls settle() again,
 * so a decode that finishes between calls moves the shared mutable walk state on lazily; the
 * resolver is dropped once the walk has settled.
 */
#include "hud/portraits_image.h"

#include "downloadable_assets_service/downloadable_assets_service.h"
#include "platform/picture_decode_cache.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>
#include <algorithm>

namespace quenlor {

namespace {

// Icons are drawn on a 24 x 24 grid and scaled into their box.
constexpr qreal kGrid = 24.0;
constexpr qreal kIconShare = 0.56; // of the box's side

// A head circle over a shoulders shape whose two curves meet at x = 12, both filled with whatever
// brush the caller set.
void drawPerson(QPainter& p) {
    p.drawEllipse(QPointF(12, 7.5), 4.2, 4.2);
    QPainterPath body;
    body.moveTo(3.5, 21);
    body.cubicTo(3.5, 15.2, 7.4, 13.2, 12, 13.2);
    body.cubicTo(16.6, 13.2, 20.5, 15.2, 20.5, 21);
    body.closeSubpath();
    p.drawPath(body);
}

// Legs and antennae are stroked with a pen built from the current brush colour inside
// save/restore, so the caller's NoPen comes back before the head and body ellipses are filled.
void drawInsect(QPainter& p) {
    // Legs and antennae first, as strokes in the fill colour.
    QPen leg(p.brush().color(), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.save();
    p.setPen(leg);
    p.setBrush(Qt::NoBrush);
    // Three leg pairs mirrored about x = 12, each leg rising 1.8 units from its body end outward.
    for (const qreal y : {10.5, 14.0, 17.5}) {
        p.drawLine(QPointF(8.5, y), QPointF(4.0, y - 1.8));
        p.drawLine(QPointF(15.5, y), QPointF(20.0, y - 1.8));
    }
    p.drawLine(QPointF(10.8, 4.6), QPointF(8.6, 1.8));
    p.drawLine(QPointF(13.2, 4.6), QPointF(15.4, 1.8));
    p.restore();
    p.drawEllipse(QPointF(12, 6.2), 2.8, 2.4);
    p.drawEllipse(QRectF(7.6, 8.6, 8.8, 13.2));
    // The wing split.
    p.save();
    // A translucent black stroke down the body's middle; restored afterwards so the caller's pen
    // is unchanged.
    p.setPen(QPen(QColor(0, 0, 0, 90), 0.9));
    p.drawLine(QPointF(12, 9.2), QPointF(12, 21.2));
    p.restore();
}

// A closed four-cornered face.
QPainterPath quad(QPointF a, QPointF b, QPointF c, QPointF d) {
    QPainterPath path;
    path.moveTo(a);
    path.lineTo(b);
    path.lineTo(c);
    path.lineTo(d);
    path.closeSubpath();
    return path;
}

// A crate seen from above a corner: the lid lit, the two sides darker.
void drawBox(QPainter& p) {
    // Taken before the brush changes, so both side shades derive from the caller's colour: the lid
    // keeps it, the left face is darker(125), the right darker(150). The brush is left changed
    // here; paintFallbackIcon's restore() undoes it.
    const QColor c = p.brush().color();
    p.drawPath(quad({12, 2.5}, {21, 7}, {12, 11.5}, {3, 7}));
    p.setBrush(c.darker(125));
    p.drawPath(quad({3, 8.6}, {11.2, 12.8}, {11.2, 22}, {3, 17.8}));
    p.setBrush(c.darker(150));
    p.drawPath(quad({21, 8.6}, {12.8, 12.8}, {12.8, 22}, {21, 17.8}));
}

// Four toes over a pad: the generic pet.
void drawPaw(QPainter& p) {
    p.drawEllipse(QPointF(6.2, 10.0), 2.2, 2.8);
    p.drawEllipse(QPointF(9.8, 6.2), 2.3, 3.0);
    p.drawEllipse(QPointF(14.2, 6.2), 2.3, 3.0);
    p.drawEllipse(QPointF(17.8, 10.0), 2.2, 2.8);
    QPainterPath pad;
    // Four curves run from the top centre round the right, bottom and left back to the start,
    // dipping at the bottom centre (12, 19.4).
    pad.moveTo(12, 11.6);
    pad.cubicTo(15.6, 11.6, 18.4, 15.6, 18.0, 18.2);
    pad.cubicTo(17.6, 20.6, 14.8, 20.2, 12, 19.4);
    pad.cubicTo(9.2, 20.2, 6.4, 20.6, 6.0, 18.2);
    pad.cubicTo(5.6, 15.6, 8.4, 11.6, 12, 11.6);
    pad.closeSubpath();
    p.drawPath(pad);
}

} // namespace

AssetFileResolver assetFileResolverFor(DownloadableAssetsService& service) {
    // QPointer becomes null when the service is destroyed, so a resolver that outlives its service
    // returns nullopt instead of touching it.
    QPointer<DownloadableAssetsService> guard(&service);
    return [guard](const QString& assetPath) -> std::optional<QString> {
        if (!guard)
            return std::nullopt;
        // File-or-resource lookup wins; the image-file path is asked only when it finds nothing.
        if (auto found = guard->resolveFileOrResource(assetPath))
            return found;
        return guard->resolveImageFilePath(assetPath);
    };
}

AssetFileResolver defaultAssetFileResolver() {
    return [](const QString& assetPath) -> std::optional<QString> {
        // The singleton is fetched at each call, not when the resolver is made.
        DownloadableAssetsService& service = DownloadableAssetsService::instance();
        if (auto found = service.resolveFileOrResource(assetPath))
            return found;
        return service.resolveImageFilePath(assetPath);
    };
}

void paintPortraitSlot(QPainter& painter, const AssetImageWithFallbacks* image, const QRectF& slot,
                       double radius, int shade) {
    // The rounded path is filled before it becomes the clip, and the clip is intersected with any
    // clip already set, so the picture stays inside both the slot's corners and the outer clip. A
    // null image leaves just the darkened slot.
    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(slot, radius, radius);
    painter.fillPath(clip, QColor(0x0B, 0x0D, 0x14, shade));
    painter.setClipPath(clip, Qt::IntersectClip);
    if (image)
        image->paint(painter, slot);
    painter.restore();
}

void paintFallbackIcon(QPainter& painter, FallbackIcon icon, const QRectF& box) {
    // Example: a 50 x 40 box gives side 40 * 0.56 = 22.4, so the 24-unit grid is scaled by 22.4 /
    // 24 ≈ 0.93 and translated so that square sits centred in the box.
    const qreal side = std::min(box.width(), box.height()) * kIconShare;
    // An empty or inverted box draws nothing and leaves the painter untouched.
    if (side <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(box.center().x() - side / 2, box.center().y() - side / 2);
    painter.scale(side / kGrid, side / kGrid);
    // No pen: every shape is a plain fill in the brush colour unless a draw function sets its own
    // pen.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 179)); // white at 70 %
    switch (icon) {
    case FallbackIcon::Person:
        drawPerson(painter);
        break;
    case FallbackIcon::Insect:
        drawInsect(painter);
        break;
    case FallbackIcon::Box:
        drawBox(painter);
        break;
    case FallbackIcon::Paw:
        drawPaw(painter);
        break;
    }
    painter.restore();
}

AssetImageWithFallbacks::AssetImageWithFallbacks(QStringList candidates, FallbackIcon fallback,
                                                 Qt::AspectRatioMode fit)
    : m_candidates(std::move(candidates)), m_fallback(fallback), m_fit(fit) {}

void AssetImageWithFallbacks::load(const AssetFileResolver& resolver) {
    // Every part of the walk is reset, so candidates are looked up afresh at each load. An empty
    // resolver settles the walk at once, leaving the fallback icon and shownIndex -1.
    m_resolver = resolver;
    m_image = QImage();
    m_shownIndex = -1;
    m_next = 0;
    m_pendingKey.clear();
    m_pendingFile.clear();
    m_settled = !resolver;
    settle();
}

// Each pass either rules out one candidate and loops, or stops. Example with candidates a, b, c: a
// resolves to no file, so m_next becomes 1; b's decode is Loading, so the walk returns with b's
// key kept and resumes on that key at the next call; if b then fails, m_next becomes 2 and c is
// resolved.
void AssetImageWithFallbacks::settle() const {
    auto& pictures = platform::PictureDecodeCache::shared();
    while (!m_settled) {
        if (m_next >= m_candidates.size()) {
            m_settled = true;
            m_resolver = nullptr;
            return;
        }
        // An empty key means the current candidate has not been resolved yet; a kept key means its
        // decode was already requested, so the resolver is not asked twice.
        if (m_pendingKey.isEmpty()) {
            const std::optional<QString> file = m_resolver(m_candidates.at(m_next));
            if (!file) {
                ++m_next;
                continue;
            }
            m_pendingFile = *file;
            m_pendingKey = platform::PictureDecodeCache::keyFor(*file);
        }
        const auto found = pictures.get(m_pendingKey, m_pendingFile);
        if (found.state == platform::PictureDecodeCache::State::Loading)
            return;
        if (found.state == platform::PictureDecodeCache::State::Ready) {
            m_image = found.image;
            m_shownIndex = m_next;
            m_settled = true;
            m_resolver = nullptr;
            return;
        }
        // Any state other than Loading or Ready rules this candidate out.
        ++m_next;
        m_pendingKey.clear();
        m_pendingFile.clear();
    }
}

const QImage& AssetImageWithFallbacks::image() const {
    settle();
    return m_image;
}

int AssetImageWithFallbacks::shownIndex() const {
    settle();
    return m_shownIndex;
}

QString AssetImageWithFallbacks::shownAsset() const {
    // Goes through shownIndex(), so the walk is settled before the index is read.
    const int shown = shownIndex();
    return shown >= 0 ? m_candidates.at(shown) : QString();
}

bool AssetImageWithFallbacks::isLoading() const {
    settle();
    return !m_settled;
}

void AssetImageWithFallbacks::paint(QPainter& painter, const QRectF& box) const {
    settle();
    if (!m_settled) {
        // The widget painting the placeholder is repainted when the picture lands.
        if (auto* widget = dynamic_cast<QWidget*>(painter.device()))
            platform::PictureDecodeCache::shared().repaintWhenReady(m_pendingKey, widget);
    }
    // Covers both a walk still loading and one that ended without any picture.
    if (m_image.isNull()) {
        paintFallbackIcon(painter, m_fallback, box);
        return;
    }
    // Example: a 100 x 50 image in a 40 x 40 box fits to 40 x 20 with KeepAspectRatio, placed 10
    // down from the box's top; with KeepAspectRatioByExpanding it becomes 80 x 40 and the clip
    // below crops its sides.
    const QSizeF fitted = QSizeF(m_image.size()).scaled(box.size(), m_fit);
    const QRectF target(box.center().x() - fitted.width() / 2, box.center().y() - fitted.height() / 2,
                        fitted.width(), fitted.height());
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    // Game pictures are drawn unsmoothed, as everywhere else on the game screen.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, m_image);
    painter.restore();
}

} // namespace quenlor
