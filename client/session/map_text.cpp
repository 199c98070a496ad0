#include "session/map_text.h"

#include "session/ansi_strip.h"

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
    const qsizetype end = trimmedEnd(line);
    if (end == 0)
        return false;
    const QString stripped = stripAnsiCodes(line.left(end));
    if (stripped.isEmpty())
        return false;
    for (QChar c : stripped) {
        if (!isMapGlyphOrSpace(c))
            return false;
    }
    return true;
}

bool isMapLevelLine(const QString& line) {
    return line.toLower().startsWith(QLatin1String("map level:"));
}

bool isObjectiveLine(const QString& line) {
    return line.toLower().contains(QLatin1String("objective"));
}

} // namespace quenlor
