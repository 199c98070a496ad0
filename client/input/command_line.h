#pragma once

#include <QLineEdit>

namespace quenlor {

// The line the player types commands into. It reports what happens and leaves the decisions (sending,
// clearing, history) to its owner.
class CommandLine : public QLineEdit {
    Q_OBJECT
  public:
    explicit CommandLine(QWidget* parent = nullptr);

    // Masks the text while a secret is being typed (after a password prompt).
    void setPasswordMode(bool on);
    bool passwordMode() const { return echoMode() == QLineEdit::Password; }
    // The rounded box, font and padding follow the UI scale.
    void setUiScale(double uiScale);

  signals:
    // Enter or Return; the line is not cleared here.
    void submitted(const QString& text);
    // Up asks for an older entry, Down for a newer one.
    void historyRequested(bool older);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    double m_uiScale = 0;
};

} // namespace quenlor
