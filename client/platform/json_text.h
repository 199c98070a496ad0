#pragma once

#include <QString>
#include <boost/json/value.hpp>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace quenlor::json {

// A JSON value as text, the way the client shows or stores it: strings as they are, integers as plain
// digits, reals in their shortest round-trip form with ".0" for whole values, true/false/null, and
// arrays and objects as compact JSON with the same number rules.
QString toText(const boost::json::value& value);

// Compact JSON of a value with the number rules above (strings quoted and escaped).
std::string toJson(const boost::json::value& value);

// Parses text as a JSON object; nullopt when it is not valid JSON or not an object.
std::optional<boost::json::object> parseObject(const QString& text);
std::optional<boost::json::object> parseObject(std::string_view utf8);

// Field helpers: nullptr when the key is absent or null.
const boost::json::value* field(const boost::json::object& object, std::string_view key);

QString toQString(boost::json::string_view s);

// The first of several alternative keys that is present and not null.
const boost::json::value* firstPresent(const boost::json::object& object,
                                       std::initializer_list<std::string_view> keys);

// A field's text (see toText); empty for an absent field.
QString textOf(const boost::json::value* value);

// A number truncated toward zero into the int range (0 for infinities and NaN); nullopt for an absent
// field or one that is not a number.
std::optional<int> truncated(const boost::json::value* value);

} // namespace quenlor::json
