#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>

namespace quenlor {

namespace platform {
class Clock;
}

// The ability casts the player has asked for and the client still shows as pending (the hourglass on
// the quick-cast row). An entry goes away when the server reports the ability as used (on cooldown or
// not ready), when the ability leaves the list, when it has waited too long, or when a cast failure
// line names it.
class QueuedAbilities {
  public:
    explicit QueuedAbilities(const platform::Clock& clock);

    // Records the key with the current time. A key queued again keeps its place and gets the new time.
    // Blank keys are ignored.
    void queue(const QString& key);

    // Drops entries whose ability was used, is gone from the list, or stayed castable too long:
    // 180 s for the first entry plus 60 s for every entry queued before it.
    void reconcile(const QList<boost::json::object>& abilities);

    // Called for every display line: when the line reads as a failed cast, removes the entry the line
    // names (else the last queued one, else all). Returns true when the queue changed.
    bool maybeClearOnCastFailure(const QString& line);

    void clear();

    bool isQueued(const QString& key) const;
    QStringList keys() const; // in the order they were first queued
    std::optional<QString> lastQueued() const;
    bool isEmpty() const { return m_entries.isEmpty(); }

  private:
    struct Entry {
        QString key;
        std::int64_t queuedAtMs = 0;
    };

    qsizetype indexOf(const QString& key) const;
    void remove(const QString& key);

    const platform::Clock& m_clock;
    QList<Entry> m_entries;
    std::optional<QString> m_last;
};

} // namespace quenlor
