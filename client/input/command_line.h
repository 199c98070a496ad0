#pragma once

#include <QChar>
#include <QLineEdit>
#include <optional>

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

    // While push-to-talk holds the line: nothing can be typed, Enter sends nothing and any text that
    // still arrives is wiped. The line keeps its focus, so typing goes on where it was on release.
    void setInputLocked(bool locked);
    bool inputLocked() const { return m_inputLocked; }
    // A character the line never takes, in either case (the push-to-talk key, so holding it types
    // nothing); none: every character is typed.
    void setRefusedCharacter(std::optional<QChar> c);
    std::optional<QChar> refusedCharacter() const { return m_refused; }

  signals:
    // Enter or Return; the line is not cleared here.
    void submitted(const QString& text);
    // Up asks for an older entry, Down for a newer one.
    void historyRequested(bool older);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void applyStyle();
    bool refuses(const QString& typed) const;

    double m_uiScale = 0;
    bool m_inputLocked = false;
    std::optional<QChar> m_refused;
};

} // namespace quenlor
