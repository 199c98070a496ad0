#include "input/command_line.h"

#include <QKeyEvent>

namespace quenlor {

CommandLine::CommandLine(QWidget* parent) : QLineEdit(parent) {
    setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette hint = palette();
    hint.setColor(QPalette::PlaceholderText, QColor(0xAA, 0xAA, 0xAA));
    setPalette(hint);
    setUiScale(1.0);
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_inputLocked && !text.isEmpty()) {
            clear();
            setCursorPosition(0);
        }
    });
}

void CommandLine::setUiScale(double uiScale) {
    uiScale = uiScale > 0 ? uiScale : 1.0;
    if (uiScale == m_uiScale)
        return;
    m_uiScale = uiScale;
    applyStyle();
}

void CommandLine::applyStyle() {
    // Locked, the box dims like a disabled field.
    setStyleSheet(QStringLiteral("QLineEdit { background: rgba(11, 15, 22, %4); color: %5;"
                                 " border: 1px solid rgba(255, 255, 255, 46); border-radius: %1px;"
                                 " padding: 0px %2px; font-family: 'JetBrains Mono NL', 'JetBrains Mono';"
                                 " font-size: %3px; selection-background-color: rgba(255, 255, 255, 80); }")
                      .arg(qRound(14 * m_uiScale))
                      .arg(qRound(12 * m_uiScale))
                      .arg(qMax(1, qRound(12 * m_uiScale)))
                      .arg(m_inputLocked ? 140 : 204)
                      .arg(m_inputLocked ? QStringLiteral("#777777") : QStringLiteral("#EEEEEE")));
}

void CommandLine::setInputLocked(bool locked) {
    if (m_inputLocked == locked)
        return;
    m_inputLocked = locked;
    setReadOnly(locked);
    if (locked && !text().isEmpty()) {
        clear();
        setCursorPosition(0);
    }
    applyStyle();
}

void CommandLine::setRefusedCharacter(std::optional<QChar> c) {
    m_refused = c;
}

bool CommandLine::refuses(const QString& typed) const {
    return m_refused && typed.size() == 1 && typed.compare(QString(*m_refused), Qt::CaseInsensitive) == 0;
}

void CommandLine::setPasswordMode(bool on) {
    setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
}

void CommandLine::keyPressEvent(QKeyEvent* event) {
    if (refuses(event->text())) {
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!m_inputLocked)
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
