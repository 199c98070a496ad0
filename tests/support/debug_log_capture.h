#pragma once

#include "platform/debug_log.h"

#include <QStringList>

namespace quenlor::test {

// Catches the debug log's lines, in order, instead of writing them out, from its construction until
// stop() or its end; then the log goes back to its file. One capture at a time.
class DebugLogCapture {
  public:
    DebugLogCapture() {
        setDebugLogSink([this](const QString& line) { m_lines << line; });
    }
    ~DebugLogCapture() { stop(); }
    DebugLogCapture(const DebugLogCapture&) = delete;
    DebugLogCapture& operator=(const DebugLogCapture&) = delete;

    const QStringList& lines() const { return m_lines; }
    bool contains(const QString& line) const { return m_lines.contains(line); }
    // The lines that begin with `prefix` (a tag, or a tag and the start of the text).
    QStringList startingWith(const QString& prefix) const {
        QStringList out;
        for (const QString& line : m_lines)
            if (line.startsWith(prefix))
                out << line;
        return out;
    }
    void clear() { m_lines.clear(); }
    // Gives the log back to its file; the lines caught so far stay.
    void stop() {
        if (m_capturing)
            setDebugLogSink({});
        m_capturing = false;
    }

  private:
    QStringList m_lines;
    bool m_capturing = true;
};

} // namespace quenlor::test
