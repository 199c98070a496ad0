#pragma once

#include <QString>
#include <Qt>
#include <array>

namespace quenlor {

// Numeric-keypad walking: each key is one intent that sends its direction word as a typed command.
struct MovementIntent {
    const char* name; // "MoveNorthIntent", ...
    Qt::Key key;      // with the keypad modifier
    const char* command;
};

inline constexpr std::array<MovementIntent, 8> kMovementIntents = {{
    {"MoveNorthIntent", Qt::Key_8, "north"},
    {"MoveSouthIntent", Qt::Key_2, "south"},
    {"MoveWestIntent", Qt::Key_4, "west"},
    {"MoveEastIntent", Qt::Key_6, "east"},
    {"MoveNorthEastIntent", Qt::Key_9, "northeast"},
    {"MoveNorthWestIntent", Qt::Key_7, "northwest"},
    {"MoveSouthEastIntent", Qt::Key_3, "southeast"},
    {"MoveSouthWestIntent", Qt::Key_1, "southwest"},
}};

} // namespace quenlor
