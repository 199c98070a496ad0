#pragma once

#include "platform/one_shot_timer.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace quenlor {

// The commands the player sent to one server environment, oldest first, at most kMaxEntries (the
// oldest go first). Given a folder, each environment's history is a file there (see HistoryFile):
// read when the environment is opened, written a moment after a command (a burst gives one write),
// when another environment is opened and when the history ends, so a normal exit keeps every command.
class CommandHistory {
  public:
    static constexpr int kMaxEntries = 1000;
    // The most a command waits in memory before it is on disk.
    static constexpr int kWriteDelayMs = 1000;

    CommandHistory() = default;
    ~CommandHistory();
    CommandHistory(const CommandHistory&) = delete;
    CommandHistory& operator=(const CommandHistory&) = delete;

    // "history" in the per-user data folder.
    static QString defaultFolder();

    // Keeps the histories as files in `folder`; until then (and with an empty folder) the history
    // lives in memory only. `timers` gives the write delay's timer.
    void setStorage(const QString& folder, OneShotTimerFactory timers = qtOneShotTimers());

    // Makes `id`'s history the current one: what the previous environment still owes its file is
    // written first, then `id`'s file is read. Commands recorded before any environment was opened
    // are kept after the ones read. Opening the current environment again does nothing.
    void openEnvironment(const QString& id);
    const QString& environment() const { return m_environment; }

    void append(const QString& command);
    const QStringList& entries() const { return m_entries; }

    // Writes now what the file does not hold yet.
    void flush();
    bool writePending() const { return m_dirty; }
    // The current environment's file; empty without storage or before an environment is opened.
    QString filePath() const;
    QString filePathFor(const QString& id) const;

  private:
    void scheduleWrite();

    QString m_folder;
    QString m_environment;
    bool m_opened = false;
    QStringList m_entries;
    bool m_dirty = false;
    OneShotTimerFactory m_timers;
    std::unique_ptr<OneShotTimer> m_writeTimer;
};

} // namespace quenlor
