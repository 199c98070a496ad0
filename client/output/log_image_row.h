#pragma once

#include "output/log_style.h"
#include "output/output_line.h"

#include <QImage>
#include <QRectF>
#include <functional>
#include <memory>

class QPainter;

namespace quenlor {

// Finds the file of an asset path outside the built-in assets (the downloaded pack, next to the
// program); an empty result means there is none.
using ImageFileResolver = std::function<QString(const QString& assetPath)>;

// The drawn form of one image line: optional title, then the picture fitted into its box, or a red
// notice when the picture cannot be had.
class LogImageRow {
  public:
    LogImageRow(const OutputLine& line, const LogStyle& style, qreal width,
                const ImageFileResolver& resolver);

    qreal height() const { return m_height; }
    void paint(QPainter& painter, const QPointF& topLeft) const;

    // What the row shows in place of the picture; empty when the picture is shown.
    const QString& notice() const { return m_noticeText; }
    const QRectF& pictureRect() const { return m_pictureRect; }

  private:
    QImage loadPicture(const QString& path, const ImageFileResolver& resolver);

    std::unique_ptr<QTextLayout> m_title;
    std::unique_ptr<QTextLayout> m_notice;
    QString m_noticeText;
    QPointF m_titlePos;
    QPointF m_noticePos;
    QImage m_picture;
    QRectF m_pictureRect;
    qreal m_height = 0;
};

} // namespace quenlor
