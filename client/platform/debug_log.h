#pragma once

#include <QString>
#include <functional>

namespace quenlor {

// The debug log: one line per entry on standard output. Entries carry the bracketed tag of the
// behaviour that writes them ("[LINE] ", "[SFX] ", ...). A line written on its own is flushed at
// once; the lines written while a DebugLogBatch lives are flushed together when it ends, so a
// message of a thousand lines costs one write to the console instead of a thousand.
void debugLog(const QString& line);

// Tests capture the log; pass an empty function to restore standard output.
void setDebugLogSink(std::function<void(const QString&)> sink);

class DebugLogBatch {
  public:
    DebugLogBatch();
    ~DebugLogBatch();
    DebugLogBatch(const DebugLogBatch&) = delete;
    DebugLogBatch& operator=(const DebugLogBatch&) = delete;
};

} // namespace quenlor
