#include "platform/frame_stats.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#if defined(Q_OS_UNIX)
#include <ctime>
#endif

namespace quenlor::platform {

namespace {

std::int64_t steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The CPU time of the calling thread; 0 where the platform does not tell it.
std::int64_t threadCpuNs() {
#if defined(Q_OS_UNIX)
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) == 0)
        return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
#endif
    return 0;
}

} // namespace

FrameStats* FrameStats::installFromEnvironment(QObject* parent) {
    const QString path = qEnvironmentVariable("QUENLOR_FRAME_STATS");
    if (path.isEmpty())
        return nullptr;
    // A shorter period makes the records a heartbeat of the interface thread: a record late by more
    // than its period shows how long the thread was busy elsewhere.
    const int periodMs = qEnvironmentVariableIntValue("QUENLOR_FRAME_STATS_PERIOD_MS");
    auto* stats = new FrameStats(path, parent, periodMs > 0 ? periodMs : kDefaultPeriodMs);
    if (!stats->isOpen()) {
        delete stats;
        return nullptr;
    }
    return stats;
}

FrameStats::FrameStats(const QString& path, QObject* parent, int periodMs) : QObject(parent) {
    m_file = std::fopen(QFile::encodeName(path).constData(), "a");
    if (!m_file)
        return;
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
    connect(&m_period, &QTimer::timeout, this, &FrameStats::writeRecord);
    m_period.start(periodMs);
}

FrameStats::~FrameStats() {
    if (!m_file)
        return;
    writeRecord();
    std::fclose(m_file);
}

void FrameStats::writeRecord() {
    if (!m_file)
        return;
    std::fprintf(m_file, "frames=%d longest_us=%lld longest_cpu_us=%lld cpu_us=%lld total=%lld at_ms=%lld\n",
                 m_frames, static_cast<long long>(m_longestNs / 1000),
                 static_cast<long long>(m_longestCpuNs / 1000), static_cast<long long>(m_cpuNs / 1000),
                 static_cast<long long>(m_total), static_cast<long long>(steadyNs() / 1'000'000));
    std::fflush(m_file);
    m_frames = 0;
    m_longestNs = 0;
    m_longestCpuNs = 0;
    m_cpuNs = 0;
}

bool FrameStats::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::UpdateRequest && type != QEvent::Expose) || m_inFrame)
        return false;
    // The widgets' repaint runs on the top-level widget's update request; an expose, and an update
    // requested from the window itself, run on its native window.
    const bool topLevelWindow = watched->isWindowType() && !static_cast<QWindow*>(watched)->parent();
    const bool topLevelWidget = type == QEvent::UpdateRequest && watched->isWidgetType() &&
                                static_cast<QWidget*>(watched)->isWindow();
    if (!topLevelWindow && !topLevelWidget)
        return false;
    // The receiver handles the event here, inside the measurement, and the filter reports it handled.
    m_inFrame = true;
    const std::int64_t start = steadyNs();
    const std::int64_t startCpu = threadCpuNs();
    watched->event(event);
    const std::int64_t took = steadyNs() - start;
    const std::int64_t cpu = threadCpuNs() - startCpu;
    m_longestCpuNs = std::max(m_longestCpuNs, cpu);
    m_cpuNs += cpu;
    m_inFrame = false;
    ++m_frames;
    ++m_total;
    m_longestNs = std::max(m_longestNs, took);
    return true;
}

} // namespace quenlor::platform
