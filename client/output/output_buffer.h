#pragma once

#include "output/line_pool.h"
#include "output/output_line.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

namespace quenlor {

// One scrolling output: display-ready lines, oldest first, at most kMaxLines. Views follow it by its
// revision and by how many lines have ever left its front, so they can key their state by absolute
// line number (removedFromFront() + index).
//
// What it holds is bounded by kMaxLines times what one line may hold: every line is made by
// makeOutputLine, which keeps at most kMaxOutputLineChars characters of text (and of combat outcome)
// and at most kMaxMessageSpans spans, whose texts and link attributes are parts of that text.
class OutputBuffer {
  public:
    static constexpr int kMaxLines = 1500;

    // Makes one line per entry (with its outcome) and trims once, after the whole batch.
    void appendBatch(const Batch& batch);
    void appendTexts(const QStringList& texts);
    void appendLine(const QString& text);
    void clear();
    // Told of every line as it enters the buffer, in order (the session log follows the outputs so).
    void setLineObserver(std::function<void(const OutputLinePtr&)> observer) {
        m_observer = std::move(observer);
    }

    const std::deque<OutputLinePtr>& lines() const { return m_lines; }
    qsizetype size() const { return static_cast<qsizetype>(m_lines.size()); }
    bool isEmpty() const { return m_lines.empty(); }
    // The last line is the shared spacer line.
    bool endsWithSpacer() const;
    // Bumps on every change.
    quint64 revision() const { return m_revision; }
    // Lines ever trimmed or cleared from the front.
    quint64 removedFromFront() const { return m_removedFromFront; }

  private:
    void trim();
    void push(OutputLinePtr line);

    // Lines leave oldest first, so their records, cut one after another from this pool, go back a
    // chunk at a time.
    LinePool m_pool;
    std::deque<OutputLinePtr> m_lines;
    quint64 m_revision = 0;
    quint64 m_removedFromFront = 0;
    std::function<void(const OutputLinePtr&)> m_observer;
};

} // namespace quenlor
