#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QPainter;

namespace quenlor {

class DownloadableAssetsService;

// Finds the file (or Qt resource) behind an asset path; nullopt when there is none.
using AssetFileResolver = std::function<std::optional<QString>(const QString& assetPath)>;

// The process's asset service: the installed pack or the built-in resources, then the pictures kept
// next to the program during development.
AssetFileResolver defaultAssetFileResolver();
// The same rules over a given service (tests use one with their own install folder).
AssetFileResolver assetFileResolverFor(DownloadableAssetsService& service);

// Drawn when no candidate picture loads. Painted, so the client never lacks one.
enum class FallbackIcon { Person, Insect, Box, Paw };

// The icon in white at 70 % opacity, centred in `box`.
void paintFallbackIcon(QPainter& painter, FallbackIcon icon, const QRectF& box);

class AssetImageWithFallbacks;

// A portrait in its rounded slot: the slot darkened (0x0B0D14 at `shade` alpha, so a picture with
// transparent parts, or none, still reads as a slot), then the picture clipped to the slot's corners.
void paintPortraitSlot(QPainter& painter, const AssetImageWithFallbacks* image, const QRectF& slot,
                       double radius, int shade);

// A picture from an ordered list of asset paths: the first that loads is shown, else the fallback
// icon. Each candidate is looked for again when load() runs; nothing is remembered between loads, so a
// picture that appears later (a pack installed meanwhile) is found at the next rebuild. The files are
// decoded on workers through the shared picture cache: until a candidate's decode has finished the
// fallback icon stands in, and the widget that painted it is repainted once it lands.
class AssetImageWithFallbacks {
  public:
    AssetImageWithFallbacks() = default;
    AssetImageWithFallbacks(QStringList candidates, FallbackIcon fallback,
                            Qt::AspectRatioMode fit = Qt::KeepAspectRatio);

    void load(const AssetFileResolver& resolver);

    const QStringList& candidates() const { return m_candidates; }
    FallbackIcon fallback() const { return m_fallback; }
    bool hasImage() const { return !image().isNull(); }
    const QImage& image() const;
    // Which candidate is shown; -1 while the fallback icon is.
    int shownIndex() const;
    QString shownAsset() const;
    // A candidate's decode is still running: the fallback icon shows meanwhile.
    bool isLoading() const;

    // The picture fitted into the square `box` (cropped to it when the fit expands), or the icon.
    void paint(QPainter& painter, const QRectF& box) const;

  private:
    // Walks the candidates from the last one still open: looked up, then decoded through the cache.
    void settle() const;

    QStringList m_candidates;
    FallbackIcon m_fallback = FallbackIcon::Box;
    Qt::AspectRatioMode m_fit = Qt::KeepAspectRatio;
    mutable AssetFileResolver m_resolver;
    // The walk so far; mutable because painting moves it on.
    mutable QImage m_image;
    mutable int m_shownIndex = -1;
    mutable int m_next = 0;       // the first candidate not yet ruled out
    mutable QString m_pendingKey; // that candidate's file while its decode runs
    mutable QString m_pendingFile;
    mutable bool m_settled = true;
};

} // namespace quenlor
