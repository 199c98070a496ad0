#include "output/log_layout_cache.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace quenlor {

namespace {
constexpr quint64 kKeepMargin = 200;
constexpr size_t kEvictAbove = 600;
const QColor kBaseTextColor = QColor(0xFF, 0xFF, 0xFF);
} // namespace

void LogLayoutCache::setStyle(const LogStyle& style) {
    if (style == m_style)
        return;
    m_style = style;
    m_rows.clear();
    const QFontMetricsF metrics(m_style.font(m_style.textPx()));
    m_lineHeight = metrics.height();
    m_averageCharWidth = metrics.averageCharWidth();
}

void LogLayoutCache::setWidth(qreal width) {
    if (width == m_width)
        return;
    m_width = width;
    m_rows.clear();
}

void LogLayoutCache::setImageFileResolver(ImageFileResolver resolver) {
    m_pictures->setResolver(std::move(resolver));
    m_rows.clear();
}

void LogLayoutCache::dropImageRows() {
    std::erase_if(m_rows, [](const auto& entry) { return entry.second.image != nullptr; });
}

QString LogLayoutCache::shownText(const OutputLine& line) {
    QString text;
    for (const MessageSpan& span : line.spans)
        text += line.spanText(span);
    return text;
}

LogRow LogLayoutCache::buildRow(const OutputLine& line) {
    ++m_rowsBuilt;
    LogRow row;
    row.line = &line;
    if (line.isImage) {
        row.image = std::make_unique<LogImageRow>(line, m_style, m_width, *m_pictures);
        row.height = row.image->height();
        return row;
    }
    // A critical hit makes the line's own text bold at the base size; link labels keep their look.
    const bool crit = line.combatOutcome && *line.combatOutcome == QLatin1String("crit");
    QList<QTextLayout::FormatRange> formats;
    formats.reserve(std::min<qsizetype>(line.spans.size(), kMaxLaidOutChars + 1));
    qsizetype total = 0;
    for (const MessageSpan& span : line.spans)
        total += span.length;
    const bool cut = total > kMaxLaidOutChars;
    int start = 0;
    for (const MessageSpan& span : line.spans) {
        if (start >= kMaxLaidOutChars)
            break;
        const int length = static_cast<int>(std::min<qsizetype>(span.length, kMaxLaidOutChars - start));
        if (span.link && !row.links.isEmpty() && row.links.last().link == span.link) {
            row.links.last().length += length;
        } else if (span.link) {
            LogLinkArea area;
            area.link = span.link;
            area.start = start;
            area.length = length;
            area.color = span.color.value_or(kBaseTextColor);
            row.links.append(area);
        }
        if (length > 0) {
            QTextLayout::FormatRange range;
            range.start = start;
            range.length = length;
            range.format.setForeground(span.color.value_or(kBaseTextColor));
            if (span.bold || (crit && !span.link))
                range.format.setFontWeight(QFont::Bold);
            formats.append(range);
        }
        start += length;
    }
    row.shownText = shownText(line);
    if (cut) {
        row.shownText.truncate(kMaxLaidOutChars);
        row.shownText += QChar(0x2026);
        QTextLayout::FormatRange range;
        range.start = kMaxLaidOutChars;
        range.length = 1;
        range.format.setForeground(kBaseTextColor);
        formats.append(range);
    }
    row.layout = layoutParagraph(row.shownText, m_style.font(m_style.textPx()), formats, m_width,
                                 m_style.device, &row.height);
    for (LogLinkArea& area : row.links)
        placeLink(*row.layout, area);
    return row;
}

void LogLayoutCache::placeLink(const QTextLayout& layout, LogLinkArea& area) {
    const int from = area.start;
    const int to = area.start + area.length;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const int lineFrom = std::max(from, line.textStart());
        const int lineTo = std::min(to, line.textStart() + line.textLength());
        if (lineFrom >= lineTo)
            continue;
        qreal x1 = line.cursorToX(lineFrom);
        qreal x2 = line.cursorToX(lineTo);
        if (x2 < x1)
            std::swap(x1, x2);
        area.boxes.append(QRectF(x1, line.y(), x2 - x1, line.height()));
        area.baselines.append(line.y() + line.ascent());
    }
}

const LogLinkArea* LogRow::linkAt(const QPointF& p) const {
    for (const LogLinkArea& area : links) {
        for (const QRectF& box : area.boxes) {
            if (box.contains(p))
                return &area;
        }
    }
    return nullptr;
}

const QList<LogGlyphRun>& LogRow::glyphRuns() const {
    if (m_glyphRuns)
        return *m_glyphRuns;
    m_glyphRuns.emplace();
    if (!layout)
        return *m_glyphRuns;
    // Every character of a text row lies in exactly one coloured range; the runs of a range carry its
    // font (bold or not) and the glyph positions, the range its colour.
    for (const QTextLayout::FormatRange& range : layout->formats()) {
        const QColor color = range.format.foreground().color();
        for (QGlyphRun& run : layout->glyphRuns(range.start, range.length))
            if (!run.glyphIndexes().isEmpty())
                m_glyphRuns->append({color, std::move(run)});
    }
    return *m_glyphRuns;
}

void LogRow::paintText(QPainter& painter, const QPointF& topLeft) const {
    const QList<LogGlyphRun>& runs = glyphRuns();
    for (const LogGlyphRun& piece : runs) {
        painter.setPen(piece.color);
        painter.drawGlyphRun(topLeft, piece.run);
    }
}

const LogRow* LogLayoutCache::find(quint64 abs) const {
    const auto it = m_rows.find(abs);
    return it == m_rows.end() ? nullptr : &it->second;
}

const LogRow* LogLayoutCache::row(quint64 abs, const OutputLine& line) {
    if (line.isSpacer || line.isHidden)
        return nullptr;
    auto it = m_rows.find(abs);
    if (it != m_rows.end() && it->second.line == &line)
        return &it->second;
    LogRow built = buildRow(line);
    if (it != m_rows.end())
        it->second = std::move(built);
    else
        it = m_rows.emplace(abs, std::move(built)).first;
    return &it->second;
}

qreal LogLayoutCache::height(quint64 abs, const OutputLine& line) {
    if (line.isHidden)
        return 0;
    if (line.isSpacer)
        return m_style.spacerHeight();
    return row(abs, line)->height;
}

qreal LogLayoutCache::estimatedHeight(quint64 abs, const OutputLine& line) const {
    if (line.isHidden)
        return 0;
    if (line.isSpacer)
        return m_style.spacerHeight();
    if (const LogRow* built = find(abs); built && built->line == &line)
        return built->height;
    // Estimates only size the scroll bar; the rows on screen are always measured exactly.
    const qreal lineHeight = m_lineHeight;
    if (line.isImage) {
        const qreal scale = m_style.uiScale;
        const qreal title = line.imageTitle ? lineHeight + 6 * scale : 0;
        const qreal picture = line.imageHeight ? *line.imageHeight * scale : lineHeight * 4;
        return 16 * scale + title + picture;
    }
    qsizetype chars = 0;
    for (const MessageSpan& span : line.spans)
        chars += span.length;
    chars = std::min<qsizetype>(chars, kMaxLaidOutChars + 1);
    const qreal perLine = m_width > 0 ? m_width : 1;
    const qreal lines = std::max<qreal>(1, std::ceil(chars * m_averageCharWidth / perLine));
    return lines * lineHeight;
}

void LogLayoutCache::dropBefore(quint64 abs) {
    m_rows.erase(m_rows.begin(), m_rows.lower_bound(abs));
}

void LogLayoutCache::evictOutside(quint64 first, quint64 last) {
    if (m_rows.size() <= kEvictAbove)
        return;
    const quint64 lo = first > kKeepMargin ? first - kKeepMargin : 0;
    m_rows.erase(m_rows.begin(), m_rows.lower_bound(lo));
    m_rows.erase(m_rows.upper_bound(last + kKeepMargin), m_rows.end());
}

} // namespace quenlor
