#include "map/tile_image_cache.h"

#include "downloadable_assets_service/asset_paths.h"
#include "downloadable_assets_service/downloadable_assets_service.h"

#include <QFileInfo>

namespace quenlor {

TileImageCache::TileImageCache(Resolver resolver) : m_resolver(std::move(resolver)) {}

TileImageCache& TileImageCache::shared() {
    static TileImageCache cache;
    return cache;
}

const QImage& TileImageCache::image(const QString& assetPath) {
    if (const auto it = m_images.constFind(assetPath); it != m_images.constEnd())
        return *it;
    std::optional<QString> file =
        m_resolver ? m_resolver(assetPath)
                   : DownloadableAssetsService::instance().resolveFileOrResource(assetPath);
    if (!file && m_resolver)
        file = QFileInfo(AssetPaths::resourcePath(assetPath)).isFile()
                   ? std::optional<QString>(AssetPaths::resourcePath(assetPath))
                   : std::nullopt;
    return load(assetPath, file);
}

const QImage& TileImageCache::builtin(const QString& assetPath) {
    const QString key = QStringLiteral("builtin:") + assetPath;
    if (const auto it = m_images.constFind(key); it != m_images.constEnd())
        return *it;
    const QString resource = AssetPaths::resourcePath(AssetPaths::normalize(assetPath));
    return load(key, QFileInfo(resource).isFile() ? std::optional<QString>(resource) : std::nullopt);
}

void TileImageCache::clear() {
    m_images.clear();
}

const QImage& TileImageCache::load(const QString& key, const std::optional<QString>& file) {
    QImage image;
    if (file)
        image.load(*file);
    if (!image.isNull())
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return *m_images.insert(key, image);
}

} // namespace quenlor
