/*
 * Reads ability JSON objects for the quick-cast row and lays the row out. The damage test drives
 * damageFirstOrder, whose order decides which ability each socket shows. The name helpers turn a
 * name into icon file keys, a label and a tooltip form. compute places every button of the row
 * left to right.
 */
#include "hud/quick_cast_model.h"

#include "hud/hud_bounds.h"
#include "session/ability.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace quenlor {

namespace {

// Only lowercase ASCII letters and digits count, since callers lowercase first; any other
// character, accented letters included, acts as a separator.
bool isAsciiAlnum(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9');
}

} // namespace

bool looksLikeDamageAbility(const boost::json::object& ability) {
    const QString type = abilityType(ability).toLower();
    // Exclusion words are checked before damage words, so "buff_damage" reads as not damage; a
    // type matching neither falls through to the numbers.
    if (!type.isEmpty()) {
        for (const char* word : {"heal", "buff", "summon", "utility", "defen"})
            if (type.contains(QLatin1String(word)))
                return false;
        for (const char* word : {"damage", "attack", "aoe", "melee"})
            if (type.contains(QLatin1String(word)))
                return true;
    }
    // Any of these keys holding a positive number marks damage; absent keys and zeros are passed
    // over.
    for (std::string_view key : {"damage", "min_damage", "max_damage", "base_damage", "final_damage", "dps"}) {
        const auto value = abilityNumber(ability, key);
        if (value && *value > 0)
            return true;
    }
    return false;
}

// A stable split: [heal A, fire B, heal C, frost D] becomes [fire B, frost D, heal A, heal C].
QList<boost::json::object> damageFirstOrder(const QList<boost::json::object>& abilities) {
    QList<boost::json::object> damage, other;
    for (const auto& a : abilities)
        (looksLikeDamageAbility(a) ? damage : other).append(a);
    return damage + other;
}

QString iconKeyFromAbilityName(const QString& name) {
    const QString lower = name.trimmed().toLower();
    QString key;
    key.reserve(lower.size());
    // Runs of other characters collapse into one underscore: "shield bash!" builds "shield_bash_",
    // and the trailing underscore is chopped below. An all-punctuation name gives an empty key.
    for (QChar c : lower) {
        if (isAsciiAlnum(c))
            key += c;
        else if (!key.endsWith(u'_'))
            key += u'_';
    }
    while (key.startsWith(u'_'))
        key.remove(0, 1);
    while (key.endsWith(u'_'))
        key.chop(1);
    return key;
}

QString legacyIconKeyFromAbilityName(const QString& name) {
    QString key;
    for (QChar c : name.trimmed().toLower())
        if (isAsciiAlnum(c))
            key += c;
    return key;
}

QString titleCaseAbilityName(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return {};
    QStringList words;
    // Pieces left empty by doubled hyphens are joined back, so "a--b" keeps both hyphens.
    for (const QString& word : trimmed.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        QStringList pieces = word.split(u'-');
        for (QString& piece : pieces)
            if (!piece.isEmpty())
                piece = piece.left(1).toUpper() + piece.mid(1).toLower();
        words << pieces.join(u'-');
    }
    return words.join(u' ');
}

QString abilityDisplayName(const boost::json::object& ability) {
    const auto* cmd = ability.if_contains("cmd");
    if (cmd && cmd->is_string()) {
        const QString text = QString::fromUtf8(cmd->get_string().data(), qsizetype(cmd->get_string().size()));
        // The prefix test trims and ignores case, so "  Cast  Fireball" shows "Fireball"; a bare
        // "cast " trims to "cast", fails the test and falls back to the name.
        if (text.trimmed().toLower().startsWith(QLatin1String("cast "))) {
            const QString rest = text.trimmed().mid(5).trimmed();
            if (!rest.isEmpty())
                return HudBounds::capped(rest);
        }
    }
    return HudBounds::capped(abilityName(ability));
}

double abilityCooldownFraction(const boost::json::object& ability) {
    const double cooldown = abilityCooldown(ability);
    if (cooldown <= 0)
        return 0.0;
    // Cooldown 10 with 4 remaining gives 0.4; 15 remaining clamps to 1.
    return std::clamp(abilityRemainingCooldown(ability) / cooldown, 0.0, 1.0);
}

QuickCastLayout QuickCastLayout::compute(int abilityCount, double width, double s) {
    QuickCastLayout l;
    l.sockets = std::max(3, abilityCount);
    const double b = 66.0 * s;
    const double g = 6.0 * s;
    const int n = l.sockets;
    // The sockets plus six fixed buttons (portal, ultimate, four commands) and the gaps between
    // them. With 3 sockets at s = 1: 9 × 66 + 8 × 6 = 642.
    const double natural = (n + 6) * b + (n + 5) * g;
    // With no width the space counts the buttons alone, without gaps, so for 3 sockets the factor
    // is 594 / 642, about 0.93.
    const double available = width > 0 ? width : (n + 6) * 66.0 * s;
    double factor = natural > 0 ? available / natural : 1.0;
    // Width 300 for that row gives 0.47, raised to 0.6 and marked narrow; width 1000 gives 1.56,
    // capped at 1 and centred with offset 179.
    if (factor < 0.6) {
        l.narrow = true;
        factor = 0.6;
    }
    factor = std::min(factor, 1.0);
    l.factor = factor;
    l.button = b * factor;
    l.gap = g * factor;
    l.contentWidth = (n + 6) * l.button + (n + 5) * l.gap;
    l.offset = l.narrow ? 0.0 : std::max(0.0, (available - l.contentWidth) / 2);

    double x = l.offset;
    auto add = [&](QuickCastSlot::Kind kind, int index = -1) {
        l.buttons.append(QuickCastSlot{kind, index, QRectF(x, 0, l.button, l.button)});
        x += l.button + l.gap;
    };
    add(QuickCastSlot::Kind::Portal);
    add(QuickCastSlot::Kind::Ultimate);
    // Ability i takes socket i of the damage-first list; sockets past the count stay empty with
    // index -1.
    for (int i = 0; i < n; ++i)
        add(i < abilityCount ? QuickCastSlot::Kind::Ability : QuickCastSlot::Kind::EmptySocket,
            i < abilityCount ? i : -1);
    for (auto kind : {QuickCastSlot::Kind::Pickup, QuickCastSlot::Kind::Attack, QuickCastSlot::Kind::Look,
                      QuickCastSlot::Kind::Menu})
        add(kind);
    return l;
}

} // namespace quenlor
