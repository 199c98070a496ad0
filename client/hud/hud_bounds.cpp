#include "hud/hud_bounds.h"

#include "platform/debug_log.h"

#include <QHash>
#include <QMutex>

namespace quenlor::HudBounds {

QString capped(const QString& text) {
    if (text.size() <= kMaxTextChars)
        return text;
    QString cut = text.left(kMaxTextChars - 1);
    // Never leave half of a surrogate pair before the ellipsis.
    if (cut.back().isHighSurrogate())
        cut.chop(1);
    return cut + QChar(0x2026);
}

void logListCut(QStringView list, qsizetype received, qsizetype kept) {
    static QMutex mutex;
    static QHash<QString, qsizetype> lastLogged;
    {
        const QMutexLocker lock(&mutex);
        auto it = lastLogged.find(list.toString());
        if (it != lastLogged.end() && *it == received)
            return;
        lastLogged.insert(list.toString(), received);
    }
    debugLog(QStringLiteral("[HUD] %1 %2 received, the first %3 kept").arg(received).arg(list).arg(kept));
}

} // namespace quenlor::HudBounds
