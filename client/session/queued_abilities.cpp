/*
 * Tracks pending ability casts, keyed by their command text, each stamped with the injected
 * clock's time when it was queued. queue adds or refreshes an entry; reconcile checks the entries
 * against the ability list from a status update; maybeClearOnCastFailure reacts to server lines.
 * Entries stay in first-queued order, and an entry's index in that order lengthens its allowed
 * wait. m_last holds the most recently queued key, serves as the fallback when a failure line
 * names no entry, and is reset whenever that key is removed.
 */
#include "session/queued_abilities.h"

#include "session/ansi_strip.h"
#include "platform/clock.h"
#include "session/ability.h"

#include <QRegularExpression>
#include <QSet>

namespace quenlor {

namespace {

// Wait limit example: the entry at index 2 may stay castable for 180000 + 2 * 60000 = 300000 ms
// before it is dropped.
constexpr std::int64_t kBaseWaitMs = 180000;
constexpr std::int64_t kExtraWaitPerPositionMs = 60000;

// Server wordings of a cast that did not happen, matched on the lower-cased line.
const QRegularExpression& castFailurePattern() {
    // Built once on first use. The alternatives are lower-case because they are matched against
    // lower-cased text; "already" and "pet" may have any text between them.
    static const QRegularExpression pattern(QStringLiteral("(?:\\bpet limit\\b)"
                                                           "|(?:\\btoo many pets\\b)"
                                                           "|(?:\\bmaximum (number of )?pets\\b)"
                                                           "|(?:\\balready\\b.*\\bpet\\b)"
                                                           "|(?:\\bnot enough\\b)"
                                                           "|(?:\\bno (valid )?target\\b)"
                                                           "|(?:\\bout of range\\b)"
                                                           "|(?:\\bfail(?:s|ed)?\\b)"
                                                           "|(?:\\bfizzle\\b)"
                                                           "|(?:\\byou cannot\\b)"
                                                           "|(?:\\bcan't\\b)"));
    return pattern;
}

} // namespace

QueuedAbilities::QueuedAbilities(const platform::Clock& clock) : m_clock(clock) {}

// A linear scan with exact, case-sensitive key comparison; returns -1 when the key is absent.
qsizetype QueuedAbilities::indexOf(const QString& key) const {
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].key == key)
            return i;
    }
    return -1;
}

void QueuedAbilities::remove(const QString& key) {
    const qsizetype i = indexOf(key);
    if (i >= 0)
        m_entries.removeAt(i);
    // Resetting m_last keeps lastQueued from reporting a key that is no longer queued.
    if (m_last == key)
        m_last.reset();
}

void QueuedAbilities::queue(const QString& key) {
    // Only the blank check trims; the key is stored exactly as given, surrounding spaces included.
    if (key.trimmed().isEmpty())
        return;
    const std::int64_t now = m_clock.nowMs();
    const qsizetype i = indexOf(key);
    // A re-queued key keeps its index, so its extra wait stays the same and only its start time
    // moves.
    if (i >= 0)
        m_entries[i].queuedAtMs = now;
    else
        m_entries.append({key, now});
    m_last = key;
}

void QueuedAbilities::reconcile(const QList<boost::json::object>& abilities) {
    if (m_entries.isEmpty())
        return;
    const std::int64_t now = m_clock.nowMs();
    QSet<QString> seen;
    // Removals are collected and applied after both loops, so the indices used for the wait limits
    // do not shift mid-pass.
    QSet<QString> removals;
    for (const boost::json::object& ability : abilities) {
        const QString key = abilityCommandKey(ability);
        if (key.isEmpty())
            continue;
        seen.insert(key);
        const qsizetype position = indexOf(key);
        if (position < 0)
            continue;
        // A non-castable ability counts as used and its entry is dropped. A castable one stays
        // while within its limit. Example: queued at 1000 ms at index 0, checked at 181001 ms,
        // elapsed 180001 > 180000, so it is dropped.
        if (abilityIsCastable(ability)) {
            // Still castable: the cast has not gone through yet. Give it time, more for later entries
            // since the server works through them in order.
            const std::int64_t queuedAt = m_entries[position].queuedAtMs;
            if (now - queuedAt <= kBaseWaitMs + kExtraWaitPerPositionMs * position)
                continue;
        }
        removals.insert(key);
    }
    // Entries whose key appeared nowhere in the list are dropped too, so an empty ability list
    // clears every entry.
    for (const Entry& entry : std::as_const(m_entries)) {
        if (!seen.contains(entry.key))
            removals.insert(entry.key);
    }
    for (const QString& key : std::as_const(removals))
        remove(key);
}

bool QueuedAbilities::maybeClearOnCastFailure(const QString& line) {
    // Runs for every display line; most of the time nothing is queued.
    if (m_entries.isEmpty())
        return false;
    // Colour codes are stripped and the text lower-cased before matching, so server colouring and
    // capitals do not hide a failure wording.
    const QString text = stripAnsiCodes(line).toLower();
    if (!castFailurePattern().match(text).hasMatch())
        return false;

    std::optional<QString> named;
    for (const Entry& entry : std::as_const(m_entries)) {
        QString k = entry.key.toLower();
        // The "cast " prefix is removed, so a queued "cast Fireball" matches a line that says only
        // "fireball".
        if (k.startsWith(QLatin1String("cast ")))
            k = k.mid(5).trimmed();
        if (k.isEmpty())
            continue;
        // The first entry in queue order whose name appears in the line wins.
        if (text.contains(k)) {
            named = entry.key;
            break;
        }
    }
    if (!named)
        named = m_last;

    // When no entry is named and the last queued key is gone or unset, everything is cleared.
    // Either branch changes the queue, hence true.
    if (!named || indexOf(*named) < 0)
        clear();
    else
        remove(*named);
    return true;
}

void QueuedAbilities::clear() {
    m_entries.clear();
    m_last.reset();
}

bool QueuedAbilities::isQueued(const QString& key) const {
    return indexOf(key) >= 0;
}

// Keys are returned in first-queued order, since re-queueing does not move an entry.
QStringList QueuedAbilities::keys() const {
    QStringList out;
    out.reserve(m_entries.size());
    for (const Entry& entry : m_entries)
        out.append(entry.key);
    return out;
}

std::optional<QString> QueuedAbilities::lastQueued() const {
    return m_last;
}

} // namespace quenlor
