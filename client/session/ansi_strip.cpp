/*
 * Finds each ESC and copies the text between recognised colour sequences into `out`; text without
 * any ESC is returned as it is. For example "\x1B[1;31mred" gives "red".
 */
#include "session/ansi_strip.h"

namespace quenlor {

QString stripAnsiCodes(const QString& text) {
    const qsizetype n = text.size();
    qsizetype esc = text.indexOf(QChar(0x1B));
    if (esc < 0)
        return text;
    QString out;
    out.reserve(n);
    qsizetype copyFrom = 0;
    while (esc >= 0) {
        qsizetype j = esc + 1;
        if (j < n && text[j] == u'[') {
            ++j;
            while (j < n && ((text[j] >= u'0' && text[j] <= u'9') || text[j] == u';'))
                ++j;
            if (j < n && text[j] == u'm') {
                out.append(QStringView(text).mid(copyFrom, esc - copyFrom));
                copyFrom = j + 1;
                esc = text.indexOf(QChar(0x1B), copyFrom);
                continue;
            }
        }
        // An ESC that does not begin a colour sequence, as in "\x1B[2J", stays in the output.
        esc = text.indexOf(QChar(0x1B), esc + 1);
    }
    out.append(QStringView(text).mid(copyFrom));
    return out;
}

} // namespace quenlor
