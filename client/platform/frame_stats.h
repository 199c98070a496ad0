#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>

namespace quenlor::platform {

// An opt-in frame probe for measuring the client from outside. It times how long each top-level
// window takes to handle its repaint (an update request or an expose: the widgets' paint and the
// flush to the screen) and appends one record per period to a file:
//   frames=<painted in the period> longest_us=<longest of them> longest_cpu_us=<most CPU one of them took>
//   cpu_us=<CPU all of them took> total=<painted so far> at_ms=<steady ms>
// longest_us is wall time, what the player waits, including any time the machine gave to others;
// longest_cpu_us and cpu_us are the UI thread's own CPU time (0 where the platform does not tell it). at_ms
// is the monotonic clock in milliseconds, the same one other processes on the machine read. A last record is
// written when the probe goes (and so at the end of the message loop). While it runs, the probe hands those
// two events to their receiver itself, so event filters set on a top-level window or widget do not see them.
// Off unless QUENLOR_FRAME_STATS names the file; when off nothing is installed and nothing runs.
// QUENLOR_FRAME_STATS_PERIOD_MS sets the period (default kDefaultPeriodMs).
class FrameStats final : public QObject {
    Q_OBJECT
  public:
    static constexpr int kDefaultPeriodMs = 250;

    // The probe named by QUENLOR_FRAME_STATS, owned by `parent`; null when the variable is unset or
    // empty, or when the file cannot be opened.
    static FrameStats* installFromEnvironment(QObject* parent);

    // Appends to `path`; check isOpen().
    explicit FrameStats(const QString& path, QObject* parent = nullptr, int periodMs = kDefaultPeriodMs);
    ~FrameStats() override;

    bool isOpen() const { return m_file != nullptr; }
    int periodMs() const { return m_period.interval(); }
    // Appends the record of the frames since the last one.
    void writeRecord();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::FILE* m_file = nullptr;
    QTimer m_period;
    int m_frames = 0;
    std::int64_t m_longestNs = 0;
    std::int64_t m_longestCpuNs = 0;
    std::int64_t m_cpuNs = 0;
    std::int64_t m_total = 0;
    bool m_inFrame = false;
};

} // namespace quenlor::platform
