#pragma once

#include <QString>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <initializer_list>
#include <string_view>

namespace quenlor {

// Readers the HUD uses on the status snapshot. Each turns whatever the server sent into an integer or
// a text with a fixed fallback and never fails. A null snapshot (none received yet) reads as absent.
// Integers outside the int range are clamped.

// The value if it is a number, truncated toward zero; otherwise 0.
int safeInt(const boost::json::object* stats, std::string_view key);

// The value if it is text; otherwise "".
QString safeString(const boost::json::object* stats, std::string_view key);

// The first key whose value is a number that truncates to more than 0; 0 when none does.
int firstNonZeroInt(const boost::json::object* stats, std::initializer_list<std::string_view> keys);

// For values of nested records: an integer as is; a real rounded half away from zero (0 when not
// finite); anything else as text parsed as a decimal integer with an optional sign ("0x" reads
// hexadecimal), white space around it ignored; 0 when absent or unparsable.
int safeIntFrom(const boost::json::value* value);

// "dark_woods" -> "Dark Woods": "_" becomes a space and every space-separated piece gets its first
// character upper-cased; the rest, and runs of blanks, stay as they are.
QString titleCase(const QString& text);

} // namespace quenlor
