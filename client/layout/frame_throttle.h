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
//
// Paced (`paceStreams`), a steady stream of requests is served at the slower stream rate instead:
// once two runs came in close succession, the next waits for a whole stream frame after the last.
// A request after a quiet stream frame runs at once, and a lone follow-up waits one display frame
// as before, so a single line or a reply to a command shows without added delay.
class FrameThrottle : public QObject {
    Q_OBJECT
  public:
    static constexpr double kFrameMs = 1000.0 / 60.0;
    // The pace of the outputs while lines pour in: a flood replaces every visible row in every frame,
    // so each frame costs a full layout and paint, and 30 of them a second read as smoothly.
    static constexpr double kStreamFrameMs = 1000.0 / 30.0;

    FrameThrottle(const platform::Clock& clock, std::function<void()> run,
                  OneShotTimerFactory timers = qtOneShotTimers(), QObject* parent = nullptr);

    void request();
    // Runs now (a resize that must be laid out before it is painted); a pending request is served too.
    void runNow();
    bool isPending() const { return m_timer->isActive(); }
    // Serves a steady stream at one run per `streamFrameMs` (longer than a display frame).
    void paceStreams(double streamFrameMs) { m_streamFrameMs = streamFrameMs; }
    int runCount() const { return m_runs; }
    // Delay chosen for the pending request, for tests.
    int pendingDelayMs() const { return m_pendingDelayMs; }

  private:
    void fire();
    // The frame the next run waits for after the last: the stream's while runs follow closely.
    double frameAfterLastRun(double since) const;

    const platform::Clock& m_clock;
    std::function<void()> m_run;
    std::unique_ptr<OneShotTimer> m_timer;
    int m_pendingDelayMs = 0;
    double m_streamFrameMs = kFrameMs;
    int m_runs = 0;
    std::int64_t m_lastRunMs = 0;
    std::int64_t m_previousRunMs = 0;
};

} // namespace quenlor
