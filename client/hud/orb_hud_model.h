#pragma once

#include <QString>
#include <QStringList>
#include <boost/json/object.hpp>

namespace quenlor {

// What the bottom band shows, read from the status snapshot at every rebuild.
struct OrbHudInputs {
    QString hpText = QStringLiteral("0/0");
    QString manaText = QStringLiteral("0/0");
    int shieldAbsorb = 0;
    int ultimatePct = 0;
    double hpFraction = 0;     // of the health orb, from the bottom
    double manaFraction = 0;   // not clamped here; the orb clamps it
    double shieldFraction = 0; // of the health orb, from the top

    // Health, shield, mana and the ultimate charge of a snapshot (null: none received yet).
    static OrbHudInputs fromSnapshot(const boost::json::object* stats);
    friend bool operator==(const OrbHudInputs&, const OrbHudInputs&) = default;
};

// The two potion bottles. The largest maxima seen are remembered for as long as the game screen lives,
// so a server that never sends a maximum still gets bottles that empty as charges are used.
class PotionGauge {
  public:
    struct Bottle {
        int charges = 0;
        int maximum = 5;
        double fraction() const { return maximum > 0 ? double(charges) / double(maximum) : 0.0; }
        friend bool operator==(const Bottle&, const Bottle&) = default;
    };

    Bottle health(const boost::json::object* stats);
    Bottle mana(const boost::json::object* stats);

    static int healthCharges(const boost::json::object* stats);
    static int manaCharges(const boost::json::object* stats);

    int rememberedHealthMax() const { return m_lastHealthMax; }
    int rememberedManaMax() const { return m_lastManaMax; }

  private:
    static int maximumFor(int found, int charges, int& remembered);

    int m_lastHealthMax = 5;
    int m_lastManaMax = 5;
};

// "Heal (3/5)" and "Mana (3/5)".
QString potionTooltip(const QString& label, const PotionGauge::Bottle& bottle);

// The six negative effects of the row, in their order.
const QStringList& negativeEffectNames();
// The most effects read from a report; a real player carries a few dozen.
inline constexpr qsizetype kMaxEffects = 256;
// The snapshot's "effects" entries as received (not a list: none): the first kMaxEffects texts, each
// capped (HudBounds).
QStringList effectNames(const boost::json::object* stats);
// The snapshot's "effects" entries, lower-cased (not a list: none).
QStringList activeEffects(const boost::json::object* stats);

// A bar fraction: clamped to [0, 1]; infinite or not a number counts as 0.
double barFraction(double value);
// The experience strip's fill: exp / exp_required, 0 when exp_required is below 1.
double expFraction(const boost::json::object* stats);
// The ultimate bar's label: the charge clamped to [0, 100] and "%".
QString ultimateLabel(int ultimatePct);

} // namespace quenlor
