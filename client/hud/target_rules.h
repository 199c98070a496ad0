#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <boost/json/object.hpp>

namespace quenlor {

// The frame a creature's portrait gets, from its rarity or, failing that, from its name.
enum class RarityTier { Normal, Magical, Rare, Legendary };

// "normal", "magical", "rare", "legendary".
QString rarityTierName(RarityTier tier);
// "assets/ui/<tier>.png".
QString rarityFrameAsset(RarityTier tier);

// Whole words of a rarity text or a name: "legendary", "mythic", "unique", "set"... -> Legendary;
// "rare" -> Rare; "magic", "enchanted", "epic"... -> Magical; nothing -> Normal.
RarityTier rarityTierFromDisplayName(const QString& name);
// The record's "rarity" ("rarity_tier", "rarityTier") when one of its words is known, else the name's.
RarityTier rarityTierFromTargetMap(const boost::json::object& target);

// The first level key that is present, read as an integer (texts parsed, reals refused), then the
// nested "stats", "meta" or "data" record; 0 when neither gives a level above 0.
int readNpcLevelFromTargetMap(const boost::json::object& target);

// The most target cards the strip holds; a real fight has a handful of creatures.
inline constexpr qsizetype kMaxTargets = 64;

// The snapshot's "targets": its key-value records in the server's order (null snapshot: none), the
// first kMaxTargets of them.
QList<boost::json::object> readTargets(const boost::json::object* stats);

// The effect icons a target card shows: the seven priority afflictions first, then every other effect
// the icon table knows, in the form that has the icon. At most seven are shown; `hidden` counts the
// rest, shown as a "+N" chip.
struct TargetEffects {
    static constexpr int kMaxShown = 7;
    QStringList shown;
    int hidden = 0;
    static TargetEffects fromTarget(const boost::json::object& target);
    friend bool operator==(const TargetEffects&, const TargetEffects&) = default;
};

// The icon of an effect: looked up as written, then in lower case; empty when the table has neither.
QString targetEffectIconAsset(const QString& name);

// Everything one target card shows, read from one record of the list.
struct TargetCardModel {
    QString name;  // ANSI codes removed, capped (HudBounds); focus and the click use it
    QString label; // the name, with " (level)" when the level is 1 or more
    int level = 0;
    int hp = 0;
    int maxHp = 0;
    QStringList portraitCandidates;
    RarityTier rarity = RarityTier::Normal;
    TargetEffects effects;
    bool placeholder = false;

    // hp / maxHp in [0, 1]; a creature reported at 0/0 has an empty bar.
    double healthFraction() const;
    QString healthText() const { return QString::number(hp) + u'/' + QString::number(maxHp); }

    // `inGroup`: the snapshot lists group members (the portrait drops the name's owner prefix).
    // `bossMap`: the snapshot's map type is a boss area (the boss-minion portrait is tried).
    static TargetCardModel fromTarget(const boost::json::object& target, bool inGroup, bool bossMap);
    // The card shown when nothing is fought: "No Target", 0/0, the generic creature icon.
    static TargetCardModel placeholderCard();
    friend bool operator==(const TargetCardModel&, const TargetCardModel&) = default;
};

// The cards of the strip for a snapshot: one per target, or the placeholder alone.
QList<TargetCardModel> targetCardModels(const boost::json::object* stats);

// Card scale and scroller height of the targets strip for an inner panel height (its 8·s margin
// already taken off) at UI scale s.
struct TargetsStripMetrics {
    double cardScale = 1.0;
    double scrollerHeight = 205.0;
    static TargetsStripMetrics compute(double availableHeight, double s);
};

} // namespace quenlor
