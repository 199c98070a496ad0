#include "platform/debug_log.h"

#include <QByteArray>
#include <QMutex>
#include <QStringEncoder>
#include <cstdlib>

namespace quenlor {

namespace {

// A batch that grows past this is written out early, so a long one never holds much memory.
constexpr qsizetype kMaxGathered = 256 * 1024;

// Lines may come from a worker thread as well; the gathered bytes are shared.
class DebugLogFile {
  public:
    void append(QStringView tag, QStringView text) {
        const QMutexLocker lock(&m_mutex);
        const qsizetype at = m_gathered.size();
        m_gathered.resize(at + m_encoder.requiredSpace(tag.size() + text.size()) + 1);
        char* end = m_encoder.appendToBuffer(m_gathered.data() + at, tag);
        end = m_encoder.appendToBuffer(end, text);
        *end++ = '\n';
        m_gathered.resize(end - m_gathered.constData());
        if (m_depth == 0 || m_gathered.size() >= kMaxGathered)
            writeOut();
    }

    void flush() {
        const QMutexLocker lock(&m_mutex);
        writeOut();
    }

    void setFile(std::FILE* file) {
        const QMutexLocker lock(&m_mutex);
        writeOut();
        m_file = file;
    }

    void enterBatch() {
        const QMutexLocker lock(&m_mutex);
        ++m_depth;
    }

    void leaveBatch() {
        const QMutexLocker lock(&m_mutex);
        if (--m_depth == 0)
            writeOut();
    }

  private:
    void writeOut() {
        if (m_gathered.isEmpty())
            return;
        std::FILE* file = m_file ? m_file : stdout;
        std::fwrite(m_gathered.constData(), 1, static_cast<size_t>(m_gathered.size()), file);
        std::fflush(file);
        // Keeps its capacity for the next batch.
        m_gathered.resize(0);
    }

    QMutex m_mutex;
    // Stateless: a stray half of a surrogate pair ends with its own line instead of waiting for the next.
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    QByteArray m_gathered;
    std::FILE* m_file = nullptr;
    int m_depth = 0;
};

// Never destroyed, so that whatever logs while the program ends still finds it; a normal exit, even
// from inside a batch, writes out what was gathered.
DebugLogFile& logFile() {
    static DebugLogFile* const file = [] {
        auto* f = new DebugLogFile;
        std::atexit([] { logFile().flush(); });
        return f;
    }();
    return *file;
}

std::function<void(const QString&)>& sink() {
    static std::function<void(const QString&)> s;
    return s;
}

} // namespace

void debugLog(const QString& line) {
    if (sink()) {
        sink()(line);
        return;
    }
    logFile().append({}, line);
}

void debugLog(QStringView tag, QStringView text) {
    if (sink()) {
        QString joined;
        joined.reserve(tag.size() + text.size());
        sink()(joined.append(tag).append(text));
        return;
    }
    logFile().append(tag, text);
}

void flushDebugLog() {
    logFile().flush();
}

void setDebugLogSink(std::function<void(const QString&)> s) {
    sink() = std::move(s);
}

void setDebugLogFile(std::FILE* file) {
    logFile().setFile(file);
}

DebugLogBatch::DebugLogBatch() {
    logFile().enterBatch();
}

DebugLogBatch::~DebugLogBatch() {
    logFile().leaveBatch();
}

} // namespace quenlor
