#pragma once

#include <QString>
#include <optional>

namespace quenlor {

// F1 to F24.
bool isFunctionKey(int key);

// The command of a bound key (Tab "map", F1 "heal", F2 "mana", F3 "inventory", F4 "backpack", F5 "score",
// F6 "skills", F8 "return", F12 "look"), or none.
std::optional<QString> hotkeyCommand(int key);

// The quick-cast slot a key selects, counted from 0: the typed character when it is one character
// ("1".."9" 0-8, "0" 9, "-" or "_" 10, "=" or "+" 11), otherwise the logical key.
std::optional<int> quickbarSlot(const QString& typed, int key);

} // namespace quenlor
