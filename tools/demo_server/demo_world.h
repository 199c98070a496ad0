#pragma once

#include "demo_items.h"
#include "demo_party.h"
#include "platform/clock.h"

#include <QChar>
#include <QList>
#include <QPoint>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <cstdint>
#include <map>
#include <optional>

namespace quenlor::demo {

enum class Direction { North, South, East, West, NorthEast, NorthWest, SouthEast, SouthWest };

// Every field has a default, so the world writes each creature with only the fields it needs.
struct DemoCreature {
    QString name{};         // "a mangy wolf"
    QString shortName{};    // "mangy wolf", used after "The "
    QStringList keywords{}; // words that "kill <x>" accepts
    int maxHp = 1;
    int hp = 1;
    int minDamage = 1;
    int maxDamage = 2;
    std::int64_t respawnAtMs = 0; // while hp is 0: when it comes back
    QString rarity{};             // of its item card and target card
    QStringList cardText{};       // what its item card says
    int level = 1;
    // How the status report spells the level, as real servers differ: "" a number, "text" a
    // string, "nested" inside a "stats" record.
    QString levelForm{};
    QString icon{};                                // the portrait hint sent with it; "" for none
    QStringList auras{};                           // effects it always carries
    std::map<QString, std::int64_t> afflictions{}; // effects the player gave it, until when
};

struct DemoRoom {
    int id = 0;
    QString name;
    QString description;
    int column = 0; // position on the world grid
    int row = 0;
    QString area;
    QString theme;
    QChar glyph = QLatin1Char('X'); // what the text map shows when the player is elsewhere
    std::map<Direction, int> exits;
    QString listener;              // someone who answers "say"; empty when nobody does
    QList<DemoCreature> creatures; // who fights here, in the order the targets list gives
    QStringList flavour;           // extra lines under the description
    QString picture;               // an "__IMAGE__" line's JSON payload, shown with the room
};

struct DemoAbility {
    QString name;
    QString cmd;
    QString abilityType; // "damage" or "heal"
    int cooldownSeconds = 0;
    int manaCost = 0;
    std::int64_t readyAtMs = 0;
};

// The whole demo world for one player: rooms, the player's state and the command interpreter. It knows
// nothing of sockets: every call returns the lines to send (without their "\n"), so the server decides how
// to cut them into messages and tests can drive it directly.
class DemoWorld {
  public:
    explicit DemoWorld(const platform::Clock& clock, quint32 seed = 1,
                       const QString& playerName = QStringLiteral("Wanderer"));

    // Title banner, welcome, a blank line, the first room and a status report.
    QStringList greeting();

    // One command line as the client sends it (a trailing "\r" or blanks are ignored).
    QStringList handleCommand(const QString& line);

    // One line of scenery for the player's current area; `roll` picks which.
    QString ambientLine(quint32 roll) const;

    boost::json::object stats() const;
    QString statsLine() const; // "__STATS__ " + the compact JSON of stats()

    // Travelling through the shrine's portal: when the arrival is due (none while not travelling), and
    // the arrival itself (the barrow, its boss entrance and a status report).
    std::optional<std::int64_t> travelEndsInMs() const;
    QStringList finishTravel();
    bool travelling() const;

    // The text map of the whole world, top row first, with "@" where the player stands.
    QStringList mapGrid() const;
    QPoint playerCell() const; // column and row of "@" in mapGrid()

    const DemoRoom& currentRoom() const;
    const QList<DemoRoom>& rooms() const { return m_rooms; }
    const QList<DemoThing>& things() const { return m_things; }
    const DemoParty& party() const { return m_party; }
    // The creature the player's blows go to: the one last targeted while it lives, else the first.
    const DemoCreature* focusedCreature() const;
    int hp() const { return m_hp; }
    int maxHp() const { return m_maxHp; }
    int mana() const { return m_mana; }
    int maxMana() const { return m_maxMana; }

    static std::optional<Direction> directionFromWord(const QString& word);
    static QString directionName(Direction direction);
    // Every word that moves the player: long and short forms.
    static QStringList movementWords();

  private:
    DemoRoom& room(int id);
    const DemoRoom* findRoom(int id) const;
    void regenerate();
    void respawnCreatures();

    QStringList describeRoom() const;
    QStringList move(Direction direction);
    QStringList say(const QString& text) const;
    QStringList help() const;
    QStringList score() const;
    QStringList inventory() const;
    QStringList textMap() const;
    QStringList attack(const QString& target);
    QStringList target(const QString& name);
    QStringList questCommand(const QString& rest);
    DemoCreature* focusedCreature(DemoRoom& room);
    DemoCreature* findCreature(DemoRoom& room, const QString& wanted);
    void afflict(DemoCreature& creature, const QString& effect, std::int64_t forMs);
    boost::json::array targetsJson() const;
    QStringList useAbility(DemoAbility& ability);
    QStringList creatureStrikesBack(DemoCreature& creature);
    QStringList drinkPotion(bool healing);
    // A "__SFX__ " line asking the client to play an effect.
    static QString sfx(const QString& asset, const QString& category, const QString& event);
    QStringList useUltimate();
    QStringList returnToStart();
    QStringList pickUpAll();
    void gainUltimate(int points);
    QStringList creatureDefeated(DemoCreature& creature);
    QStringList huh(const QString& command) const;
    QStringList voice(const QString& rest) const;
    QStringList enterPortal();
    // The "__VIDEO__ " line of the boss's entrance when the player stands before a living boss.
    QStringList bossEntrance() const;
    static QString bossVideoLine(const QString& asset, const QString& title);

    // Item cards and what their action tabs send.
    QStringList examine(const QString& rest);
    QStringList popupCard(const QString& json);
    DemoThing* findThing(const QString& nameOrUid, const QStringList& places);
    bool isHere(const DemoThing& thing, const QString& place) const;
    QStringList thingsHereLines() const;
    QStringList equip(const QString& target);
    QStringList unequip(const QString& target);
    QStringList drop(const QString& target);
    QStringList pickUp(const QString& target);
    QStringList compare(const QString& target);
    QStringList open(const QString& target);
    QStringList read(const QString& target);
    QStringList buy(const QString& code);
    QStringList follow(const QString& who);
    QStringList group(const QString& rest);
    QStringList activate(const QString& target);
    QStringList notHere(const QString& what) const;
    int roll(int low, int high);

    // The commands of the client's main menu that no other verb answers (demo_menu_commands.cpp);
    // nullopt leaves the line to the other verbs.
    std::optional<QStringList> menuCommand(const QString& verb, const QString& rest);
    // "quest complete N": hands in a finished quest of the party's list.
    QStringList questHandIn(const QString& rest);
    QStringList ladder(const QString& board) const;
    QStringList shopList(const QString& category) const;
    QStringList campCommand(const QString& verb, const QString& rest);
    QStringList playerSheet() const;
    QStringList skillList() const;
    QStringList backpack() const;

    const platform::Clock& m_clock;
    QRandomGenerator m_random;
    QString m_playerName;
    QList<DemoRoom> m_rooms;
    QList<DemoAbility> m_abilities;
    QList<DemoThing> m_things;
    int m_nextUid = 900;
    int m_gold = 60;
    int m_roomId = 0;
    int m_startRoomId = 0;
    int m_maxHp = 120;
    int m_hp = 120;
    int m_maxMana = 60;
    int m_mana = 60;
    int m_kills = 0;
    // The bottom band's numbers: experience, ultimate charge, potions and a bleeding wound.
    int m_exp = 120;
    int m_expRequired = 300;
    int m_ultimate = 35;
    int m_healCharges = 3;
    int m_manaCharges = 2;
    std::int64_t m_bleedingUntilMs = 0;
    std::int64_t m_travelEndsAtMs = 0;
    std::int64_t m_lastRegenMs = 0;
    // Menu commands: quests taken and finished, the bound waystone, bought extra lives.
    QList<int> m_acceptedQuests;
    QList<int> m_completedQuests;
    QString m_boundWaystone = QStringLiteral("Village Square");
    int m_extraLives = 0;
    QString m_targetName; // the creature last targeted, by its display name
    DemoParty m_party;
};

} // namespace quenlor::demo
