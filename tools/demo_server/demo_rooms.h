#pragma once

// The places of the demo world: the rooms with their creatures and exits, the areas they belong to and
// the words for the eight directions. Plain data; the world moves the player through it.
#include "demo_world.h"

#include <QList>
#include <QString>

namespace quenlor::demo {

inline const QString kVillage = QStringLiteral("Greywick Village");
inline const QString kVillageTheme = QStringLiteral("abandoned_town");
inline const QString kWoods = QStringLiteral("Whispering Woods");
inline const QString kWoodsTheme = QStringLiteral("dark_woods");
inline const QString kBarrow = QStringLiteral("The Barrow");
inline const QString kMapType = QStringLiteral("openworld");

constexpr int kStartRoomId = 1001;
constexpr int kShrineRoomId = 1004;
constexpr int kBarrowRoomId = 1008;

struct DirectionWord {
    Direction direction;
    const char* name;
    const char* shortForm;
};

// In the order exits are listed.
inline constexpr DirectionWord kDirections[] = {
    {Direction::North, "north", "n"},
    {Direction::South, "south", "s"},
    {Direction::East, "east", "e"},
    {Direction::West, "west", "w"},
    {Direction::NorthEast, "northeast", "ne"},
    {Direction::NorthWest, "northwest", "nw"},
    {Direction::SouthEast, "southeast", "se"},
    {Direction::SouthWest, "southwest", "sw"},
};

// Every room of the world, its creatures alive and its exits joined both ways.
QList<DemoRoom> demoRooms();

// A creature as the targets list names it: every word of its short name capitalised ("Alpha Wolf").
QString displayName(const DemoCreature& creature);

} // namespace quenlor::demo
