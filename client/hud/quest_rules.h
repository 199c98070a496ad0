#pragma once

#include <QList>
#include <QString>
#include <boost/json/object.hpp>

namespace quenlor {

// What stands under the minimap: where the player is and what they are doing (the mini objective),
// and the active quests with their bars. Both are read from the status snapshot at every rebuild.

struct MiniObjectiveModel {
    enum class Kind { Nothing, Travel, Memory, Objective };
    Kind kind = Kind::Nothing;
    QString sentence;          // the travel or memory sentence
    QString heading;           // "Level 3 Dark Woods", "Camp"...
    bool headingShown = false; // not on portal maps, not when empty
    QString objective;         // cleaned
    int done = 0;              // from the first "X/Y" of the objective
    int total = 0;             // 0: no bar
    double fraction() const;
    QString barText() const { return QString::number(done) + u'/' + QString::number(total); }
    bool shown() const { return kind != Kind::Nothing; }
    static MiniObjectiveModel fromSnapshot(const boost::json::object* stats);
    friend bool operator==(const MiniObjectiveModel&, const MiniObjectiveModel&) = default;
};

struct QuestBarModel {
    int number = 1; // position in the list, from 1 (what "quest complete N" names)
    QString title;
    QString objectiveLine;
    QString size; // title-cased
    int progress = 0;
    int target = 0;
    bool finished = false;
    // target when at least 1, else progress when at least 1, else 1.
    int denominator() const;
    double fraction() const;
    // "Quest Completed", or the size and "progress/target" (or the bare progress) joined with " • ".
    QString barText() const;
    // What a tap on a finished quest's bar sends; empty for the others.
    QString completeCommand() const;
    friend bool operator==(const QuestBarModel&, const QuestBarModel&) = default;
};

// The first three records of "active_quests"; empty when the list is not shown.
QList<QuestBarModel> readActiveQuests(const boost::json::object* stats);

} // namespace quenlor
