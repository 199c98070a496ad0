#pragma once

#include "platform/one_shot_timer.h"

#include <QObject>
#include <QString>
#include <boost/json/object.hpp>
#include <functional>
#include <memory>

namespace quenlor {

// Asks the server for a fresh map when the player's map type, room or area changes. Requests are
// debounced: several changes within 150 ms give one "map_ui" line, 150 ms after the last change.
class MapRefresher : public QObject {
    Q_OBJECT
  public:
    static constexpr int kRequestDelayMs = 150;

    // sendRaw writes a line straight to the connection (no echo, no history) and returns false when
    // there is no connection; a request that finds none is not retried.
    explicit MapRefresher(std::function<bool(const QString&)> sendRaw,
                          OneShotTimerFactory timers = qtOneShotTimers(), QObject* parent = nullptr);

    // With the decoded object of one status line (not the merged snapshot).
    void maybeRefreshMap(const boost::json::object& update);
    void requestMap();
    void cancel();
    void reset(); // forgets the key and cancels a pending request

    const QString& lastMapKey() const { return m_lastMapKey; }
    bool isRequestPending() const { return m_timer->isActive(); }

    // "map_type" (or the map object's "type") | room | area, each as text, absent as "".
    static QString refreshKey(const boost::json::object& update);

  private:
    void fire();

    std::function<bool(const QString&)> m_sendRaw;
    QString m_lastMapKey;
    std::unique_ptr<OneShotTimer> m_timer; // restarting replaces the pending request
};

} // namespace quenlor
