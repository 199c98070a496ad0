#pragma once

#include "audio/video_player_disposal.h"
#include "platform/video_player.h"

#include <QObject>
#include <functional>
#include <memory>

namespace quenlor {

// The travel clip in the minimap: two players of the same clip, one visible. Shortly before the
// visible one ends, the other starts from the beginning and becomes the visible one while the first
// fades out and is paused, so the loop never shows a seam or an empty picture.
class TravelVideoController : public QObject {
    Q_OBJECT
  public:
    // Runs a task after a delay on the event loop; tests replace it to step time themselves.
    using Scheduler = std::function<void(int delayMs, std::function<void()> task)>;

    explicit TravelVideoController(platform::VideoPlayerFactory* factory, QObject* parent = nullptr);
    ~TravelVideoController() override;

    void setScreenShownCheck(std::function<bool()> shown) { m_screenShown = std::move(shown); }
    void setScheduler(Scheduler scheduler) { m_schedule = std::move(scheduler); }

    // Makes the players follow the decision: created and started when the clip should show, released
    // when not.
    void sync(bool shouldShow);
    // Both players out of the state, the state back to its start, then both disposed.
    void release();

    bool hasPlayers() const { return m_a || m_b; }
    platform::VideoPlayer* travelVideoA() const { return m_a.get(); }
    platform::VideoPlayer* travelVideoB() const { return m_b.get(); }
    // Which player is the visible one.
    bool travelActiveIsA() const { return m_activeIsA; }
    // Target opacities of the two pictures; the view animates towards them.
    double travelOpacityA() const { return m_opacityA; }
    double travelOpacityB() const { return m_opacityB; }
    // A cross-fade is under way.
    bool travelSwitching() const { return m_switching; }
    // Times the visible player was handed over.
    int switchCount() const { return m_switchCount; }

  signals:
    // Players created or released, or the visible one changed.
    void stateChanged();
    // A player has a new frame or position.
    void frameChanged();

  private:
    void onPlayerChanged(bool isA);
    bool screenShown() const { return !m_screenShown || m_screenShown(); }
    void schedule(int delayMs, std::function<void()> task);

    platform::VideoPlayerFactory* m_factory;
    std::function<bool()> m_screenShown;
    Scheduler m_schedule;
    VideoPlayerDisposal m_disposal;
    std::unique_ptr<platform::VideoPlayer> m_a;
    std::unique_ptr<platform::VideoPlayer> m_b;
    bool m_activeIsA = true;
    double m_opacityA = 1.0;
    double m_opacityB = 0.0;
    bool m_switching = false;
    // Bumped on every release, so tasks scheduled for released players do nothing.
    quint64 m_generation = 0;
    int m_switchCount = 0;
};

} // namespace quenlor
