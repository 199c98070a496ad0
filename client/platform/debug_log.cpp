#include "platform/debug_log.h"

#include "platform/text_cut.h"

#include <QByteArray>
#include <QMutex>
#include <QStringEncoder>
#include <algorithm>
#include <cstdlib>

namespace quenlor {

namespace {

// A batch that grows past this is written out early, so a long one never holds much memory.
constexpr qsizetype kMaxGathered = 256 * 1024;
static_assert(kDebugLogMaxBufferBytes >= kMaxGathered + 3 * (kDebugLogMaxEntryChars + 64) + 1);

// Lines may come from a worker thread as well; the gathered bytes are shared.
class DebugLogFile {
  public:
    void append(QStringView tag, QStringView text) {
        const QMutexLocker lock(&m_mutex);
        QString cutNote;
        if (tag.size() + text.size() > kDebugLogMaxEntryChars) {
            const qsizetype kept = keptByCut(text, std::max<qsizetype>(0, kDebugLogMaxEntryChars - tag.size()));
            cutNote = QStringLiteral(" [... %1 more characters]").arg(text.size() - kept);
            text = text.first(kept);
        }
        // The buffer grows up to its bound; m_used says how much of it holds gathered lines. Below
        // kMaxGathered before this entry, plus one entry of at most three bytes a character.
        const qsizetype needed =
            m_used + m_encoder.requiredSpace(tag.size() + text.size() + cutNote.size()) + 1;
        if (m_gathered.size() < needed)
            m_gathered.resize(std::min(std::max(needed, 2 * m_gathered.size()), kDebugLogMaxBufferBytes));
        char* end = appendUtf8(m_gathered.data() + m_used, tag);
        end = appendUtf8(end, text);
        end = appendUtf8(end, cutNote);
        *end++ = '\n';
        m_used = end - m_gathered.constData();
        if (m_depth == 0 || m_used >= kMaxGathered)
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

    qsizetype bufferBytes() {
        const QMutexLocker lock(&m_mutex);
        return m_gathered.size();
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
    // A short ASCII text (a tag) is its own UTF-8: copied as it is, without the encoder's call.
    char* appendUtf8(char* out, QStringView text) {
        constexpr qsizetype kShort = 16;
        if (text.size() <= kShort) {
            char16_t any = 0;
            for (QChar c : text)
                any |= c.unicode();
            if (any < 0x80) {
                for (QChar c : text)
                    *out++ = char(c.unicode());
                return out;
            }
        }
        return m_encoder.appendToBuffer(out, text);
    }

    void writeOut() {
        if (m_used == 0)
            return;
        std::FILE* file = m_file ? m_file : stdout;
        std::fwrite(m_gathered.constData(), 1, static_cast<size_t>(m_used), file);
        std::fflush(file);
        m_used = 0;
    }

    QMutex m_mutex;
    // Stateless: a stray half of a surrogate pair ends with its own line instead of waiting for the next.
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    QByteArray m_gathered;
    qsizetype m_used = 0;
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

qsizetype debugLogBufferBytes() {
    return logFile().bufferBytes();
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
