#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <functional>
#include <optional>

namespace quenlor {

// Map pictures loaded once per path and kept: the installed pack first, the built-in assets second.
// Misses are remembered too, so a missing picture costs one look-up, not one per paint.
class TileImageCache {
  public:
    // Turns an asset path into a file (or Qt resource) to load; nullopt when there is none.
    using Resolver = std::function<std::optional<QString>(const QString& assetPath)>;

    // Without a resolver the process's asset service answers.
    explicit TileImageCache(Resolver resolver = {});

    // The process's cache, used by the map views.
    static TileImageCache& shared();

    // A picture of the pack or of the built-in assets; a null image when neither has it.
    const QImage& image(const QString& assetPath);
    // A picture shipped with the client, never taken from the pack (markers).
    const QImage& builtin(const QString& assetPath);

    // Forgets everything (a pack installed meanwhile).
    void clear();

  private:
    const QImage& load(const QString& key, const std::optional<QString>& file);

    Resolver m_resolver;
    QHash<QString, QImage> m_images;
};

} // namespace quenlor
