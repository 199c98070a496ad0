/*
 * Reads the client's frame records from a file as it grows and keeps, from a chosen start time,
 * the longest painted frame, the longest lateness of a record against its period, and the two
 * record times around the longest stretch. startAt first reads what is already written, so that
 * older records set m_lastMs but then have their maxima reset. read takes only new lines, and
 * longestBusyMs combines the maxima with the time since the last record.
 */
#include "hostile/heartbeat.h"

#include <QByteArrayView>
#include <algorithm>

namespace quenlor::bench {

namespace {

// The number after "<key>=" in a record, or -1.
std::int64_t field(QByteArrayView line, QByteArrayView key) {
    // The first match of the key decides, and digits must follow it at once, so a sign or a space
    // gives -1.
    const qsizetype at = line.indexOf(key);
    if (at < 0)
        return -1;
    qsizetype i = at + key.size();
    std::int64_t n = 0;
    bool any = false;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
        n = n * 10 + (line[i] - '0');
        any = true;
        ++i;
    }
    return any ? n : -1;
}

} // namespace

void Heartbeat::startAt(std::int64_t ms) {
    read();
    m_fromMs = ms;
    m_longestFrameUs = 0;
    m_longestLateMs = 0;
    m_records = 0;
    m_longestFromMs = -1;
    m_longestToMs = -1;
}

void Heartbeat::read() {
    m_file.readLines([this](QByteArrayView line) {
        const std::int64_t at = field(line, "at_ms=");
        const std::int64_t longest = field(line, "longest_us=");
        if (at < 0 || longest < 0)
            return;
        // A gap counts only when both its records are at or after m_fromMs; with a period of 20,
        // records at 100 and 150 give a lateness of 30.
        if (m_lastMs >= m_fromMs && at >= m_fromMs) {
            const std::int64_t late = at - m_lastMs - m_periodMs;
            if (std::max(late * 1000, longest) > std::max(m_longestLateMs * 1000, m_longestFrameUs)) {
                m_longestFromMs = m_lastMs;
                m_longestToMs = at;
            }
            m_longestLateMs = std::max(m_longestLateMs, late);
            m_longestFrameUs = std::max(m_longestFrameUs, longest);
            ++m_records;
        }
        m_lastMs = at;
    });
}

double Heartbeat::longestBusyMs(std::int64_t nowMs) const {
    double longest = std::max(double(m_longestFrameUs) / 1000.0, double(m_longestLateMs));
    if (m_lastMs >= 0)
        longest = std::max(longest, double(nowMs - std::max(m_lastMs, m_fromMs) - m_periodMs));
    return std::max(0.0, longest);
}

} // namespace quenlor::bench
