#include "session/objective_text.h"

#include <QRegularExpression>

namespace quenlor {

QString cleanObjectiveText(const QString& text) {
    static const QRegularExpression prefix(QStringLiteral("^\\s*Objective:\\s*"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression emptyBrackets(
        QStringLiteral("[\\(\\x{FF08}][\\s\\x{00A0}\\x{200B}\\x{200C}\\x{200D}\\x{FEFF}]*[\\)\\x{FF09}]"));
    static const QRegularExpression letterlessBrackets(
        QStringLiteral("[\\(\\x{FF08}][\\s\\x{00A0}\\x{200B}\\x{200C}\\x{200D}\\x{FEFF}]*[^0-9A-Za-z]+"
                       "[\\s\\x{00A0}\\x{200B}\\x{200C}\\x{200D}\\x{FEFF}]*[\\)\\x{FF09}]"));
    static const QRegularExpression emptySquare(QStringLiteral("\\[\\s*\\]"));
    static const QRegularExpression emptyCurly(QStringLiteral("\\{\\s*\\}"));
    static const QRegularExpression manyBlanks(QStringLiteral("\\s{2,}"));

    QString s = text.trimmed();
    const QRegularExpressionMatch head = prefix.match(s);
    if (head.hasMatch())
        s.remove(head.capturedStart(), head.capturedLength());
    s = s.trimmed();
    s.remove(emptyBrackets);
    s.remove(letterlessBrackets);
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
