#include "session/command_history.h"

#include "platform/user_folders.h"
#include "session/history_file.h"

#include <QDir>
#include <QUrl>

namespace quenlor {

CommandHistory::~CommandHistory() {
    flush();
}

QString CommandHistory::defaultFolder() {
    return QDir(platform::UserFolders::dataFolder()).filePath(QStringLiteral("history"));
}

void CommandHistory::setStorage(const QString& folder, OneShotTimerFactory timers) {
    flush();
    m_folder = folder;
    m_timers = std::move(timers);
    m_writeTimer.reset();
}

QString CommandHistory::filePathFor(const QString& id) const {
    if (m_folder.isEmpty())
        return {};
    // Percent-encoded, so an identifier from a hand-edited preference file stays one plain file name.
    return QDir(m_folder).filePath(QString::fromLatin1(QUrl::toPercentEncoding(id)) +
                                   QStringLiteral(".json"));
}

QString CommandHistory::filePath() const {
    return m_opened ? filePathFor(m_environment) : QString();
}

void CommandHistory::openEnvironment(const QString& id) {
    if (m_opened && id == m_environment)
        return;
    flush();
    const bool first = !m_opened;
    m_environment = id;
    m_opened = true;
    const QStringList typedBefore = first ? m_entries : QStringList();
    m_entries.clear();
    m_dirty = false;
    if (!m_folder.isEmpty())
        m_entries = HistoryFile::read(filePathFor(id)).commands;
    if (!typedBefore.isEmpty()) {
        m_entries += typedBefore;
        scheduleWrite();
    }
    if (m_entries.size() > kMaxEntries)
        m_entries.remove(0, m_entries.size() - kMaxEntries);
}

void CommandHistory::append(const QString& command) {
    m_entries.append(command);
    if (m_entries.size() > kMaxEntries)
        m_entries.remove(0, m_entries.size() - kMaxEntries);
    scheduleWrite();
}

void CommandHistory::scheduleWrite() {
    if (m_folder.isEmpty())
        return;
    m_dirty = true;
    if (!m_opened)
        return;
    if (!m_writeTimer && m_timers)
        m_writeTimer = m_timers();
    // Started once per burst and never pushed back, so a steady stream of commands is still written
    // every kWriteDelayMs.
    if (m_writeTimer && !m_writeTimer->isActive())
        m_writeTimer->start(kWriteDelayMs, [this] { flush(); });
}

void CommandHistory::flush() {
    if (m_writeTimer)
        m_writeTimer->stop();
    if (!m_dirty || m_folder.isEmpty() || !m_opened)
        return;
    // A failed write leaves the flag set, so the next command or the end tries again.
    if (HistoryFile::write(filePathFor(m_environment), m_entries))
        m_dirty = false;
}

} // namespace quenlor
