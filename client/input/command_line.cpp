#include "input/command_line.h"

#include <QKeyEvent>

namespace quenlor {

CommandLine::CommandLine(QWidget* parent) : QLineEdit(parent) {
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setStyleSheet(
        QStringLiteral("QLineEdit { background: rgba(10, 14, 20, 176); color: white;"
                       " border: 1px solid rgba(255, 255, 255, 61); border-radius: 8px;"
                       " padding: 6px 10px; selection-background-color: rgba(255, 255, 255, 80); }"));
}

void CommandLine::setPasswordMode(bool on) {
    setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
}

void CommandLine::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit submitted(text());
        event->accept();
        return;
    case Qt::Key_Up:
        if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            emit historyRequested(true);
            event->accept();
            return;
        }
        break;
    case Qt::Key_Down:
        if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            emit historyRequested(false);
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace quenlor
