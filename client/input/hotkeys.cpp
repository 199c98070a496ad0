/*
 * Maps Qt key codes to fixed command words and to quick-cast slot numbers; both functions give
 * nothing for any key they do not know.
 */
#include "input/hotkeys.h"

#include <Qt>

namespace quenlor {

bool isFunctionKey(int key) {
    // Relies on Key_F1 to Key_F24 being consecutive codes.
    return key >= Qt::Key_F1 && key <= Qt::Key_F24;
}

std::optional<QString> hotkeyCommand(int key) {
    switch (key) {
    case Qt::Key_Tab:
        return QStringLiteral("map");
    case Qt::Key_F8:
        return QStringLiteral("return");
    case Qt::Key_F1:
        return QStringLiteral("heal");
    case Qt::Key_F2:
        return QStringLiteral("mana");
    case Qt::Key_F3:
        return QStringLiteral("inventory");
    case Qt::Key_F4:
        return QStringLiteral("backpack");
    case Qt::Key_F5:
        return QStringLiteral("score");
    case Qt::Key_F6:
        return QStringLiteral("skills");
    case Qt::Key_F12:
        return QStringLiteral("look");
    default:
        return std::nullopt;
    }
}

std::optional<int> quickbarSlot(const QString& typed, int key) {
    // The typed character is tried before the key code: typed "3" gives slot 2 whatever the key
    // code says.
    if (typed.size() == 1) {
        const char16_t c = typed.at(0).unicode();
        if (c >= u'1' && c <= u'9')
            return int(c - u'1');
        if (c == u'0')
            return 9;
        if (c == u'-' || c == u'_')
            return 10;
        if (c == u'=' || c == u'+')
            return 11;
    }
    // Reached when the text is not one character or not one of those above.
    if (key >= Qt::Key_1 && key <= Qt::Key_9)
        return key - Qt::Key_1;
    if (key == Qt::Key_0)
        return 9;
    if (key == Qt::Key_Minus || key == Qt::Key_Underscore)
        return 10;
    if (key == Qt::Key_Equal || key == Qt::Key_Plus)
        return 11;
    return std::nullopt;
}

} // namespace quenlor
