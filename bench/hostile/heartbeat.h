#pragma once

#include "flood/growing_file.h"

#include <QString>
#include <cstdint>

namespace quenlor::bench {

// Follows the client's frame records, written by its interface thread every period: the longest frame
// it painted, and the longest time the thread did not get round to its record (a record later than
// its period by d means the thread was busy for at least d). Read as the file grows.
class Heartbeat {
  public:
    Heartbeat(QString path, int periodMs) : m_file(std::move(path)), m_periodMs(periodMs) {}

    // Counts only records after `ms` (steady clock) from now on.
    void startAt(std::int64_t ms);
    void read();

    // The longest the interface thread was busy since startAt, in ms: the longest frame or the
    // longest lateness of a record, whichever is more; the time since the last record counts once
    // it is longer than either.
    double longestBusyMs(std::int64_t nowMs) const;
    std::int64_t lastRecordMs() const { return m_lastMs; }
    // The period between two records (steady ms) that held the longest busy stretch.
    std::int64_t longestFromMs() const { return m_longestFromMs; }
    std::int64_t longestToMs() const { return m_longestToMs; }
    std::int64_t records() const { return m_records; }

  private:
    GrowingFile m_file;
    int m_periodMs;
    std::int64_t m_fromMs = 0;
    std::int64_t m_lastMs = -1;
    std::int64_t m_longestFrameUs = 0;
    std::int64_t m_longestLateMs = 0;
    std::int64_t m_records = 0;
    std::int64_t m_longestFromMs = -1;
    std::int64_t m_longestToMs = -1;
};

} // namespace quenlor::bench
