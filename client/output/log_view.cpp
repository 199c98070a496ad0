/*
 * Shows an OutputBuffer as a scrolling log and lays out, through LogLayoutCache, only the rows on
 * screen. The scroll position is either pinned, with the newest line at the bottom edge, or an
 * anchor line plus a pixel offset into it. updateRows() turns that position into m_rows, the list
 * of line, top and height that painting, hit tests, hovering and selection all read. refresh()
 * must be called after the buffer changes; it compares the revision and the count of removed lines
 * and then follows the buffer. A selection is two text positions of absolute line and offset. A
 * link acts on a press and a release on the same link, which emit signals.
 */
#include "output/log_view.h"

#include "output/item_link_hover.h"
#include "output/output_buffer.h"
#include "output/output_find.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <utility>

namespace quenlor {

namespace {
const QColor kTitleColor = QColor::fromRgba(0xB3FFFFFF);
const QColor kSelectionColor = QColor(100, 150, 255, 110);
const QColor kLinkHoverFill = QColor(255, 255, 255, 26);
// Every match of a search in a soft gold, the current one in a strong amber that stands out from both.
const QColor kFindMatchColor = QColor(224, 195, 130, 85);
const QColor kFindCurrentColor = QColor(255, 150, 30, 210);
// Each tick of a drag past an edge scrolls one line step, textPx times 1.25.
constexpr int kAutoScrollIntervalMs = 50;

// Characters that double-clicking gathers into a word: letters, digits and underscores.
bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}
} // namespace

LogView::LogView(QWidget* parent) : QWidget(parent) {
    // The view is the paint device, so LogStyle::font converts sizes with this widget's DPI.
    m_style.device = this;
    m_cache.setStyle(m_style);
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);

    m_scrollBar = new QScrollBar(Qt::Vertical, this);
    m_scrollBar->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 8px; margin: 0; }"
        "QScrollBar::handle:vertical { background: rgba(255, 255, 255, 70); border-radius: 3px; min-height: "
        "24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
    // Stays hidden until syncScrollBar() finds more content than fits, or finds the view scrolled
    // off the bottom.
    m_scrollBar->hide();
    connect(m_scrollBar, &QScrollBar::valueChanged, this, &LogView::onScrollBarMoved);

    // A picture decoded on its worker: its rows take their real size and are drawn.
    connect(&m_cache.pictures(), &LogPictureCache::pictureReady, this, [this] {
        // Image rows are rebuilt with the new picture. Their heights can change, so the rows on
        // screen are worked out again.
        m_cache.dropImageRows();
        updateRows();
        update();
    });

    m_autoScroll.setInterval(kAutoScrollIntervalMs);
    connect(&m_autoScroll, &QTimer::timeout, this, &LogView::autoScrollTick);
}

LogView::~LogView() = default;

QSize LogView::sizeHint() const {
    return {480, 320};
}

void LogView::setBuffer(const OutputBuffer* buffer) {
    if (buffer == m_buffer)
        return;
    m_buffer = buffer;
    m_cache.clear();
    m_pressedLink.reset();
    m_pinned = true;
    m_selAnchor.reset();
    m_selCursor.reset();
    // These values make refresh() see a change and follow the new buffer even when its counters
    // equal those of the old one.
    m_seenRevision = ~quint64(0);
    m_seenRemoved = ~quint64(0);
    refresh();
}

void LogView::setTextStyle(const QString& fontFamily, double fontSize, double uiScale) {
    LogStyle style = m_style;
    style.family = fontFamily;
    style.fontSize = fontSize;
    style.uiScale = uiScale;
    // An unchanged style returns here, because setStyle() drops every built row whenever the style
    // differs.
    if (style == m_style)
        return;
    m_style = style;
    m_cache.setStyle(m_style);
    relayout();
}

// After a change of what frames the rows: lay out the children and the rows again and repaint.
void LogView::relayout() {
    layoutChildren();
    updateRows();
    update();
}

void LogView::setTitle(const QString& title) {
    if (title == m_title)
        return;
    m_title = title;
    relayout();
}

void LogView::setTopInset(qreal inset) {
    inset = std::max<qreal>(0, inset);
    if (inset == m_topInset)
        return;
    m_topInset = inset;
    relayout();
}

// `index` counts from the buffer's first line. The result is that line's rectangle clipped to the
// list, or empty when the line is not among the rows on screen.
QRectF LogView::lineRect(int index) const {
    if (!m_buffer || index < 0)
        return {};
    const QRectF list = listRect();
    const quint64 abs = firstLine() + static_cast<quint64>(index);
    for (const VisibleRow& row : m_rows)
        if (row.line == abs)
            return QRectF(list.left(), list.top() + row.y, list.width(), row.height) & list;
    return {};
}

void LogView::setFind(const OutputFind* find) {
    if (find == m_find)
        return;
    // Only the old finder's connections to this view are dropped.
    if (m_find)
        disconnect(m_find, nullptr, this, nullptr);
    m_find = find;
    if (find)
        connect(find, &OutputFind::changed, this, qOverload<>(&QWidget::update));
    update();
}

void LogView::scrollLineIntoView(quint64 line) {
    if (!m_buffer || m_buffer->isEmpty() || line < firstLine() || line > lastLine())
        return;
    const qreal viewHeight = listRect().height();
    for (const VisibleRow& row : m_rows)
        if (row.line == line && row.y >= 0 && row.y + row.height <= viewHeight)
            return;
    // A third of the view above it, as far as there are lines above.
    quint64 anchor = line;
    // Walks up from the line, spending a third of the view on the rows above it. Example: with a
    // view 300 high and rows 40 high, three lines are passed and room ends at -20, so the anchor's
    // top 20 px are scrolled out and the line sits 100 px down.
    qreal room = viewHeight / 3;
    while (anchor > firstLine() && room > 0) {
        --anchor;
        room -= rowHeight(anchor);
    }
    m_pinned = false;
    m_anchor = anchor;
    m_anchorOffset = std::max<qreal>(0, -room);
    updateRows();
    update();
}

void LogView::addFindHighlights(quint64 line, int length, QList<QTextLayout::FormatRange>& out) const {
    if (!m_find || m_find->query().isEmpty() || m_find->buffer() != m_buffer)
        return;
    const auto& current = m_find->current();
    for (const OutputFind::Match& match : m_find->matchesInLine(line)) {
        // Matches are clipped to the drawn text. The loop stops at the first match that starts at
        // or past its end.
        if (match.start >= length)
            break;
        QTextLayout::FormatRange range;
        range.start = match.start;
        range.length = std::min(match.length, length - match.start);
        const bool isCurrent = current && *current == match;
        range.format.setBackground(isCurrent ? kFindCurrentColor : kFindMatchColor);
        // The current match also gets a dark text colour, so the text stays readable on the amber
        // fill.
        if (isCurrent)
            range.format.setForeground(QColor(0x14, 0x10, 0x08));
        out.append(range);
    }
}

void LogView::setImageFileResolver(ImageFileResolver resolver) {
    m_cache.setImageFileResolver(std::move(resolver));
    updateRows();
    update();
}

void LogView::refresh() {
    const quint64 revision = m_buffer ? m_buffer->revision() : 0;
    const quint64 removed = m_buffer ? m_buffer->removedFromFront() : 0;
    // Nothing changed since the last call, so nothing is laid out or repainted.
    if (revision == m_seenRevision && removed == m_seenRemoved)
        return;
    m_seenRevision = revision;
    m_seenRemoved = removed;
    followBuffer();
}

void LogView::followBuffer() {
    const quint64 first = firstLine();
    // Rows of lines that left the front are released first.
    m_cache.dropBefore(first);
    // A selection keeps what is left of it once its lines fall off the front.
    if (m_selAnchor && m_selCursor) {
        auto [start, end] = orderedSelection();
        if (!m_buffer || m_buffer->isEmpty() || end.line < first) {
            m_selAnchor.reset();
            m_selCursor.reset();
        } else if (start.line < first) {
            // Only the earlier end moves, to the start of the first remaining line. The later end
            // keeps its place.
            TextPos& earlier = *m_selAnchor < *m_selCursor ? *m_selAnchor : *m_selCursor;
            earlier = TextPos{first, 0};
        }
    }
    updateRows();
    update();
}

const OutputLine* LogView::lineAt(quint64 abs) const {
    if (!m_buffer)
        return nullptr;
    const quint64 removed = m_buffer->removedFromFront();
    // Absolute numbers keep growing as lines leave the front; subtracting the removed count gives
    // the index into the deque.
    if (abs < removed || abs - removed >= static_cast<quint64>(m_buffer->size()))
        return nullptr;
    return m_buffer->lines()[static_cast<size_t>(abs - removed)].get();
}

quint64 LogView::firstLine() const {
    return m_buffer ? m_buffer->removedFromFront() : 0;
}

quint64 LogView::lastLine() const {
    // Only meaningful for a non-empty buffer.
    return firstLine() + static_cast<quint64>(m_buffer->size()) - 1;
}

// Exact height, which may build the row. Lines outside the buffer count as 0.
qreal LogView::rowHeight(quint64 abs) {
    const OutputLine* line = lineAt(abs);
    return line ? m_cache.height(abs, *line) : 0;
}

qreal LogView::titleHeight() const {
    if (m_title.isEmpty())
        return 0;
    // The title's bold 12 px line plus 6 px of padding, both scaled.
    return QFontMetricsF(m_style.font(12 * m_style.uiScale, true)).height() + 6 * m_style.uiScale;
}

qreal LogView::scrollBarWidth() const {
    return std::max(6.0, 8 * m_style.uiScale);
}

QRectF LogView::listRect() const {
    // The top is clamped to the widget's height, so the list's height never goes negative.
    const qreal top = std::min<qreal>(height(), titleHeight() + m_topInset);
    return QRectF(0, top, std::max<qreal>(0, width() - scrollBarWidth()), std::max<qreal>(0, height() - top));
}

void LogView::layoutChildren() {
    const QRectF list = listRect();
    m_scrollBar->setGeometry(
        QRectF(list.right(), list.top(), scrollBarWidth(), list.height()).toAlignedRect());
    // The cache drops its rows only when this width differs from the old one.
    m_cache.setWidth(list.width());
}

void LogView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutChildren();
    updateRows();
}

// Works out which rows are on screen and where, laying out only those.
void LogView::updateRows() {
    m_rows.clear();
    if (!m_buffer || m_buffer->isEmpty()) {
        m_pinned = true;
        syncScrollBar();
        return;
    }
    const quint64 first = firstLine();
    const quint64 last = lastLine();
    const qreal viewHeight = listRect().height();
    // Brings the kept heights in step first, because the scroll bar and jumps read them.
    m_cache.follow(first, m_buffer->lines());

    if (!m_pinned) {
        // The anchor line left the front, so the view starts at the new first line.
        if (m_anchor < first) {
            m_anchor = first;
            m_anchorOffset = 0;
        } else if (m_anchor > last) {
            m_pinned = true;
        }
    }
    if (!m_pinned) {
        // Moves the anchor down while its offset covers the whole anchor row, so the offset always
        // falls within the first drawn row.
        while (m_anchor < last && m_anchorOffset >= rowHeight(m_anchor)) {
            m_anchorOffset -= rowHeight(m_anchor);
            ++m_anchor;
        }
        m_anchorOffset = std::max<qreal>(0, m_anchorOffset);
        qreal y = -m_anchorOffset;
        quint64 i = m_anchor;
        // Fills the view downward from the anchor, building only the rows that reach the screen.
        while (i <= last && y < viewHeight) {
            const qreal h = rowHeight(i);
            m_rows.push_back({i, y, h});
            y += h;
            ++i;
        }
        // Hidden lines after the rows do not count as more content, so a view whose remaining
        // lines are all hidden still counts as reaching the end.
        while (i <= last && lineAt(i)->isHidden)
            ++i;
        // Scrolled back down to the newest line: follow new lines again.
        if (i > last && y <= viewHeight) {
            m_pinned = true;
            m_rows.clear();
        }
    }
    if (m_pinned) {
        qreal y = viewHeight;
        // Pinned: the rows stack upward from the bottom edge until one reaches the top, then are
        // reversed so m_rows runs top to bottom.
        for (quint64 i = last + 1; i-- > first;) {
            const qreal h = rowHeight(i);
            y -= h;
            m_rows.push_back({i, y, h});
            if (y <= 0)
                break;
        }
        std::reverse(m_rows.begin(), m_rows.end());
    }
    if (!m_rows.empty())
        m_cache.evictOutside(m_rows.front().line, m_rows.back().line);
    syncScrollBar();
    // The text may have moved under a resting pointer.
    updateHover();
}

void LogView::syncScrollBar() {
    // Blocked so that setting the range and value here does not come back through
    // onScrollBarMoved().
    const QSignalBlocker blocker(m_scrollBar);
    const qreal viewHeight = listRect().height();
    if (!m_buffer || m_buffer->isEmpty()) {
        m_scrollBar->setRange(0, 0);
        m_scrollBar->hide();
        return;
    }
    // Heights of lines never laid out are estimates, so the bar is approximate; the rows on screen are not.
    // The cache keeps their sums as lines come and go, so this costs the same for any number of lines.
    const qreal total = m_cache.totalHeight();
    const qreal before = m_pinned ? 0 : m_cache.heightBefore(m_anchor);
    // Example: 5000 px of lines in a view 400 high gives a maximum of 4600.
    const int maximum = std::max(0, static_cast<int>(std::ceil(total - viewHeight)));
    m_scrollBar->setRange(0, maximum);
    m_scrollBar->setPageStep(std::max(1, static_cast<int>(viewHeight)));
    m_scrollBar->setSingleStep(std::max(1, static_cast<int>(m_style.textPx() * 1.25)));
    // While the user drags the bar, its value is left as the user put it.
    if (!m_movingFromScrollBar) {
        const int value =
            m_pinned ? maximum
                     : std::clamp(static_cast<int>(before + m_anchorOffset), 0, std::max(0, maximum - 1));
        m_scrollBar->setValue(value);
    }
    m_scrollBar->setVisible(maximum > 0 || !m_pinned);
}

void LogView::onScrollBarMoved(int value) {
    if (!m_buffer || m_buffer->isEmpty())
        return;
    m_movingFromScrollBar = true;
    // The bar at its end pins the view, so new lines are followed again.
    if (value >= m_scrollBar->maximum()) {
        m_pinned = true;
    } else {
        // Jump by the same heights the bar was sized with.
        m_cache.follow(firstLine(), m_buffer->lines());
        const quint64 line = m_cache.lineAtHeight(value);
        if (line > lastLine()) {
            m_pinned = true;
        } else {
            m_pinned = false;
            m_anchor = line;
            m_anchorOffset = value - m_cache.heightBefore(line);
        }
    }
    updateRows();
    update();
    // The guard is cleared only after updateRows(), so syncScrollBar() keeps the user's value
    // during this change.
    m_movingFromScrollBar = false;
}

void LogView::scrollToBottom() {
    m_pinned = true;
    updateRows();
    update();
}

void LogView::scrollByPixels(qreal dy) {
    if (!m_buffer || m_buffer->isEmpty() || dy == 0)
        return;
    const quint64 first = firstLine();
    if (m_pinned) {
        // Positive dy shows older lines. When pinned there is nothing newer to scroll to.
        if (dy < 0 || m_rows.empty())
            return;
        const VisibleRow& top = m_rows.front();
        // Everything fits: there is nothing above to show.
        if (top.y >= 0 && top.line <= first)
            return;
        m_anchor = top.line;
        // Leaves the pinned state at the top row on screen, so the content does not jump.
        m_anchorOffset = -top.y;
        m_pinned = false;
    }
    // The offset may go negative here; the walk below turns that into lines above the anchor.
    m_anchorOffset -= dy;
    if (m_anchor < first) {
        m_anchor = first;
        m_anchorOffset = std::max<qreal>(0, m_anchorOffset);
    }
    if (std::abs(dy) > listRect().height()) {
        // A jump of more than a screen goes by the kept heights, as the bar does, so the lines it
        // passes are not laid out; within a screen the rows passed are measured exactly.
        m_cache.follow(first, m_buffer->lines());
        const qreal target = m_cache.heightBefore(m_anchor) + m_anchorOffset;
        // Example: an anchor 1000 px down with offset -2000 gives a target at or below 0, so the
        // view lands on the first line.
        m_anchor = target > 0 ? std::min(m_cache.lineAtHeight(target), lastLine()) : first;
        m_anchorOffset = std::max<qreal>(0, target - m_cache.heightBefore(m_anchor));
    }
    // Lines passed upward within a screen are measured exactly, which builds their rows.
    while (m_anchorOffset < 0 && m_anchor > first) {
        --m_anchor;
        m_anchorOffset += rowHeight(m_anchor);
    }
    m_anchorOffset = std::max<qreal>(0, m_anchorOffset);
    updateRows();
    update();
}

void LogView::wheelEvent(QWheelEvent* event) {
    qreal dy = 0;
    if (!event->pixelDelta().isNull())
        dy = event->pixelDelta().y();
    else
        dy = event->angleDelta().y() / 120.0 * 3 * m_style.textPx() * 1.25;
    scrollByPixels(dy);
    event->accept();
}

void LogView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);

    if (!m_title.isEmpty()) {
        painter.setFont(m_style.font(12 * m_style.uiScale, true));
        painter.setPen(kTitleColor);
        const QFontMetricsF metrics(painter.font());
        // The title is drawn on its own line above the list and cut with an ellipsis at the
        // widget's width.
        painter.drawText(QPointF(0, metrics.ascent()), metrics.elidedText(m_title, Qt::ElideRight, width()));
    }

    const QRectF list = listRect();
    painter.setClipRect(list);
    std::optional<std::pair<TextPos, TextPos>> selection;
    if (hasSelection())
        selection = orderedSelection();

    // Only the rows the repainted area reaches are drawn.
    const QRectF exposed = QRectF(event->rect()) & list;
    for (const VisibleRow& row : m_rows) {
        if (list.top() + row.y >= exposed.bottom() || list.top() + row.y + row.height <= exposed.top())
            continue;
        const LogRow* built = m_cache.find(row.line);
        if (!built)
            continue; // spacers and hidden lines draw nothing
        const QPointF topLeft(list.left(), list.top() + row.y);
        if (built->image) {
            built->image->paint(painter, topLeft);
            continue;
        }
        // The hover fill is painted before the text, so the text stays on top of it.
        if (m_hoveredLink && m_hoveredLink->line == row.line)
            paintLinkHover(painter, *built, topLeft);
        QList<QTextLayout::FormatRange> highlights;
        addFindHighlights(row.line, static_cast<int>(built->shownText.size()), highlights);
        if (selection && row.line >= selection->first.line && row.line <= selection->second.line &&
            isSelectable(*built->line)) {
            const int length = static_cast<int>(built->shownText.size());
            // The selection's ends are clamped to the drawn length. Rows strictly between its
            // first and last line are selected whole.
            const int from =
                row.line == selection->first.line ? std::min(selection->first.offset, length) : 0;
            const int to =
                row.line == selection->second.line ? std::min(selection->second.offset, length) : length;
            if (to > from) {
                QTextLayout::FormatRange range;
                range.start = from;
                range.length = to - from;
                range.format.setBackground(kSelectionColor);
                highlights.append(range);
            }
        }
        // Rows with no highlight paint from the kept glyph runs. Only highlighted rows make the
        // cache build their full text layout.
        if (highlights.isEmpty())
            built->paintText(painter, topLeft);
        else
            built->layout()->draw(&painter, topLeft, highlights, list);
    }
}

int LogView::lineIndexAt(const QPoint& pos) const {
    const QRectF list = listRect();
    if (!list.contains(pos))
        return -1;
    const qreal y = pos.y() - list.top();
    for (const VisibleRow& row : m_rows) {
        // Gives -1 for rows whose lines have left the buffer since the rows were worked out.
        if (y >= row.y && y < row.y + row.height && lineAt(row.line))
            return static_cast<int>(row.line - firstLine());
    }
    return -1;
}

int LogView::shownLength(quint64 abs) const {
    // A built text row already holds its text. Otherwise the text is joined from the line.
    if (const LogRow* built = m_cache.find(abs); built && !built->image)
        return static_cast<int>(built->shownText.size());
    const OutputLine* line = lineAt(abs);
    return line ? static_cast<int>(LogLayoutCache::shownText(*line).size()) : 0;
}

bool LogView::isSelectable(const OutputLine& line) const {
    // Lines with links take clicks for their links instead.
    return !line.isHidden && !line.isImage && !line.hasLinks();
}

// The text position under a point, clamped to the rows on screen.
std::optional<LogView::TextPos> LogView::hitTest(const QPointF& pos) const {
    if (m_rows.empty())
        return std::nullopt;
    const QRectF list = listRect();
    const qreal y = pos.y() - list.top();
    const qreal x = pos.x() - list.left();
    // Above the first row, the position is the start of that row. Below the last row, it is the
    // end of the last row.
    if (y < m_rows.front().y)
        return TextPos{m_rows.front().line, 0};
    for (const VisibleRow& row : m_rows) {
        if (y < row.y || y >= row.y + row.height)
            continue;
        const LogRow* built = m_cache.find(row.line);
        // Spacers, hidden lines and images have no text to place a cursor in, so offset 0 is used.
        if (!built || built->image)
            return TextPos{row.line, 0};
        const QTextLayout& layout = *built->layout();
        const qreal inRow = y - row.y;
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            // The text line covering y gives the offset; the last text line also takes anything
            // below it.
            if (inRow < line.y() + line.height() || i == layout.lineCount() - 1)
                return TextPos{row.line, line.xToCursor(x)};
        }
        return TextPos{row.line, 0};
    }
    const VisibleRow& bottom = m_rows.back();
    return TextPos{bottom.line, shownLength(bottom.line)};
}

std::pair<LogView::TextPos, LogView::TextPos> LogView::orderedSelection() const {
    if (*m_selAnchor < *m_selCursor)
        return {*m_selAnchor, *m_selCursor};
    return {*m_selCursor, *m_selAnchor};
}

bool LogView::hasSelection() const {
    // Equal ends count as no selection, such as a click without a drag.
    return m_selAnchor && m_selCursor && *m_selAnchor != *m_selCursor;
}

QString LogView::selectedText() const {
    if (!hasSelection())
        return {};
    const auto [start, end] = orderedSelection();
    QStringList parts;
    // Starts at the first remaining line if the selection began on lines that have left, and stops
    // at the first line no longer in the buffer.
    for (quint64 abs = std::max(start.line, firstLine()); abs <= end.line; ++abs) {
        const OutputLine* line = lineAt(abs);
        if (!line)
            break;
        // Unselectable lines add nothing. Spacers add empty lines, so the copied text keeps their
        // gaps.
        if (!isSelectable(*line))
            continue;
        if (line->isSpacer) {
            parts.append(QString());
            continue;
        }
        const QString text = LogLayoutCache::shownText(*line);
        const qsizetype length = text.size();
        const qsizetype from = abs == start.line ? std::min<qsizetype>(start.offset, length) : 0;
        const qsizetype to = abs == end.line ? std::min<qsizetype>(end.offset, length) : length;
        parts.append(text.mid(from, std::max<qsizetype>(0, to - from)));
    }
    // Line ends are joined with '\n'.
    return parts.join(u'\n');
}

void LogView::selectAll() {
    if (!m_buffer || m_buffer->isEmpty())
        return;
    m_selAnchor = TextPos{firstLine(), 0};
    // The whole buffer, from the start of the first line to the end of the last.
    m_selCursor = TextPos{lastLine(), shownLength(lastLine())};
    update();
}

void LogView::clearSelection() {
    m_selAnchor.reset();
    m_selCursor.reset();
    update();
}

void LogView::copy() const {
    if (hasSelection())
        QGuiApplication::clipboard()->setText(selectedText());
}

QMenu* LogView::createContextMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    QAction* copyAction = menu->addAction(tr("&Copy"), this, &LogView::copy);
    copyAction->setShortcut(QKeySequence::Copy);
    // Copy is offered only when there is a selection. Select All is offered only when there are
    // lines.
    copyAction->setEnabled(hasSelection());
    menu->addSeparator();
    QAction* selectAllAction = menu->addAction(tr("Select All"), this, &LogView::selectAll);
    selectAllAction->setShortcut(QKeySequence::SelectAll);
    selectAllAction->setEnabled(m_buffer && !m_buffer->isEmpty());
    return menu;
}

void LogView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createContextMenu(this);
    // The menu deletes itself on close, because popup() returns at once.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

void LogView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        copy();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        event->accept();
        return;
    }
    // Keys other than Copy and Select All go to QWidget.
    QWidget::keyPressEvent(event);
}

void LogView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The pointer is recorded and the hover updated first, so the link pressed is the one under
    // the pointer now.
    m_pointer = event->position();
    updateHover();
    const auto pos = listRect().contains(event->position()) ? hitTest(event->position()) : std::nullopt;
    const OutputLine* line = pos ? lineAt(pos->line) : nullptr;
    if (!pos || !line || line->hasLinks()) {
        // Lines with links are not selectable: a press there is for the link under it, if any.
        clearSelection();
        m_pressedLink = linkAt(event->position());
        event->accept();
        return;
    }
    // Shift extends an existing selection from its anchor. A plain press starts a new, empty one.
    if ((event->modifiers() & Qt::ShiftModifier) && m_selAnchor)
        m_selCursor = *pos;
    else
        m_selAnchor = m_selCursor = *pos;
    m_dragging = true;
    m_lastDragPos = event->position();
    // Any hover ends, since links do not hover during a drag.
    setHoveredLink(std::nullopt);
    update();
    event->accept();
}

void LogView::dragTo(const QPointF& pos) {
    m_lastDragPos = pos;
    if (const auto hit = hitTest(pos))
        m_selCursor = *hit;
    const QRectF list = listRect();
    // Dragging past the top or bottom edge keeps scrolling that way.
    if (pos.y() < list.top() || pos.y() >= list.bottom()) {
        if (!m_autoScroll.isActive())
            m_autoScroll.start();
    } else {
        m_autoScroll.stop();
    }
    update();
}

void LogView::autoScrollTick() {
    // The drag ended between ticks, so scrolling stops.
    if (!m_dragging) {
        m_autoScroll.stop();
        return;
    }
    const QRectF list = listRect();
    const qreal step = m_style.textPx() * 1.25;
    // Above the top, older lines come into view; below the bottom, newer ones do.
    if (m_lastDragPos.y() < list.top())
        scrollByPixels(step);
    else if (m_lastDragPos.y() >= list.bottom())
        scrollByPixels(-step);
    // The selection follows into the rows just scrolled into view.
    if (const auto hit = hitTest(m_lastDragPos))
        m_selCursor = *hit;
    update();
}

void LogView::mouseMoveEvent(QMouseEvent* event) {
    m_pointer = event->position();
    // Drags only while the left button is still held.
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        dragTo(event->position());
        event->accept();
        return;
    }
    const std::shared_ptr<const InlineLink> before = m_hoveredLink ? m_hoveredLink->link : nullptr;
    updateHover();
    // Every movement over the same item link restarts its wait for a rest.
    if (m_hoveredLink && m_hoveredLink->link == before && before->isItem())
        emit itemLinkMoved(before->item);
    QWidget::mouseMoveEvent(event);
}

void LogView::enterEvent(QEnterEvent* event) {
    // The pointer may arrive without moving: a card or overlay over the view went away under it. It
    // rests on whatever lies there now, and a link there asks for its card as if moved onto.
    if (!m_dragging) {
        m_pointer = event->position();
        updateHover();
    }
    QWidget::enterEvent(event);
}

void LogView::leaveEvent(QEvent* event) {
    // With no pointer the hover ends, which tells the listeners that an item link was left.
    m_pointer.reset();
    updateHover();
    QWidget::leaveEvent(event);
}

void LogView::hideEvent(QHideEvent* event) {
    m_pointer.reset();
    // A pressed link is forgotten, so a release after the view is shown again is not taken as a
    // click.
    m_pressedLink.reset();
    updateHover();
    QWidget::hideEvent(event);
}

std::optional<LogView::LinkHit> LogView::linkAt(const QPointF& pos) const {
    const QRectF list = listRect();
    if (!list.contains(pos))
        return std::nullopt;
    const qreal y = pos.y() - list.top();
    for (const VisibleRow& row : m_rows) {
        if (y < row.y || y >= row.y + row.height)
            continue;
        const LogRow* built = m_cache.find(row.line);
        // Only the row under the pointer is asked. A row without links gives none.
        if (!built || built->links.isEmpty())
            return std::nullopt;
        if (const LogLinkArea* area = built->linkAt(QPointF(pos.x() - list.left(), y - row.y)))
            return LinkHit{row.line, area->link};
        return std::nullopt;
    }
    return std::nullopt;
}

void LogView::updateHover() {
    std::optional<LinkHit> hit;
    // No link hovers during a drag, while hidden, or without a pointer.
    if (m_pointer && !m_dragging && isVisible())
        hit = linkAt(*m_pointer);
    setHoveredLink(std::move(hit));
    if (m_pointer)
        updateCursor(*m_pointer);
}

void LogView::setHoveredLink(std::optional<LinkHit> hit) {
    // The same link on the same line changes nothing, so the signals fire only on real changes.
    const bool same = (!hit && !m_hoveredLink) || (hit && m_hoveredLink && hit->link == m_hoveredLink->link &&
                                                   hit->line == m_hoveredLink->line);
    if (same)
        return;
    const std::optional<LinkHit> old = std::exchange(m_hoveredLink, std::move(hit));
    update();
    // The old item link is left before the new one is entered, so a listener sees them in that
    // order.
    if (old && old->link->isItem())
        emit itemLinkLeft();
    if (m_hoveredLink && m_hoveredLink->link->isItem())
        emit itemLinkEntered(m_hoveredLink->link->item);
}

void LogView::updateCursor(const QPointF& pos) {
    if (m_hoveredLink) {
        setCursor(Qt::PointingHandCursor);
        return;
    }
    const int index = lineIndexAt(pos.toPoint());
    const OutputLine* line = index >= 0 ? lineAt(firstLine() + static_cast<quint64>(index)) : nullptr;
    // An I-beam shows only over text that can be selected; spacers, images and link lines get the
    // arrow.
    const bool text = line && isSelectable(*line) && !line->isSpacer;
    setCursor(text ? Qt::IBeamCursor : Qt::ArrowCursor);
}

void LogView::paintLinkHover(QPainter& painter, const LogRow& row, const QPointF& topLeft) const {
    for (const LogLinkArea& area : row.links) {
        if (area.link != m_hoveredLink->link)
            continue;
        painter.save();
        const qreal radius = 3 * m_style.uiScale;
        QColor underline = area.color;
        underline.setAlphaF(underline.alphaF() * 0.8);
        painter.setPen(QPen(underline, std::max<qreal>(1, m_style.uiScale)));
        // boxes and baselines run in parallel, one entry per text line the label covers.
        for (qsizetype k = 0; k < area.boxes.size(); ++k) {
            const QRectF box =
                area.boxes[k].translated(topLeft).adjusted(-2 * m_style.uiScale, 0, 2 * m_style.uiScale, 0);
            QPainterPath path;
            path.addRoundedRect(box, radius, radius);
            painter.fillPath(path, kLinkHoverFill);
            // The underline uses the label's colour at 80% of its alpha and sits 2 px below the
            // baseline, scaled.
            const qreal y = topLeft.y() + area.baselines[k] + 2 * m_style.uiScale;
            painter.drawLine(QPointF(area.boxes[k].left() + topLeft.x(), y),
                             QPointF(area.boxes[k].right() + topLeft.x(), y));
        }
        painter.restore();
    }
}

void LogView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_dragging) {
        dragTo(event->position());
        m_dragging = false;
        m_autoScroll.stop();
        updateHover();
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton && m_pressedLink) {
        // The pressed link is cleared on every left release, whether or not a click results.
        const LinkHit pressed = *std::exchange(m_pressedLink, std::nullopt);
        const auto released = linkAt(event->position());
        // A click is a press and a release on the same link.
        if (released && released->link == pressed.link && released->line == pressed.line) {
            const InlineLink& link = *pressed.link;
            // A command link with an empty command does nothing.
            if (link.isCommand() && !link.command.isEmpty())
                emit commandLinkActivated(link.command);
            else if (link.isItem())
                emit itemLinkClicked(link.item);
        }
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void LogView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !listRect().contains(event->position())) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    const auto pos = hitTest(event->position());
    const OutputLine* line = pos ? lineAt(pos->line) : nullptr;
    if (!pos || !line || !isSelectable(*line) || line->isSpacer)
        return;
    const QString text = LogLayoutCache::shownText(*line);
    if (text.isEmpty())
        return;
    // The word under the pointer; off a word, the one character there.
    int at = std::clamp(pos->offset, 0, static_cast<int>(text.size()) - 1);
    // A double-click just past a word's end takes that word. Example: in "foo bar", offset 3 is
    // the space, so `at` steps back to 'o' and the selection is "foo".
    if (!isWordChar(text[at]) && at > 0 && isWordChar(text[at - 1]))
        --at;
    int from = at;
    int to = at + 1;
    // Off a word, the single character there is selected.
    if (isWordChar(text[at])) {
        while (from > 0 && isWordChar(text[from - 1]))
            --from;
        while (to < text.size() && isWordChar(text[to]))
            ++to;
    }
    m_selAnchor = TextPos{pos->line, from};
    m_selCursor = TextPos{pos->line, to};
    // A double-click selects without starting a drag, so moving afterwards does not extend the
    // word.
    m_dragging = false;
    update();
    event->accept();
}

// Routes the view's item-link hover and click signals to the controller's matching slots.
void connectItemLinkHover(LogView* view, ItemLinkHoverController* controller) {
    QObject::connect(view, &LogView::itemLinkEntered, controller, &ItemLinkHoverController::linkEntered);
    QObject::connect(view, &LogView::itemLinkMoved, controller, &ItemLinkHoverController::linkMoved);
    QObject::connect(view, &LogView::itemLinkLeft, controller, &ItemLinkHoverController::linkLeft);
    QObject::connect(view, &LogView::itemLinkClicked, controller, &ItemLinkHoverController::linkClicked);
}

} // namespace quenlor
