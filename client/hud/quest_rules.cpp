/*
 * Builds the mini objective and quest bar models from the status snapshot's JSON, plus the bar
 * fractions and texts that QuestLog paints. fromSnapshot() picks one kind in priority order,
 * travel, then memory, then a cleaned objective, and leaves Kind Nothing when the objective is
 * missing or cleans to nothing. readActiveQuests() keeps up to kShownQuests object records,
 * numbering them by their place among those kept. Texts taken from the snapshot are capped in
 * length before use.
 */
#include "hud/quest_rules.h"

#include "hud/hud_bounds.h"
#include "hud/status_readers.h"
#include "platform/json_text.h"
#include "session/objective_text.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <string_view>

namespace quenlor {

namespace {

using json::firstPresent;
using json::textOf;

constexpr int kShownQuests = 3;

// Only a JSON boolean true counts; a missing field, 1 or the string "true" are all false.
bool isTrue(const boost::json::value* v) {
    return v && v->is_bool() && v->get_bool();
}

// The map object's type keys win over the top-level ones; the result is lowercased for the portal
// check.
QString areaType(const boost::json::object& stats) {
    QString type;
    if (const boost::json::value* map = json::field(stats, "map"); map && map->is_object())
        type = textOf(firstPresent(map->get_object(), {"type", "map_type", "mapType"})).trimmed();
    if (type.isEmpty())
        type = textOf(firstPresent(stats, {"map_type", "mapType", "type"})).trimmed();
    return type.toLower();
}

QString themeLabel(const QString& theme) {
    // Only these two themes get fixed labels, matched case-insensitively; any other is
    // title-cased.
    if (theme.compare(QLatin1String("tower"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Tower Refuge");
    if (theme.compare(QLatin1String("camp"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Camp");
    return titleCase(theme);
}

} // namespace

double MiniObjectiveModel::fraction() const {
    // No total means no bar; the ratio is clamped, so 7 done of 5 reads as 1.0 and a negative done
    // as 0.0.
    if (total <= 0)
        return 0.0;
    return std::clamp(double(done) / double(total), 0.0, 1.0);
}

MiniObjectiveModel MiniObjectiveModel::fromSnapshot(const boost::json::object* stats) {
    MiniObjectiveModel m;
    if (!stats)
        return m;
    if (isTrue(json::field(*stats, "in_travel"))) {
        m.kind = Kind::Travel;
        m.sentence = QStringLiteral("You are currently travelling through the portal.");
        return m;
    }
    if (isTrue(json::field(*stats, "in_memory"))) {
        m.kind = Kind::Memory;
        m.sentence = QStringLiteral("You are experiencing a memory.");
        return m;
    }
    const int level = safeIntFrom(firstPresent(*stats, {"instance_map_level", "map_level"}));
    const QString theme = HudBounds::capped(textOf(firstPresent(*stats, {"theme", "map_theme"})).trimmed());
    const QString type = areaType(*stats);
    // Capped before cleaning: the cleaning's patterns then see a bounded text.
    const QString raw = HudBounds::capped(textOf(json::field(*stats, "objective")).trimmed());
    // An empty objective leaves Kind Nothing even when a level or theme is known.
    if (raw.isEmpty())
        return m;
    const QString label = theme.isEmpty() ? QString() : themeLabel(theme);
    const QString cleaned = cleanObjectiveText(raw);
    if (cleaned.isEmpty())
        return m;
    m.kind = Kind::Objective;
    m.objective = cleaned;
    // Only the first X/Y pair counts, spaces allowed around the slash: "Slay 3 / 10, then 1/2"
    // gives done 3 and total 10.
    static const QRegularExpression progress(QStringLiteral("(\\d+)\\s*/\\s*(\\d+)"));
    if (const QRegularExpressionMatch match = progress.match(cleaned); match.hasMatch()) {
        m.done = match.captured(1).toInt();
        m.total = match.captured(2).toInt();
    }
    QStringList parts;
    if (level >= 1)
        parts << QStringLiteral("Level ") + QString::number(level);
    if (!label.trimmed().isEmpty())
        parts << label;
    m.heading = parts.join(u' ');
    // The heading is built even on portal maps but not shown there. Example: level 3 and theme
    // "camp" give "Level 3 Camp"; level 0 with no theme gives an empty, hidden heading.
    m.headingShown = !m.heading.isEmpty() && type != QLatin1String("portal");
    return m;
}

int QuestBarModel::denominator() const {
    // Example: target 0 and progress 4 give denominator 4, so the bar reads full; target 0 and
    // progress 0 give 1 and an empty bar.
    if (target >= 1)
        return target;
    if (progress >= 1)
        return progress;
    return 1;
}

double QuestBarModel::fraction() const {
    const int d = denominator();
    // Progress is clamped to the denominator: target 5 with progress 7 gives 1.0, negative
    // progress 0.0.
    return double(std::clamp(progress, 0, d)) / double(d);
}

QString QuestBarModel::barText() const {
    if (finished)
        return QStringLiteral("Quest Completed");
    QStringList parts;
    if (!size.trimmed().isEmpty())
        parts << size;
    // Example: size "Large", progress 3, target 5 gives "Large • 3/5"; no size and no target with
    // progress 4 gives "4".
    if (target > 0)
        parts << QString::number(progress) + u'/' + QString::number(target);
    else if (progress > 0)
        parts << QString::number(progress);
    return parts.join(QStringLiteral(" \u2022 "));
}

QString QuestBarModel::completeCommand() const {
    return finished ? QStringLiteral("quest complete ") + QString::number(number) : QString();
}

QList<QuestBarModel> readActiveQuests(const boost::json::object* stats) {
    QList<QuestBarModel> out;
    const boost::json::value* list = stats ? json::field(*stats, "active_quests") : nullptr;
    if (!list || !list->is_array())
        return out;
    for (const boost::json::value& entry : list->get_array()) {
        if (!entry.is_object())
            continue;
        // Checked after the non-object skip, so skipped entries neither count toward the limit nor
        // take a number.
        if (out.size() == kShownQuests)
            break;
        const boost::json::object& record = entry.get_object();
        QuestBarModel q;
        q.number = int(out.size()) + 1;
        q.title = HudBounds::capped(textOf(firstPresent(record, {"title", "name"})));
        const QString size =
            HudBounds::capped(textOf(firstPresent(record, {"size_label", "size"})).trimmed());
        q.size = size.isEmpty() ? size : titleCase(size);
        q.objectiveLine = HudBounds::capped(
            textOf(firstPresent(record, {"objective", "objective_text", "objective_line", "objectiveLine",
                                         "objective_description", "objectiveDescription", "task", "goal",
                                         "description", "desc"}))
                .trimmed());
        q.progress = safeIntFrom(json::field(record, "progress"));
        q.target = safeIntFrom(json::field(record, "target"));
        // Either flag marks the quest finished, making its bar clickable.
        q.finished = isTrue(json::field(record, "complete")) || isTrue(json::field(record, "ready"));
        out.append(q);
    }
    return out;
}

} // namespace quenlor
