/*
 * Asks the server for a fresh map when the map's identity changes. maybeRefreshMap builds a key
 * from map type, room and area. On a key different from the last one, it starts the single timer,
 * which sends "map_ui" after kRequestDelayMs. cancel stops a pending request. reset also forgets
 * the key, so the next update requests a map again.
 */
#include "map/map_refresher.h"

#include "platform/json_text.h"

namespace quenlor {

namespace {

using json::firstPresent;
using json::textOf;

} // namespace

MapRefresher::MapRefresher(std::function<bool(const QString&)> sendRaw, OneShotTimerFactory timers,
                           QObject* parent)
    : QObject(parent), m_sendRaw(std::move(sendRaw)), m_timer(timers()) {}

QString MapRefresher::refreshKey(const boost::json::object& update) {
    const boost::json::value* type = json::field(update, "map_type");
    // A top-level "map_type" takes precedence over the map object's "type".
    if (!type) {
        if (const auto* map = update.if_contains("map"); map && map->is_object())
            type = json::field(map->get_object(), "type");
    }
    const auto* room = firstPresent(update, {"room_id", "rid", "room"});
    const auto* area = firstPresent(update, {"area", "zone", "location_type"});
    // The three parts are joined with '|', so any one of them changing gives a new key. The lists
    // of names accept alternative field names, taking the first present.
    return textOf(type) + u'|' + textOf(room) + u'|' + textOf(area);
}

void MapRefresher::maybeRefreshMap(const boost::json::object& update) {
    QString key = refreshKey(update);
    if (key == m_lastMapKey)
        return;
    m_lastMapKey = std::move(key);
    requestMap();
}

void MapRefresher::requestMap() {
    m_timer->start(kRequestDelayMs, [this] { fire(); });
}

void MapRefresher::cancel() {
    m_timer->stop();
}

void MapRefresher::reset() {
    m_lastMapKey.clear();
    cancel();
}

void MapRefresher::fire() {
    // Without a send function, firing does nothing. The result of the send is not used.
    if (m_sendRaw)
        m_sendRaw(QStringLiteral("map_ui\n"));
}

} // namespace quenlor
