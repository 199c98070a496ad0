/*
 * Formats and prints the bench's results, one "[flood]" line at a time through say(). report()
 * walks the rates in order and pairs each with the client figures at the same index and, where
 * present and run, the peer figures at that index. Each figure is turned into text with the
 * English locale and placed beside a target that a NaN never meets, so anything unmeasured reads
 * "n/a" and "MISSED". reportIdle() does the same for the single idle measurement.
 */
#include "flood/report.h"

#include <QFile>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quenlor::bench {

// The flush after every line makes each result appear at once, even when stdout is a pipe or a
// file and would otherwise be buffered.
void say(const QString& line) {
    std::fprintf(stdout, "[flood] %s\n", qPrintable(line));
    std::fflush(stdout);
}

namespace {

// The list is taken by value so the sort leaves the caller's list alone. Example: {3, 1, 2} sorts
// to 1, 2, 3 and gives 2; {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5. An empty list gives NaN.
double median(QList<double> values) {
    if (values.isEmpty())
        return NAN;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

// Rounds to the nearest whole number, then groups the digits: 20000.4 becomes "20,000".
QString thousands(double value) {
    return QLocale(QLocale::English).toString(qint64(std::llround(value)));
}

} // namespace

// Example: number(1234.567, 1) gives "1,234.6".
QString number(double value, int decimals) {
    if (std::isnan(value))
        return QStringLiteral("n/a");
    return QLocale(QLocale::English).toString(value, 'f', decimals);
}


namespace {

// Median and maximum are rounded to whole milliseconds; the backlog and lost counts are added only
// when they are nonzero.
QString keyFigure(const ClientFigures& c) {
    if (c.keyMs.isEmpty())
        return QStringLiteral("n/a (no probe arrived)");
    QString s =
        QStringLiteral("median %1 ms, max %2 ms over %3 presses")
            .arg(number(median(c.keyMs), 0), number(*std::max_element(c.keyMs.begin(), c.keyMs.end()), 0))
            .arg(c.keyMs.size());
    if (c.probesInBacklog)
        s += QStringLiteral(" (%1 of them while the client worked off its backlog after the pour)")
                 .arg(c.probesInBacklog);
    if (c.probesLost)
        s += QStringLiteral(", %1 never arrived").arg(c.probesLost);
    return s;
}

// "target <= 15 %: met" and the like; a figure that could not be measured meets nothing.
QString target(double value, double limit, bool atMost, const QString& shown) {
    // A NaN fails both comparisons, so it is never met; atMost chooses between an upper and a
    // lower limit.
    const bool met = !std::isnan(value) && (atMost ? value <= limit : value >= limit);
    return QStringLiteral("target %1 %2: %3")
        .arg(atMost ? QStringLiteral("<=") : QStringLiteral(">="), shown,
             met ? QStringLiteral("met") : QStringLiteral("MISSED"));
}

} // namespace

// Reads clients.at(i) for every rate, so clients must hold at least one entry per rate; peers may
// be shorter. The baselines cover only the first three rates: for the fourth, value() gives "n/a"
// in the CPU line and an empty text in the key line.
void report(const QList<Rate>& rates, const QList<ClientFigures>& clients, const QList<PeerFigures>& peers,
            const QString& windowSize) {
    // What the client measured before this bench existed, for comparison.
    const QStringList baselineCpu{QStringLiteral("37 %"), QStringLiteral("74 %"), QStringLiteral("100 %")};
    const QStringList baselineKey{QStringLiteral("11 ms"), QStringLiteral("27 ms"),
                                  QStringLiteral("1,400 ms")};
    say(QString());
    say(QStringLiteral(
            "client window %1 under Xvfb, debug log to a file; peer tt++ in a detached 200x50 tmux pane")
            .arg(windowSize.isEmpty() ? QStringLiteral("of unknown size") : windowSize));
    for (qsizetype i = 0; i < rates.size(); ++i) {
        const Rate& rate = rates.at(i);
        const ClientFigures& c = clients.at(i);
        // A rate of 0 is the unpaced pour, the only case where the key latency has a target.
        const bool overload = rate.linesPerSecond == 0;
        const bool at20k = rate.linesPerSecond == 20000;
        say(QStringLiteral("--- %1 ---").arg(rate.name));
        if (!c.error.isEmpty())
            say(QStringLiteral("client: %1").arg(c.error));
        // Uses the server's own start and end stamps; the line is skipped when the pour never
        // ended or took no time.
        const double pourSeconds = double(c.pour.endNs - c.pour.startNs) / 1e9;
        if (c.pour.ended && pourSeconds > 0)
            say(QStringLiteral("offered: %1 lines in %2 s = %3 lines/s (%4 MB/s), %5 status reports")
                    .arg(thousands(double(c.pour.lines)), number(pourSeconds, 2),
                         thousands(double(c.pour.lines) / pourSeconds),
                         number(double(c.pour.bytes) / pourSeconds / 1e6, 1))
                    .arg(c.pour.statusReports));
        if (c.seconds > 0) {
            say(QStringLiteral("client lines handled: %1 in %2 s = %3 lines/s%4")
                    .arg(thousands(double(c.handled)), number(c.seconds, 2),
                         thousands(double(c.handled) / c.seconds),
                         c.drained ? QString() : QStringLiteral(" (stopped waiting before the end marker)")));
            // Example: 0.75 s of CPU over 5 s is 15 %, which just meets the "<= 15 %" target at
            // 20k.
            const double cpuPercent = 100.0 * c.cpuSeconds / c.seconds;
            say(QStringLiteral("client CPU at %1: %2 % of one core (%3)")
                    .arg(rate.name, number(cpuPercent),
                         at20k
                             ? target(cpuPercent, 15, true, QStringLiteral("15 %")) +
                                   QStringLiteral(", baseline ") + baselineCpu.value(i, QStringLiteral("n/a"))
                             : QStringLiteral("no target, baseline ") + baselineCpu.value(i)));
        }
        // Example: 0.75 s of CPU over 100,000 handled lines is 7.5 us a line; with no lines
        // handled it is NaN.
        const double clientUs = c.handled > 0 ? 1e6 * c.cpuSeconds / double(c.handled) : NAN;
        // Only a peer run that exists for this index and ran is used. The session-log rate gets no
        // peer run, so its peer figure is NaN.
        const PeerFigures* p = i < peers.size() && peers.at(i).ran ? &peers.at(i) : nullptr;
        const double peerUs = p && p->pour.lines > 0 ? 1e6 * p->cpuSeconds / double(p->pour.lines) : NAN;
        // A NaN on either side makes the ratio NaN. Example: peer 30 us / client 7.5 us = 4.00x,
        // which misses ">= 5x".
        const double ratio = peerUs / clientUs;
        say(QStringLiteral("CPU per line at %1: client %2 us, peer (tt++ + tmux) %3 us, peer/client %4 "
                           "(%5, baseline 1.5x to 3.8x)")
                .arg(rate.name, number(clientUs, 2), number(peerUs, 2),
                     std::isnan(ratio) ? number(ratio) : number(ratio, 2) + u'x',
                     target(ratio, 5, false, QStringLiteral("5x"))));
        if (p)
            say(QStringLiteral("peer: %1 lines in %2 s = %3 lines/s, %4 s of CPU")
                    .arg(thousands(double(p->pour.lines)), number(p->seconds, 2),
                         thousands(double(p->pour.lines) / p->seconds), number(p->cpuSeconds, 2)));
        else if (i < peers.size() && !peers.at(i).error.isEmpty())
            say(QStringLiteral("peer: %1").arg(peers.at(i).error));
        // Missing optionals become NaN, so they print "n/a" and miss their targets.
        const double fps = c.framesPerSecond.value_or(NAN);
        const double longest = c.longestFrameMs.value_or(NAN);
        say(QStringLiteral("frames at %1: %2 per second (%3), longest %4 ms (%5); the most UI-thread CPU one "
                           "frame took: %6 ms")
                .arg(rate.name, number(fps),
                     at20k ? target(fps, 60, true, QStringLiteral("60")) : QStringLiteral("no target"),
                     number(longest),
                     at20k ? target(longest, 16, true, QStringLiteral("16 ms")) : QStringLiteral("no target"),
                     number(c.longestFrameCpuMs.value_or(NAN))));
        // frameCpuShare is a fraction of one core: 0.04 prints as 4 %, beside the client's total
        // share.
        if (c.frameCpuShare && c.seconds > 0)
            say(QStringLiteral("painting at %1: %2 % of one core went into frames, of the client's %3 %")
                    .arg(rate.name, number(100.0 * *c.frameCpuShare),
                         number(100.0 * c.cpuSeconds / c.seconds)));
        // With no probe arrived this is NaN, so the overload target reads MISSED.
        const double worstKey = c.keyMs.isEmpty() ? NAN : *std::max_element(c.keyMs.begin(), c.keyMs.end());
        say(QStringLiteral("Return to the server at %1: %2 (%3, baseline %4); the key tool took %5 ms median "
                           "to confirm the press")
                .arg(rate.name, keyFigure(c),
                     overload ? target(worstKey, 50, true, QStringLiteral("50 ms for every press"))
                              : QStringLiteral("no target at this rate"),
                     baselineKey.value(i), number(median(c.keyToolMs), 1)));
        // Converted with 1024 kB to the MB; a value of 0 or less means unknown.
        say(QStringLiteral("peak memory at %1: %2 MB (VmHWM, no target)")
                .arg(rate.name, c.peakKb > 0 ? number(double(c.peakKb) / 1024.0, 0) : QStringLiteral("n/a")));
        // Only set on session-log runs; counted in decimal MB (1e6 bytes).
        if (c.logBytes)
            say(QStringLiteral("session log at %1: %2 MB written to its text and page files")
                    .arg(rate.name, number(double(*c.logBytes) / 1e6, 1)));
    }
}

void reportIdle(const IdleFigures& idle) {
    say(QStringLiteral("--- idle ---"));
    // The error is shown even when figures follow; with no measured duration there is nothing to
    // divide by, so it stops there.
    if (!idle.error.isEmpty())
        say(QStringLiteral("client: %1").arg(idle.error));
    if (idle.seconds <= 0)
        return;
    // The scheduler's nanoseconds where the machine gives them: clock ticks of 10 ms are too coarse for
    // a few tens of milliseconds in a few seconds.
    const bool precise = idle.runSeconds >= 0;
    // Example: 0.03 s on a CPU over 5 s is 0.6 %, which meets "<= 1 %". The tick-based cpuSeconds
    // is the fallback when runSeconds is negative, meaning unknown.
    const double percent = 100.0 * (precise ? idle.runSeconds : idle.cpuSeconds) / idle.seconds;
    say(QStringLiteral("idle, ultimate charged: %1 % of a core (%2, baseline 8.2 %)")
            .arg(number(percent, 2), target(percent, 1, true, QStringLiteral("1 %"))));
    // A negative wake-up count means unknown and prints "n/a"; otherwise it is spread over the
    // measured seconds.
    say(QStringLiteral("idle over %1 s (from %2 s after the status report): %3 ms on a CPU by the scheduler, "
                       "%4 ms in clock ticks; %5 wake-ups a second; %6 frames a second")
            .arg(number(idle.seconds, 2), number(idle.settleSeconds, 1),
                 precise ? number(1000.0 * idle.runSeconds, 1) : QStringLiteral("n/a"),
                 number(1000.0 * idle.cpuSeconds, 0),
                 idle.wakeUps >= 0 ? number(double(idle.wakeUps) / idle.seconds, 1) : QStringLiteral("n/a"),
                 number(idle.framesPerSecond.value_or(NAN), 1)));
}

} // namespace quenlor::bench
