#pragma once

#include "output/output_buffer.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace quenlor {

namespace platform {
class Clock;
class LogFileWriter;
} // namespace platform

// The session log: while on, every line any followed output takes is appended to two files per
// server environment and day in one folder, "<environment>-<yyyy-MM-dd>.txt" with the text as shown
// and ".html" with its colours, a page of its own that a browser opens. The command echo is among the
// lines, so a command typed at the password prompt is there only as its masked echo. The files are
// written on the writer's thread; the first failure stops logging and is reported once.
class SessionLog : public QObject {
    Q_OBJECT
  public:
    // `environment` names the server environment of each line as it arrives.
    SessionLog(const platform::Clock& clock, std::function<QString()> environment, QObject* parent = nullptr);
    ~SessionLog() override;

    // The folder the files go to; made when logging starts.
    void setFolder(const QString& folder) {
        m_folder = folder;
        m_folderReady = false;
    }
    const QString& folder() const { return m_folder; }
    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }

    // From now on the lines this output takes are logged while logging is on.
    void follow(OutputBuffer& buffer);
    void appendLine(const OutputLinePtr& line);
    // Returns once every line so far is in its files.
    void flush();

    // The files of an environment and day, without the extension.
    QString basePath(const QString& environment, const QDate& day) const;
    // An environment's name made safe for a file name: letters, digits, '-', '_' and '.', never a
    // leading dot, never empty.
    static QString safeName(const QString& environment);
    // One line as it goes into each file.
    static QString textLine(const OutputLine& line);
    static QString htmlLine(const OutputLine& line);
    static QString htmlHeader(const QString& title);

  signals:
    // Writing failed and logging stopped: one line for the main output.
    void stopped(const QString& notice);

  private:
    void fail(const QString& path, const QString& reason);

    const platform::Clock& m_clock;
    std::function<QString()> m_environment;
    QString m_folder;
    bool m_enabled = false;
    bool m_folderReady = false;
    // The files of the environment and day of the last line, and the span of that day.
    QString m_base;
    QString m_baseEnvironment;
    QString m_htmlHeader;
    qint64 m_dayStartMs = 0;
    qint64 m_dayEndMs = 0;
    std::unique_ptr<platform::LogFileWriter> m_writer;
};

} // namespace quenlor
