/*
 * A QLineEdit for commands that adds a resting caret, an input lock, a refused character, history
 * requests and a reverse history search shown in the line itself. Each key press wakes the caret,
 * then passes the refused-character check, then goes to an active search, then to Ctrl+R, Enter
 * and Up/Down, and only after all of these to QLineEdit. startReverseSearch saves the text, cursor
 * and placeholder, and endReverseSearch puts the placeholder, margins and read-only state back
 * before setting the chosen text. applyStyle rebuilds the whole style sheet from the scale, the
 * lock and the search, and shows the search again after it.
 */
#include "input/command_line.h"

#include "input/reverse_history_search.h"
#include "input/reverse_search_look.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QtMath>
#include <algorithm>
#include <utility>

namespace quenlor {

namespace {

// Keys that alone type nothing, so a search can swallow them while the player reaches for Ctrl+R
// or a capital letter.
bool isModifierKey(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

// True only for Control plus `key` with no other modifier; the keypad flag is masked out, so
// Ctrl+Shift+R does not count.
bool isControlChord(const QKeyEvent* event, Qt::Key key) {
    return event->key() == key && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

// Text the search takes as typed: printable, and not a Control or Alt chord (AltGr, which some systems
// report as both, still types).
bool isTyping(const QKeyEvent* event) {
    const QString text = event->text();
    if (text.isEmpty() || !std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); }))
        return false;
    const auto chord = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Ctrl+Alt together passes as typing because AltGr may arrive as that pair; Ctrl, Alt or Meta
    // alone makes it a shortcut.
    return chord == Qt::NoModifier || chord == (Qt::ControlModifier | Qt::AltModifier);
}

} // namespace

CommandLine::CommandLine(QWidget* parent)
    : QLineEdit(parent), m_caretRest(std::make_unique<QtOneShotTimer>()) {
    setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette hint = palette();
    hint.setColor(QPalette::PlaceholderText, QColor(0xAA, 0xAA, 0xAA));
    setPalette(hint);
    // m_uiScale starts at 0, so this call never hits setUiScale's early return and the first style
    // sheet is applied here.
    setUiScale(1.0);
    // Catches text that reaches a locked line past read-only; the clear() inside emits an empty
    // text, so the handler does not run twice.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_inputLocked && !text.isEmpty()) {
            clear();
            setCursorPosition(0);
        }
    });
}

CommandLine::~CommandLine() {
    // The timer is stopped so its callback cannot reach a destroyed line, and the application-wide
    // flash time is given back so other fields do not stay unblinking.
    m_caretRest->stop();
    if (m_flashTimeBeforeRest)
        QGuiApplication::styleHints()->setCursorFlashTime(*m_flashTimeBeforeRest);
}

void CommandLine::setCaretRestTimer(std::unique_ptr<OneShotTimer> timer) {
    m_caretRest->stop();
    // A null timer is replaced by a Qt one, so m_caretRest is never null.
    m_caretRest = timer ? std::move(timer) : std::make_unique<QtOneShotTimer>();
    // The new timer starts counting the rest only when the line is focused.
    if (hasFocus())
        wakeCaret();
}

void CommandLine::wakeCaret() {
    // std::exchange clears the saved value as it is given back, so caretResting() becomes false.
    if (m_flashTimeBeforeRest)
        QGuiApplication::styleHints()->setCursorFlashTime(*std::exchange(m_flashTimeBeforeRest, std::nullopt));
    if (hasFocus())
        m_caretRest->start(kCaretRestMs, [this] { restCaret(); });
    else
        m_caretRest->stop();
}

void CommandLine::restCaret() {
    // Resting twice would overwrite the saved flash time with the 0 set by the first rest.
    if (!hasFocus() || m_flashTimeBeforeRest)
        return;
    QStyleHints* hints = QGuiApplication::styleHints();
    m_flashTimeBeforeRest = hints->cursorFlashTime();
    // Qt stops the blinking with the caret drawn.
    hints->setCursorFlashTime(0);
}

void CommandLine::setUiScale(double uiScale) {
    // A zero or negative scale falls back to 1.
    uiScale = uiScale > 0 ? uiScale : 1.0;
    if (uiScale == m_uiScale)
        return;
    m_uiScale = uiScale;
    applyStyle();
}

// At scale 1.5 the radius is 21 px, the side padding 18 px and the font 18 px; the font size never
// drops below 1 px.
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
                      .arg(m_inputLocked ? QStringLiteral("#777777") : QStringLiteral("#EEEEEE")) +
                  // During a search the found part of the match is marked in the menus' gold.
                  (m_search
                       ? QStringLiteral("QLineEdit { selection-background-color: rgba(224, 195, 130, 96);"
                                        " selection-color: #FFFFFF; }")
                       : QString()));
    // The prefix margin is measured from the styled text area, so a new style sheet needs the
    // search shown again.
    if (m_search)
        showSearch();
}

void CommandLine::setInputLocked(bool locked) {
    if (m_inputLocked == locked)
        return;
    // The search is cancelled before the lock changes, so the text it gives back is then cleared
    // below.
    if (locked)
        cancelReverseSearch();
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
    // Only one-character text is compared, without case: a refused 'v' also refuses "V", while
    // longer input-method text passes.
    return m_refused && typed.size() == 1 && typed.compare(QString(*m_refused), Qt::CaseInsensitive) == 0;
}

void CommandLine::setPasswordMode(bool on) {
    // The search ends before masking, so a secret is never typed into a history search.
    if (on)
        cancelReverseSearch();
    setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
}

void CommandLine::keyPressEvent(QKeyEvent* event) {
    // Every key wakes the caret, including refused ones.
    wakeCaret();
    // The refused check comes before the search, so the push-to-talk key narrows no query either.
    if (refuses(event->text())) {
        event->accept();
        return;
    }
    // False means the key was not the search's (and the search has ended), so the key goes on
    // below.
    if (m_search && handleSearchKey(event)) {
        event->accept();
        return;
    }
    if (isControlChord(event, Qt::Key_R)) {
        // A secret or a held line has nothing to search with.
        if (!passwordMode() && !m_inputLocked)
            startReverseSearch();
        // Ctrl+R is accepted even when no search starts, so QLineEdit never acts on it.
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A locked Enter is swallowed and sends nothing.
        if (!m_inputLocked)
            emit submitted(text());
        event->accept();
        return;
    case Qt::Key_Up:
        // Up and Down with modifiers, such as Shift for selecting, are left to QLineEdit.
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

// ---------------------------------------------------------------------------------------------
// Reverse search

void CommandLine::startReverseSearch() {
    m_beforeSearch = text();
    m_cursorBeforeSearch = cursorPosition();
    // The history source is asked once, when the search starts; without one the search gets an
    // empty list.
    m_search = std::make_unique<ReverseHistorySearch>(m_historySource ? m_historySource() : QStringList());
    // The line shows the search's own words while it is empty.
    m_placeholder = placeholderText();
    setPlaceholderText(QString());
    // Keys go to the search, and the caret is drawn after the query instead.
    setReadOnly(true);
    // applyStyle adds the gold selection and calls showSearch, which draws the first state.
    applyStyle();
}

void CommandLine::endReverseSearch(const QString& text, int cursor) {
    // The search is reset first, so the applyStyle below gives the plain style and does not show
    // the search again.
    m_search.reset();
    // Takes away the left margin that showSearch made for the prefix.
    setTextMargins(0, 0, 0, 0);
    setPlaceholderText(m_placeholder);
    // Read-only goes back to the lock's state, not simply off.
    setReadOnly(m_inputLocked);
    applyStyle();
    setText(text);
    setCursorPosition(cursor);
    update();
}

void CommandLine::cancelReverseSearch() {
    if (m_search)
        endReverseSearch(m_beforeSearch, m_cursorBeforeSearch);
}

// The contents rectangle under the current style, shared by the margin in showSearch and the
// prefix painting.
QRect CommandLine::textArea() const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
}

void CommandLine::showSearch() {
    // The margin is rounded up, so the match text starts after the prefix painted in paintEvent.
    setTextMargins(qCeil(reverse_search_look::prefixWidth(*m_search, textArea(), m_uiScale)), 0, 0, 0);
    setText(m_search->match());
    // A negative position selects nothing; otherwise the selection is as long as the query.
    if (const int at = m_search->matchPosition(); at >= 0)
        setSelection(at, static_cast<int>(m_search->query().size()));
    update();
}

bool CommandLine::handleSearchKey(QKeyEvent* event) {
    if (isControlChord(event, Qt::Key_R)) {
        m_search->stepOlder();
        showSearch();
        return true;
    }
    if (event->key() == Qt::Key_Escape || isControlChord(event, Qt::Key_G)) {
        cancelReverseSearch();
        return true;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Without a match nothing is sent and the search stays open to be corrected.
        if (!m_search->matchIndex())
            return true;
        // The search closes before submitted is emitted, so the owner finds the match in a plain
        // line.
        const QString match = m_search->match();
        endReverseSearch(match, static_cast<int>(match.size()));
        emit submitted(match);
        return true;
    }
    if (event->key() == Qt::Key_Backspace) {
        m_search->backspace();
        showSearch();
        return true;
    }
    // A lone modifier keeps the search open, so Ctrl can be held for the next Ctrl+R.
    if (isModifierKey(event->key()))
        return true;
    if (isTyping(event)) {
        m_search->type(event->text());
        showSearch();
        return true;
    }
    // Any other key takes the match into the line for editing and then does its usual work there.
    const QString keep = m_search->matchIndex() ? m_search->match() : m_beforeSearch;
    // Returning false lets keyPressEvent hand this same key to the ordinary line.
    endReverseSearch(keep, static_cast<int>(keep.size()));
    return false;
}

void CommandLine::paintEvent(QPaintEvent* event) {
    // The base draws the text first; the prefix is painted over it.
    QLineEdit::paintEvent(event);
    if (!m_search)
        return;
    QPainter p(this);
    reverse_search_look::paint(p, *m_search, textArea(), m_uiScale);
}

void CommandLine::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    wakeCaret();
}

void CommandLine::mousePressEvent(QMouseEvent* event) {
    // A click counts as activity before the base moves the cursor.
    wakeCaret();
    QLineEdit::mousePressEvent(event);
}

void CommandLine::inputMethodEvent(QInputMethodEvent* event) {
    // Composing through an input method also counts as activity.
    wakeCaret();
    QLineEdit::inputMethodEvent(event);
}

void CommandLine::focusOutEvent(QFocusEvent* event) {
    // Leaving the line keeps what the search found, as any other key would.
    if (m_search) {
        const QString keep = m_search->matchIndex() ? m_search->match() : m_beforeSearch;
        endReverseSearch(keep, static_cast<int>(keep.size()));
    }
    QLineEdit::focusOutEvent(event);
    // Whatever takes the focus blinks at the usual pace.
    wakeCaret();
}

} // namespace quenlor
