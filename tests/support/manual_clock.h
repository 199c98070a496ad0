#pragma once

#include "platform/clock.h"

#include <cstdint>

namespace quenlor::test {

// A clock that moves only when the test moves it: the wall clock and the monotonic clock in one, on
// one time line, so a test hands the same object to whatever asks for either kind.
class ManualClock final : public platform::Clock, public platform::ElapsedClock {
  public:
    // Far from zero, so that "a while ago" never goes below it.
    static constexpr std::int64_t kStartMs = 1'000'000;

    explicit ManualClock(std::int64_t startMs = kStartMs) { setMs(startMs); }

    std::int64_t nowMs() const override { return m_ns / kNsPerMs; }
    std::int64_t nowNs() const override { return m_ns; }

    void setMs(std::int64_t ms) { m_ns = ms * kNsPerMs; }
    // Negative steps move the clock back, as a changed system clock would.
    void advanceMs(std::int64_t ms) { m_ns += ms * kNsPerMs; }
    void advanceNs(std::int64_t ns) { m_ns += ns; }

  private:
    static constexpr std::int64_t kNsPerMs = 1'000'000;
    std::int64_t m_ns = 0;
};

} // namespace quenlor::test
