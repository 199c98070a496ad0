#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <boost/json/object.hpp>

namespace quenlor {

// Whether an ability reads as a damage ability: by its type words first, then by any damage number.
bool looksLikeDamageAbility(const boost::json::object& ability);

// Damage abilities first, then the rest, each in the list's order. The number keys cast from the same
// order: key slot i casts ordered ability i.
QList<boost::json::object> damageFirstOrder(const QList<boost::json::object>& abilities);

// "Shield Bash!" -> "shield_bash" and -> "shieldbash" (the older icon names).
QString iconKeyFromAbilityName(const QString& name);
QString legacyIconKeyFromAbilityName(const QString& name);
// "fire-BALL  strike" -> "Fire-Ball Strike".
QString titleCaseAbilityName(const QString& name);

// The name a button shows: what follows "cast " in the command, else the ability's name; capped.
QString abilityDisplayName(const boost::json::object& ability);
// Remaining cooldown / cooldown, clamped to [0, 1]; 0 without a cooldown.
double abilityCooldownFraction(const boost::json::object& ability);

// The buttons of the row, left to right.
struct QuickCastSlot {
    enum class Kind { Portal, Ultimate, Ability, EmptySocket, Pickup, Attack, Look, Menu };
    Kind kind = Kind::EmptySocket;
    int abilityIndex = -1; // into the damage-first list, for Ability
    QRectF rect;           // in row coordinates (before scrolling)
};

struct QuickCastLayout {
    int sockets = 3;
    double factor = 1.0;
    double button = 66.0;
    double gap = 6.0;
    bool narrow = false;     // below 60 % of the natural width: left-aligned, scrolls
    double contentWidth = 0; // of all the buttons and gaps
    double offset = 0;       // left edge of the first button in the row
    QList<QuickCastSlot> buttons;

    // The row for `abilityCount` abilities in `width` pixels (unbounded when width <= 0), at scale s.
    static QuickCastLayout compute(int abilityCount, double width, double s);
};

} // namespace quenlor
