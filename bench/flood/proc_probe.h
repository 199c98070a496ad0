#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <sys/types.h>

namespace quenlor::bench {

// CPU time (user + system) a process has used so far, in seconds; negative when it is gone.
double cpuSeconds(pid_t pid);
// The time all of a process's threads have spent on a CPU, from the scheduler (nanosecond counts, not
// clock ticks, so a few milliseconds show); negative when unknown.
double runSeconds(pid_t pid);
// Context switches (voluntary and not) of all its threads so far: how often it woke up; -1 when unknown.
long long contextSwitches(pid_t pid);
// A field of /proc/<pid>/status in kB (key with its colon, e.g. "VmRSS:"); negative when unknown.
long long statusKb(pid_t pid, const char* key);
// Peak resident memory (VmHWM) in kB; negative when unknown.
long long peakMemoryKb(pid_t pid);
// The time the process's main thread (its interface thread) has spent waiting for a processor, in
// ns; negative when unknown.
std::int64_t runQueueWaitNs(pid_t pid);
// The machine's load averages over 1, 5 and 15 minutes, as /proc/loadavg gives them.
QString loadAverage();

// The steady clock's time in ns, and the ms since such a time.
std::int64_t steadyClockNs();
double msSince(std::int64_t startNs);
// Waits, keeping the calling thread's events flowing, until the test holds or the time is up.
bool waitFor(const std::function<bool()>& done, int timeoutMs, int stepMs = 20);

// Children that must not outlive the bench, even when it is interrupted: killed from the signal
// handler and at exit.
void registerChild(pid_t pid);
void unregisterChild(pid_t pid);
void killChildren();
void installCleanupHandlers();

// The full path of a program found in PATH or the usual system folders; empty when there is none.
QString findProgram(const QString& name);

// Runs a program to its end or kills it after the timeout; its exit code, -1 on timeout or failure.
// Standard output goes into *out when given.
int runTool(const QString& program, const QStringList& arguments, int timeoutMs, QString* out = nullptr);

} // namespace quenlor::bench
