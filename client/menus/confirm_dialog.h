#pragma once

#include "menus/dialog_layer.h"

namespace quenlor {

class PillButton;

// A yes-or-no question over the dialog that asked it: a title, a sentence, a cancel and a confirm
// button. Only the confirm button reports `confirmed`; Cancel and Escape just close it.
class ConfirmDialog : public DialogLayer {
    Q_OBJECT
  public:
    ConfirmDialog(QWidget* host, double uiScale, const QString& title, const QString& text,
                  const QString& cancelLabel, const QString& confirmLabel);

    PillButton* cancelButton() const { return m_cancel; }
    PillButton* confirmButton() const { return m_confirm; }

  signals:
    void confirmed();

  protected:
    void layoutCard() override;
    QWidget* initialFocus() override;

  private:
    PillButton* m_cancel;
    PillButton* m_confirm;
};

} // namespace quenlor
