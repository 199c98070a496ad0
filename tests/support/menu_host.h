#pragma once

// What the menus are tested over: a window of the game screen's size with its command line, and the
// way to find a menu entry by what it says.
#include "menus/menu_panel.h"

#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <memory>

namespace quenlor::test {

// Shows a 1400x900 window in `host` with a command line near its bottom in `line`, which has the
// focus, as the game screen is when a menu opens over it. False when the window never showed.
[[nodiscard]] inline bool showMenuHost(std::unique_ptr<QWidget>& host, QLineEdit*& line) {
    host = std::make_unique<QWidget>();
    host->resize(1400, 900);
    line = new QLineEdit(host.get());
    line->setGeometry(400, 850, 500, 30);
    host->show();
    if (!QTest::qWaitForWindowExposed(host.get()))
        return false;
    line->setFocus();
    return true;
}

// The index of an entry by its label; -1 when the panel has none.
inline int entryIndex(const MenuPanel* panel, const QString& label) {
    for (int i = 0; i < panel->entries().size(); ++i)
        if (panel->entries()[i].label == label)
            return i;
    return -1;
}

} // namespace quenlor::test
