/*
 * Reads integers and texts out of the status snapshot without failing. lookup turns a missing
 * snapshot or a missing key into null, and each reader maps null or a value of the wrong kind to 0
 * or an empty text. safeIntFrom accepts any JSON kind: it rounds reals and parses text with
 * parseIntegerText. titleCase turns identifiers into display names.
 */
#include "hud/status_readers.h"

#include "platform/json_text.h"

#include <QStringList>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>

namespace quenlor {

namespace {

// Gives null both for an absent snapshot and for an absent key, so callers treat the two alike.
const boost::json::value* lookup(const boost::json::object* stats, std::string_view key) {
    if (!stats)
        return nullptr;
    const auto it = stats->find(key);
    return it == stats->end() ? nullptr : &it->value();
}

// Optional sign, then decimal digits or "0x" and hex digits; the whole text must be used.
int parseIntegerText(const QString& raw) {
    const QString text = raw.trimmed();
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    // The hex prefix needs its two characters after any sign, so "0x" alone leaves i at n and
    // gives 0, as an empty or sign-only text does.
    if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i >= n)
        return 0;
    // Accumulate as a magnitude that saturates just past the int range so long texts cannot overflow.
    constexpr std::int64_t kLimit = static_cast<std::int64_t>(INT_MAX) + 1;
    std::int64_t magnitude = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        // Any other character, such as an inner space, a second sign or a hex digit in decimal
        // text, makes the whole text read as 0.
        if (digit < 0)
            return 0;
        // For example, "-2147483648" reaches exactly kLimit, 2147483648, and once negated it
        // clamps to INT_MIN. "99999999999" saturates at kLimit and clamps to INT_MAX.
        magnitude = std::min(magnitude * base + digit, kLimit);
    }
    return int(std::clamp<std::int64_t>(negative ? -magnitude : magnitude, INT_MIN, INT_MAX));
}

} // namespace

int safeInt(const boost::json::object* stats, std::string_view key) {
    return json::truncated(lookup(stats, key)).value_or(0);
}

QString safeString(const boost::json::object* stats, std::string_view key) {
    const boost::json::value* v = lookup(stats, key);
    return v && v->is_string() ? json::toQString(v->get_string()) : QString();
}

// A value that is absent, not a number or not above 0 is skipped, so a later key can supply the
// result.
int firstNonZeroInt(const boost::json::object* stats, std::initializer_list<std::string_view> keys) {
    for (std::string_view key : keys) {
        const std::optional<int> n = json::truncated(lookup(stats, key));
        if (n && *n > 0)
            return *n;
    }
    return 0;
}

int safeIntFrom(const boost::json::value* value) {
    if (!value)
        return 0;
    switch (value->kind()) {
    case boost::json::kind::int64:
    case boost::json::kind::uint64:
        return *json::truncated(value);
    case boost::json::kind::double_: {
        // Rounded half away from zero, then read by the whole-number rule (0 when not finite).
        const boost::json::value rounded(std::round(value->get_double()));
        return json::truncated(&rounded).value_or(0);
    }
    case boost::json::kind::string:
        return parseIntegerText(json::toQString(value->get_string()));
    default:
        // Every remaining kind is parsed by the same integer rule from its JSON text.
        return parseIntegerText(json::toText(*value));
    }
}

QString titleCase(const QString& text) {
    if (text.isEmpty())
        return text;
    QString spaced = text;
    spaced.replace(u'_', u' ');
    // Splitting on single spaces keeps empty pieces for runs of spaces, and join puts them back,
    // so "dark__woods" becomes "Dark  Woods".
    QStringList pieces = spaced.split(u' ');
    for (QString& piece : pieces) {
        if (piece.isEmpty())
            continue;
        // A character outside the basic plane spans two code units; upper-case it as a whole.
        const qsizetype head = piece.at(0).isHighSurrogate() && piece.size() > 1 ? 2 : 1;
        piece = piece.left(head).toUpper() + piece.mid(head);
    }
    return pieces.join(u' ');
}

} // namespace quenlor
