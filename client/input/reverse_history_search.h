#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace quenlor {

// The command line's reverse search through the history (entries oldest first): typing narrows to the
// newest entry that contains the query, ignoring case, looking no newer than the entry shown; stepping
// goes on to the next older entry that matches and reads differently; Backspace takes the search back
// to where it stood before the last character.
class ReverseHistorySearch {
  public:
    explicit ReverseHistorySearch(QStringList entries);

    const QString& query() const { return m_query; }
    // The index in the entries of the match shown; none while the query is empty or nothing matches.
    std::optional<int> matchIndex() const { return m_match; }
    // The match shown; empty without one.
    QString match() const;
    // Where the query sits in the match; -1 without a match.
    int matchPosition() const;
    // The query finds nothing.
    bool failed() const { return !m_query.isEmpty() && !m_match; }

    void type(const QString& text);
    // False when there was nothing to take back.
    bool backspace();
    // False (and the match stays) when no older entry matches.
    bool stepOlder();

  private:
    std::optional<int> findFrom(int index, const QString& skip = QString()) const;

    struct State {
        QString query;
        std::optional<int> match;
    };

    QStringList m_entries;
    QString m_query;
    std::optional<int> m_match;
    QList<State> m_before; // the state before each typed character
};

} // namespace quenlor
