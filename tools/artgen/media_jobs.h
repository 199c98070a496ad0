#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

namespace quenlor::artgen {

// Encoder runs (ffmpeg, zip) started in the background while drawing goes on; at most `parallel`
// at once. A job may be fed bytes on its standard input.
class MediaJobs {
  public:
    explicit MediaJobs(int parallel);
    ~MediaJobs();

    void start(const QString& program, const QStringList& arguments, const QByteArray& input = {},
               const QString& workingFolder = {});
    // Waits for every job; returns one line per failed job.
    QStringList finish();

  private:
    struct Job {
        std::unique_ptr<QProcess> process;
        QString label;
    };
    void reap(Job& job);

    int m_parallel;
    QList<std::shared_ptr<Job>> m_running;
    QStringList m_failures;
};

} // namespace quenlor::artgen
