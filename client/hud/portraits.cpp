/*
 * Turns free-text creature names and optional icon hints into keys for a fixed set of portrait
 * files. Every rule first runs the text through simplifiedLower, so its keys are built from
 * lower-case words of a-z and 0-9; fixed word sets recognise generic fighter, guard and lich
 * names. creaturePortraitCandidates chains the rules into an ordered list of files under
 * kMonsterFolder.
 */
#include "hud/portraits.h"

#include "session/ansi_strip.h"
#include "platform/json_text.h"

#include <QRegularExpression>
#include <QSet>

namespace quenlor::portraits {

namespace {

// Each word set is built once on first use and matched against whole normalised words.
const QSet<QString>& fighterAdjectives() {
    static const QSet<QString> words{QStringLiteral("fierce"),     QStringLiteral("valiant"),
                                     QStringLiteral("bold"),       QStringLiteral("steadfast"),
                                     QStringLiteral("determined"), QStringLiteral("ferocious"),
                                     QStringLiteral("savage"),     QStringLiteral("brutal"),
                                     QStringLiteral("vicious"),    QStringLiteral("relentless")};
    return words;
}

const QSet<QString>& fighterNouns() {
    static const QSet<QString> words{QStringLiteral("combatant"), QStringLiteral("fighter"),
                                     QStringLiteral("warrior"), QStringLiteral("gladiator")};
    return words;
}

const QSet<QString>& guardAdjectives() {
    static const QSet<QString> words{QStringLiteral("gruff"),        QStringLiteral("watchful"),
                                     QStringLiteral("tough"),        QStringLiteral("hardened"),
                                     QStringLiteral("intimidating"), QStringLiteral("ruthless"),
                                     QStringLiteral("formidable"),   QStringLiteral("severe")};
    return words;
}

const QSet<QString>& guardNouns() {
    static const QSet<QString> words{QStringLiteral("guard"), QStringLiteral("sentinel"),
                                     QStringLiteral("officer"), QStringLiteral("warden"),
                                     QStringLiteral("overseer")};
    return words;
}

const QSet<QString>& lichAdjectives() {
    static const QSet<QString> words{
        QStringLiteral("ancient"), QStringLiteral("crumbling"), QStringLiteral("withered"),
        QStringLiteral("decayed"), QStringLiteral("eternal"),   QStringLiteral("dustbound"),
        QStringLiteral("fading"),  QStringLiteral("hollow"),    QStringLiteral("fractured")};
    return words;
}

bool isAsciiAlnum(QChar c) {
    // Only ASCII digits and lower-case letters count, which is enough because the text is
    // lower-cased first. Accented letters and other scripts act as separators, so "Élan" becomes
    // "lan".
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9');
}

// Lower case, every run of characters other than a-z and 0-9 as one space, trimmed.
QString simplifiedLower(const QString& text) {
    const QString lower = stripAnsiCodes(text).toLower();
    QString out;
    out.reserve(lower.size());
    bool pendingSpace = false;
    for (QChar c : lower) {
        if (isAsciiAlnum(c)) {
            // A separator only sets a flag, and the space is written just before the next kept
            // character, so leading and trailing separators leave no space: "--Old  Rat--" gives
            // "old rat".
            if (pendingSpace && !out.isEmpty())
                out.append(QLatin1Char(' '));
            pendingSpace = false;
            out.append(c);
        } else {
            pendingSpace = true;
        }
    }
    return out;
}

QStringList wordsOf(const QString& normalized) {
    if (normalized.isEmpty())
        return {};
    return normalized.split(QLatin1Char(' '));
}

QString withoutSpaces(QString text) {
    text.remove(QLatin1Char(' '));
    return text;
}

QString candidate(const QString& key) {
    return QLatin1String(kMonsterFolder) + key + QStringLiteral(".png");
}

} // namespace

QString normalizedName(const QString& name) {
    return simplifiedLower(name);
}

QString encounterPortraitKeyFromName(const QString& name) {
    const QStringList words = wordsOf(normalizedName(name));
    // One-word names have no adjective and noun pair, and only the first and last words are
    // compared. So "Fierce Orc Warrior" gives "warrior", while a leading article, as in "a Fierce
    // Orc Warrior", matches nothing.
    if (words.size() < 2)
        return {};
    const QString& first = words.first();
    const QString& last = words.last();
    if (fighterAdjectives().contains(first) && fighterNouns().contains(last))
        return last;
    if (guardAdjectives().contains(first)) {
        // Chief guard is tested before the plain guard noun; otherwise "Gruff Chief Guard" would
        // give "guard".
        if (words.size() >= 3 && words.at(words.size() - 2) == QLatin1String("chief") &&
            last == QLatin1String("guard"))
            return QStringLiteral("chief_guard");
        if (guardNouns().contains(last))
            return last;
    }
    if (last == QLatin1String("lich") && lichAdjectives().contains(first))
        return QStringLiteral("lich");
    return {};
}

QString bossMinionIconKeyFromName(const QString& name) {
    const QString normalized = normalizedName(name);
    const QStringList words = wordsOf(normalized);
    // A single word is returned whole and an empty name returns empty, which
    // creaturePortraitCandidates then skips: "Old Rat" gives "old_rat".
    if (words.size() < 2)
        return normalized;
    return words.at(words.size() - 2) + QLatin1Char('_') + words.last();
}

QString entityIconKeyFromName(const QString& name) {
    static const QRegularExpression rankWords(
        QStringLiteral("\\b(minor|lesser|greater|young|elder|ancient|alpha|beta|elite|champion|boss|rare|"
                       "unique|magical|mythic|mythric|legendary|enchanted)\\b"));
    QString spaced = simplifiedLower(name);
    // The text is already made of single-spaced lower-case words, so \b only matches whole words.
    // Each rank word becomes a space and all spaces are then removed, so a name made only of rank
    // words gives an empty key.
    spaced.replace(rankWords, QStringLiteral(" "));
    return withoutSpaces(spaced);
}

QString safeEntityIconKeyFromAny(const std::optional<QString>& hint, const QString& name) {
    QString source = name;
    if (hint) {
        QString t = hint->trimmed().toLower();
        // The hint is trimmed and lower-cased, and a trailing ".png" is dropped before any test.
        if (t.endsWith(QLatin1String(".png")))
            t.chop(4);
        // A hint without spaces keeps only its a-z and 0-9 characters, so "Goblin_Shaman.png"
        // gives "goblinshaman". Both branches return only such characters, so no slash or dot
        // reaches a file path.
        if (!t.contains(QLatin1Char(' '))) {
            QString key;
            for (QChar c : t) {
                if (isAsciiAlnum(c))
                    key.append(c);
            }
            if (!key.isEmpty())
                return key;
        }
        // A hint with spaces, or one with no letters or digits, replaces the name as the input to
        // the name rule; an empty hint leaves the name.
        if (!t.isEmpty())
            source = t;
    }
    return entityIconKeyFromName(source);
}

QString safeEntityIconKeyFromAny(const boost::json::value* hint, const QString& name) {
    // A hint that is not a string counts as no hint, so the name decides.
    if (hint && hint->is_string())
        return safeEntityIconKeyFromAny(std::optional<QString>(json::toQString(hint->get_string())), name);
    return safeEntityIconKeyFromAny(std::optional<QString>(), name);
}

QString monsterIconKeyFromName(const QString& name) {
    const QString normalized = normalizedName(name);
    const QStringList words = wordsOf(normalized);
    if (words.isEmpty())
        return {};
    // The words "chief guard" side by side anywhere in the name win over the last-word nouns.
    for (qsizetype i = 0; i + 1 < words.size(); ++i) {
        if (words.at(i) == QLatin1String("chief") && words.at(i + 1) == QLatin1String("guard"))
            return QStringLiteral("chief_guard");
    }
    const QString& last = words.last();
    if (fighterNouns().contains(last) || guardNouns().contains(last) || last == QLatin1String("lich"))
        return last;
    // Any other name becomes all of its words run together: "Cave Bat" gives "cavebat".
    return withoutSpaces(normalized);
}

QString stripGroupPrefixForMonsterPortrait(const QString& name, bool inGroup) {
    if (!inGroup)
        return name;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Splitting on any run of whitespace avoids empty words, and the remaining words are rejoined
    // with single spaces.
    const QStringList words = name.trimmed().split(blanks, Qt::SkipEmptyParts);
    // A one-word name is returned unchanged, because dropping its only word would leave nothing.
    if (words.size() < 2)
        return name;
    return words.mid(1).join(QLatin1Char(' '));
}

bool isBossMapType(const QString& mapType) {
    return mapType.compare(QLatin1String("boss"), Qt::CaseInsensitive) == 0;
}

QStringList creaturePortraitCandidates(const QString& portraitName, bool bossMap,
                                       const std::optional<QString>& hint) {
    QStringList out;
    const QString encounter = encounterPortraitKeyFromName(portraitName);
    // Encounter and boss-minion keys are added only when they are not empty. The entity and
    // monster keys are always added, so even an empty name yields two entries.
    if (!encounter.isEmpty())
        out << candidate(encounter);
    if (bossMap) {
        const QString minion = bossMinionIconKeyFromName(portraitName);
        if (!minion.isEmpty())
            out << candidate(minion);
    }
    out << candidate(safeEntityIconKeyFromAny(hint, portraitName));
    out << candidate(monsterIconKeyFromName(portraitName));
    return out;
}

} // namespace quenlor::portraits
