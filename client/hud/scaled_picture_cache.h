#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace quenlor {

// Built-in pictures scaled once per size, so a repaint only copies pixels. A picture that does not
// load gives a null pixmap (remembered too). Each picture is decoded once however many sizes it is
// shown at; the decoded pictures and the scaled ones are both capped.
class ScaledPictureCache {
  public:
    // Resizing the window walks through many sizes; past either bound the scaled pictures are
    // dropped wholesale, so a reference handed out holds until the next call only.
    static constexpr int kMaxEntries = 128;
    static constexpr qsizetype kMaxBytes = qsizetype(48) * 1024 * 1024;
    // Decoded pictures kept to scale from, least recently used out first.
    static constexpr int kMaxSources = 32;

    const QPixmap& get(const QString& assetPath, QSize size, Qt::AspectRatioMode mode);
    // The picture's own size (empty when it does not load), read once.
    QSize naturalSize(const QString& assetPath);

    qsizetype size() const { return m_pictures.size(); }
    qsizetype bytes() const { return m_bytes; }
    int decodes() const { return m_decodes; }

  private:
    QImage source(const QString& assetPath);

    QHash<QString, QPixmap> m_pictures;
    qsizetype m_bytes = 0;
    QHash<QString, QImage> m_sources;
    QList<QString> m_sourceOrder; // least recently used first
    QHash<QString, QSize> m_naturalSizes;
    int m_decodes = 0;
};

} // namespace quenlor
