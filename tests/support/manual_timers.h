/*
 * Fake one-shot timers on a hand-moved millisecond count: each Timer registers with its
 * ManualTimers when built and leaves when destroyed, and start() only records a due time.
 * advance() fires due timers earliest first and moves the time to each due time before its
 * callback runs, so the callback sees the moment it fired at. ManualTimersClock shows the same
 * count as a monotonic clock.
 */
#pragma once

#include "platform/clock.h"
#include "platform/one_shot_timer.h"

#include <QList>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace quenlor::test {

// Timers on a hand-moved clock: advance() fires whatever falls due, in order.
class ManualTimers {
  public:
    class Timer final : public OneShotTimer {
      public:
        explicit Timer(ManualTimers& owner) : m_owner(owner) { m_owner.m_timers.append(this); }
        ~Timer() override { m_owner.m_timers.removeOne(this); }
        // Restarting replaces the due time and the callback; a delay of 0 fires on the next
        // advance, even advance(0).
        void start(int delayMs, std::function<void()> onFire) override {
            m_due = m_owner.m_now + delayMs;
            m_onFire = std::move(onFire);
            ++m_owner.m_starts;
        }
        void stop() override {
            m_due.reset();
            m_onFire = nullptr;
        }
        bool isActive() const override { return m_due.has_value(); }

        ManualTimers& m_owner;
        std::optional<qint64> m_due;
        std::function<void()> m_onFire;
    };

    OneShotTimerFactory factory() {
        return [this] { return std::make_unique<Timer>(*this); };
    }

    void advance(int ms) {
        const qint64 target = m_now + ms;
        for (;;) {
            Timer* next = nullptr;
            for (Timer* t : m_timers) {
                // Due times up to and including the target fire; the strict comparison keeps the
                // first registered among equal due times.
                if (t->m_due && *t->m_due <= target && (!next || *t->m_due < *next->m_due))
                    next = t;
            }
            if (!next)
                break;
            m_now = *next->m_due;
            // Cleared before the call so the callback can restart this timer, which then fires
            // again within the same advance: started at 0 for 30 and restarting each time,
            // advance(100) fires at 30, 60 and 90 and leaves now() at 100.
            next->m_due.reset();
            // Moved out so that stopping or destroying the timer from inside its callback does not
            // destroy the function while it runs.
            auto fire = std::move(next->m_onFire);
            next->m_onFire = nullptr;
            fire();
        }
        m_now = target;
    }

    // The hand-moved time, in milliseconds from the start.
    qint64 now() const { return m_now; }

    int activeCount() const {
        return static_cast<int>(
            std::count_if(m_timers.begin(), m_timers.end(), [](Timer* t) { return t->isActive(); }));
    }

  private:
    qint64 m_now = 0;
    int m_starts = 0;
    QList<Timer*> m_timers;
};

// The same hand-moved time as a monotonic clock, for code that reads a clock when its timers fire.
class ManualTimersClock final : public platform::ElapsedClock {
  public:
    explicit ManualTimersClock(const ManualTimers& timers, std::int64_t originMs = 5000)
        : m_timers(timers), m_originMs(originMs) {}
    // With the default origin of 5000 and now() at 250, this gives 5,250,000,000 nanoseconds.
    std::int64_t nowNs() const override { return (m_originMs + m_timers.now()) * 1'000'000; }

  private:
    const ManualTimers& m_timers;
    std::int64_t m_originMs;
};

} // namespace quenlor::test
