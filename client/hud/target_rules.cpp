/*
 * Turns a server snapshot's target records into the models the targets strip draws. readTargets
 * keeps up to kMaxTargets object entries, and targetCardModels builds one TargetCardModel per
 * record, or the placeholder card alone when there are none. Each model reads its name, level,
 * health, portrait candidates, rarity tier and effect icons from its own record. Rarity comes from
 * whole-word matches, first in a rarity field and then in the name. TargetsStripMetrics turns a
 * panel height and UI scale into a card scale and a scroller height.
 */
#include "hud/target_rules.h"

#include "hud/effect_icons.h"
#include "hud/hud_bounds.h"
#include "hud/portraits.h"
#include "platform/json_text.h"
#include "session/ansi_strip.h"

#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <string_view>

namespace quenlor {

namespace {

using json::firstPresent;
using json::textOf;
using json::truncated;

// An integer as it is; any other value as its text parsed as a decimal integer (so 5.0 is refused).
int levelFrom(const boost::json::value* v) {
    if (!v)
        return 0;
    // Integers go through truncated; strings and reals go through text parsing. A failed parse, as
    // for "12a", gives 0, which callers treat as no level.
    if (v->is_int64() || v->is_uint64())
        return *truncated(v);
    bool ok = false;
    const int n = textOf(v).trimmed().toInt(&ok, 10);
    return ok ? n : 0;
}

bool hasWord(const QString& text, const QRegularExpression& words) {
    return words.match(text).hasMatch();
}

// Checked from the highest tier down, so "rare legendary" gives Legendary. withNormal makes
// "normal" or "common" a known word, so a rarity field saying "common" stops the fallback to the
// name.
std::optional<RarityTier> tierFromWords(const QString& text, bool withNormal) {
    static const QRegularExpression legendary(QStringLiteral("\\b(legendary|mythic|mythric|unique|set)\\b"));
    static const QRegularExpression rare(QStringLiteral("\\brare\\b"));
    static const QRegularExpression magical(QStringLiteral("\\b(magical|magic|enchanted|epic)\\b"));
    static const QRegularExpression normal(QStringLiteral("\\b(normal|common)\\b"));
    if (hasWord(text, legendary))
        return RarityTier::Legendary;
    if (hasWord(text, rare))
        return RarityTier::Rare;
    if (hasWord(text, magical))
        return RarityTier::Magical;
    if (withNormal && hasWord(text, normal))
        return RarityTier::Normal;
    return std::nullopt;
}

} // namespace

QString rarityTierName(RarityTier tier) {
    switch (tier) {
    case RarityTier::Normal:
        return QStringLiteral("normal");
    case RarityTier::Magical:
        return QStringLiteral("magical");
    case RarityTier::Rare:
        return QStringLiteral("rare");
    case RarityTier::Legendary:
        return QStringLiteral("legendary");
    }
    return QStringLiteral("normal");
}

QString rarityFrameAsset(RarityTier tier) {
    return QStringLiteral("assets/ui/") + rarityTierName(tier) + QStringLiteral(".png");
}

RarityTier rarityTierFromDisplayName(const QString& name) {
    // Colour codes go first because an escape sequence ending in a letter right before "rare"
    // would otherwise stop \b from finding a word boundary there.
    return tierFromWords(stripAnsiCodes(name).toLower(), false).value_or(RarityTier::Normal);
}

RarityTier rarityTierFromTargetMap(const boost::json::object& target) {
    if (const boost::json::value* raw = firstPresent(target, {"rarity", "rarity_tier", "rarityTier"})) {
        // An unknown rarity text such as "uncommon" matches no whole word, not even "common", so
        // the name decides instead.
        if (const auto tier = tierFromWords(stripAnsiCodes(textOf(raw)).toLower().trimmed(), true))
            return *tier;
    }
    return rarityTierFromDisplayName(textOf(json::field(target, "name")));
}

int readNpcLevelFromTargetMap(const boost::json::object& target) {
    const int top = levelFrom(firstPresent(target, {"level", "lvl", "npc_level", "npcLevel", "monster_level",
                                                    "monsterLevel", "level_num", "levelNum"}));
    // A level of 0 or below, or one that is missing or unreadable, falls through to the nested
    // record.
    if (top > 0)
        return top;
    const boost::json::value* nested = firstPresent(target, {"stats", "meta", "data"});
    // Only an object is searched, and with a shorter key list than the top level: "npcLevel",
    // "monsterLevel" and the "level_num" forms are not tried there.
    if (nested && nested->is_object()) {
        const int inner =
            levelFrom(firstPresent(nested->get_object(), {"level", "lvl", "npc_level", "monster_level"}));
        if (inner > 0)
            return inner;
    }
    return 0;
}

QList<boost::json::object> readTargets(const boost::json::object* stats) {
    QList<boost::json::object> out;
    const boost::json::value* list = stats ? json::field(*stats, "targets") : nullptr;
    if (!list || !list->is_array())
        return out;
    qsizetype records = 0;
    for (const boost::json::value& entry : list->get_array()) {
        if (!entry.is_object())
            continue;
        // Every object entry is counted, even past the cap, so the log reports the true size;
        // non-object entries are neither counted nor kept. For example, 70 objects keep the first
        // 64 and log 70 against 64.
        if (++records <= kMaxTargets)
            out.append(entry.get_object());
    }
    if (records > kMaxTargets)
        HudBounds::logListCut(u"targets", records, kMaxTargets);
    return out;
}

QString targetEffectIconAsset(const QString& name) {
    // The lookup tries the name as written first, so a table key in mixed case still matches, and
    // then its lower-case form.
    if (const auto asset = effectIconAsset(name))
        return *asset;
    return effectIconAsset(name.toLower()).value_or(QString());
}

TargetEffects TargetEffects::fromTarget(const boost::json::object& target) {
    static const QStringList priority{QStringLiteral("bleeding"), QStringLiteral("burning"),
                                      QStringLiteral("poisoned"), QStringLiteral("frozen"),
                                      QStringLiteral("stunned"),  QStringLiteral("penance"),
                                      QStringLiteral("prone")};
    QStringList effects;
    // A missing or non-array "effects" gives no icons. Each entry's text is taken whatever its
    // JSON type.
    if (const boost::json::value* list = json::field(target, "effects"); list && list->is_array())
        for (const boost::json::value& e : list->get_array())
            effects << textOf(&e);
    QStringList lower;
    for (const QString& e : effects)
        lower << e.toLower();

    // Priority afflictions come first, in this fixed order whatever their order in the record, in
    // lower case, and even if the icon table lacks them.
    QStringList listed;
    for (const QString& p : priority)
        if (lower.contains(p))
            listed << p;
    // Each other effect is added in record order, and any already listed under a different case is
    // skipped, so "Burning" after "burning" gives one entry. The lower-case form is preferred when
    // the table knows it, and effects with no icon in either form are dropped.
    for (const QString& e : effects) {
        const QString l = e.toLower();
        if (std::any_of(listed.begin(), listed.end(), [&l](const QString& x) { return x.toLower() == l; }))
            continue;
        if (effectIconAsset(l))
            listed << l;
        else if (effectIconAsset(e))
            listed << e;
    }
    TargetEffects out;
    // For example, 10 listed effects give the first 7 as shown and hidden = 3.
    out.shown = listed.mid(0, kMaxShown);
    out.hidden = int(std::max<qsizetype>(0, listed.size() - kMaxShown));
    return out;
}

double TargetCardModel::healthFraction() const {
    // maxHp ≤ 0 avoids a division by zero. Otherwise the ratio is clamped: hp 150 of 100 gives
    // 1.0, and hp -5 gives 0.
    if (maxHp <= 0)
        return 0.0;
    return std::clamp(double(hp) / double(maxHp), 0.0, 1.0);
}

TargetCardModel TargetCardModel::fromTarget(const boost::json::object& target, bool inGroup, bool bossMap) {
    TargetCardModel m;
    m.name = HudBounds::capped(stripAnsiCodes(textOf(json::field(target, "name"))));
    m.level = readNpcLevelFromTargetMap(target);
    // Level 0 (unknown) leaves the bare name; level 12 gives "Goblin (12)".
    m.label = m.level >= 1 ? m.name + QStringLiteral(" (") + QString::number(m.level) + u')' : m.name;
    m.hp = truncated(json::field(target, "hp")).value_or(0);
    // A missing max_hp defaults to hp, but to at least 1. So hp 40 alone shows a full bar at
    // 40/40, and a record with neither field shows 0/1.
    m.maxHp = truncated(json::field(target, "max_hp")).value_or(std::max(m.hp, 1));

    // The portrait uses the name without the owner prefix when in a group, but the card keeps the
    // full name for its label and tap.
    const QString portraitName = portraits::stripGroupPrefixForMonsterPortrait(m.name, inGroup);
    const boost::json::value* hint =
        firstPresent(target, {"icon", "icon_key", "monster", "type", "template"});
    std::optional<QString> hintText;
    // Only a string hint is used, capped the same way as the name.
    if (hint && hint->is_string())
        hintText = HudBounds::capped(json::toQString(hint->get_string()));
    m.portraitCandidates = portraits::creaturePortraitCandidates(portraitName, bossMap, hintText);
    m.rarity = rarityTierFromTargetMap(target);
    m.effects = TargetEffects::fromTarget(target);
    return m;
}

TargetCardModel TargetCardModel::placeholderCard() {
    boost::json::object record;
    record["name"] = "No Target";
    record["hp"] = 0;
    record["max_hp"] = 0;
    record["icon"] = "none";
    // Built through fromTarget so the placeholder is shaped like a real card. The flag is set
    // afterwards, and the strip uses it to deny this card the hover light and the pointing cursor.
    TargetCardModel m = fromTarget(record, false, false);
    m.placeholder = true;
    return m;
}

QList<TargetCardModel> targetCardModels(const boost::json::object* stats) {
    const QList<boost::json::object> targets = readTargets(stats);
    // A null snapshot, or one without object targets, still yields one card, so the strip is never
    // blank.
    if (targets.isEmpty())
        return {TargetCardModel::placeholderCard()};
    const boost::json::value* members = stats ? json::field(*stats, "group_members") : nullptr;
    // inGroup only when "group_members" is a non-empty array.
    const bool inGroup = members && members->is_array() && !members->get_array().empty();
    const boost::json::value* mapType = stats ? json::field(*stats, "map_type") : nullptr;
    const bool bossMap = portraits::isBossMapType(textOf(mapType));
    QList<TargetCardModel> out;
    out.reserve(targets.size());
    for (const boost::json::object& t : targets)
        out.append(TargetCardModel::fromTarget(t, inGroup, bossMap));
    return out;
}

TargetsStripMetrics TargetsStripMetrics::compute(double availableHeight, double s) {
    TargetsStripMetrics m;
    const double h = std::max(0.0, availableHeight);
    // With s = 1, h = 410 gives 410/205 = 2, clamped to 1.65, and h = 100 gives about 0.49,
    // clamped to 0.55. A height of 1 or less keeps the scale at s.
    m.cardScale = h > 1 ? s * std::clamp(h / (205 * s), 0.55, 1.65) : s;
    // Any positive height gives at least 72·s, so h = 0.5 gives scale s and a scroller of 72·s. A
    // height of zero or less falls back to 205·s.
    m.scrollerHeight = h > 0 ? std::max(72 * s, h) : 205 * s;
    return m;
}

} // namespace quenlor
