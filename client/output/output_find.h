#pragma once

#include "output/output_buffer.h"

#include <QObject>
#include <QString>
#include <optional>
#include <span>
#include <vector>

namespace quenlor {

// A search over one output buffer: every match of a text in the lines as shown (no colour codes),
// ignoring case, and one current match. Matches are keyed by absolute line number, so lines arriving
// or falling off the front never move the current match to other text. Counted from the newest:
// match 1 is the one nearest the bottom, and "next" walks towards older lines.
class OutputFind : public QObject {
    Q_OBJECT
  public:
    struct Match {
        quint64 line = 0; // absolute line number (removedFromFront() + index)
        int start = 0;    // in the line's shown text
        int length = 0;
        friend bool operator==(const Match&, const Match&) = default;
    };

    explicit OutputFind(QObject* parent = nullptr);

    // The buffer searched; not owned, it must outlive this or be replaced first.
    void setBuffer(const OutputBuffer* buffer);
    const OutputBuffer* buffer() const { return m_buffer; }
    // A new text searches the whole buffer again; the newest match becomes the current one.
    void setQuery(const QString& query);
    const QString& query() const { return m_query; }
    // Follows the buffer after a change: new lines are searched, trimmed ones dropped. The current
    // match stays where it is while it is still in the buffer.
    void refresh();
    void clear();

    qsizetype count() const { return static_cast<qsizetype>(m_matches.size()); }
    const std::optional<Match>& current() const { return m_current; }
    // 1 for the newest match; 0 without a current one.
    qsizetype currentNumber() const;
    // "3 of 17", "No matches", or empty without a query.
    QString counterText() const;
    // The next older match (wrapping to the newest), or the next newer one (wrapping to the oldest).
    void next();
    void previous();

    // The matches in one line, in order of their start.
    std::span<const Match> matchesInLine(quint64 line) const;

    // Searches one text as the buffer is searched; tests and the benchmark use it.
    static void findIn(const QString& text, const QString& query, quint64 line, std::vector<Match>& out);

  signals:
    // The matches or the current one changed.
    void changed();
    // The current match moved to another place (next, previous, a new text).
    void currentMoved();

  private:
    void searchFrom(quint64 firstAbs);
    qsizetype currentIndex() const;

    const OutputBuffer* m_buffer = nullptr;
    QString m_query;
    std::vector<Match> m_matches; // oldest first
    std::optional<Match> m_current;
    quint64 m_seenRevision = ~quint64(0);
    quint64 m_searchedTo = 0; // absolute number of the first line not searched yet
};

} // namespace quenlor
