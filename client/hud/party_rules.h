#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <boost/json/object.hpp>

namespace quenlor {

// Who the player is and who goes with them: the player banner, the group row and the pets panel, all
// read from the status snapshot at every rebuild.

// One of "human", "dwarf", "elf", "drow", "goblin", "orc" ("Dark Elf" -> "drow", "Half-Orc" -> "orc",
// anything unknown -> "human").
QString normalizeRace(const QString& race);
// "male" or "female" from the first letter ("woman" is female; anything else, empty too, is male).
QString normalizeSex(const QString& sex);
// A pet's picture key from its name: the words after the first, run together ("Rex the wolf" ->
// "thewolf"); a one-word name is the key itself.
QString petIconKeyFromName(const QString& name);

// The banner at the top left: portrait, name and the "LEVEL 12  ELF  RANGER" subtitle.
struct PlayerBannerModel {
    QString name;     // as sent, trimmed, capped; empty hides the banner and the group row
    QString portrait; // "assets/ui/player/<race>_<sex>.png", or empty when race or sex is unknown
    QString subtitle;
    bool shown() const { return !name.isEmpty(); }
    static PlayerBannerModel fromSnapshot(const boost::json::object* stats);
    friend bool operator==(const PlayerBannerModel&, const PlayerBannerModel&) = default;
};

// One card of the group row.
struct GroupMemberModel {
    QString name;
    QString race; // normalised
    QString sex;  // normalised
    int hp = 0;
    int maxHp = 0;
    double healthFraction() const;
    // The race and sex portrait, then the human male one.
    QStringList portraitCandidates() const;
    friend bool operator==(const GroupMemberModel&, const GroupMemberModel&) = default;
};
// The most group members and pets read; a real group or pack is a few.
inline constexpr qsizetype kMaxGroupMembers = 64;
inline constexpr qsizetype kMaxPets = 64;

// "group_members", else "group", else "party": the records with a name (not a list: none), the first
// kMaxGroupMembers of them.
QList<GroupMemberModel> readGroupMembers(const boost::json::object* stats);

// One card of the pets panel.
struct PetModel {
    QString name; // ANSI codes removed, capped
    int hp = 0;
    int maxHp = 1;
    QStringList portraitCandidates; // the icon hint's key, then the name's key, under assets/ui/pets/
    double healthFraction() const;
    QString healthText() const {
        return QString::number(hp) + QStringLiteral(" / ") + QString::number(maxHp);
    }
    friend bool operator==(const PetModel&, const PetModel&) = default;
};
// The snapshot's "pets" records, the first kMaxPets of them; empty when the panel is not shown.
QList<PetModel> readPets(const boost::json::object* stats);

} // namespace quenlor
