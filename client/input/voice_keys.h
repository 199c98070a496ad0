#pragma once

#include <QString>
#include <optional>

class QKeyEvent;

namespace quenlor {

// A key as the push-to-talk code sees it: Qt's key code, and whether it is the right-hand one of a
// pair of modifier keys (Alt, Control, Shift, Meta). Qt gives both of a pair the same code.
struct KeyIdentity {
    int key = 0;
    bool rightSide = false;

    bool operator==(const KeyIdentity&) const = default;
};

enum class KeyAction { Down, Up, Repeat };

// One key event, as every key handler of the application is offered it.
struct KeyInput {
    KeyAction action = KeyAction::Down;
    KeyIdentity key;
    QString text; // the typed character(s); empty for keys that type nothing
};

// The key, its side and its kind (an auto-repeated press or release is a repeat).
KeyInput keyInputOf(const QKeyEvent& event);

// The key's display label: "Alt Left" / "Alt Right" and the like for the paired modifiers, otherwise
// the platform's portable name ("V", "F5", "Space", "`"); empty for keys without one.
QString keyDisplayLabel(const KeyIdentity& key);

// The label a key is stored under: "`" for the backquote key, "Alt Left" for the left Alt key, "F1"
// to "F24", otherwise the display label in upper case ("" when it has none).
QString labelForKey(const KeyIdentity& key);

// Whether a key is the push-to-talk key stored as `pushKey` (trimmed before use): "F1".."F24" in any
// case name a function key, "`" the backquote key, "ALT LEFT" the left Alt key; any other label
// matches the key whose display label is the same in upper case.
bool isVoiceKey(const QString& pushKey, const KeyIdentity& key);

// isVoiceKey, or a single-character push key equal to the typed character.
bool isPttKeyEvent(const QString& pushKey, const KeyInput& input);

} // namespace quenlor
