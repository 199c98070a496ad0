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

  private:
    QHash<QString, QPixmap> m_pictures;
};

} // namespace quenlor
