#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace quenlor {

// Map pictures loaded once per path and kept: the installed pack first, the built-in assets second.
// Misses are remembered too, so a missing picture costs one look-up, not one per paint. The tile set
// is small and fixed; the caps only keep a stream of unknown names from growing it without end (past
// them the oldest pictures go and are loaded again when next asked for).
class TileImageCache {
  public:
    static constexpr int kMaxImages = 128;
    static constexpr qsizetype kMaxBytes = qsizetype(32) * 1024 * 1024;

    // Turns an asset path into a file (or Qt resource) to load; nullopt when there is none.
    using Resolver = std::function<std::optional<QString>(const QString& assetPath)>;

    // Without a resolver the process's asset service answers.
    explicit TileImageCache(Resolver resolver = {});

    // The process's cache, used by the map views.
    static TileImageCache& shared();

    // A picture of the pack or of the built-in assets; a null image when neither has it.
    // Returned by value (shared, not copied): a picture may be evicted by the next look-up.
    QImage image(const QString& assetPath);
    // A picture shipped with the client, never taken from the pack (markers).
    QImage builtin(const QString& assetPath);

    qsizetype size() const { return m_images.size(); }
    qsizetype bytes() const { return m_bytes; }

    // Forgets everything (a pack installed meanwhile).
    void clear();

  private:
    QImage load(const QString& key, const std::optional<QString>& file);

    Resolver m_resolver;
    QHash<QString, QImage> m_images;
    QList<QString> m_order; // oldest first
    qsizetype m_bytes = 0;
};

} // namespace quenlor
