#pragma once

#include <QHash>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace quenlor {

// Built-in pictures scaled once per size, so a repaint only copies pixels. A picture that does not
// load gives a null pixmap (remembered too).
class ScaledPictureCache {
  public:
    const QPixmap& get(const QString& assetPath, QSize size, Qt::AspectRatioMode mode);
    // The picture's own size (empty when it does not load), read once.
    QSize naturalSize(const QString& assetPath);

  private:
    QHash<QString, QPixmap> m_pictures;
    QHash<QString, QSize> m_naturalSizes;
};

} // namespace quenlor
