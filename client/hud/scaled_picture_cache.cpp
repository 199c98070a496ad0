/*
 * Scales built-in pictures once for each size and aspect mode, then hands out the cached pixmap.
 * get builds a key from path, size and mode and reuses a hit. On a miss it takes the decoded image
 * from source(), which keeps up to kMaxSources decoded images in least-recently-used order, and
 * scales it smoothly. naturalSize reads only the image's size through QImageReader and remembers
 * it per path.
 */
#include "hud/scaled_picture_cache.h"

#include "downloadable_assets_service/asset_paths.h"

#include <QImageReader>

namespace quenlor {

namespace {
// Names the caps do not cover otherwise: one size per name, and names are few.
constexpr int kMaxNaturalSizes = 256;
} // namespace

QImage ScaledPictureCache::source(const QString& assetPath) {
    if (const auto it = m_sources.constFind(assetPath); it != m_sources.constEnd()) {
        // A hit moves the path to the back of the order list, so the front always holds the least
        // recently used image.
        m_sourceOrder.removeOne(assetPath);
        m_sourceOrder.append(assetPath);
        return *it;
    }
    ++m_decodes;
    const QImage image(AssetPaths::resourcePath(assetPath));
    while (m_sourceOrder.size() >= kMaxSources)
        m_sources.remove(m_sourceOrder.takeFirst());
    // A file that fails to load is stored too, as a null image, so it is not read again until it
    // is evicted.
    m_sources.insert(assetPath, image);
    m_sourceOrder.append(assetPath);
    return image;
}

const QPixmap& ScaledPictureCache::get(const QString& assetPath, QSize size, Qt::AspectRatioMode mode) {
    const QString key = assetPath + u'@' + QString::number(size.width()) + u'x' + QString::number(size.height()) +
                        u'/' + QString::number(int(mode));
    auto it = m_pictures.constFind(key);
    if (it != m_pictures.constEnd())
        return *it;
    QPixmap pixmap;
    const QImage picture = source(assetPath);
    if (!picture.isNull() && !size.isEmpty())
        pixmap = QPixmap::fromImage(picture.scaled(size, mode, Qt::SmoothTransformation));
    const qsizetype added = qsizetype(pixmap.width()) * pixmap.height() * 4;
    // Reaching either cap clears every scaled picture rather than evicting one, and the byte count
    // restarts with the new entry alone.
    if (m_pictures.size() >= kMaxEntries || m_bytes + added > kMaxBytes) {
        m_pictures.clear();
        m_bytes = 0;
    }
    m_bytes += added;
    return *m_pictures.insert(key, pixmap);
}

QSize ScaledPictureCache::naturalSize(const QString& assetPath) {
    auto it = m_naturalSizes.constFind(assetPath);
    if (it != m_naturalSizes.constEnd())
        return *it;
    QImageReader reader(AssetPaths::resourcePath(assetPath));
    const QSize size = reader.size();
    if (m_naturalSizes.size() >= kMaxNaturalSizes)
        m_naturalSizes.clear();
    return *m_naturalSizes.insert(assetPath, size.isValid() ? size : QSize());
}

} // namespace quenlor
