#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <cstdint>

namespace quenlor::platform {

// Wall-clock time, injectable so that timeouts are tested without sleeping.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual std::int64_t nowMs() const = 0;
};

class SystemClock final : public Clock {
  public:
    std::int64_t nowMs() const override { return QDateTime::currentMSecsSinceEpoch(); }
};

// Monotonic time in nanoseconds, for budgets spent within one turn of the event loop (too short for
// a wall clock's milliseconds, and never moved by a clock change).
class ElapsedClock {
  public:
    virtual ~ElapsedClock() = default;
    virtual std::int64_t nowNs() const = 0;
};

class SteadyClock final : public ElapsedClock {
  public:
    SteadyClock() { m_timer.start(); }
    std::int64_t nowNs() const override { return m_timer.nsecsElapsed(); }

  private:
    QElapsedTimer m_timer;
};

} // namespace quenlor::platform
