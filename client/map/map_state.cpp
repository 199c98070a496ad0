/*
 * Holds the map the game screen shows between status lines. Each status update first copies the
 * map out of the merged snapshot, then hands the single line to the refresher. Overlay changes and
 * full resets emit changed().
 */
#include "map/map_state.h"

#include "map/map_capture.h"

namespace quenlor {

MapState::MapState(std::function<bool(const QString&)> sendRaw, QObject* parent)
    : QObject(parent), m_refresher(std::move(sendRaw)) {}

void MapState::capture(const boost::json::object* stats) {
    try {
        captureLastMap(stats, m_lastMapLines, m_lastMapType);
    } catch (...) {
        // A malformed map keeps the last good one.
    }
}

void MapState::handleStatusUpdate(const boost::json::object& update, const boost::json::object& merged) {
    capture(&merged);
    maybeRefresh(update);
}

void MapState::toggleOverlay() {
    m_overlayOpen = !m_overlayOpen;
    emit changed();
}

void MapState::closeOverlay() {
    m_overlayOpen = false;
    emit changed();
}

void MapState::resetForReconnect(bool clearShown) {
    m_refresher.reset();
    // Without clearShown, only the refresher is reset: the map and overlay stay, and changed() is
    // not emitted.
    if (!clearShown)
        return;
    m_lastMapLines.clear();
    m_lastMapType.reset();
    m_overlayOpen = false;
    emit changed();
}

} // namespace quenlor
