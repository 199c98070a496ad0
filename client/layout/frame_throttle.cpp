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
    if (m_runs > 0) {
        const double since = static_cast<double>(m_clock.nowMs() - m_lastRunMs);
        const double frame = frameAfterLastRun(since);
        // A clock that went backwards waits one frame at most.
        delay = static_cast<int>(std::ceil(std::clamp(frame - since, 0.0, frame)));
    }
    m_pendingDelayMs = delay;
    m_timer->start(delay, [this] { fire(); });
}

void FrameThrottle::runNow() {
    m_timer->stop();
    fire();
}

double FrameThrottle::frameAfterLastRun(double since) const {
    if (m_streamFrameMs <= kFrameMs || since >= m_streamFrameMs || m_runs < 2)
        return kFrameMs;
    // Runs closer than a stream frame plus a display frame (timers fire late on a busy machine) were
    // driven by a stream that is still going.
    const double gap = static_cast<double>(m_lastRunMs - m_previousRunMs);
    return gap >= 0 && gap < m_streamFrameMs + kFrameMs ? m_streamFrameMs : kFrameMs;
}

void FrameThrottle::fire() {
    ++m_runs;
    m_previousRunMs = m_lastRunMs;
    m_lastRunMs = m_clock.nowMs();
    if (m_run)
        m_run();
}

} // namespace quenlor
