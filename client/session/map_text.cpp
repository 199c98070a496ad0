#include "session/map_text.h"

namespace quenlor {

bool isMapGlyphOrSpace(QChar c) {
    switch (c.unicode()) {
    case 'x': case 'X': case 'o': case 'O': case '@': case '#':
    case 'P': case 'B': case 'H': case 'S': case 'W': case 'A':
        return true;
    default:
        return c.isSpace();
    }
}

namespace {
qsizetype trimmedEnd(const QString& s) {
    qsizetype end = s.size();
    while (end > 0 && s[end - 1].isSpace())
        --end;
    return end;
}
} // namespace

bool isMapTextLine(const QString& line) {
    // Walks the line in place, stepping over colour sequences (ESC "[" digits-or-semicolons "m"):
    // every line passes here, so none is copied.
    const qsizetype end = trimmedEnd(line);
    bool anyShown = false;
    for (qsizetype i = 0; i < end; ++i) {
        const QChar c = line[i];
        if (c.unicode() == 0x1B && i + 1 < end && line[i + 1] == u'[') {
            qsizetype j = i + 2;
            while (j < end && ((line[j] >= u'0' && line[j] <= u'9') || line[j] == u';'))
                ++j;
            if (j < end && line[j] == u'm') {
                i = j;
                continue;
            }
        }
        if (!isMapGlyphOrSpace(c))
            return false;
        anyShown = true;
    }
    return anyShown;
}

bool isMapLevelLine(const QString& line) {
    // Compared in place: every line waiting to be shown may pass here.
    return line.startsWith(QLatin1String("map level:"), Qt::CaseInsensitive);
}

bool isObjectiveLine(const QString& line) {
    return line.contains(QLatin1String("objective"), Qt::CaseInsensitive);
}

} // namespace quenlor
