/*
 * Turns a status snapshot, a JSON object that may be null, into what the orb HUD shows: HP and
 * mana texts and fractions, the shield's share of the bar, the ultimate percentage, effect names
 * and potion charges. Several values are read by passing alternative key names to firstNonZeroInt.
 * PotionGauge keeps each bottle's last known maximum between calls, so a snapshot without it keeps
 * the earlier one. Bar fractions go through barFraction, which maps non-finite or out-of-range
 * ratios into [0, 1].
 */
#include "hud/orb_hud_model.h"

#include "hud/hud_bounds.h"
#include "hud/status_readers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quenlor {

namespace {

// Effect names that count as a shield even when no absorb amount is reported.
const char* const kShieldEffects[] = {"divine_shield", "fortify_shield", "ice_shield", "shadow_form"};

} // namespace

QStringList effectNames(const boost::json::object* stats) {
    QStringList out;
    // A null snapshot, a missing key or a non-array value gives an empty list.
    const auto* effects = stats ? stats->if_contains("effects") : nullptr;
    if (!effects || !effects->is_array())
        return out;
    qsizetype texts = 0;
    for (const auto& e : effects->get_array()) {
        // Non-strings are skipped and not counted; strings past kMaxEffects are counted but not
        // kept, so the log reports the full total.
        if (!e.is_string() || ++texts > kMaxEffects)
            continue;
        // A name past the cap matches no icon either; only its tooltip would show it.
        const auto& s = e.get_string();
        out << HudBounds::capped(QString::fromUtf8(
            s.data(), qsizetype(std::min<std::size_t>(s.size(), 4 * HudBounds::kMaxTextChars))));
    }
    if (texts > kMaxEffects)
        HudBounds::logListCut(u"effects", texts, kMaxEffects);
    return out;
}

OrbHudInputs OrbHudInputs::fromSnapshot(const boost::json::object* stats) {
    OrbHudInputs in;
    const int hp = safeInt(stats, "hp");
    const int maxHpRaw = safeInt(stats, "max_hp");
    const int mana = safeInt(stats, "mana");
    const int maxMana = safeInt(stats, "max_mana");
    in.hpText = QString::number(hp) + u'/' + QString::number(maxHpRaw);
    in.manaText = QString::number(mana) + u'/' + QString::number(maxMana);
    // A max_mana of 0 divides by 1 instead.
    in.manaFraction = double(mana) / double(maxMana == 0 ? 1 : maxMana);

    bool shieldActive = false;
    const QStringList effects = effectNames(stats);
    // The match is exact and case-sensitive against the names as received.
    for (const char* effect : kShieldEffects)
        shieldActive = shieldActive || effects.contains(QLatin1String(effect));
    const int divine =
        firstNonZeroInt(stats, {"divine_shield_capacity", "divine_shield_absorb", "divine_absorb", "shield_absorb",
                                "absorb_remaining", "divine_shield"});
    const int fortify = firstNonZeroInt(stats, {"fortify_shield_capacity", "fortify_absorb", "fortify_shield"});
    const int ice = firstNonZeroInt(stats, {"ice_shield_capacity", "ice_absorb", "ice_shield"});
    // Each part is at most INT_MAX; the sum is kept in range.
    const qint64 absorb = qint64(divine) + fortify + ice;
    in.shieldAbsorb = int(std::min<qint64>(absorb, std::numeric_limits<int>::max()));

    // maxHp is at least 1, so the divisions below never divide by zero.
    const double maxHp = maxHpRaw > 1 ? maxHpRaw : 1;
    double shieldValue = 0;
    // A reported absorb wins; a shield effect with none reported gets 5 % of max HP, e.g. maxHp
    // 200, hp 150: shield 10, HP fraction 150/210 ≈ 0.714, shield 10/210 ≈ 0.048.
    if (in.shieldAbsorb >= 1)
        shieldValue = in.shieldAbsorb;
    else if (shieldActive)
        shieldValue = 0.05 * maxHp;
    if (shieldValue > 0) {
        // With a shield, HP and shield share one bar of maxHp plus the shield, so both fractions
        // are shares of that sum.
        in.hpFraction = barFraction(hp / (maxHp + shieldValue));
        in.shieldFraction = barFraction(shieldValue / (maxHp + shieldValue));
    } else {
        in.hpFraction = barFraction(hp / maxHp);
    }
    in.ultimatePct = safeInt(stats, "ultimate_charge_pct");
    return in;
}

int PotionGauge::healthCharges(const boost::json::object* stats) {
    return firstNonZeroInt(stats, {"health_potion_charges", "hp_charges", "health_charges", "potion_heal_charges",
                                   "healing_potion_charges", "healing_charges", "potion_heal", "healing_potions",
                                   "hp_potion_charges", "heal_potion_charges", "heal_charges", "hp_potions",
                                   "health_potions"});
}

int PotionGauge::manaCharges(const boost::json::object* stats) {
    return firstNonZeroInt(stats, {"mana_potion_charges", "mp_charges", "potion_mana_charges", "potion_mana",
                                   "mp_potion_charges", "mana_charges", "mp_potions", "mana_potions"});
}

// A reported maximum is stored and used. Otherwise a charge count above the stored value replaces
// it, otherwise the stored value stands, and at first 5 is used; e.g. charges 3 then 1 with
// nothing reported give 3 both times.
int PotionGauge::maximumFor(int found, int charges, int& remembered) {
    int result = 0;
    if (found >= 1) {
        remembered = found;
        result = found;
    } else if (charges > remembered) {
        remembered = charges;
        result = charges;
    } else if (remembered > 0) {
        result = remembered;
    } else {
        remembered = 5;
        result = 5;
    }
    if (result < 1)
        result = 5;
    // The maximum is never below the current charges.
    return std::max(result, charges);
}

PotionGauge::Bottle PotionGauge::health(const boost::json::object* stats) {
    Bottle b;
    b.charges = healthCharges(stats);
    const int found =
        firstNonZeroInt(stats, {"health_potion_max", "hp_potion_max", "heal_potion_max", "hp_potions_max",
                                "health_potions_max", "health_potion_charges_max", "hp_charges_max",
                                "health_charges_max", "healing_potion_charges_max"});
    // Health keeps its own remembered maximum, apart from mana's.
    b.maximum = maximumFor(found, b.charges, m_lastHealthMax);
    return b;
}

PotionGauge::Bottle PotionGauge::mana(const boost::json::object* stats) {
    Bottle b;
    b.charges = manaCharges(stats);
    const int found =
        firstNonZeroInt(stats, {"mana_potion_max", "mp_potion_max", "mana_potions_max", "mp_potions_max",
                                "mana_potion_charges_max", "mp_charges_max", "mana_charges_max",
                                "potion_mana_charges_max"});
    b.maximum = maximumFor(found, b.charges, m_lastManaMax);
    return b;
}

QString potionTooltip(const QString& label, const PotionGauge::Bottle& bottle) {
    // E.g. a label "Health" with 3 of 5 gives "Health (3/5)".
    return label + QStringLiteral(" (") + QString::number(bottle.charges) + u'/' + QString::number(bottle.maximum) +
           u')';
}

// Built once on first call, in lower case to match the names activeEffects returns.
const QStringList& negativeEffectNames() {
    static const QStringList names = {QStringLiteral("bleeding"), QStringLiteral("burning"),
                                      QStringLiteral("penance"),  QStringLiteral("poisoned"),
                                      QStringLiteral("stunned"),  QStringLiteral("prone")};
    return names;
}

QStringList activeEffects(const boost::json::object* stats) {
    QStringList out = effectNames(stats);
    // effectNames keeps the case as received; only this copy is lowered.
    for (QString& e : out)
        e = e.toLower();
    return out;
}

double barFraction(double value) {
    // NaN and infinities read as an empty bar.
    if (!std::isfinite(value))
        return 0.0;
    return std::clamp(value, 0.0, 1.0);
}

double expFraction(const boost::json::object* stats) {
    const int required = safeInt(stats, "exp_required");
    // A requirement below 1 reads as an empty bar.
    if (required < 1)
        return 0.0;
    return barFraction(double(safeInt(stats, "exp")) / double(required));
}

QString ultimateLabel(int ultimatePct) {
    // Clamped to 0..100, e.g. 130 shows "100%" and -5 shows "0%".
    return QString::number(std::clamp(ultimatePct, 0, 100)) + u'%';
}

} // namespace quenlor
