#include "platform/debug_log.h"

#include <cstdio>

namespace quenlor {

namespace {
std::function<void(const QString&)>& sink() {
    static std::function<void(const QString&)> s;
    return s;
}
int& batchDepth() {
    static int depth = 0;
    return depth;
}
} // namespace

void debugLog(const QString& line) {
    if (sink()) {
        sink()(line);
        return;
    }
    const QByteArray utf8 = line.toUtf8();
    std::fwrite(utf8.constData(), 1, static_cast<size_t>(utf8.size()), stdout);
    std::fputc('\n', stdout);
    if (batchDepth() == 0)
        std::fflush(stdout);
}

void setDebugLogSink(std::function<void(const QString&)> s) { sink() = std::move(s); }

DebugLogBatch::DebugLogBatch() { ++batchDepth(); }

DebugLogBatch::~DebugLogBatch() {
    if (--batchDepth() == 0)
        std::fflush(stdout);
}

} // namespace quenlor
