#include "output/log_image_row.h"

#include "output/output_line_maker.h"

#include <QFile>
#include <QPainter>
#include <cmath>

namespace quenlor {

namespace {
const QColor kTitleColor = QColor::fromRgba(0xB3FFFFFF);
const QColor kNoticeColor = QColor::fromRgba(0xFFFF5252);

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
    if (natural.isEmpty())
        return {};
    QSizeF size;
    if (boxWidth && boxHeight)
        size = QSizeF(*boxWidth, *boxHeight);
    else if (boxWidth)
        size = QSizeF(*boxWidth, *boxWidth * natural.height() / natural.width());
    else if (boxHeight)
        size = QSizeF(*boxHeight * natural.width() / natural.height(), *boxHeight);
    else
        size = natural;
    if (size.width() > maxWidth && maxWidth > 0)
        size = QSizeF(maxWidth, size.height() * maxWidth / size.width());
    return size;
}
} // namespace

LogImageRow::LogImageRow(const OutputLine& line, const LogStyle& style, qreal width,
                         const ImageFileResolver& resolver) {
    const qreal scale = style.uiScale;
    qreal y = 8 * scale;

    if (line.imageTitle) {
        qreal h = 0;
        m_title = colouredParagraph(*line.imageTitle, style.font(style.textPx(), true), kTitleColor, width,
                                    style.device, &h);
        m_titlePos = QPointF(0, y);
        y += h + 6 * scale;
    }

    const QString path = line.imagePath.value_or(QString());
    m_picture = loadPicture(path, resolver);
    if (!m_picture.isNull()) {
        std::optional<qreal> boxW, boxH;
        if (line.imageWidth)
            boxW = *line.imageWidth * scale;
        if (line.imageHeight)
            boxH = *line.imageHeight * scale;
        const QSizeF box = fittedSize(QSizeF(m_picture.size()), boxW, boxH, width);
        // Fit the picture inside the box, keeping its aspect ratio, centred in the box.
        const QSizeF drawn = QSizeF(m_picture.size()).scaled(box, Qt::KeepAspectRatio);
        m_pictureRect = QRectF(
            QPointF((box.width() - drawn.width()) / 2, y + (box.height() - drawn.height()) / 2), drawn);
        y += box.height();
    } else {
        qreal h = 0;
        m_notice = colouredParagraph(m_noticeText, style.font(style.textPx()), kNoticeColor, width,
                                     style.device, &h);
        m_noticePos = QPointF(0, y);
        y += h;
    }
    m_height = y + 8 * scale;
}

QImage LogImageRow::loadPicture(const QString& path, const ImageFileResolver& resolver) {
    // A path from the server that reaches outside the asset folders is never read.
    if (!isSafeImageAssetPath(path)) {
        m_noticeText = QStringLiteral("[Missing image asset: ") + path + u']';
        return {};
    }
    QImage image(QStringLiteral(":/") + path);
    if (!image.isNull())
        return image;
    const QString file = resolver ? resolver(path) : QString();
    if (file.isEmpty()) {
        m_noticeText = QStringLiteral("[Missing image asset: ") + path + u']';
        return {};
    }
    image = QImage(file);
    if (image.isNull())
        m_noticeText = QStringLiteral("[Missing image file: ") + path + u']';
    return image;
}

void LogImageRow::paint(QPainter& painter, const QPointF& topLeft) const {
    if (m_title)
        m_title->draw(&painter, topLeft + m_titlePos);
    if (!m_picture.isNull()) {
        // Game art is drawn unsmoothed.
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(m_pictureRect.translated(topLeft), m_picture);
        painter.restore();
    }
    if (m_notice)
        m_notice->draw(&painter, topLeft + m_noticePos);
}

} // namespace quenlor
