/*
 * Turns incoming texts into shared display lines, appends them oldest first and keeps at most
 * kMaxLines by dropping from the front. Each append ends with trim and a revision bump, and
 * m_removedFromFront counts every line ever dropped, so a line's index plus that count stays a
 * fixed absolute number.
 */
#include "output/output_buffer.h"

#include "output/output_line_maker.h"

#include <algorithm>

namespace quenlor {

namespace {
// Of a batch larger than the buffer, the entries the trim would drop at once are never made.
qsizetype firstKept(qsizetype batchSize) {
    // Example: a batch of 1600 gives 100, so only its last 1500 entries become lines; a batch of
    // 1500 or fewer gives 0.
    return std::max<qsizetype>(0, batchSize - OutputBuffer::kMaxLines);
}
} // namespace

void OutputBuffer::appendBatch(const Batch& batch) {
    if (batch.isEmpty())
        return;
    const qsizetype first = firstKept(batch.size());
    for (qsizetype i = first; i < batch.size(); ++i)
        push(makeOutputLine(batch[i].text, batch[i].outcome, &m_pool));
    // Skipped entries count as removed, so absolute numbers end up as if the whole batch had been
    // pushed and then trimmed.
    m_removedFromFront += quint64(first);
    trim();
    ++m_revision;
}

void OutputBuffer::appendTexts(const QStringList& texts) {
    if (texts.isEmpty())
        return;
    const qsizetype first = firstKept(texts.size());
    for (qsizetype i = first; i < texts.size(); ++i)
        push(makeOutputLine(texts[i], std::nullopt, &m_pool));
    m_removedFromFront += quint64(first);
    trim();
    ++m_revision;
}

void OutputBuffer::appendLine(const QString& text) {
    push(makeOutputLine(text, std::nullopt, &m_pool));
    trim();
    ++m_revision;
}

void OutputBuffer::push(OutputLinePtr line) {
    m_lines.push_back(std::move(line));
    if (m_observer)
        m_observer(m_lines.back());
}

void OutputBuffer::clear() {
    if (m_lines.empty())
        return;
    m_removedFromFront += m_lines.size();
    m_lines.clear();
    ++m_revision;
}

bool OutputBuffer::endsWithSpacer() const {
    return !m_lines.empty() && m_lines.back() == spacerLine();
}

void OutputBuffer::trim() {
    const size_t max = kMaxLines;
    if (m_lines.size() <= max)
        return;
    const size_t excess = m_lines.size() - max;
    m_lines.erase(m_lines.begin(), m_lines.begin() + static_cast<std::ptrdiff_t>(excess));
    m_removedFromFront += excess;
}

} // namespace quenlor
