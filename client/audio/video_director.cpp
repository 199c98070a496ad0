/*
 * Owns the travel and boss controllers, forwards their signals as its own, and routes session
 * events to them. The travel decision pulls "connected" and the stats snapshot from injected
 * callbacks when asked. The connection events release the travel players, and the reset and
 * teardown paths reset the boss clip as well.
 */
#include "audio/video_director.h"

#include "audio/video_rules.h"
#include "session/status_snapshot.h"

namespace quenlor {

const ControlEvent VideoDirector::kBossVideoLine{QStringLiteral("__VIDEO__ "), QStringLiteral("[VIDEO]"),
                                                QStringLiteral("boss video")};

VideoDirector::VideoDirector(platform::VideoPlayerFactory* factory, QObject* parent)
    : QObject(parent), m_travel(factory), m_boss(factory) {
    connect(&m_travel, &TravelVideoController::stateChanged, this, &VideoDirector::stateChanged);
    connect(&m_travel, &TravelVideoController::frameChanged, this, &VideoDirector::travelFrameChanged);
    connect(&m_boss, &BossVideoController::stateChanged, this, &VideoDirector::stateChanged);
    connect(&m_boss, &BossVideoController::frameChanged, this, &VideoDirector::bossFrameChanged);
}

void VideoDirector::setScreenShownCheck(std::function<bool()> shown) {
    m_travel.setScreenShownCheck(std::move(shown));
}

bool VideoDirector::shouldShowTravelVideoOverlay(const std::optional<QString>& mapType) const {
    // A missing callback counts as disconnected and no snapshot. With connected false, the
    // character-creation case can no longer make the overlay show.
    const bool connected = m_inputs.connected && m_inputs.connected();
    const boost::json::object* stats = m_inputs.stats ? m_inputs.stats() : nullptr;
    return quenlor::shouldShowTravelVideoOverlay(connected, stats, mapType);
}

void VideoDirector::syncTravelVideoController(const std::optional<QString>& mapType) {
    m_travel.sync(shouldShowTravelVideoOverlay(mapType));
}

void VideoDirector::handleStatusUpdate(const boost::json::object& update) {
    // The update's own map type, as StatusSnapshot::mapTypeOf reports it, is passed on unchanged.
    // When it is present, it takes precedence over the snapshot's map_type in the rule.
    syncTravelVideoController(StatusSnapshot::mapTypeOf(update));
}

void VideoDirector::handleBossVideoEvent(const boost::json::object& payload) {
    m_boss.handleEvent(payload);
}

// Only the travel players go here; a boss clip that is already playing is left as it is.
void VideoDirector::onDisconnected() {
    m_travel.release();
}

void VideoDirector::resetForReconnect() {
    m_boss.reset();
    m_travel.release();
}

void VideoDirector::teardown() {
    m_travel.release();
    // A clip with sound must not play on after the screen is gone.
    m_boss.reset();
}

} // namespace quenlor
