#include "hud/hud_paint.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace quenlor::hudpaint {

QColor white(double opacity) {
    return QColor(255, 255, 255, std::clamp(int(std::lround(255 * opacity)), 0, 255));
}

QFont font(double pixelSize, QFont::Weight weight) {
    QFont f;
    f.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    f.setWeight(weight);
    return f;
}

QFont digitsFont(double pixelSize, QFont::Weight weight) {
    QFont f(QStringLiteral("JetBrains Mono"));
    f.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    f.setWeight(weight);
    return f;
}

void box(QPainter& p, const QRectF& rect, double radius, const QColor& fill, const QColor& border) {
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath path;
    path.addRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.fillPath(path, fill);
    if (border.alpha() > 0) {
        p.setPen(QPen(border, 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    p.restore();
}

void bar(QPainter& p, const QRectF& rect, double radius, double fraction, const QColor& fill,
         const QColor& track) {
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    fraction = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    radius = std::min(radius, rect.height() / 2);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath shape;
    shape.addRoundedRect(rect, radius, radius);
    p.fillPath(shape, track);
    if (fraction > 0) {
        p.setClipPath(shape, Qt::IntersectClip);
        p.fillRect(QRectF(rect.left(), rect.top(), rect.width() * fraction, rect.height()), fill);
    }
    p.restore();
}

QStringList wrapLines(const QString& text, const QFont& font, double width, int maxLines) {
    QStringList lines;
    if (text.isEmpty() || maxLines <= 0 || width <= 1)
        return lines;
    const QFontMetricsF fm(font);
    // Every line is measured again and cut to the width: the layout's own widths may differ from the
    // painter's by a fraction of a pixel, and a line must never reach past its box.
    const auto fit = [&](const QString& line) {
        if (fm.horizontalAdvance(line) <= width)
            return line;
        // Too narrow even for a letter and the ellipsis: nothing rather than a glyph past the edge.
        const QString cut = fm.elidedText(line, Qt::ElideRight, width);
        return fm.horizontalAdvance(cut) <= width ? cut : QString();
    };
    QTextLayout layout(text, font);
    // A word longer than the box (a long name without a break) is broken inside the box.
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (lines.size() < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        const int start = line.textStart();
        const int length = line.textLength();
        if (lines.size() == maxLines - 1) {
            // The last line takes the rest, cut with an ellipsis.
            lines << fit(text.mid(start).trimmed());
            break;
        }
        lines << fit(text.mid(start, length).trimmed());
    }
    layout.endLayout();
    lines.removeAll(QString());
    return lines;
}

double linesHeight(const QFont& font, int lines) {
    return QFontMetricsF(font).height() * std::max(0, lines);
}

void textLines(QPainter& p, const QRectF& rect, const QStringList& lines, const QFont& font,
               const QColor& colour, Qt::Alignment horizontal, bool shadow) {
    const QFontMetricsF fm(font);
    const double lineH = fm.height();
    p.save();
    p.setFont(font);
    double y = rect.top();
    for (const QString& line : lines) {
        const QRectF row(rect.left(), y, rect.width(), lineH);
        if (shadow) {
            p.setPen(QColor(0, 0, 0, std::min(170, colour.alpha())));
            p.drawText(row.translated(0, std::max(1.0, lineH / 14)), horizontal | Qt::AlignVCenter, line);
        }
        p.setPen(colour);
        p.drawText(row, horizontal | Qt::AlignVCenter, line);
        y += lineH;
    }
    p.restore();
}

} // namespace quenlor::hudpaint
