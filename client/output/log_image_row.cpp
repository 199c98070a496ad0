/*
 * Builds and paints one log row for an image line: an optional title, then the picture, a reserved
 * space, or a notice. The constructor does all layout once, moving a y cursor down from a top
 * padding and storing the positions and the final height. The picture comes from LogPictureCache,
 * whose state picks one of three branches: still loading, ready, or failed with a notice. paint
 * only draws what the constructor kept, offset by the row's top-left corner.
 */
#include "output/log_image_row.h"

#include "output/output_line_maker.h"
#include "platform/text_cut.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace quenlor {

namespace {
const QColor kTitleColor = QColor::fromRgba(0xB3FFFFFF);
const QColor kNoticeColor = QColor::fromRgba(0xFFFF5252);

// Gives the whole text one foreground colour and lets layoutParagraph wrap it to the width and
// report its height.
std::unique_ptr<QTextLayout> colouredParagraph(const QString& text, const QFont& font, const QColor& colour,
                                               qreal width, const QPaintDevice* device, qreal* height) {
    QTextLayout::FormatRange range;
    range.start = 0;
    range.length = static_cast<int>(text.size());
    range.format.setForeground(colour);
    return layoutParagraph(text, font, {range}, width, device, height);
}

// The picture's size on screen: a given side is kept, a free side follows the picture's aspect, and the
// whole never exceeds the row's width.
QSizeF fittedSize(QSizeF natural, std::optional<qreal> boxWidth, std::optional<qreal> boxHeight,
                  qreal maxWidth) {
    // An empty natural size yields an empty box, which also keeps the aspect divisions below from
    // dividing by zero.
    if (natural.isEmpty())
        return {};
    QSizeF size;
    // Example: a 200x100 picture with only a box width of 50 gives 50x25; with a row width of 40
    // it is then scaled down to 40x20.
    if (boxWidth && boxHeight)
        size = QSizeF(*boxWidth, *boxHeight);
    else if (boxWidth)
        size = QSizeF(*boxWidth, *boxWidth * natural.height() / natural.width());
    else if (boxHeight)
        size = QSizeF(*boxHeight * natural.width() / natural.height(), *boxHeight);
    else
        size = natural;
    // A row width of zero or less leaves the size unclamped.
    if (size.width() > maxWidth && maxWidth > 0)
        size = QSizeF(maxWidth, size.height() * maxWidth / size.width());
    return size;
}
} // namespace

LogImageRow::LogImageRow(const OutputLine& line, const LogStyle& style, qreal width,
                         LogPictureCache& pictures) {
    const qreal scale = style.uiScale;
    // 8 x UI scale of padding above the content, matched by the same below when the height is set
    // at the end.
    qreal y = 8 * scale;

    if (line.imageTitle) {
        qreal h = 0;
        m_titleText = cutWithMark(*line.imageTitle, kMaxTitleChars);
        m_title = colouredParagraph(m_titleText, style.font(style.textPx(), true), kTitleColor, width,
                                    style.device, &h);
        m_titlePos = QPointF(0, y);
        // 6 x UI scale separates the title from what follows.
        y += h + 6 * scale;
    }

    const QString path = line.imagePath.value_or(QString());
    // Declared sides are clamped to 1e6 before rounding so the int conversion stays in range; a
    // side not given is passed as 0.
    const QSize declared(line.imageWidth ? int(std::lround(std::min(*line.imageWidth, 1e6))) : 0,
                         line.imageHeight ? int(std::lround(std::min(*line.imageHeight, 1e6))) : 0);
    const LogPictureCache::Picture& picture = pictures.picture(path, declared);
    if (picture.state == LogPictureCache::Picture::State::Loading) {
        // Room for the picture to come: its declared height, or a few lines.
        m_loading = true;
        const qreal lineHeight = QFontMetricsF(style.font(style.textPx())).height();
        // Example: a declared height of 100 at UI scale 1.5 reserves 150; with no declared height,
        // four text lines are reserved.
        y += line.imageHeight ? *line.imageHeight * scale : 4 * lineHeight;
    } else if (picture.state == LogPictureCache::Picture::State::Ready) {
        m_picture = picture.image;
        std::optional<qreal> boxW, boxH;
        if (line.imageWidth)
            boxW = *line.imageWidth * scale;
        if (line.imageHeight)
            boxH = *line.imageHeight * scale;
        // Example: a 200x100 picture with both sides declared as 60 gives a 60x60 box; the drawn
        // image is 60x30, placed 15 down inside the box.
        const QSizeF box = fittedSize(QSizeF(m_picture.size()), boxW, boxH, width);
        // Fit the picture inside the box, keeping its aspect ratio, centred in the box.
        const QSizeF drawn = QSizeF(m_picture.size()).scaled(box, Qt::KeepAspectRatio);
        m_pictureRect = QRectF(
            QPointF((box.width() - drawn.width()) / 2, y + (box.height() - drawn.height()) / 2), drawn);
        y += box.height();
    } else {
        // Neither loading nor ready: the cache's notice is shown in the picture's place.
        m_noticeText = cutWithMark(picture.notice, kMaxNoticeChars);
        qreal h = 0;
        m_notice = colouredParagraph(m_noticeText, style.font(style.textPx()), kNoticeColor, width,
                                     style.device, &h);
        m_noticePos = QPointF(0, y);
        y += h;
    }
    m_height = y + 8 * scale;
}

void LogImageRow::paint(QPainter& painter, const QPointF& topLeft) const {
    // At most one of picture and notice is set, so paint order only matters between the title and
    // that one.
    if (m_title)
        m_title->draw(&painter, topLeft + m_titlePos);
    if (!m_picture.isNull()) {
        // Game art is drawn unsmoothed.
        painter.save();
        // save and restore keep this hint from leaking into whatever the painter draws next.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(m_pictureRect.translated(topLeft), m_picture);
        painter.restore();
    }
    if (m_notice)
        m_notice->draw(&painter, topLeft + m_noticePos);
}

} // namespace quenlor
