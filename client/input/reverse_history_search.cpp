#include "input/reverse_history_search.h"

namespace quenlor {

ReverseHistorySearch::ReverseHistorySearch(QStringList entries) : m_entries(std::move(entries)) {}

QString ReverseHistorySearch::match() const {
    return m_match ? m_entries.at(*m_match) : QString();
}

int ReverseHistorySearch::matchPosition() const {
    return m_match ? static_cast<int>(m_entries.at(*m_match).indexOf(m_query, 0, Qt::CaseInsensitive)) : -1;
}

std::optional<int> ReverseHistorySearch::findFrom(int index, const QString& skip) const {
    for (int i = index; i >= 0; --i) {
        const QString& entry = m_entries.at(i);
        if (entry.contains(m_query, Qt::CaseInsensitive) && (skip.isNull() || entry != skip))
            return i;
    }
    return std::nullopt;
}

void ReverseHistorySearch::type(const QString& text) {
    if (text.isEmpty())
        return;
    m_before.append(State{m_query, m_match});
    m_query += text;
    // A longer query still matches the entry shown when it contains it; otherwise an older one. After a
    // failure there is nothing left to narrow.
    const bool wasFailing = m_before.last().match == std::nullopt && !m_before.last().query.isEmpty();
    const int from = m_match ? *m_match : static_cast<int>(m_entries.size()) - 1;
    m_match = wasFailing ? std::nullopt : findFrom(from);
}

bool ReverseHistorySearch::backspace() {
    if (m_before.isEmpty())
        return false;
    const State previous = m_before.takeLast();
    m_query = previous.query;
    m_match = previous.match;
    return true;
}

bool ReverseHistorySearch::stepOlder() {
    if (!m_match)
        return false;
    // The same command further back would look like no step at all.
    const auto older = findFrom(*m_match - 1, match());
    if (!older)
        return false;
    m_match = older;
    return true;
}

} // namespace quenlor
