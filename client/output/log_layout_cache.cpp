/*
 * Keeps laid-out rows for log lines, addressed by absolute line number, plus a height per line
 * used to size and scroll the view. Built rows sit in a deque of optional slots, where the slot
 * index is the line number minus m_rowsBegin; slots can be empty, and m_rowCount counts the filled
 * ones. m_heights stores exact heights for built rows and estimates for the rest, and follow keeps
 * it in step with the buffer as lines join at the end and leave at the front. Text rows are shaped
 * by the fast shaper when every link edge falls on a range boundary; otherwise a QTextLayout is
 * built. Style, width or resolver changes throw away every row and height.
 */
#include "output/log_layout_cache.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace quenlor {

namespace {
// evictOutside does nothing until more than 600 rows are built, then keeps only rows within 200
// lines of the visible range.
constexpr quint64 kKeepMargin = 200;
constexpr qsizetype kEvictAbove = 600;
// Rows are kept for a stretch of consecutive lines; a row asked for farther away than this from them
// starts the stretch over rather than filling the gap.
constexpr quint64 kMaxRowStretch = 4096;
const QColor kBaseTextColor = QColor(0xFF, 0xFF, 0xFF);

// Turns the row's coloured ranges into QTextLayout formats, adding bold where a range asks for it.
QList<QTextLayout::FormatRange> layoutFormats(const QList<LogTextRange>& ranges) {
    QList<QTextLayout::FormatRange> formats;
    formats.reserve(ranges.size());
    for (const LogTextRange& r : ranges) {
        QTextLayout::FormatRange range;
        range.start = r.start;
        range.length = r.length;
        range.format.setForeground(r.color);
        if (r.bold)
            range.format.setFontWeight(QFont::Bold);
        formats.append(range);
    }
    return formats;
}
} // namespace

void LogLayoutCache::setStyle(const LogStyle& style) {
    // An equal style changes nothing; a new one invalidates every row and height, and refreshes
    // the metrics used by estimatedHeight and the shaper.
    if (style == m_style)
        return;
    m_style = style;
    dropAll();
    const QFontMetricsF metrics(m_style.font(m_style.textPx()));
    m_lineHeight = metrics.height();
    m_averageCharWidth = metrics.averageCharWidth();
    m_shaper.reset(m_style.font(m_style.textPx()), m_style.device);
}

void LogLayoutCache::setWidth(qreal width) {
    // Wrapping depends on the width, so every row and kept height is dropped.
    if (width == m_width)
        return;
    m_width = width;
    dropAll();
}

void LogLayoutCache::setImageFileResolver(ImageFileResolver resolver) {
    // Pictures may now resolve differently, so rows are rebuilt from scratch.
    m_pictures->setResolver(std::move(resolver));
    dropAll();
}

void LogLayoutCache::dropImageRows() {
    // Their kept heights stay until they are built again: the line a row was built from may already
    // have left the buffer, so it is not read here.
    for (std::optional<LogRow>& slot : m_rows) {
        // Only image rows are emptied; text rows stay built, and m_rowCount drops with each
        // emptied slot.
        if (slot && slot->image) {
            slot.reset();
            --m_rowCount;
        }
    }
}

void LogLayoutCache::clear() {
    dropAll();
}

void LogLayoutCache::dropAll() {
    m_rows.clear();
    m_rowCount = 0;
    // Heights restart at their own beginning, so only the kept heights are cleared; m_rowsBegin no
    // longer matters because row() restarts the window when it finds it empty.
    m_heights.restartAt(m_heights.begin());
}

void LogLayoutCache::popFront() {
    if (m_rows.front())
        --m_rowCount;
    m_rows.pop_front();
    // Advancing m_rowsBegin keeps each remaining slot at index line number minus m_rowsBegin.
    ++m_rowsBegin;
}

void LogLayoutCache::popBack() {
    if (m_rows.back())
        --m_rowCount;
    m_rows.pop_back();
}

QString LogLayoutCache::shownText(const OutputLine& line) {
    // A text line's spans tile its text, so the text is what they show, shared rather than rebuilt;
    // a line without spans (a picture, a hidden line) shows none.
    return line.spans.isEmpty() ? QString() : line.text;
}

LogRow LogLayoutCache::buildRow(const OutputLine& line) {
    ++m_rowsBuilt;
    LogRow row;
    row.line = &line;
    // Image rows carry their own layout and height; no text ranges or links are built for them.
    if (line.isImage) {
        row.image = std::make_unique<LogImageRow>(line, m_style, m_width, *m_pictures);
        row.height = row.image->height();
        return row;
    }
    // A critical hit makes the line's own text bold at the base size; link labels keep their look.
    const bool crit = line.combatOutcome && *line.combatOutcome == QLatin1String("crit");
    QList<LogTextRange>& ranges = row.ranges;
    ranges.reserve(std::min<qsizetype>(line.spans.size(), kMaxLaidOutChars + 1));
    qsizetype total = 0;
    for (const MessageSpan& span : line.spans)
        total += span.length;
    // Example, assuming a limit of 10: spans of 6 and 8 characters give ranges 0..6 and 6..10,
    // then the ellipsis range at 10.
    const bool cut = total > kMaxLaidOutChars;
    int start = 0;
    for (const MessageSpan& span : line.spans) {
        if (start >= kMaxLaidOutChars)
            break;
        const int length = static_cast<int>(std::min<qsizetype>(span.length, kMaxLaidOutChars - start));
        // Consecutive spans with the same link extend one area, so a label split into several
        // coloured spans still forms one clickable area.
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
        // Zero-length spans add no range, so each range covers at least one character.
        if (length > 0)
            ranges.append(
                {start, length, span.color.value_or(kBaseTextColor), span.bold || (crit && !span.link)});
        start += length;
    }
    row.shownText = shownText(line);
    if (cut) {
        row.shownText.truncate(kMaxLaidOutChars);
        row.shownText += QChar(0x2026);
        // The ellipsis gets its own base-coloured range so the glyph runs cover it too.
        ranges.append({kMaxLaidOutChars, 1, kBaseTextColor, false});
    }
    // Font, width and device are stored so layout() can build the QTextLayout later for rows that
    // took the fast path.
    row.m_font = m_style.font(m_style.textPx());
    row.m_width = m_width;
    row.m_device = m_style.device;
    QList<LogGlyphRun> runs;
    QList<qreal> edges;
    // The fast path stands only if the shaper succeeds and every link edge lands on a range
    // boundary; otherwise the row is laid out in full.
    if (m_shaper.shape(row.shownText, ranges, m_width, runs, row.height, edges) &&
        placeLinks(ranges, edges, row.height, m_shaper.ascent(), row.links)) {
        row.m_glyphRuns = std::move(runs);
        return row;
    }
    // placeLinks may have filled some areas before failing, so their boxes are cleared before
    // placeLink fills them again.
    for (LogLinkArea& area : row.links) {
        area.boxes.clear();
        area.baselines.clear();
    }
    row.m_layout = layoutParagraph(row.shownText, row.m_font, layoutFormats(ranges), m_width, m_style.device,
                                   &row.height);
    for (LogLinkArea& area : row.links)
        placeLink(*row.m_layout, area);
    return row;
}

bool LogLayoutCache::placeLinks(const QList<LogTextRange>& ranges, const QList<qreal>& edges, qreal height,
                                qreal ascent, QList<LogLinkArea>& links) {
    // On one line a label's box runs from where its first range starts to where its last ends.
    const auto edgeAt = [&](int offset) -> std::optional<qreal> {
        for (qsizetype i = 0; i < ranges.size(); ++i)
            if (ranges[i].start == offset)
                return edges[i];
        if (ranges.isEmpty() || offset == ranges.last().start + ranges.last().length)
            return edges.last();
        return std::nullopt;
    };
    for (LogLinkArea& area : links) {
        // A zero-length link gets no box and so can never be hit.
        if (area.length <= 0)
            continue;
        const std::optional<qreal> from = edgeAt(area.start);
        const std::optional<qreal> to = edgeAt(area.start + area.length);
        // One link edge that falls between boundaries abandons the fast path for the whole row.
        if (!from || !to)
            return false;
        // The box spans the whole row height with the baseline at the font's ascent, as one shaped
        // line.
        area.boxes.append(QRectF(*from, 0, *to - *from, height));
        area.baselines.append(ascent);
    }
    return true;
}

void LogLayoutCache::placeLink(const QTextLayout& layout, LogLinkArea& area) {
    const int from = area.start;
    const int to = area.start + area.length;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        // The link is clipped to each visual line, so a link wrapped over two lines gets two boxes
        // and two baselines.
        const int lineFrom = std::max(from, line.textStart());
        const int lineTo = std::min(to, line.textStart() + line.textLength());
        if (lineFrom >= lineTo)
            continue;
        qreal x1 = line.cursorToX(lineFrom);
        qreal x2 = line.cursorToX(lineTo);
        // In right-to-left text the end cursor can lie left of the start, so the two are swapped
        // to keep the width positive.
        if (x2 < x1)
            std::swap(x1, x2);
        area.boxes.append(QRectF(x1, line.y(), x2 - x1, line.height()));
        area.baselines.append(line.y() + line.ascent());
    }
}

// Returns the first area with a box containing the point, or null when none does.
const LogLinkArea* LogRow::linkAt(const QPointF& p) const {
    for (const LogLinkArea& area : links) {
        for (const QRectF& box : area.boxes) {
            if (box.contains(p))
                return &area;
        }
    }
    return nullptr;
}

const QTextLayout* LogRow::layout() const {
    // Built on first use and kept; fast-path text rows have none until asked, and image rows never
    // get one.
    if (!m_layout && !image)
        m_layout = layoutParagraph(shownText, m_font, layoutFormats(ranges), m_width, m_device, nullptr);
    return m_layout.get();
}

const QList<LogGlyphRun>& LogRow::glyphRuns() const {
    if (m_glyphRuns)
        return *m_glyphRuns;
    // The list is created before the layout check, so an image row caches an empty list and is not
    // tried again.
    m_glyphRuns.emplace();
    if (!layout())
        return *m_glyphRuns;
    // Every character of a text row lies in exactly one coloured range; the runs of a range carry its
    // font (bold or not) and the glyph positions, the range its colour.
    for (const LogTextRange& range : ranges) {
        const QColor color = range.color;
        // Runs with no glyphs are skipped, so each stored run has something to draw.
        for (QGlyphRun& run : m_layout->glyphRuns(range.start, range.length))
            if (!run.glyphIndexes().isEmpty())
                m_glyphRuns->append({color, std::move(run)});
    }
    return *m_glyphRuns;
}

void LogRow::paintText(QPainter& painter, const QPointF& topLeft) const {
    const QList<LogGlyphRun>& runs = glyphRuns();
    // Each run is drawn with its range's colour as the pen.
    for (const LogGlyphRun& piece : runs) {
        painter.setPen(piece.color);
        painter.drawGlyphRun(topLeft, piece.run);
    }
}

const LogRow* LogLayoutCache::find(quint64 abs) const {
    // The lower bound is tested first so the unsigned subtraction cannot wrap.
    if (abs < m_rowsBegin || abs - m_rowsBegin >= m_rows.size())
        return nullptr;
    const std::optional<LogRow>& slot = m_rows[static_cast<size_t>(abs - m_rowsBegin)];
    return slot ? &*slot : nullptr;
}

const LogRow* LogLayoutCache::row(quint64 abs, const OutputLine& line) {
    if (line.isSpacer || line.isHidden)
        return nullptr;
    // A kept row is reused only when built from this same line object; a different line at the
    // same number is rebuilt.
    if (const LogRow* kept = find(abs); kept && kept->line == &line)
        return kept;
    const quint64 end = m_rowsBegin + m_rows.size();
    // Example: rows kept for 100..149 and a request for 5000 spans 4901 lines, over the limit, so
    // the window restarts at 5000.
    if (m_rows.empty() || std::max(end, abs + 1) - std::min(m_rowsBegin, abs) > kMaxRowStretch) {
        m_rows.clear();
        m_rowCount = 0;
        m_rowsBegin = abs;
    }
    // The window grows with empty slots at the front or back until it reaches abs.
    for (; abs < m_rowsBegin; --m_rowsBegin)
        m_rows.emplace_front();
    if (abs - m_rowsBegin >= m_rows.size())
        m_rows.resize(static_cast<size_t>(abs - m_rowsBegin + 1));
    std::optional<LogRow>& slot = m_rows[static_cast<size_t>(abs - m_rowsBegin)];
    if (!slot)
        ++m_rowCount;
    slot.emplace(buildRow(line));
    // The exact height replaces any estimate for this line.
    m_heights.set(abs, slot->height);
    return &*slot;
}

qreal LogLayoutCache::height(quint64 abs, const OutputLine& line) {
    if (line.isHidden)
        return 0;
    if (line.isSpacer)
        return m_style.spacerHeight();
    // Hidden and spacer lines have been handled above, so row() cannot return null here.
    return row(abs, line)->height;
}

qreal LogLayoutCache::estimatedHeight(quint64 abs, const OutputLine& line) const {
    if (line.isHidden)
        return 0;
    if (line.isSpacer)
        return m_style.spacerHeight();
    if (const LogRow* built = find(abs); built && built->line == &line)
        return built->height;
    // A height kept from an earlier build is used before any estimate.
    if (m_heights.contains(abs))
        return m_heights.at(abs);
    // Estimates only size the scroll bar; the rows on screen are always measured exactly.
    const qreal lineHeight = m_lineHeight;
    if (line.isImage) {
        const qreal scale = m_style.uiScale;
        const qreal title = line.imageTitle ? lineHeight + 6 * scale : 0;
        const qreal picture = line.imageHeight ? *line.imageHeight * scale : lineHeight * 4;
        // 16 x UI scale is the image row's top and bottom padding of 8 each; a title is counted as
        // one text line plus its gap.
        return 16 * scale + title + picture;
    }
    qsizetype chars = 0;
    for (const MessageSpan& span : line.spans)
        chars += span.length;
    chars = std::min<qsizetype>(chars, kMaxLaidOutChars + 1);
    const qreal perLine = m_width > 0 ? m_width : 1;
    // Example: 250 characters at an average width of 8 in a width of 1000 estimate ceil(2.0) = 2
    // lines; a width of zero is treated as 1.
    const qreal lines = std::max<qreal>(1, std::ceil(chars * m_averageCharWidth / perLine));
    return lines * lineHeight;
}

void LogLayoutCache::follow(quint64 first, const std::deque<OutputLinePtr>& lines) {
    const quint64 end = first + lines.size();
    // Lines only join at the end and leave at the front; anything else starts over.
    if (m_heights.begin() > first || m_heights.end() > end)
        m_heights.restartAt(first);
    dropBefore(first);
    // Only lines past the last kept height get one, so each follow appends estimates just for new
    // lines.
    for (quint64 abs = m_heights.end(); abs < end; ++abs)
        m_heights.append(estimatedHeight(abs, *lines[static_cast<size_t>(abs - first)]));
}

void LogLayoutCache::dropBefore(quint64 abs) {
    // Heights and rows for lines that have left the buffer go together.
    m_heights.dropBefore(abs);
    while (!m_rows.empty() && m_rowsBegin < abs)
        popFront();
}

void LogLayoutCache::evictOutside(quint64 first, quint64 last) {
    if (m_rowCount <= kEvictAbove)
        return;
    // Clamped at zero so the margin cannot wrap below the first line.
    const quint64 lo = first > kKeepMargin ? first - kKeepMargin : 0;
    while (!m_rows.empty() && m_rowsBegin < lo)
        popFront();
    // The window is trimmed from the back while its last slot lies more than the margin past the
    // last visible line.
    while (!m_rows.empty() && m_rowsBegin + m_rows.size() - 1 > last + kKeepMargin)
        popBack();
}

} // namespace quenlor
