/*
 * Runs external programs as child processes with at most m_parallel alive at once, writing any
 * input to each one's stdin as it starts. start waits on the oldest jobs when the limit is
 * reached; finish waits on the rest and returns every failure recorded so far; the destructor
 * calls finish.
 */
#include "media_jobs.h"

namespace quenlor::artgen {

// A count below 1 becomes 1, so start always leaves room for one job.
MediaJobs::MediaJobs(int parallel) : m_parallel(parallel < 1 ? 1 : parallel) {}

MediaJobs::~MediaJobs() {
    finish();
}

void MediaJobs::start(const QString& program, const QStringList& arguments, const QByteArray& input,
                      const QString& workingFolder) {
    // With m_parallel 4, a fifth start blocks until the first job ends.
    while (m_running.size() >= m_parallel) {
        auto oldest = m_running.takeFirst();
        reap(*oldest);
    }
    auto job = std::make_shared<Job>();
    job->process = std::make_unique<QProcess>();
    job->label = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
    job->process->setProcessChannelMode(QProcess::MergedChannels);
    if (!workingFolder.isEmpty())
        job->process->setWorkingDirectory(workingFolder);
    job->process->start(program, arguments);
    if (!input.isEmpty() && job->process->waitForStarted(10000)) {
        // Feed it all now: without an event loop the pipe only moves while we wait on it.
        job->process->write(input);
        while (job->process->bytesToWrite() > 0 && job->process->waitForBytesWritten(60000)) {
        }
    }
    // Stdin is closed even without input, so a reader sees end of file.
    job->process->closeWriteChannel();
    m_running << job;
}

void MediaJobs::reap(Job& job) {
    QProcess& p = *job.process;
    const bool finished = p.waitForFinished(120000);
    // A 120 s timeout, a crash or a nonzero exit each counts; the message keeps the label's first
    // 160 and the output's last 400 characters.
    if (!finished || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_failures << job.label.left(160) + QStringLiteral(": ") +
                          QString::fromLocal8Bit(p.readAll()).right(400).trimmed();
    }
}

QStringList MediaJobs::finish() {
    while (!m_running.isEmpty()) {
        auto job = m_running.takeFirst();
        reap(*job);
    }
    return m_failures;
}

} // namespace quenlor::artgen
