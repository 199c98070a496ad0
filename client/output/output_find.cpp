/*
 * Keeps the case-insensitive matches of a query in one OutputBuffer, sorted oldest first by
 * absolute line and start, plus an optional current match. setQuery and setBuffer rebuild the list
 * from scratch; refresh, called after the buffer changes, drops matches of lines gone from the
 * front and searches only lines from m_searchedTo on, comparing revisions to skip repeated calls.
 * Navigation turns the current match into an index by binary search and counts from the newest.
 */
#include "output/output_find.h"

#include <QStringView>
#include <algorithm>

namespace quenlor {

OutputFind::OutputFind(QObject* parent) : QObject(parent) {}

void OutputFind::setBuffer(const OutputBuffer* buffer) {
    if (buffer == m_buffer)
        return;
    m_buffer = buffer;
    m_matches.clear();
    m_current.reset();
    // A revision the buffer is not expected to have, so the refresh below does not skip its
    // search.
    m_seenRevision = ~quint64(0);
    m_searchedTo = m_buffer ? m_buffer->removedFromFront() : 0;
    refresh();
    if (!m_query.isEmpty() && !m_matches.empty())
        m_current = m_matches.back();
    emit changed();
    emit currentMoved();
}

void OutputFind::setQuery(const QString& query) {
    if (query == m_query)
        return;
    m_query = query;
    m_matches.clear();
    m_current.reset();
    if (m_buffer) {
        m_seenRevision = m_buffer->revision();
        m_searchedTo = m_buffer->removedFromFront();
        searchFrom(m_searchedTo);
    }
    if (!m_matches.empty())
        m_current = m_matches.back();
    emit changed();
    emit currentMoved();
}

void OutputFind::clear() {
    setQuery(QString());
}

void OutputFind::findIn(const QString& text, const QString& query, quint64 line, std::vector<Match>& out) {
    if (query.isEmpty())
        return;
    const QStringView view(text);
    const int length = static_cast<int>(query.size());
    // Resumes after the whole match, so matches never overlap: "aa" in "aaaa" is found at 0 and 2.
    for (qsizetype at = view.indexOf(query, 0, Qt::CaseInsensitive); at >= 0;
         at = view.indexOf(query, at + length, Qt::CaseInsensitive))
        out.push_back({line, static_cast<int>(at), length});
}

void OutputFind::searchFrom(quint64 firstAbs) {
    const quint64 removed = m_buffer->removedFromFront();
    const auto& lines = m_buffer->lines();
    const quint64 end = removed + lines.size();
    if (m_query.isEmpty()) {
        m_searchedTo = end;
        return;
    }
    const int length = static_cast<int>(m_query.size());
    // Lines below removed are gone; the max keeps the deque index from going below zero.
    for (quint64 abs = std::max(firstAbs, removed); abs < end; ++abs) {
        const OutputLine& line = *lines[static_cast<size_t>(abs - removed)];
        // Spacer, hidden and picture lines show no searchable text, so they give no matches.
        if (line.isSpacer || line.isHidden || line.isImage)
            continue;
        const QStringView text = line.text; // as drawn
        for (qsizetype at = text.indexOf(m_query, 0, Qt::CaseInsensitive); at >= 0;
             at = text.indexOf(m_query, at + length, Qt::CaseInsensitive))
            m_matches.push_back({abs, static_cast<int>(at), length});
    }
    m_searchedTo = end;
}

void OutputFind::refresh() {
    if (!m_buffer || m_buffer->revision() == m_seenRevision)
        return;
    m_seenRevision = m_buffer->revision();
    const quint64 removed = m_buffer->removedFromFront();
    bool changedAny = false;
    // Lines gone from the front take their matches with them.
    const auto firstKept = std::find_if(m_matches.begin(), m_matches.end(),
                                        [removed](const Match& m) { return m.line >= removed; });
    if (firstKept != m_matches.begin()) {
        m_matches.erase(m_matches.begin(), firstKept);
        changedAny = true;
    }
    bool moved = false;
    if (m_current && m_current->line < removed) {
        // The current match scrolled away: the oldest one left stands in for it.
        m_current.reset();
        if (!m_matches.empty())
            m_current = m_matches.front();
        moved = true;
    }
    const qsizetype before = count();
    // Searching resumes where the last pass stopped, or at the new front if trimming went past it.
    searchFrom(std::max(m_searchedTo, removed));
    if (count() != before)
        changedAny = true;
    if (!m_current && !m_matches.empty() && before == 0) {
        // The first match of a search that had none yet.
        m_current = m_matches.back();
        moved = true;
    }
    if (changedAny || moved)
        emit changed();
    if (moved)
        emit currentMoved();
}

qsizetype OutputFind::currentIndex() const {
    if (!m_current)
        return -1;
    // Matches are sorted by line, then start, so the current one is found by binary search; -1
    // when it is no longer in the list.
    const auto it =
        std::lower_bound(m_matches.begin(), m_matches.end(), *m_current, [](const Match& a, const Match& b) {
            return a.line != b.line ? a.line < b.line : a.start < b.start;
        });
    if (it == m_matches.end() || !(*it == *m_current))
        return -1;
    return it - m_matches.begin();
}

qsizetype OutputFind::currentNumber() const {
    const qsizetype index = currentIndex();
    // Numbered from the newest: with 17 matches, index 16 (the last) is 1 and index 0 is 17.
    return index < 0 ? 0 : count() - index;
}

QString OutputFind::counterText() const {
    if (m_query.isEmpty())
        return {};
    if (m_matches.empty())
        return tr("No matches");
    return tr("%1 of %2").arg(currentNumber()).arg(count());
}

void OutputFind::next() {
    if (m_matches.empty())
        return;
    const qsizetype index = currentIndex();
    // Older means a lower index; from index 0 or without a current match it wraps to the newest.
    m_current = index <= 0 ? m_matches.back() : m_matches[static_cast<size_t>(index - 1)];
    emit changed();
    emit currentMoved();
}

void OutputFind::previous() {
    if (m_matches.empty())
        return;
    const qsizetype index = currentIndex();
    // Newer means a higher index; from the last one or without a current match it wraps to the
    // oldest.
    m_current =
        index < 0 || index + 1 >= count() ? m_matches.front() : m_matches[static_cast<size_t>(index + 1)];
    emit changed();
    emit currentMoved();
}

std::span<const OutputFind::Match> OutputFind::matchesInLine(quint64 line) const {
    // The first match of `line` by binary search, then forward while the line stays the same; an
    // empty span when it has none.
    const auto from = std::lower_bound(m_matches.begin(), m_matches.end(), line,
                                       [](const Match& m, quint64 l) { return m.line < l; });
    auto to = from;
    while (to != m_matches.end() && to->line == line)
        ++to;
    return {from, to};
}

} // namespace quenlor
