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
// icon. Each candidate is tried when load() runs; nothing is remembered between loads, so a picture
// that appears later (a pack installed meanwhile) is found at the next rebuild.
class AssetImageWithFallbacks {
  public:
    AssetImageWithFallbacks() = default;
    AssetImageWithFallbacks(QStringList candidates, FallbackIcon fallback,
                            Qt::AspectRatioMode fit = Qt::KeepAspectRatio);

    void load(const AssetFileResolver& resolver);

    const QStringList& candidates() const { return m_candidates; }
    FallbackIcon fallback() const { return m_fallback; }
    bool hasImage() const { return !m_image.isNull(); }
    const QImage& image() const { return m_image; }
    // Which candidate is shown; -1 while the fallback icon is.
    int shownIndex() const { return m_shownIndex; }
    QString shownAsset() const { return m_shownIndex >= 0 ? m_candidates.at(m_shownIndex) : QString(); }

    // The picture fitted into the square `box` (cropped to it when the fit expands), or the icon.
    void paint(QPainter& painter, const QRectF& box) const;

  private:
    QStringList m_candidates;
    FallbackIcon m_fallback = FallbackIcon::Box;
    Qt::AspectRatioMode m_fit = Qt::KeepAspectRatio;
    QImage m_image;
    int m_shownIndex = -1;
};

} // namespace quenlor
