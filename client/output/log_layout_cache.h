#pragma once

#include "output/glyph_row_shaper.h"
#include "output/log_image_row.h"
#include "output/log_style.h"
#include "output/output_line.h"
#include "output/row_heights.h"

#include <QGlyphRun>
#include <QTextLayout>
#include <deque>
#include <memory>
#include <optional>

namespace quenlor {

// Where one inline link of a row is drawn: its label's range in the shown text and one box per text line
// it covers (relative to the row's top left), with the baseline of that line.
struct LogLinkArea {
    std::shared_ptr<const InlineLink> link;
    int start = 0;
    int length = 0;
    QList<QRectF> boxes;
    QList<qreal> baselines;
    QColor color; // the colour of the label's first span
};

// The laid-out form of one buffer line.
struct LogRow {
    const OutputLine* line = nullptr; // the record it was built from
    qreal height = 0;
    QString shownText;                  // text lines: the span texts joined, as drawn and copied
    QList<LogTextRange> ranges;         // text lines: the styles over shownText
    std::unique_ptr<LogImageRow> image; // image lines
    QList<LogLinkArea> links;           // text lines with inline links

    // The link drawn at a point relative to the row's top left, or nullptr.
    const LogLinkArea* linkAt(const QPointF& p) const;
    // The full text layout of a text row, built on first use: rows of simple text are shaped and
    // painted without one, and only hit tests, selections and find highlights ask for it.
    const QTextLayout* layout() const;
    bool hasLayout() const { return m_layout != nullptr; }
    // The glyph runs of a text row: placed when the row was built, or taken from its layout on first use.
    const QList<LogGlyphRun>& glyphRuns() const;
    // Paints a text row with its top left at `topLeft`, from the kept glyph runs.
    void paintText(QPainter& painter, const QPointF& topLeft) const;

  private:
    friend class LogLayoutCache;
    QFont m_font;
    qreal m_width = 0;
    const QPaintDevice* m_device = nullptr;
    mutable std::unique_ptr<QTextLayout> m_layout;
    mutable std::optional<QList<LogGlyphRun>> m_glyphRuns;
};

// Laid-out rows of one log panel, keyed by absolute line number. Rows are built on demand for the
// lines on screen and dropped when width, style or image lookup change, or when their lines leave.
// Beside them it keeps the height of every line of the buffer it follows (estimated until the row is
// built, exact from then on) with running sums, so sizing the scroll bar never walks the buffer.
class LogLayoutCache {
  public:
    // A line longer than this is drawn up to here and ends in an ellipsis: laying out megabytes of
    // one line holds the screen for seconds and its layout takes hundreds of megabytes, for text
    // nobody reads. Selecting and copying reach as far as the drawn text.
    static constexpr int kMaxLaidOutChars = 32768;

    // Each setter drops every row when the value differs.
    void setStyle(const LogStyle& style);
    void setWidth(qreal width);
    // Where pictures not among the built-in assets are looked for; every picture is looked up anew.
    void setImageFileResolver(ImageFileResolver resolver);
    // The pictures of the image rows; its pictureReady() says when to lay them out again.
    LogPictureCache& pictures() { return *m_pictures; }
    const LogPictureCache& pictures() const { return *m_pictures; }
    // Drops the image rows, so they are laid out again with the pictures decoded since.
    void dropImageRows();

    const LogStyle& style() const { return m_style; }
    qreal width() const { return m_width; }

    // The exact height of a line, building its row when needed (spacers and hidden lines need none).
    qreal height(quint64 abs, const OutputLine& line);
    // The exact height when known without building, an estimate otherwise.
    qreal estimatedHeight(quint64 abs, const OutputLine& line) const;
    // The row of a text or image line, built on first use; nullptr for spacers and hidden lines.
    const LogRow* row(quint64 abs, const OutputLine& line);
    const LogRow* find(quint64 abs) const;

    // Brings the kept heights in step with a buffer holding `lines` from line `first` on: lines that
    // left are dropped with their rows, lines that arrived are estimated. Costs only what changed,
    // and one estimate per line after the width, style or image lookup changed.
    void follow(quint64 first, const std::deque<OutputLinePtr>& lines);
    // The kept heights of the lines followed: all of them, those above line `abs`, and the line drawn
    // at `y` below the top of the first (one past the last when `y` is past them all).
    qreal totalHeight() const { return m_heights.total(); }
    qreal heightBefore(quint64 abs) const { return m_heights.heightBefore(abs); }
    quint64 lineAtHeight(qreal y) const { return m_heights.lineAt(y); }

    void dropBefore(quint64 abs);
    // Keeps only rows within a margin around [first, last] once the cache has grown large.
    void evictOutside(quint64 first, quint64 last);
    void clear();

    qsizetype size() const { return m_rowCount; }
    // Rows built since construction; tests use it to see that off-screen lines are not laid out.
    int rowsBuilt() const { return m_rowsBuilt; }

    // The text of a line as drawn and copied: its span texts joined.
    static QString shownText(const OutputLine& line);

  private:
    LogRow buildRow(const OutputLine& line);
    static void placeLink(const QTextLayout& layout, LogLinkArea& area);
    // The height of a line from its text alone, before it is laid out.
    qreal estimate(const OutputLine& line) const;
    // Drops every row and forgets every kept height; the next follow() estimates them all anew.
    void dropAll();
    void popFront();
    void popBack();
    static bool placeLinks(const QList<LogTextRange>& ranges, const QList<qreal>& edges, qreal height,
                           qreal ascent, QList<LogLinkArea>& links);

    LogStyle m_style;
    qreal m_width = 0;
    std::unique_ptr<LogPictureCache> m_pictures = std::make_unique<LogPictureCache>();
    qreal m_lineHeight = 16;
    qreal m_averageCharWidth = 8;
    // The rows of the lines [m_rowsBegin, m_rowsBegin + m_rows.size()), empty where not built.
    std::deque<std::optional<LogRow>> m_rows;
    quint64 m_rowsBegin = 0;
    qsizetype m_rowCount = 0;
    RowHeights m_heights;
    int m_rowsBuilt = 0;
    GlyphRowShaper m_shaper;
};

} // namespace quenlor
