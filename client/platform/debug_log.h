#pragma once

#include <QString>
#include <functional>

namespace quenlor {

// The debug log: one line per entry on standard output, flushed per line. Entries carry the
// bracketed tag of the behaviour that writes them ("[LINE] ", "[SFX] ", ...).
void debugLog(const QString& line);

// Tests capture the log; pass an empty function to restore standard output.
void setDebugLogSink(std::function<void(const QString&)> sink);

} // namespace quenlor
