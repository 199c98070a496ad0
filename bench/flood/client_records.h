#pragma once

#include "flood/figures.h"
#include "flood/growing_file.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <cstdint>

namespace quenlor::bench {

// Follows the client's debug log: counts the stream lines it handled and spots an end marker.
class LogFollower {
  public:
    explicit LogFollower(QString path) : m_file(std::move(path)) {}

    // Forgets what was read so far: counting starts at the current end.
    void skipToEnd();
    void read();

    std::int64_t lines() const { return m_lines; }
    QString marker() const { return m_marker; }

  private:
    GrowingFile m_file;
    std::int64_t m_lines = 0;
    QString m_marker;
};

// One record of the client's frame probe.
struct FrameRecord {
    std::int64_t frames = 0;
    std::int64_t longestUs = 0;
    std::int64_t longestCpuUs = 0;
    std::int64_t cpuUs = 0;
    std::int64_t atMs = 0;
};

QList<FrameRecord> readFrameRecords(const QString& path);

// The frames painted between two moments (steady clock): the records whose periods lie inside them.
void frameFigures(const QString& path, std::int64_t fromNs, std::int64_t toNs, ClientFigures& out);

} // namespace quenlor::bench
