#pragma once

#include "platform/one_shot_timer.h"

#include <QChar>
#include <QLineEdit>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace quenlor {

class ReverseHistorySearch;

// The line the player types commands into. It reports what happens and leaves the decisions (sending,
// clearing, history) to its owner.
//
// Its caret stops blinking after kCaretRestMs without a key press and stays lit, so a player at rest
// costs no repaints; the next key, click or focus starts the blinking again. Qt keeps the blinking
// in the line's private parts and reads the pace from the application's style hints only, so while
// the focused line rests the flash time there is 0, and it is given back as it was when the line
// wakes or loses the focus.
class CommandLine : public QLineEdit {
    Q_OBJECT
  public:
    static constexpr int kCaretRestMs = 10'000;

    explicit CommandLine(QWidget* parent = nullptr);
    ~CommandLine() override;

    // The timer that ends the blinking after a rest; null returns to the event loop's.
    void setCaretRestTimer(std::unique_ptr<OneShotTimer> timer);
    bool caretResting() const { return m_flashTimeBeforeRest.has_value(); }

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

    // Where Ctrl+R finds the commands to search, oldest first; without it the search finds nothing.
    void setHistorySource(std::function<QStringList()> source) { m_historySource = std::move(source); }
    // Ctrl+R starts a search shown in the line itself; typed characters narrow it, Ctrl+R again goes
    // to an older match, Backspace widens, Return submits the match, Escape or Ctrl+G give back what
    // was typed before. Any other key keeps the match in the line and does what it always does.
    bool reverseSearchActive() const { return m_search != nullptr; }
    const ReverseHistorySearch* reverseSearch() const { return m_search.get(); }
    void cancelReverseSearch();

  signals:
    // Enter or Return; the line is not cleared here.
    void submitted(const QString& text);
    // Up asks for an older entry, Down for a newer one.
    void historyRequested(bool older);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

  private:
    // Blinking again, and the rest counted from now while the line has the focus.
    void wakeCaret();
    void restCaret();
    void applyStyle();
    bool refuses(const QString& typed) const;
    // True when the key belonged to the search.
    bool handleSearchKey(QKeyEvent* event);
    void startReverseSearch();
    // Ends the search with `text` in the line, the caret at its end.
    void endReverseSearch(const QString& text, int cursor);
    // Shows the search's state: the match in the line with the found part selected, and room for
    // the prefix.
    void showSearch();
    QRect textArea() const;

    double m_uiScale = 0;
    bool m_inputLocked = false;
    std::optional<QChar> m_refused;

    std::function<QStringList()> m_historySource;
    std::unique_ptr<ReverseHistorySearch> m_search;
    // What the line held when the search began, given back when it is cancelled.
    QString m_beforeSearch;
    int m_cursorBeforeSearch = 0;
    QString m_placeholder;

    std::unique_ptr<OneShotTimer> m_caretRest;
    std::optional<int> m_flashTimeBeforeRest;
};

} // namespace quenlor
