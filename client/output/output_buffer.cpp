#include "output/output_buffer.h"

#include "output/output_line_maker.h"

namespace quenlor {

void OutputBuffer::appendBatch(const Batch& batch) {
    if (batch.isEmpty())
        return;
    for (const BatchEntry& entry : batch)
        m_lines.push_back(makeOutputLine(entry.text, entry.outcome));
    trim();
    ++m_revision;
}

void OutputBuffer::appendTexts(const QStringList& texts) {
    if (texts.isEmpty())
        return;
    for (const QString& text : texts)
        m_lines.push_back(makeOutputLine(text));
    trim();
    ++m_revision;
}

void OutputBuffer::appendLine(const QString& text) {
    m_lines.push_back(makeOutputLine(text));
    trim();
    ++m_revision;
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
