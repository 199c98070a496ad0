#pragma once

#include "platform/one_shot_timer.h"

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>

namespace quenlor {

namespace platform {
class Clock;
}

// Turns any number of repaint requests into at most one run per display frame: requests within a
// frame of the last run wait for the frame to end; all requests made while one is pending share it.
class FrameThrottle : public QObject {
    Q_OBJECT
  public:
    static constexpr double kFrameMs = 1000.0 / 60.0;

    FrameThrottle(const platform::Clock& clock, std::function<void()> run,
                  OneShotTimerFactory timers = qtOneShotTimers(), QObject* parent = nullptr);

    void request();
    // Runs now (a resize that must be laid out before it is painted); a pending request is served too.
    void runNow();
    bool isPending() const { return m_timer->isActive(); }
    // Delay chosen for the pending request, for tests.
    int pendingDelayMs() const { return m_pendingDelayMs; }

  private:
    void fire();

    const platform::Clock& m_clock;
    std::function<void()> m_run;
    std::unique_ptr<OneShotTimer> m_timer;
    int m_pendingDelayMs = 0;
    bool m_hasRun = false;
    std::int64_t m_lastRunMs = 0;
};

} // namespace quenlor
