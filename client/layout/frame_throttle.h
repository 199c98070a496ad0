#pragma once

#include <QObject>
#include <QtGlobal>
#include <cstdint>
#include <functional>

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
    // Runs a task after a delay on the event loop; tests replace it to step time themselves.
    using Scheduler = std::function<void(int delayMs, std::function<void()> task)>;

    FrameThrottle(const platform::Clock& clock, std::function<void()> run, QObject* parent = nullptr);

    void setScheduler(Scheduler scheduler) { m_schedule = std::move(scheduler); }

    void request();
    // Runs now (a resize that must be laid out before it is painted); a pending request is served too.
    void runNow();
    bool isPending() const { return m_pending; }
    // Delay chosen for the pending request, for tests.
    int pendingDelayMs() const { return m_pendingDelayMs; }

  private:
    void fire();

    const platform::Clock& m_clock;
    std::function<void()> m_run;
    Scheduler m_schedule;
    bool m_pending = false;
    int m_pendingDelayMs = 0;
    // Bumped when a pending run is served early, so its scheduled task does nothing.
    quint64 m_generation = 0;
    bool m_hasRun = false;
    std::int64_t m_lastRunMs = 0;
};

} // namespace quenlor
