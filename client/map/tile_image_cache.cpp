/*
 * Loads map pictures on first request and keeps them, misses included as null images, in one hash.
 * The hash is evicted oldest first when either the count or the bytes cap is reached. Built-in
 * look-ups use a "builtin:" key, so they never share an entry with a pack path.
 */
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

QImage TileImageCache::image(const QString& assetPath) {
    if (const auto it = m_images.constFind(assetPath); it != m_images.constEnd())
        return *it;
    // With a resolver given, a miss falls back to the built-in resource path; without one, only
    // the asset service's answer is used.
    std::optional<QString> file =
        m_resolver ? m_resolver(assetPath)
                   : DownloadableAssetsService::instance().resolveFileOrResource(assetPath);
    if (!file && m_resolver)
        file = QFileInfo(AssetPaths::resourcePath(assetPath)).isFile()
                   ? std::optional<QString>(AssetPaths::resourcePath(assetPath))
                   : std::nullopt;
    return load(assetPath, file);
}

QImage TileImageCache::builtin(const QString& assetPath) {
    const QString key = QStringLiteral("builtin:") + assetPath;
    if (const auto it = m_images.constFind(key); it != m_images.constEnd())
        return *it;
    const QString resource = AssetPaths::resourcePath(AssetPaths::normalize(assetPath));
    return load(key, QFileInfo(resource).isFile() ? std::optional<QString>(resource) : std::nullopt);
}

void TileImageCache::clear() {
    m_images.clear();
    m_order.clear();
    m_bytes = 0;
}

QImage TileImageCache::load(const QString& key, const std::optional<QString>& file) {
    QImage image;
    if (file)
        image.load(*file);
    if (!image.isNull())
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The oldest entries go until the new image fits both caps. An image larger than kMaxBytes
    // empties the cache and is still kept. A null image counts 0 bytes but takes a slot.
    while (!m_order.isEmpty() && (m_images.size() >= kMaxImages || m_bytes + image.sizeInBytes() > kMaxBytes))
        m_bytes -= m_images.take(m_order.takeFirst()).sizeInBytes();
    m_images.insert(key, image);
    m_order.append(key);
    m_bytes += image.sizeInBytes();
    return image;
}

} // namespace quenlor
