#pragma once

#include <QString>
#include <cstdio>
#include <functional>

namespace quenlor {

// The debug log: one line per entry on standard output (whatever the host left it pointing at: a
// console, a pipe, a file). Entries carry the bracketed tag of the behaviour that writes them
// ("[LINE] ", "[SFX] ", ...). A line written on its own goes out at once; the lines written while a
// DebugLogBatch lives are gathered in the log's own buffer and written together when the outermost
// batch ends, so a message of a thousand lines costs one write instead of a thousand, even where the
// stream itself is unbuffered. What is still gathered is written at flushDebugLog() and at exit.
//
// An entry longer than kDebugLogMaxEntryChars is written cut, ending in a note of how many characters
// were left out, so the gathering buffer never holds more than kDebugLogMaxBufferBytes.
inline constexpr qsizetype kDebugLogMaxEntryChars = 1024 * 1024;
inline constexpr qsizetype kDebugLogMaxBufferBytes = 256 * 1024 + 3 * (kDebugLogMaxEntryChars + 64) + 1;

void debugLog(const QString& line);
// The same entry as debugLog(tag + text), without building the joined text first.
void debugLog(QStringView tag, QStringView text);

// The room the log's gathering buffer holds now, in bytes.
qsizetype debugLogBufferBytes();

// Writes out whatever is gathered.
void flushDebugLog();

// Tests capture the log; pass an empty function to restore the file.
void setDebugLogSink(std::function<void(const QString&)> sink);

// Where the log is written; null returns to standard output. Not owned; what was gathered for the
// previous file is written there first.
void setDebugLogFile(std::FILE* file);

class DebugLogBatch {
  public:
    DebugLogBatch();
    ~DebugLogBatch();
    DebugLogBatch(const DebugLogBatch&) = delete;
    DebugLogBatch& operator=(const DebugLogBatch&) = delete;
};

} // namespace quenlor
