#pragma once

#include <QString>
#include <QStringList>
#include <boost/json/value.hpp>
#include <optional>

namespace quenlor {

// Creature names from the server are free text ("a Fierce Orc Warrior", "Kira's Rat"); the client has
// a fixed set of portrait pictures. These rules turn a name, or an icon hint sent with it, into the
// keys of those pictures. None of them fails: odd names give empty or whole-name keys.
namespace portraits {

// Where creature portraits live: folder + key + ".png".
inline constexpr const char* kMonsterFolder = "assets/ui/monsters/";

// ANSI codes removed, lower case, every run of characters other than a-z and 0-9 as one space,
// trimmed ("Gruff  Chief-Guard!" -> "gruff chief guard").
QString normalizedName(const QString& name);

// A shared portrait for generic encounter names ("Fierce Orc Warrior" -> "warrior"), or "".
QString encounterPortraitKeyFromName(const QString& name);

// The last two words joined with "_" ("Savage Goblin Warrior" -> "goblin_warrior"); one word alone.
QString bossMinionIconKeyFromName(const QString& name);

// The name without rank words and without spaces ("Elite Frost Giant" -> "frostgiant").
QString entityIconKeyFromName(const QString& name);

// A one-word hint ("Goblin_Shaman.png") is the key itself; a hint with spaces stands in for the name;
// no hint, or a hint that is not text, leaves the name rule.
QString safeEntityIconKeyFromAny(const std::optional<QString>& hint, const QString& name);
QString safeEntityIconKeyFromAny(const boost::json::value* hint, const QString& name);

// "chief_guard", a fighter or guard noun, "lich", or the whole name without spaces.
QString monsterIconKeyFromName(const QString& name);

// In a group the server puts the owner's name first ("Kira's Rat"): drop the first word.
QString stripGroupPrefixForMonsterPortrait(const QString& name, bool inGroup);

// True when the snapshot's map type says a boss area (any letter case).
bool isBossMapType(const QString& mapType);

// The ordered portrait files for a creature: encounter key, boss-minion key (boss maps only), entity
// key, monster key. Duplicates stay; an empty key gives a file that never loads and is skipped.
QStringList creaturePortraitCandidates(const QString& portraitName, bool bossMap,
                                       const std::optional<QString>& hint = std::nullopt);

} // namespace portraits

} // namespace quenlor
