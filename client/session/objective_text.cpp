#include "session/objective_text.h"

#include <QRegularExpression>

namespace quenlor {

namespace {

bool isOpenBracket(QChar c) {
    return c == u'(' || c.unicode() == 0xFF08;
}
bool isCloseBracket(QChar c) {
    return c == u')' || c.unicode() == 0xFF09;
}
bool isAsciiLetterOrDigit(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

// Drops every bracket pair that holds at least one character and no ASCII letter or digit, reaching
// to the last closing bracket before the next letter or digit. One pass: a stretch without letters
// that holds no closing bracket cannot end a pair for any opening bracket inside it either, so it is
// walked once.
QString removeLetterlessBrackets(const QString& s) {
    QString out;
    out.reserve(s.size());
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        if (!isOpenBracket(s[i])) {
            out.append(s[i++]);
            continue;
        }
        qsizetype runEnd = i + 1;
        qsizetype lastClose = -1;
        while (runEnd < n && !isAsciiLetterOrDigit(s[runEnd])) {
            if (runEnd >= i + 2 && isCloseBracket(s[runEnd]))
                lastClose = runEnd;
            ++runEnd;
        }
        if (lastClose >= 0) {
            i = lastClose + 1;
            continue;
        }
        out.append(QStringView(s).sliced(i, runEnd - i));
        i = runEnd;
    }
    return out;
}

} // namespace

QString cleanObjectiveText(const QString& text) {
    static const QRegularExpression prefix(QStringLiteral("^\\s*Objective:\\s*"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression emptyBrackets(
        QStringLiteral("[\\(\\x{FF08}][\\s\\x{00A0}\\x{200B}\\x{200C}\\x{200D}\\x{FEFF}]*[\\)\\x{FF09}]"));
    static const QRegularExpression emptySquare(QStringLiteral("\\[\\s*\\]"));
    static const QRegularExpression emptyCurly(QStringLiteral("\\{\\s*\\}"));
    static const QRegularExpression manyBlanks(QStringLiteral("\\s{2,}"));

    QString s = text.trimmed();
    const QRegularExpressionMatch head = prefix.match(s);
    if (head.hasMatch())
        s.remove(head.capturedStart(), head.capturedLength());
    s = s.trimmed();
    s.remove(emptyBrackets);
    s = removeLetterlessBrackets(s);
    s.remove(emptySquare);
    s.remove(emptyCurly);
    s.replace(manyBlanks, QStringLiteral(" "));
    s = s.trimmed();
    // One final full stop goes, with the blanks before it.
    if (s.endsWith(QLatin1Char('.'))) {
        s.chop(1);
        while (!s.isEmpty() && s.back().isSpace())
            s.chop(1);
    }
    return s;
}

} // namespace quenlor
