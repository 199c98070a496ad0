#pragma once

#include <QString>

namespace quenlor {

// Removes every ANSI colour sequence: ESC "[" digits-or-semicolons "m".
QString stripAnsiCodes(const QString& text);

} // namespace quenlor
