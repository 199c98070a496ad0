#include "input/command_line.h"

#include <QKeyEvent>

namespace quenlor {

CommandLine::CommandLine(QWidget* parent) : QLineEdit(parent) {
    setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette hint = palette();
    hint.setColor(QPalette::PlaceholderText, QColor(0xAA, 0xAA, 0xAA));
    setPalette(hint);
    setUiScale(1.0);
}

void CommandLine::setUiScale(double uiScale) {
    uiScale = uiScale > 0 ? uiScale : 1.0;
    if (uiScale == m_uiScale)
        return;
    m_uiScale = uiScale;
    setStyleSheet(QStringLiteral("QLineEdit { background: rgba(11, 15, 22, 204); color: #EEEEEE;"
                                 " border: 1px solid rgba(255, 255, 255, 46); border-radius: %1px;"
                                 " padding: 0px %2px; font-family: 'JetBrains Mono NL', 'JetBrains Mono';"
                                 " font-size: %3px; selection-background-color: rgba(255, 255, 255, 80); }")
                      .arg(qRound(14 * uiScale))
                      .arg(qRound(12 * uiScale))
                      .arg(qMax(1, qRound(12 * uiScale))));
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
