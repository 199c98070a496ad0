/*
 * Builds a confirmation card with a bold title, a message label and a cancel/confirm button row.
 * The buttons are wired so that only the confirm click emits confirmed, after closeLayer() has
 * run. Keyboard focus starts on the cancel button.
 */
#include "menus/confirm_dialog.h"

#include "menus/dialog_buttons.h"
#include "menus/menu_look.h"

#include <QBoxLayout>
#include <QLabel>

namespace quenlor {

ConfirmDialog::ConfirmDialog(QWidget* host, double uiScale, const QString& title, const QString& text,
                             const QString& cancelLabel, const QString& confirmLabel)
    : DialogLayer(host, uiScale, 110, menu_look::kDialogBlurSigma) {
    setObjectName(QStringLiteral("confirmDialog"));
    // Every pixel size below is multiplied by s. For example, at s = 1.5 the side margins become
    // 36, the top and bottom margins 30 and the spacing 18.
    const double s = this->uiScale();
    auto* column = new QVBoxLayout(card());
    column->setContentsMargins(qRound(24 * s), qRound(20 * s), qRound(24 * s), qRound(20 * s));
    column->setSpacing(qRound(12 * s));
    column->addWidget(label(title, 18 * s, QFont::Bold, menu_look::kText));
    column->addWidget(label(text, 14 * s, QFont::Normal, 0xFFD5DAE4, true));
    column->addSpacing(qRound(6 * s));
    m_cancel = new PillButton(cancelLabel, s);
    m_cancel->setObjectName(QStringLiteral("confirmCancel"));
    m_confirm = new PillButton(confirmLabel, s, PillButton::Kind::Primary);
    m_confirm->setObjectName(QStringLiteral("confirmAccept"));
    column->addLayout(closingButtons(s, m_cancel, m_confirm));
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { closeLayer(); });
    connect(m_confirm, &QAbstractButton::clicked, this, [this] {
        // closeLayer() is called before confirmed is emitted, so any slot on confirmed runs after
        // the dialog has asked to close.
        closeLayer();
        emit confirmed();
    });
}

QWidget* ConfirmDialog::initialFocus() {
    // Starting on Cancel means a Space press straight after opening cancels rather than confirms.
    return m_cancel;
}

void ConfirmDialog::layoutCard() {
    placeCardAtLayoutHeight(440);
}

} // namespace quenlor
