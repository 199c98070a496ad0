#pragma once

#include <QScrollArea>
#include <QTest>
#include <QWidget>

namespace quenlor::test {

// Clicks a widget in its middle, first scrolling it into view when it sits in a scroll area (a tab
// page of a dialog), as a player would.
inline void clickInView(QWidget* w) {
    QVERIFY(w);
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p)) {
            area->ensureWidgetVisible(w);
            break;
        }
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

} // namespace quenlor::test
