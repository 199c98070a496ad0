/*
 * Decides which target card is focused. With no clicked name the first card is focused; otherwise
 * every card whose name matches the clicked one is, once ANSI codes are removed, spaces trimmed
 * and case lowered. A click stores the name, emits changed and asks for a target line. A query on
 * a list that lacks the name schedules its clearing for the next event-loop pass.
 */
#include "hud/target_focus.h"

#include "session/ansi_strip.h"

#include <QTimer>
#include <algorithm>

namespace quenlor {

namespace {

QString key(const QString& name) {
    return stripAnsiCodes(name).trimmed().toLower();
}

} // namespace

TargetFocus::TargetFocus(QObject* parent) : QObject(parent) {}

bool TargetFocus::isTargetFocused(const QString& name, int index, const QStringList& names) {
    if (m_override && !m_override->trimmed().isEmpty()) {
        const QString wanted = m_override->trimmed().toLower();
        const bool listed =
            std::any_of(names.begin(), names.end(), [&wanted](const QString& n) { return key(n) == wanted; });
        if (!listed)
            scheduleClear(*m_override);
        return key(name) == wanted;
    }
    return index == 0;
}

QList<bool> TargetFocus::focusOf(const QStringList& names) {
    QList<bool> out;
    out.reserve(names.size());
    for (int i = 0; i < names.size(); ++i)
        out << isTargetFocused(names[i], i, names);
    return out;
}

void TargetFocus::sendTargetOverrideCommand(const QString& name) {
    const QString t = stripAnsiCodes(name).trimmed();
    if (t.isEmpty() || t.toLower() == QLatin1String("no target"))
        return;
    m_override = t;
    emit changed();
    emit targetLineRequested(QStringLiteral("target ") + t + u'\n');
}

void TargetFocus::scheduleClear(const QString& name) {
    // One pending clear at a time; it only clears the name it was scheduled for.
    if (m_pendingClear == name)
        return;
    m_pendingClear = name;
    // The zero-delay timer waits until the current frame's queries are done, so they all see the
    // same choice. If another name was clicked in the meantime, m_override no longer matches and
    // nothing is cleared.
    QTimer::singleShot(0, this, [this, name] {
        if (m_pendingClear == name)
            m_pendingClear.reset();
        if (m_override != name)
            return;
        m_override.reset();
        emit changed();
    });
}

} // namespace quenlor
