/*
 * Turns Qt key events into the push-to-talk key model and matches live keys against the stored
 * push-key text. keyInputOf records the key, whether it is the right-hand modifier of a pair, and
 * whether the event is a press, a release or an auto-repeat. labelForKey gives the text a captured
 * key is stored under. isVoiceKey and isPttKeyEvent compare that stored text back against key
 * events, accepting function-key names in any case, the backquote, left Alt and upper-cased
 * display labels.
 */
#include "input/voice_keys.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace quenlor {

namespace {

// Native scan codes of the right-hand modifier keys: X11 key codes, and on Windows the set-1 scan
// codes (Qt keeps the extended-key flag as 0x100).
bool isRightHandModifier(int key, quint32 scanCode) {
#ifdef Q_OS_WIN
    // Control and Alt are told apart by the extended-key flag alone; Shift and Meta are told apart
    // by the low byte of the scan code.
    switch (key) {
    case Qt::Key_Shift:
        return (scanCode & 0xff) == 0x36;
    case Qt::Key_Control:
    case Qt::Key_Alt:
        return (scanCode & 0x100) != 0;
    case Qt::Key_Meta:
        return (scanCode & 0xff) == 0x5c;
    default:
        return false;
    }
#else
    switch (key) {
    case Qt::Key_Shift:
        return scanCode == 62;
    case Qt::Key_Control:
        return scanCode == 105;
    case Qt::Key_Alt:
        return scanCode == 108;
    case Qt::Key_Meta:
        return scanCode == 134;
    default:
        return false;
    }
#endif
}

QString sided(const char* name, bool right) {
    return QString::fromLatin1(name) + (right ? QStringLiteral(" Right") : QStringLiteral(" Left"));
}

// "5" for "F5"-like texts: the digits after the letter as a number, when they are all digits.
std::optional<qint64> functionKeyNumber(const QString& upper) {
    // The length cap allows at most 11 digits, so the number always fits in a qint64.
    if (upper.size() < 2 || upper.at(0) != QLatin1Char('F') || upper.size() > 12)
        return std::nullopt;
    for (qsizetype i = 1; i < upper.size(); ++i)
        if (!upper.at(i).isDigit() || upper.at(i).unicode() > 0x7f)
            return std::nullopt;
    bool ok = false;
    const qint64 n = upper.mid(1).toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

} // namespace

KeyInput keyInputOf(const QKeyEvent& event) {
    KeyInput input;
    // An auto-repeat counts as a Repeat whether Qt delivers it as a press or as a release.
    if (event.isAutoRepeat())
        input.action = KeyAction::Repeat;
    else
        input.action = event.type() == QEvent::KeyRelease ? KeyAction::Up : KeyAction::Down;
    input.key.key = event.key();
    input.key.rightSide = isRightHandModifier(event.key(), event.nativeScanCode());
    input.text = event.text();
    return input;
}

QString keyDisplayLabel(const KeyIdentity& key) {
    switch (key.key) {
    case Qt::Key_Alt:
        return sided("Alt", key.rightSide);
    case Qt::Key_Control:
        return sided("Control", key.rightSide);
    case Qt::Key_Shift:
        return sided("Shift", key.rightSide);
    case Qt::Key_Meta:
        return sided("Meta", key.rightSide);
    // Code 0 and Key_unknown give an empty label, which isVoiceKey never matches.
    case 0:
    case Qt::Key_unknown:
        return {};
    default:
        return QKeySequence(key.key).toString(QKeySequence::PortableText);
    }
}

QString labelForKey(const KeyIdentity& key) {
    if (key.key == Qt::Key_QuoteLeft)
        return QStringLiteral("`");
    // Left Alt keeps its mixed-case label, the same text as the default push key; right Alt falls
    // through and becomes "ALT RIGHT".
    if (key.key == Qt::Key_Alt && !key.rightSide)
        return QStringLiteral("Alt Left");
    if (key.key >= Qt::Key_F1 && key.key <= Qt::Key_F24)
        return QStringLiteral("F%1").arg(key.key - Qt::Key_F1 + 1);
    return keyDisplayLabel(key).toUpper();
}

bool isVoiceKey(const QString& pushKey, const KeyIdentity& key) {
    const QString p = pushKey.trimmed();
    if (p.isEmpty())
        return false;
    const QString upper = p.toUpper();
    // Example: "f5" upper-cases to "F5", n is 5, and only Key_F1 + 4 matches; "F25" is out of
    // range and falls through to the label comparison.
    if (const auto n = functionKeyNumber(upper); n && *n >= 0 && *n <= 24) {
        if (*n >= 1)
            return key.key == Qt::Key_F1 + int(*n) - 1;
        // "F0" names no function key: it is matched as a label below.
    }
    if (p == QLatin1String("`"))
        return key.key == Qt::Key_QuoteLeft;
    if (p == QLatin1String("ALT LEFT"))
        return key.key == Qt::Key_Alt && !key.rightSide;
    const QString label = keyDisplayLabel(key).toUpper();
    return !label.isEmpty() && label == upper;
}

bool isPttKeyEvent(const QString& pushKey, const KeyInput& input) {
    if (isVoiceKey(pushKey, input.key))
        return true;
    const QString p = pushKey.trimmed();
    // A push key such as "v" also matches by its typed text, and this comparison is
    // case-sensitive.
    return p.size() == 1 && input.text == p;
}

} // namespace quenlor
