#pragma once

#include "audio/boss_video.h"
#include "audio/travel_video.h"
#include "session/control_event.h"

#include <QObject>
#include <boost/json/object.hpp>
#include <functional>
#include <optional>

namespace quenlor {

// The game screen's videos: the travel loop in the minimap and the boss clip in its overlay, with
// the life of their players across connects, reconnects and teardown.
class VideoDirector : public QObject {
    Q_OBJECT
  public:
    // Where the travel decision's inputs come from.
    struct TravelInputs {
        std::function<bool()> connected;
        std::function<const boost::json::object*()> stats;
    };

    explicit VideoDirector(platform::VideoPlayerFactory* factory, QObject* parent = nullptr);

    void setScreenShownCheck(std::function<bool()> shown);
    void setTravelInputs(TravelInputs inputs) { m_inputs = std::move(inputs); }
    void setResolver(BossVideoController::Resolver resolver) { m_boss.setResolver(std::move(resolver)); }

    // After every status update with the update's map type, and at session start without one.
    void syncTravelVideoController(const std::optional<QString>& mapType);
    bool shouldShowTravelVideoOverlay(const std::optional<QString>& mapType) const;
    // A status update: the travel loop follows the update's own map type.
    void handleStatusUpdate(const boost::json::object& update);
    // The boss clip's control line, and its decoded payload.
    static const ControlEvent kBossVideoLine;
    void handleBossVideoEvent(const boost::json::object& payload);
    void closeBossVideo() { m_boss.close(); }

    // The connection dropped: the travel players go.
    void onDisconnected();
    // A new connection: the boss clip and the travel players go.
    void resetForReconnect();
    // The screen is torn down: every player goes.
    void teardown();

    TravelVideoController& travel() { return m_travel; }
    const TravelVideoController& travel() const { return m_travel; }
    BossVideoController& boss() { return m_boss; }
    const BossVideoController& boss() const { return m_boss; }

  signals:
    // Something the screen composition shows changed (overlay shown or hidden, players in or out).
    void stateChanged();
    void travelFrameChanged();
    void bossFrameChanged();

  private:
    TravelInputs m_inputs;
    TravelVideoController m_travel;
    BossVideoController m_boss;
};

} // namespace quenlor
