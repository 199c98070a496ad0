#pragma once

#include <QList>
#include <QString>
#include <boost/json/object.hpp>
#include <optional>

namespace quenlor {

// The player's state merged from every "__STATS__ " line. A key stays until a later update gives it
// another non-null value (at most kMaxKeys keys); the ability list always reflects the latest update alone.
class StatusSnapshot {
  public:
    // Keys kept, far above the few dozen a status report carries: past it a new key is dropped (one
    // log line per update) while the keys already kept go on updating.
    static constexpr qsizetype kMaxKeys = 4096;

    // Merges the update and takes its ability list; what the update sets off elsewhere is the
    // session's to announce once this returns.
    void applyUpdate(const boost::json::object& update);

    const boost::json::object* stats() const { return m_stats ? &*m_stats : nullptr; }
    const QList<boost::json::object>& abilities() const { return m_abilities; }
    void clear();

    // The objects of the first of "nonweapon_abilities", "abilities_nonweapon", "abilities",
    // "castable_abilities" that is a list holding at least one object.
    static QList<boost::json::object> chooseAbilities(const boost::json::object& update);
    // The update's own "map_type", lower-cased; none when it has none (the snapshot's older one does
    // not count).
    static std::optional<QString> mapTypeOf(const boost::json::object& update);

  private:
    std::optional<boost::json::object> m_stats;
    QList<boost::json::object> m_abilities;
};

} // namespace quenlor
