#pragma once

#include <QList>
#include <QString>
#include <boost/json/object.hpp>
#include <optional>

namespace quenlor {

// What a status update sets off in the rest of the game screen, called in this order by applyUpdate.
class StatusTriggers {
  public:
    virtual ~StatusTriggers() = default;
    virtual void captureMap() = 0; // reads the merged snapshot; failures are the implementer's to swallow
    virtual void reconcileQueuedAbilities(const QList<boost::json::object>& abilities) = 0;
    virtual void markNeedsRebuild() = 0;
    virtual void evaluateCombatState(const boost::json::object& update) = 0;
    virtual void maybeRefreshMap(const boost::json::object& update) = 0;
    virtual void updateAmbientSfxFromStats() = 0;
    virtual void syncTravelVideoController(const std::optional<QString>& mapType) = 0;
};

// The player's state merged from every "__STATS__ " line. A key stays until a later update gives it
// another non-null value; the ability list always reflects the latest update alone.
class StatusSnapshot {
  public:
    void applyUpdate(const boost::json::object& update, StatusTriggers& triggers);

    const boost::json::object* stats() const { return m_stats ? &*m_stats : nullptr; }
    const QList<boost::json::object>& abilities() const { return m_abilities; }
    void clear();

    // The objects of the first of "nonweapon_abilities", "abilities_nonweapon", "abilities",
    // "castable_abilities" that is a list holding at least one object.
    static QList<boost::json::object> chooseAbilities(const boost::json::object& update);

  private:
    std::optional<boost::json::object> m_stats;
    QList<boost::json::object> m_abilities;
};

} // namespace quenlor
