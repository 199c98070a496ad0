#pragma once

#include <QString>

namespace quenlor {

// The mark that ends a text cut short.
inline constexpr char16_t kCutMark = 0x2026;

// How many leading characters of `text` a cut at `maxChars` keeps: all of them when they fit, else
// `maxChars`, or one fewer when that would split a surrogate pair.
inline qsizetype keptByCut(QStringView text, qsizetype maxChars) {
    if (text.size() <= maxChars)
        return text.size();
    if (maxChars > 0 && text.at(maxChars - 1).isHighSurrogate())
        return maxChars - 1;
    return maxChars;
}

// `text` when it has at most `maxChars` characters; otherwise what a cut there keeps, followed by the
// cut mark.
inline QString cutWithMark(const QString& text, qsizetype maxChars) {
    if (text.size() <= maxChars)
        return text;
    const qsizetype keep = keptByCut(text, maxChars);
    QString cut;
    cut.reserve(keep + 1);
    cut.append(QStringView(text).first(keep));
    cut.append(QChar(kCutMark));
    return cut;
}

} // namespace quenlor
