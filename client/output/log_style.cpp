/*
 * Builds the fonts and wrapped paragraph layouts the log is drawn with. Font sizes given in
 * device-independent pixels are turned into points through the panel's DPI, and layoutParagraph()
 * stacks wrapped lines from the top to measure a paragraph's height.
 */
#include "output/log_style.h"

#include <QPaintDevice>
#include <QTextOption>

namespace quenlor {

QFont LogStyle::font(double px, bool bold) const {
    QFont f(family);
    // QFont takes whole pixels only; points keep fractional sizes such as 13 x 1.25.
    const int dpi = device ? device->logicalDpiY() : 96;
    // Example: 13 px at a 1.25 scale is 16.25 px, which at 96 DPI is 12.1875 pt. Without a device,
    // or with a DPI of zero or less, 96 is assumed.
    f.setPointSizeF(px * 72.0 / (dpi > 0 ? dpi : 96));
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

std::unique_ptr<QTextLayout> layoutParagraph(const QString& text, const QFont& font,
                                             const QList<QTextLayout::FormatRange>& formats, qreal width,
                                             const QPaintDevice* device, qreal* height) {
    QString shown = text;
    shown.replace(u'\n', QChar::LineSeparator);
    auto layout = std::make_unique<QTextLayout>(shown, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->setFormats(formats);
    layout->setCacheEnabled(true);
    qreal y = 0;
    layout->beginLayout();
    for (;;) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        // A width of zero or less is laid out as 1 pixel, so a view that is not yet sized still
        // gets lines and a height.
        line.setLineWidth(qMax<qreal>(width, 1));
        // Lines are stacked without spacing, each starting where the previous one ended, so `y`
        // ends as the paragraph's height.
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout->endLayout();
    if (height)
        *height = y;
    return layout;
}

} // namespace quenlor
