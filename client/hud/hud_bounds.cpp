/*
 * Cuts server texts to the HUD's cap and writes a debug line when a list is cut. A static table
 * keyed by list name, behind a mutex, holds the last received count for each list.
 */
#include "hud/hud_bounds.h"

#include "platform/debug_log.h"
#include "platform/text_cut.h"

#include <QHash>
#include <QMutex>

namespace quenlor::HudBounds {

QString capped(const QString& text) {
    // The mark is the last of the kMaxTextChars characters.
    return text.size() <= kMaxTextChars ? text : cutWithMark(text, kMaxTextChars - 1);
}

void logListCut(QStringView list, qsizetype received, qsizetype kept) {
    static QMutex mutex;
    static QHash<QString, qsizetype> lastLogged;
    {
        const QMutexLocker lock(&mutex);
        auto it = lastLogged.find(list.toString());
        // The same received count for the same list stays silent. A different count logs again and
        // replaces the stored one.
        if (it != lastLogged.end() && *it == received)
            return;
        lastLogged.insert(list.toString(), received);
    }
    debugLog(QStringLiteral("[HUD] %1 %2 received, the first %3 kept").arg(received).arg(list).arg(kept));
}

} // namespace quenlor::HudBounds
