/*
 * Reads two files the client writes: its debug log, which LogFollower follows as it grows, and the
 * frame probe file, which readFrameRecords parses and frameFigures reduces to figures for a
 * steady-clock window. LogFollower keeps its count and marker between read calls, so skipToEnd
 * must run before the stretch being measured.
 */
#include "flood/client_records.h"

#include <QByteArrayView>
#include <QRegularExpression>
#include <algorithm>

namespace quenlor::bench {

void LogFollower::skipToEnd() {
    read();
    m_lines = 0;
    m_marker.clear();
}

void LogFollower::read() {
    // Only lines tagged "[LINE] " are used, with the 7-character tag cut off. The end marker is
    // stored rather than counted, and lines starting with "__", such as status reports, are
    // skipped.
    m_file.readLines([this](QByteArrayView line) {
        if (!line.startsWith("[LINE] "))
            return;
        const QByteArrayView text = line.sliced(7);
        if (text.startsWith("FLOOD-END "))
            m_marker = QString::fromUtf8(text);
        else if (!text.startsWith("__"))
            ++m_lines;
    });
}

QList<FrameRecord> readFrameRecords(const QString& path) {
    QFile f(path);
    QList<FrameRecord> records;
    if (!f.open(QIODevice::ReadOnly))
        return records;
    static const QRegularExpression shape(QStringLiteral(
        "^frames=(\\d+) longest_us=(\\d+) longest_cpu_us=(\\d+) cpu_us=(\\d+) total=(\\d+) at_ms=(\\d+)$"));
    // Lines not in this exact shape, including an unfinished last one, are dropped.
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QRegularExpressionMatch m = shape.match(QString::fromUtf8(line));
        if (m.hasMatch())
            records.append({m.captured(1).toLongLong(), m.captured(2).toLongLong(),
                            m.captured(3).toLongLong(), m.captured(4).toLongLong(),
                            m.captured(6).toLongLong()});
    }
    return records;
}

void frameFigures(const QString& path, std::int64_t fromNs, std::int64_t toNs, ClientFigures& out) {
    const QList<FrameRecord> records = readFrameRecords(path);
    const std::int64_t fromMs = fromNs / 1'000'000;
    const std::int64_t toMs = toNs / 1'000'000;
    std::int64_t frames = 0;
    std::int64_t longestUs = 0;
    std::int64_t longestCpuUs = 0;
    std::int64_t cpuUs = 0;
    std::int64_t firstMs = -1;
    std::int64_t lastMs = -1;
    // The loop starts at 1 because each record's period begins at the previous record's time. With
    // records at 1000, 1100 and 1200 ms and a window of 1000 to 1200, both periods count: firstMs
    // is 1000, lastMs is 1200, and 24 frames give 120 per second.
    for (qsizetype i = 1; i < records.size(); ++i) {
        const FrameRecord& r = records.at(i);
        // A record covers the time since the one before it.
        if (records.at(i - 1).atMs < fromMs || r.atMs > toMs)
            continue;
        if (firstMs < 0)
            firstMs = records.at(i - 1).atMs;
        lastMs = r.atMs;
        frames += r.frames;
        longestUs = std::max(longestUs, r.longestUs);
        longestCpuUs = std::max(longestCpuUs, r.longestCpuUs);
        cpuUs += r.cpuUs;
    }
    // With no period in the window, or none of positive length, the optional figures stay unset.
    if (firstMs < 0 || lastMs <= firstMs)
        return;
    out.framesPerSecond = double(frames) * 1000.0 / double(lastMs - firstMs);
    out.longestFrameMs = double(longestUs) / 1000.0;
    out.longestFrameCpuMs = double(longestCpuUs) / 1000.0;
    // 500000 CPU microseconds over 1000 ms gives 0.5 of one core.
    out.frameCpuShare = double(cpuUs) / 1000.0 / double(lastMs - firstMs);
}

} // namespace quenlor::bench
