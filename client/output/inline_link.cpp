/*
 * Reads the attributes of an item link out of a tag's attribute text and builds the JSON that asks
 * for that item's card. readLinkAttribute finds a quoted value by scanning only the "="
 * characters. ItemLink::fromAttributes reads name, uid and loc through it, falling back to kind
 * when there is no loc. itemRequestJson writes those values back out, sending a uid as a JSON
 * number when decimalInteger accepts it and as text otherwise.
 */
#include "output/inline_link.h"

#include "platform/json_text.h"
#include "session/text_scan.h"

#include <boost/json/object.hpp>
#include <charconv>

namespace quenlor {

namespace {

bool isBlank(const QString& s) {
    for (QChar c : s) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

std::string utf8(const QString& s) {
    const QByteArray bytes = s.toUtf8();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// A decimal integer: an optional sign and digits only, within 64 bits ("0042" is 42).
std::optional<std::int64_t> decimalInteger(const QString& s) {
    // std::from_chars takes a leading "-" but not a "+", so a "+" is skipped by hand. An empty
    // string, a lone "+" or a lone "-" is refused before parsing. Examples: "+42" gives 42, "12a"
    // stops short of the end and is refused, and a value past 64 bits reports an error and is
    // refused.
    const std::string text = utf8(s);
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+')
        ++begin;
    if (begin == end || (*begin == '-' && begin + 1 == end))
        return std::nullopt;
    std::int64_t value = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, value, 10);
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<QString> readLinkAttribute(QStringView attributes, QStringView word) {
    // The first `word="` opens the value; a later one cannot match when this one has no closing quote.
    // Every `word="` has its "=" right after the word, so only the "=" characters are looked at.
    const QChar* data = attributes.data();
    const qsizetype size = attributes.size();
    // The search starts at word.size(), so that slicing back from "=" never runs before the text's
    // start. Only the characters before "=" are compared, so `xuid="1"` also matches "uid".
    // Example: in `name="Sword" uid="7"` with word "uid", the first "=" follows "ame" and is
    // skipped; the second gives "7".
    for (qsizetype eq = findChar(data, word.size(), size, u'='); eq >= 0;
         eq = findChar(data, eq + 1, size, u'=')) {
        if (eq + 1 >= size || data[eq + 1] != u'"' ||
            attributes.sliced(eq - word.size(), word.size()) != word)
            continue;
        const qsizetype close = findChar(data, eq + 2, size, u'"');
        if (close < 0)
            return std::nullopt;
        return attributes.sliced(eq + 2, close - eq - 2).toString();
    }
    return std::nullopt;
}

ItemLink ItemLink::fromAttributes(const QString& attributes) {
    ItemLink link;
    link.attributes = attributes;
    link.name = readLinkAttribute(attributes, u"name").value_or(QString());
    link.uid = readLinkAttribute(attributes, u"uid");
    // When loc is present but blank, kind is not tried and the location stays absent.
    std::optional<QString> location = readLinkAttribute(attributes, u"loc");
    if (!location)
        location = readLinkAttribute(attributes, u"kind");
    if (location && !isBlank(*location))
        link.location = std::move(location);
    return link;
}

QString itemRequestJson(const QString& name, const std::optional<QString>& uid,
                        const std::optional<QString>& location) {
    boost::json::object request;
    request["name"] = utf8(name);
    // An empty uid is left out. "0042" is sent as the number 42, and "a12" is sent as the string
    // "a12".
    if (uid && !uid->isEmpty()) {
        if (const auto number = decimalInteger(*uid))
            request["uid"] = *number;
        else
            request["uid"] = utf8(*uid);
    }
    if (location && !location->isEmpty())
        request["loc"] = utf8(*location);
    return QString::fromStdString(json::toJson(request));
}

} // namespace quenlor
