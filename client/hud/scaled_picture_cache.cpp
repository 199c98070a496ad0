#include "hud/scaled_picture_cache.h"

#include "downloadable_assets_service/asset_paths.h"

#include <QImage>
#include <QImageReader>

namespace quenlor {

namespace {
// Resizing the window walks through many sizes; old ones are dropped wholesale.
constexpr int kMaxEntries = 128;
} // namespace

const QPixmap& ScaledPictureCache::get(const QString& assetPath, QSize size, Qt::AspectRatioMode mode) {
    const QString key = assetPath + u'@' + QString::number(size.width()) + u'x' + QString::number(size.height()) +
                        u'/' + QString::number(int(mode));
    auto it = m_pictures.constFind(key);
    if (it != m_pictures.constEnd())
        return *it;
    QPixmap pixmap;
    const QImage source(AssetPaths::resourcePath(assetPath));
    if (!source.isNull() && !size.isEmpty())
        pixmap = QPixmap::fromImage(source.scaled(size, mode, Qt::SmoothTransformation));
    if (m_pictures.size() >= kMaxEntries)
        m_pictures.clear();
    return *m_pictures.insert(key, pixmap);
}

QSize ScaledPictureCache::naturalSize(const QString& assetPath) {
    auto it = m_naturalSizes.constFind(assetPath);
    if (it != m_naturalSizes.constEnd())
        return *it;
    QImageReader reader(AssetPaths::resourcePath(assetPath));
    const QSize size = reader.size();
    return *m_naturalSizes.insert(assetPath, size.isValid() ? size : QSize());
}

} // namespace quenlor
