#pragma once

#include "map/map_refresher.h"
#include "session/session_ports.h"

#include <QObject>
#include <QStringList>
#include <boost/json/object.hpp>
#include <functional>
#include <optional>

namespace quenlor {

// What the game screen keeps of the map between status lines: the last good text map and its type,
// whether the map overlay is open, and the debounced request for a fresh map.
class MapState : public QObject, public MapOverlaySwitch {
    Q_OBJECT
  public:
    // sendRaw writes "map_ui" straight to the connection; false when there is none.
    explicit MapState(std::function<bool(const QString&)> sendRaw, QObject* parent = nullptr);

    const QStringList& lastMapLines() const { return m_lastMapLines; }
    const std::optional<QString>& lastMapType() const { return m_lastMapType; }
    bool overlayOpen() const override { return m_overlayOpen; }
    MapRefresher& refresher() { return m_refresher; }

    // Takes the map out of the merged snapshot; a malformed or empty one keeps the last good map.
    void capture(const boost::json::object* stats);
    // With one status line: a new map, room or area asks the server for a fresh map.
    void maybeRefresh(const boost::json::object& update) { m_refresher.maybeRefreshMap(update); }
    // A status update: the map is taken from the merged snapshot first, then a refresh may be asked.
    void handleStatusUpdate(const boost::json::object& update, const boost::json::object& merged);

    void toggleOverlay();
    void closeOverlay() override;

    // A new session: no map, no pending request, the overlay closed. `clearShown` is false when the
    // screen is gone and only the timers matter.
    void resetForReconnect(bool clearShown);
    // Teardown: only the pending request goes.
    void cancel() { m_refresher.cancel(); }

  signals:
    void changed();

  private:
    QStringList m_lastMapLines;
    std::optional<QString> m_lastMapType;
    MapRefresher m_refresher;
    bool m_overlayOpen = false;
};

} // namespace quenlor
