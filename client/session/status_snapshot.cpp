/*
 * Merges each status update into one kept JSON object, while the ability list is replaced outright
 * on every update.
 */
#include "session/status_snapshot.h"

#include "platform/debug_log.h"
#include "platform/json_text.h"

namespace quenlor {

void StatusSnapshot::applyUpdate(const boost::json::object& update) {
    // Merged in place: everything runs on one thread, so no reader can see a half-merged snapshot.
    // Assigning to an existing key keeps its position; new keys go to the end in update order.
    if (!m_stats)
        m_stats.emplace();
    qsizetype dropped = 0;
    for (const auto& kv : update) {
        // A null value is skipped, so it never erases a kept key.
        if (kv.value().is_null())
            continue;
        if (auto* kept = m_stats->if_contains(kv.key()))
            *kept = kv.value();
        else if (qsizetype(m_stats->size()) < kMaxKeys)
            m_stats->emplace(kv.key(), kv.value());
        else
            ++dropped;
    }
    if (dropped > 0)
        debugLog(QStringLiteral("[STATS] The status keeps %1 keys at most: %2 new keys dropped").arg(kMaxKeys).arg(dropped));
    // When the update carries no usable ability list, the kept list becomes empty rather than
    // staying as it was.
    m_abilities = chooseAbilities(update);
}

std::optional<QString> StatusSnapshot::mapTypeOf(const boost::json::object& update) {
    // The value is converted with json::toText whatever its kind, then lower-cased.
    if (const auto* v = json::field(update, "map_type"))
        return json::toText(*v).toLower();
    return std::nullopt;
}

void StatusSnapshot::clear() {
    m_stats.reset();
    m_abilities = {};
}

QList<boost::json::object> StatusSnapshot::chooseAbilities(const boost::json::object& update) {
    static constexpr std::string_view keys[] = {"nonweapon_abilities", "abilities_nonweapon", "abilities",
                                                "castable_abilities"};
    for (std::string_view key : keys) {
        const auto* v = update.if_contains(key);
        if (!v || !v->is_array())
            continue;
        QList<boost::json::object> result;
        for (const auto& element : v->get_array()) {
            if (element.is_object())
                result.append(element.get_object());
        }
        // An empty list, or one holding no objects, falls through to the next key. Example:
        // "abilities": [1, 2] is passed over in favour of "castable_abilities".
        if (!result.isEmpty())
            return result;
    }
    return {};
}

} // namespace quenlor
