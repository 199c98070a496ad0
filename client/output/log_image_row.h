#pragma once

#include "output/log_picture_cache.h"
#include "output/log_style.h"
#include "output/output_line.h"

#include <QImage>
#include <QRectF>
#include <memory>

class QPainter;

namespace quenlor {

// The drawn form of one image line: optional title, then the picture fitted into its box, or a red
// notice when the picture cannot be had. While the picture is still being decoded the row keeps room
// for it and draws only the title; the view lays the row out again once the picture is there.
class LogImageRow {
  public:
    // A picture's title and the notice in its place are a short line each; past these they are cut
    // and end in an ellipsis, so a huge title costs no more to lay out than a long one.
    static constexpr qsizetype kMaxTitleChars = 1024;
    static constexpr qsizetype kMaxNoticeChars = 1024;

    LogImageRow(const OutputLine& line, const LogStyle& style, qreal width, LogPictureCache& pictures);

    qreal height() const { return m_height; }
    void paint(QPainter& painter, const QPointF& topLeft) const;

    // What the row shows in place of the picture; empty when the picture is shown.
    const QString& notice() const { return m_noticeText; }
    // The title as laid out; empty without one.
    const QString& title() const { return m_titleText; }
    const QRectF& pictureRect() const { return m_pictureRect; }
    bool isLoading() const { return m_loading; }

  private:
    std::unique_ptr<QTextLayout> m_title;
    std::unique_ptr<QTextLayout> m_notice;
    QString m_noticeText;
    QString m_titleText;
    QPointF m_titlePos;
    QPointF m_noticePos;
    QImage m_picture;
    QRectF m_pictureRect;
    qreal m_height = 0;
    bool m_loading = false;
};

} // namespace quenlor
