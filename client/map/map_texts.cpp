/*
 * Builds the texts drawn around the map from the status snapshot. Every server string is capped
 * before any pattern sees it. From it come the level label, the objective label and the caption,
 * and the caption is built from the first two. Patterns are function-local statics, so each is
 * compiled once.
 */
#include "map/map_texts.h"

#include "platform/json_text.h"
#include "platform/text_cut.h"
#include "session/objective_text.h"

#include <QRegularExpression>

namespace quenlor::MapTexts {

namespace {

// Walks back over trailing whitespace only. Unlike QString::trimmed(), leading blanks stay.
QString trimmedEnd(const QString& s) {
    qsizetype end = s.size();
    while (end > 0 && s.at(end - 1).isSpace())
        --end;
    return s.left(end);
}

// A full stop at the end goes, with the blanks before it.
QString dropFinalStop(QString s) {
    // Only one stop goes: "Done.." chops to "Done." and is then trimmed, which leaves "Done.".
    if (s.endsWith(QLatin1Char('.')))
        s = trimmedEnd(s.chopped(1));
    return s;
}

const QRegularExpression& objectivePrefix() {
    static const QRegularExpression re(QStringLiteral("^\\s*Objective:\\s*"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression& manyBlanks() {
    static const QRegularExpression re(QStringLiteral("\\s{2,}"));
    return re;
}

// When json::field finds instance_map_level, map_level is not read. A value json::truncated cannot
// give counts as 0, which mapLevelLabel treats as no level.
int areaLevel(const boost::json::object& stats) {
    const auto* v = json::field(stats, "instance_map_level");
    if (!v)
        v = json::field(stats, "map_level");
    return json::truncated(v).value_or(0);
}

QString themeText(const boost::json::object& stats) {
    const auto* v = stats.if_contains("theme");
    if (!v || !v->is_string())
        return QString();
    const QString theme = capped(json::toQString(v->get_string()).trimmed());
    // Compared after capping and trimming, in any letter case.
    if (theme.compare(QLatin1String("tower"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Tower Refuge");
    static const QRegularExpression separators(QStringLiteral("[_\\s]+"));
    QStringList words;
    // Underscore and blank runs split the words, and each word gets a capital first letter with
    // the rest kept: "dark_forest" gives "Dark Forest".
    for (const QString& piece : theme.split(separators, Qt::SkipEmptyParts))
        words << piece.at(0).toUpper() + piece.mid(1);
    return words.join(QLatin1Char(' '));
}

} // namespace

QString capped(const QString& text) {
    // The mark is the last of the kMaxTextChars characters.
    return text.size() <= kMaxTextChars ? text : cutWithMark(text, kMaxTextChars - 1);
}

QString cleanObjectiveText(const QString& text) {
    // The qualified name is needed: unqualified, this function's own name would be found first and
    // it would call itself.
    return quenlor::cleanObjectiveText(text);
}

QString mapLevelLabel(const boost::json::object* stats) {
    if (!stats)
        return QString();
    const auto* memory = stats->if_contains("in_memory");
    // A memory replaces the whole label, even when a level or theme is known.
    if (memory && memory->is_bool() && memory->get_bool())
        return QStringLiteral("You are experiencing a memory.");
    const int level = areaLevel(*stats);
    const QString theme = themeText(*stats);
    // A level of 0 or below shows no number: level 0 with theme "tower" gives "Level Tower
    // Refuge".
    if (level <= 0 && theme.isEmpty())
        return QString();
    QString label = QStringLiteral("Level");
    if (level > 0)
        label += QLatin1Char(' ') + QString::number(level);
    if (!theme.isEmpty())
        label += QLatin1Char(' ') + theme;
    return label;
}

QString mapObjectiveLabel(const boost::json::object* stats) {
    if (!stats)
        return QString();
    const auto* v = stats->if_contains("objective");
    if (!v || !v->is_string())
        return QString();
    // Trailing blanks go before capping, so they do not use up the limit; cleaning sees the cut
    // text.
    const QString objective = capped(trimmedEnd(json::toQString(v->get_string())));
    if (objective.isEmpty())
        return QString();
    const QString cleaned = cleanObjectiveText(objective);
    if (cleaned.isEmpty())
        return QString();
    // The test is on the raw text: one starting with "objective" in any case is returned cleaned,
    // without the added "Objective: ".
    if (objective.toLower().startsWith(QLatin1String("objective")))
        return cleaned;
    return QStringLiteral("Objective: ") + cleaned;
}

QString mapOverlayCaption(const boost::json::object* stats) {
    const QString objective = mapObjectiveLabel(stats);
    if (objective.isEmpty())
        return QString();
    QString bare = objective;
    // Any prefix that mapObjectiveLabel kept or added is stripped, so the caption holds the bare
    // objective next to the level.
    const QRegularExpressionMatch prefix = objectivePrefix().match(bare);
    if (prefix.hasMatch())
        bare.remove(prefix.capturedStart(), prefix.capturedLength());
    QStringList parts;
    // Blank parts are skipped, so without a level label the caption is only the objective and has
    // no separator.
    for (const QString& part : {mapLevelLabel(stats), bare.trimmed()})
        if (!part.trimmed().isEmpty())
            parts << part;
    static const QRegularExpression emptyRound(QStringLiteral("\\(\\s*\\)"));
    static const QRegularExpression emptySquare(QStringLiteral("\\[\\s*\\]"));
    static const QRegularExpression emptyCurly(QStringLiteral("\\{\\s*\\}"));
    static const QRegularExpression spaceBeforeStop(QStringLiteral("\\s+\\."));
    // Empty brackets go first, then the blanks they leave before a stop are closed. For example,
    // "Level 3 • Find key ( ) ." becomes "Level 3 • Find key." and then "Level 3 • Find key".
    QString caption = parts.join(QStringLiteral(" \u2022 "));
    caption.remove(emptyRound);
    caption.remove(emptySquare);
    caption.remove(emptyCurly);
    caption.replace(spaceBeforeStop, QStringLiteral("."));
    caption.replace(manyBlanks(), QStringLiteral(" "));
    return dropFinalStop(caption.trimmed());
}

} // namespace quenlor::MapTexts
