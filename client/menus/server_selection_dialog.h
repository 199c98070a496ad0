#pragma once

#include "menus/dialog_buttons.h"
#include "menus/dialog_layer.h"

#include <QAbstractButton>
#include <QList>

namespace quenlor {

// One choice of a list of radio options: a ring that fills when chosen, and its label.
class RadioOption : public HoverButton {
    Q_OBJECT
  public:
    RadioOption(const QString& label, double uiScale, QWidget* parent = nullptr);
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    double m_s;
};

// The server menu: "Select Server", one option per environment of the server table with the current
// one chosen, "Cancel" and "Connect". Picking an option only changes the dialog's own choice;
// Connect reports it, Cancel and Escape report nothing.
class ServerSelectionDialog : public DialogLayer {
    Q_OBJECT
  public:
    ServerSelectionDialog(QWidget* host, const QString& current, double uiScale);

    ScreenLayer screenLayer() const override { return ScreenLayer::ServerMenu; }

    // The dialog's choice: an identifier of the table, or the current one when that is not in it.
    const QString& choice() const { return m_choice; }
    const QList<RadioOption*>& options() const { return m_options; }
    PillButton* connectButton() const { return m_connect; }
    PillButton* cancelButton() const { return m_cancel; }

  signals:
    void chosen(const QString& environmentId);
    void cancelled();

  protected:
    void layoutCard() override;
    QWidget* initialFocus() override;

  private:
    QString m_choice;
    bool m_connected = false;
    QList<RadioOption*> m_options;
    PillButton* m_connect;
    PillButton* m_cancel;
};

} // namespace quenlor
