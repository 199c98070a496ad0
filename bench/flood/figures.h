#pragma once

#include "flood/flood_server.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace quenlor::bench {

struct Rate {
    QString name;            // as printed
    int linesPerSecond;      // 0: as fast as the socket takes them
    bool sessionLog = false; // the client logs the session to its files
};

struct ClientFigures {
    bool ran = false;
    QString error;
    PourResult pour;
    std::int64_t handled = 0;
    double seconds = 0; // from the first line poured to the end marker in the client's log
    bool drained = false;
    double cpuSeconds = 0;
    std::optional<double> framesPerSecond;
    std::optional<double> longestFrameMs;
    std::optional<double> longestFrameCpuMs;
    std::optional<double> frameCpuShare; // of one core, spent in frames
    QList<double> keyMs;                 // Return to arrival, per probe that arrived
    int probesLost = 0;
    int probesInBacklog = 0;
    QList<double> keyToolMs; // how long the key tool itself ran
    long long peakKb = -1;
    std::optional<qint64> logBytes; // what the session log wrote, when it was on
};

// The client connected and quiet: its ultimate charged (the button breathing), nothing arriving.
struct IdleFigures {
    bool ran = false;
    QString error;
    double settleSeconds = 0;     // from the charging status report to the start of the measurement
    double seconds = 0;
    double cpuSeconds = 0;        // user + system, in clock ticks
    double runSeconds = -1;       // time on a CPU from the scheduler, in nanoseconds; below 0 when unknown
    std::int64_t wakeUps = -1;    // context switches of all its threads; below 0 when unknown
    std::optional<double> framesPerSecond;
};

struct PeerFigures {
    bool ran = false;
    QString error;
    PourResult pour;
    double seconds = 0;
    double cpuSeconds = 0;
};

} // namespace quenlor::bench
