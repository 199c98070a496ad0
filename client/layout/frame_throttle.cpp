#include "layout/frame_throttle.h"

#include "platform/clock.h"

#include <algorithm>
#include <cmath>

namespace quenlor {

FrameThrottle::FrameThrottle(const platform::Clock& clock, std::function<void()> run,
                             OneShotTimerFactory timers, QObject* parent)
    : QObject(parent), m_clock(clock), m_run(std::move(run)), m_timer(timers()) {}

void FrameThrottle::request() {
    if (m_timer->isActive())
        return;
    int delay = 0;
    if (m_hasRun) {
        const double since = static_cast<double>(m_clock.nowMs() - m_lastRunMs);
        // A clock that went backwards waits one frame at most.
        delay = static_cast<int>(std::ceil(std::clamp(kFrameMs - since, 0.0, kFrameMs)));
    }
    m_pendingDelayMs = delay;
    m_timer->start(delay, [this] { fire(); });
}

void FrameThrottle::runNow() {
    m_timer->stop();
    fire();
}

void FrameThrottle::fire() {
    m_hasRun = true;
    m_lastRunMs = m_clock.nowMs();
    if (m_run)
        m_run();
}

} // namespace quenlor
