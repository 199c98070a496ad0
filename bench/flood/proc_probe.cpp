/*
 * Measures processes through Linux /proc files; each reader returns -1 when the process or field
 * is gone. Also provides steady-clock helpers and a wait loop that keeps Qt events flowing. A
 * fixed table of child pids is kept for killChildren to SIGKILL. installCleanupHandlers runs
 * killChildren on the usual termination signals and at normal exit, so started tools do not
 * outlive the bench.
 */
#include "proc_probe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace quenlor::bench {

namespace {

constexpr int kMaxChildren = 32;
// Lock-free atomic slots, with 0 meaning free, so the signal handler can read them.
std::atomic<pid_t> g_children[kMaxChildren];

void onSignal(int sig) {
    killChildren();
    // _Exit skips atexit handlers. The status follows the shell convention: 130 for SIGINT (2).
    std::_Exit(128 + sig);
}

} // namespace

double cpuSeconds(pid_t pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = f.readAll();
    // The command name may hold spaces; the fields after it do not.
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return -1;
    // Skips ") " so that index 0 is the state field, the third field of the file.
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    // Fields 14 and 15 of the file (utime, stime) are 11 and 12 after the name.
    if (fields.size() < 13)
        return -1;
    const double ticks = double(fields.at(11).toLongLong() + fields.at(12).toLongLong());
    // Converts ticks to seconds: 250 ticks at 100 per second give 2.5.
    return ticks / double(sysconf(_SC_CLK_TCK));
}

namespace {

QStringList threadFolders(pid_t pid) {
    QStringList out;
    const QString base = QStringLiteral("/proc/%1/task").arg(pid);
    // Each folder under task is one thread, the main thread included.
    for (const QString& tid : QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        out << base + u'/' + tid;
    return out;
}

} // namespace

double runSeconds(pid_t pid) {
    const QStringList threads = threadFolders(pid);
    if (threads.isEmpty())
        return -1;
    double total = 0;
    for (const QString& t : threads) {
        QFile f(t + QStringLiteral("/schedstat"));
        if (!f.open(QIODevice::ReadOnly))
            continue; // a thread that just ended
        // "<ns on a CPU> <ns waiting for one> <timeslices>"
        bool ok = false;
        // Only the first field is used. One thread whose figure cannot be parsed makes the whole
        // result unknown.
        const double ns = f.readAll().split(' ').value(0).toDouble(&ok);
        if (!ok)
            return -1;
        total += ns;
    }
    return total / 1e9;
}

long long contextSwitches(pid_t pid) {
    const QStringList threads = threadFolders(pid);
    if (threads.isEmpty())
        return -1;
    long long total = 0;
    for (const QString& t : threads) {
        QFile f(t + QStringLiteral("/status"));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : f.readAll().split('\n')) {
            // Adds both voluntary and forced switches, summed over every thread.
            if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:"))
                total += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
    }
    return total;
}

long long statusKb(pid_t pid, const char* key) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qsizetype(qstrlen(key))).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

long long peakMemoryKb(pid_t pid) {
    return statusKb(pid, "VmHWM:");
}

std::int64_t runQueueWaitNs(pid_t pid) {
    // Reads only the main thread's file, whose second field is time spent waiting for a CPU.
    QFile f(QStringLiteral("/proc/%1/task/%1/schedstat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = f.readAll().trimmed().split(' ');
    return fields.size() >= 2 ? fields.at(1).toLongLong() : -1;
}

QString loadAverage() {
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    const QList<QByteArray> parts = f.readAll().split(' ');
    // The first three fields: the 1, 5 and 15 minute load averages.
    return QStringLiteral("%1 %2 %3")
        .arg(QString::fromLatin1(parts.value(0)), QString::fromLatin1(parts.value(1)),
             QString::fromLatin1(parts.value(2)));
}

std::int64_t steadyClockNs() {
    // Monotonic time, unaffected by changes to the wall clock; only differences between calls are
    // meaningful.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double msSince(std::int64_t startNs) {
    return double(steadyClockNs() - startNs) / 1e6;
}

bool waitFor(const std::function<bool()>& done, int timeoutMs, int stepMs) {
    const std::int64_t start = steadyClockNs();
    // The condition is checked before any waiting, so one that is already true returns at once.
    // Events are processed between checks so queued signals and socket callbacks still run.
    while (!done()) {
        if (msSince(start) > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, stepMs);
        QThread::msleep(stepMs);
    }
    return true;
}

void registerChild(pid_t pid) {
    for (auto& slot : g_children) {
        pid_t empty = 0;
        // Claims the first slot holding 0; when all 32 are taken, the pid is not tracked.
        if (slot.compare_exchange_strong(empty, pid))
            return;
    }
}

void unregisterChild(pid_t pid) {
    for (auto& slot : g_children) {
        pid_t mine = pid;
        // Clears every slot holding this pid and leaves the others alone.
        slot.compare_exchange_strong(mine, 0);
    }
}

void killChildren() {
    for (auto& slot : g_children) {
        // The exchange empties each slot as it reads it, so a pid is killed only once even when
        // both the signal handler and atexit run.
        const pid_t pid = slot.exchange(0);
        if (pid > 0)
            ::kill(pid, SIGKILL);
    }
}

void installCleanupHandlers() {
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        std::signal(sig, onSignal);
    std::atexit(killChildren);
}

QString findProgram(const QString& name) {
    const QString found = QStandardPaths::findExecutable(name);
    if (!found.isEmpty())
        return found;
    // Falls back to fixed folders in case PATH lacks the games or sbin folders.
    return QStandardPaths::findExecutable(name,
                                          {QStringLiteral("/usr/games"), QStringLiteral("/usr/local/games"),
                                           QStringLiteral("/usr/bin"), QStringLiteral("/usr/sbin")});
}

int runTool(const QString& program, const QStringList& arguments, int timeoutMs, QString* out) {
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    // Output is discarded unless the caller asks for it, so an unread pipe cannot fill up.
    if (!out)
        p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start();
    if (!p.waitForStarted(timeoutMs))
        return -1;
    const pid_t pid = pid_t(p.processId());
    // Registered only while it runs, so a signal during that time kills it too.
    registerChild(pid);
    const bool finished = p.waitForFinished(timeoutMs);
    unregisterChild(pid);
    if (!finished) {
        p.kill();
        p.waitForFinished(2000);
        return -1;
    }
    if (out)
        *out = QString::fromUtf8(p.readAllStandardOutput());
    // Returns the exit code, or -1 when the tool failed to start, ran past timeoutMs or crashed.
    // timeoutMs bounds starting and finishing separately.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace quenlor::bench
