#pragma once

#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <boost/json/object.hpp>

namespace quenlor::demo {

// The people and beasts who travel with the demo player, and what the player is asked to do: a group
// of three companions, two pets, the quest log and the objective of each area. It keeps its own
// numbers and writes them into the status report; the world tells it what happened.
class DemoParty {
  public:
    struct Companion {
        QString name;
        QString race;
        QString sex;
        QString role;
        int hp = 1;
        int maxHp = 1;
    };
    struct Pet {
        QString name;
        QString hintKey;   // which hint key the status report uses ("icon", "species")
        QString hintValue; // the picture hint
        int hp = 1;
        int maxHp = 1;
    };
    struct Quest {
        QString id;
        QString title;
        QString size;
        QString objective;
        int progress = 0;
        int target = 0; // 0: an open-ended quest that cannot be handed in
        int rewardExp = 0;
        int rewardGold = 0;
        bool finished() const { return target > 0 && progress >= target; }
    };
    struct HandIn {
        QStringList lines;
        int exp = 0;
        int gold = 0;
    };

    DemoParty();

    const QList<Companion>& group() const { return m_group; }
    const QList<Pet>& pets() const { return m_pets; }
    const QList<Quest>& quests() const { return m_quests; }

    // One exchange of blows: a creature of the fight catches a companion or a pet.
    void sufferRound(QRandomGenerator& random, int minDamage, int maxDamage);
    // Rest between fights: everyone gets some health back.
    void regenerate(int ticks);
    // Quest progress from the world's events.
    void creatureDefeated(const QString& shortName);
    void roomEntered(int roomId);

    // "quest complete N": the N-th quest of the log (from 1), when finished, is handed in.
    HandIn completeQuest(const QString& number);

    // What the area asks of the player next, as the status report's "objective".
    QString objectiveFor(int roomId, bool woods) const;

    // "group_members", "pets" and "active_quests".
    void writeStats(boost::json::object& stats) const;

  private:
    Quest* quest(const QString& id);
    const Quest* quest(const QString& id) const;

    QList<Companion> m_group;
    QList<Pet> m_pets;
    QList<Quest> m_quests;
    QList<int> m_visited;
};

} // namespace quenlor::demo
