/*
 * Turns Boost.JSON values into the client's text forms and reads fields out of parsed objects.
 * appendJson walks a value recursively. It leaves the quoting and escaping of strings and keys to
 * the library's serializer but spells every number itself, so toJson and toText share one set of
 * number rules. The field helpers treat a null like a missing key, and truncated() turns any JSON
 * number into an int without overflow.
 */
#include "platform/json_text.h"

#include <algorithm>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <charconv>
#include <climits>
#include <cmath>

namespace quenlor::json {

namespace {

void appendReal(std::string& out, double d) {
    if (!std::isfinite(d)) {
        out += "null"; // JSON has no spelling for these
        return;
    }
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, d);
    std::string_view s(buf, static_cast<size_t>(res.ptr - buf));
    out += s;
    // to_chars without a format gives the shortest text that reads back to the same double. So 3.0
    // comes out as 3 and gets .0, and -0.0 becomes -0.0, while 0.5 and 1e+20 already show they are
    // reals.
    if (s.find_first_of(".eE") == std::string_view::npos)
        out += ".0";
}

void appendJson(std::string& out, const boost::json::value& v) {
    switch (v.kind()) {
    case boost::json::kind::null:
        out += "null";
        break;
    case boost::json::kind::bool_:
        out += v.get_bool() ? "true" : "false";
        break;
    case boost::json::kind::int64:
        out += std::to_string(v.get_int64());
        break;
    case boost::json::kind::uint64:
        out += std::to_string(v.get_uint64());
        break;
    case boost::json::kind::double_:
        appendReal(out, v.get_double());
        break;
    case boost::json::kind::string:
        // The library's serializer quotes and escapes the string; object keys below are wrapped in
        // a value to get the same treatment.
        out += boost::json::serialize(v);
        break;
    case boost::json::kind::array: {
        out += '[';
        bool first = true;
        for (const auto& e : v.get_array()) {
            if (!first)
                out += ',';
            first = false;
            appendJson(out, e);
        }
        out += ']';
        break;
    }
    case boost::json::kind::object: {
        out += '{';
        bool first = true;
        for (const auto& kv : v.get_object()) {
            if (!first)
                out += ',';
            first = false;
            out += boost::json::serialize(boost::json::value(kv.key()));
            out += ':';
            appendJson(out, kv.value());
        }
        out += '}';
        break;
    }
    }
}

} // namespace

std::string toJson(const boost::json::value& value) {
    std::string out;
    appendJson(out, value);
    return out;
}

QString toText(const boost::json::value& value) {
    // A string is returned as its content, unquoted; anything else as compact JSON.
    if (value.is_string())
        return toQString(value.get_string());
    return QString::fromStdString(toJson(value));
}

std::optional<boost::json::object> parseObject(std::string_view utf8) {
    boost::system::error_code ec;
    // The error-code overload reports bad input in ec instead of throwing.
    auto v = boost::json::parse(utf8, ec);
    if (ec || !v.is_object())
        return std::nullopt;
    return std::move(v.get_object());
}

std::optional<boost::json::object> parseObject(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return parseObject(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

const boost::json::value* field(const boost::json::object& object, std::string_view key) {
    const auto* v = object.if_contains(key);
    if (!v || v->is_null())
        return nullptr;
    return v;
}

QString toQString(boost::json::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

const boost::json::value* firstPresent(const boost::json::object& object,
                                       std::initializer_list<std::string_view> keys) {
    // A key that is present but null is skipped: with {"a":null,"b":2} and keys a then b, the
    // value 2 is returned.
    for (std::string_view key : keys)
        if (const boost::json::value* v = field(object, key))
            return v;
    return nullptr;
}

QString textOf(const boost::json::value* value) {
    return value ? toText(*value) : QString();
}

std::optional<int> truncated(const boost::json::value* value) {
    if (!value)
        return std::nullopt;
    if (value->is_int64())
        return int(std::clamp<std::int64_t>(value->get_int64(), INT_MIN, INT_MAX));
    if (value->is_uint64())
        return value->get_uint64() > std::uint64_t(INT_MAX) ? INT_MAX : int(value->get_uint64());
    if (value->is_double()) {
        const double d = value->get_double();
        // Truncated toward zero and clamped while still a double, because converting an
        // out-of-range double to int is undefined: -2.7 gives -2 and 3e10 gives INT_MAX.
        return std::isfinite(d) ? int(std::clamp(std::trunc(d), double(INT_MIN), double(INT_MAX))) : 0;
    }
    // Strings, booleans, arrays and objects are not numbers.
    return std::nullopt;
}

} // namespace quenlor::json
