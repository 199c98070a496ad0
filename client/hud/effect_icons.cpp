/*
 * Maps effect names to icon files and makes tooltip text from the names themselves.
 * effectIconAssets holds the table as a function-local static, built on the first call and shared
 * by every caller after; effectIconAsset looks a name up there and prefixes the icon folder.
 * effectTooltip only reshapes the name's text and never consults the table, so an effect without
 * an icon still has a tooltip.
 */
#include "hud/effect_icons.h"

namespace quenlor {

// The table is a const static, so every call returns a reference to the same unchanging object,
// and C++ makes its one-time construction thread-safe.
const QHash<QString, QString>& effectIconAssets() {
    // Several names share one picture (bleed/bleeding, fortify/fortitude, the two poison spellings).
    static const QHash<QString, QString> table{
        {QStringLiteral("backstab"), QStringLiteral("backstab.png")},
        {QStringLiteral("battlecry"), QStringLiteral("battlecry.png")},
        {QStringLiteral("bone_shield"), QStringLiteral("boneshield.png")},
        {QStringLiteral("crit_chance_aura"), QStringLiteral("critchance.png")},
        {QStringLiteral("crit_damage_aura"), QStringLiteral("critdamage.png")},
        {QStringLiteral("divine_shield"), QStringLiteral("divineshield.png")},
        {QStringLiteral("dodge_chance_aura"), QStringLiteral("dodgechance.png")},
        {QStringLiteral("envenom"), QStringLiteral("envenom.png")},
        {QStringLiteral("fade"), QStringLiteral("fade.png")},
        {QStringLiteral("fireshield"), QStringLiteral("fireshield.png")},
        {QStringLiteral("healing_winds"), QStringLiteral("healingwinds.png")},
        {QStringLiteral("hone"), QStringLiteral("hone.png")},
        {QStringLiteral("hp_boost_aura"), QStringLiteral("hpboost.png")},
        {QStringLiteral("arcane_armour"), QStringLiteral("arcanearmour.png")},
        {QStringLiteral("mage_shield"), QStringLiteral("mageshield.png")},
        {QStringLiteral("mana_boost_aura"), QStringLiteral("manaboost.png")},
        {QStringLiteral("parry_chance_aura"), QStringLiteral("parrychance.png")},
        {QStringLiteral("regrowth"), QStringLiteral("regrowth.png")},
        {QStringLiteral("thorns"), QStringLiteral("thorns.png")},
        {QStringLiteral("warcry"), QStringLiteral("warcry.png")},
        {QStringLiteral("poisoned"), QStringLiteral("poisoned.png")},
        {QStringLiteral("burning"), QStringLiteral("burning.png")},
        {QStringLiteral("frozen"), QStringLiteral("frozen.png")},
        {QStringLiteral("penance"), QStringLiteral("penance.png")},
        {QStringLiteral("stunned"), QStringLiteral("stunned.png")},
        {QStringLiteral("bloodboil"), QStringLiteral("bloodboil.png")},
        {QStringLiteral("contagion"), QStringLiteral("contagion.png")},
        {QStringLiteral("burning_sermon"), QStringLiteral("burningsermon.png")},
        {QStringLiteral("bleeding"), QStringLiteral("bleeding.png")},
        {QStringLiteral("bleed"), QStringLiteral("bleeding.png")},
        {QStringLiteral("prone"), QStringLiteral("prone.png")},
        {QStringLiteral("righteous_fury"), QStringLiteral("righteousfury.png")},
        {QStringLiteral("solar_orb"), QStringLiteral("solarorb.png")},
        {QStringLiteral("ice_shield"), QStringLiteral("iceshield.png")},
        {QStringLiteral("berserk"), QStringLiteral("berserk.png")},
        {QStringLiteral("fortitude"), QStringLiteral("fortify.png")},
        {QStringLiteral("fortify"), QStringLiteral("fortify.png")},
        {QStringLiteral("block_chance_aura"), QStringLiteral("blockchance.png")},
        {QStringLiteral("overall_damage_aura"), QStringLiteral("damage.png")},
        {QStringLiteral("bear_aura"), QStringLiteral("bear.png")},
        {QStringLiteral("serpent_aura"), QStringLiteral("serpent.png")},
        {QStringLiteral("tome_aura"), QStringLiteral("tome.png")},
        {QStringLiteral("chalice_aura"), QStringLiteral("chalice.png")},
        {QStringLiteral("healing_aura"), QStringLiteral("healing.png")},
        {QStringLiteral("resistance_aura"), QStringLiteral("resistance.png")},
        {QStringLiteral("Ironheart Aura"), QStringLiteral("ironheart.png")},
        {QStringLiteral("Stormfury Aura"), QStringLiteral("stormfury.png")},
        {QStringLiteral("Lightbringer Aura"), QStringLiteral("lightbringer.png")},
        {QStringLiteral("Dawnshard Aura"), QStringLiteral("dawnshard.png")},
        {QStringLiteral("Celestial Aura"), QStringLiteral("celestial.png")},
        {QStringLiteral("Moonlit Aura"), QStringLiteral("moonlit.png")},
        {QStringLiteral("Gravebound Aura"), QStringLiteral("gravebound.png")},
        {QStringLiteral("Nightfall Aura"), QStringLiteral("nightfall.png")},
        {QStringLiteral("Shadowstrike Aura"), QStringLiteral("shadowstrike.png")},
        {QStringLiteral("Whispering Aura"), QStringLiteral("whispering.png")},
        {QStringLiteral("life_leech_poison"), QStringLiteral("lifeleechpoison.png")},
        {QStringLiteral("life_leach_poison"), QStringLiteral("lifeleechpoison.png")},
        {QStringLiteral("shadow_form"), QStringLiteral("shadowform.png")},
    };
    // Keys are compared exactly and case-sensitively: the snake_case names and the capitalised
    // named auras with a space are separate entries, so "ironheart aura" in lower case finds
    // nothing.
    return table;
}

std::optional<QString> effectIconAsset(const QString& effectName) {
    const auto& table = effectIconAssets();
    // constFind looks up without inserting, so an unknown name leaves the table untouched and
    // yields nullopt.
    const auto it = table.constFind(effectName);
    if (it == table.constEnd())
        return std::nullopt;
    // The path stays relative; "bleed" gives "assets/ui/icons/bleeding.png", the same file as
    // "bleeding".
    return QStringLiteral("assets/ui/icons/") + it.value();
}

QString effectTooltip(const QString& effectName) {
    // The copy lets replace work without touching the argument; underscores become spaces and
    // SkipEmptyParts drops the gaps, so "crit__chance_" splits into "crit" and "chance".
    QStringList words = QString(effectName).replace(u'_', u' ').split(u' ', Qt::SkipEmptyParts);
    for (QString& w : words)
        w = w.left(1).toUpper() + w.mid(1);
    return words.join(u' ');
}

} // namespace quenlor
