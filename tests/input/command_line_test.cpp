/*
 * Exercises CommandLine, a line edit whose keys become signals. Return and keypad Enter emit
 * submitted with the text and leave it in place, and Up and Down emit historyRequested. Ctrl+R
 * opens a reverse search over a history the test supplies through setHistorySource. Further cases
 * cover password masking, a locked line that takes no input, one refused character, and a caret
 * that stops blinking after a quiet spell, timed with manual timers so nothing really waits. A
 * secret or locked line starts no search and ends a running one.
 */
#include "input/command_line.h"
#include "input/reverse_history_search.h"
#include "support/manual_timers.h"

#include <QAbstractEventDispatcher>
#include <QSignalSpy>
#include <QStyleHints>
#include <QtTest>

using quenlor::CommandLine;

namespace {

// The list runs oldest first and newest last, and the search walks back from the end. So "FI"
// finds "say Fire is warm" before "cast fireball at rat", and "north" finds "north" before "look
// north".
const QStringList kHistory = {QStringLiteral("cast fireball at rat"), QStringLiteral("look north"),
                              QStringLiteral("cast frost at goblin"), QStringLiteral("say Fire is warm"),
                              QStringLiteral("north")};

void ctrl(CommandLine& line, Qt::Key key) {
    QTest::keyClick(&line, key, Qt::ControlModifier);
}

// A line with the history above and something half typed, its caret inside it.
void prepare(CommandLine& line) {
    // The search reads this callback and never emits historyRequested while it runs.
    line.setHistorySource([] { return kHistory; });
    QTest::keyClicks(&line, "half typed");
    // The caret at 4 sits inside "half typed", so a cancelled search must give back the caret
    // position as well as the text.
    line.setCursorPosition(4);
}

// Whether something in the line ticks at the caret's pace (Qt's blinking runs on a timer inside it).
bool blinking(const QLineEdit& line) {
    // With a flash time of 0 or 1 the half is 0 and nothing counts as blinking. The caret test
    // asserts at least 2, so the pace is at least 1 ms.
    const int half = QGuiApplication::styleHints()->cursorFlashTime() / 2;
    for (QObject* part : line.findChildren<QObject*>())
        for (const QAbstractEventDispatcher::TimerInfo& timer :
             QAbstractEventDispatcher::instance()->registeredTimers(part))
            if (half > 0 && timer.interval == half)
                return true;
    return false;
}

} // namespace

class CommandLineTest : public QObject {
    Q_OBJECT
  private slots:
    void enterSubmitsWithoutClearing_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        // Keypad Enter arrives with KeypadModifier, and it must submit just as Return does.
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }

    void enterSubmitsWithoutClearing() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        CommandLine line;
        QSignalSpy submitted(&line, &CommandLine::submitted);
        QTest::keyClicks(&line, "look north");
        QTest::keyClick(&line, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(submitted.count(), 1);
        QCOMPARE(submitted.at(0).at(0).toString(), QStringLiteral("look north"));
        // The owner decides when the line is cleared.
        QCOMPARE(line.text(), QStringLiteral("look north"));
    }

    void emptyLineStillSubmits() {
        CommandLine line;
        QSignalSpy submitted(&line, &CommandLine::submitted);
        QTest::keyClick(&line, Qt::Key_Return);
        QCOMPARE(submitted.count(), 1);
        // Empty input is not filtered out: the signal still fires and carries an empty string.
        QCOMPARE(submitted.at(0).at(0).toString(), QString());
    }

    void arrowsAskForHistory() {
        CommandLine line;
        QSignalSpy history(&line, &CommandLine::historyRequested);
        QTest::keyClicks(&line, "abc");
        QTest::keyClick(&line, Qt::Key_Up);
        QTest::keyClick(&line, Qt::Key_Up);
        QTest::keyClick(&line, Qt::Key_Down);
        // Three presses give three requests, true for Up and false for Down. The line only asks,
        // so its text stays "abc".
        QCOMPARE(history.count(), 3);
        QCOMPARE(history.at(0).at(0).toBool(), true);
        QCOMPARE(history.at(1).at(0).toBool(), true);
        QCOMPARE(history.at(2).at(0).toBool(), false);
        QCOMPARE(line.text(), QStringLiteral("abc"));
        // Other keys still edit.
        QTest::keyClick(&line, Qt::Key_Backspace);
        QCOMPARE(line.text(), QStringLiteral("ab"));
    }

    void passwordModeMasksTheText() {
        CommandLine line;
        line.setPasswordMode(true);
        QVERIFY(line.passwordMode());
        QTest::keyClicks(&line, "hunter2");
        QCOMPARE(line.text(), QStringLiteral("hunter2"));
        QVERIFY(line.displayText() != line.text());
        QVERIFY(!line.displayText().contains("hunter2"));
        // The seven typed characters show as seven mask characters, while text() and the submitted
        // value keep the real password.
        QCOMPARE(line.displayText().size(), 7);

        QSignalSpy submitted(&line, &CommandLine::submitted);
        QTest::keyClick(&line, Qt::Key_Return);
        QCOMPARE(submitted.at(0).at(0).toString(), QStringLiteral("hunter2"));

        line.setPasswordMode(false);
        QVERIFY(!line.passwordMode());
        // Turning the mode off shows the same text unmasked, so nothing was lost while it was
        // masked.
        QCOMPARE(line.displayText(), QStringLiteral("hunter2"));
    }

    // While push-to-talk holds the line: nothing is typed, Enter sends nothing, text that still
    // arrives is wiped; unlocked, it edits again.
    void lockedLineTakesNothing() {
        CommandLine line;
        QSignalSpy submitted(&line, &CommandLine::submitted);
        QTest::keyClicks(&line, "say hi");
        line.setInputLocked(true);
        QVERIFY(line.inputLocked());
        // Locking wipes the already typed "say hi" at once.
        QVERIFY(line.text().isEmpty());
        QTest::keyClicks(&line, "abc");
        QVERIFY(line.text().isEmpty());
        QTest::keyClick(&line, Qt::Key_Return);
        QCOMPARE(submitted.count(), 0);
        line.insert(QStringLiteral("pasted"));
        QVERIFY(line.text().isEmpty());
        line.setText(QStringLiteral("set"));
        QVERIFY(line.text().isEmpty());
        // insert and setText are blocked as well as keys, and the caret is back at 0.
        QCOMPARE(line.cursorPosition(), 0);
        line.setInputLocked(false);
        line.setText(QStringLiteral("say hi"));
        QCOMPARE(line.text(), QStringLiteral("say hi"));
        QTest::keyClicks(&line, "!");
        QCOMPARE(line.text(), QStringLiteral("say hi!"));
        QTest::keyClick(&line, Qt::Key_Return);
        QCOMPARE(submitted.count(), 1);
    }

    // Ctrl+R's keys in order: typing narrows (the found part marked), Ctrl+R goes older, Backspace
    // widens, a modifier alone changes nothing, Return submits the match and ends the search.
    void reverseSearchKeysInOrder() {
        CommandLine line;
        prepare(line);
        QSignalSpy submitted(&line, &CommandLine::submitted);
        QSignalSpy history(&line, &CommandLine::historyRequested);

        ctrl(line, Qt::Key_R);
        QVERIFY(line.reverseSearchActive());
        QCOMPARE(line.text(), QString());
        // Ctrl+R clears the shown text and hides the placeholder while the query is empty.
        QVERIFY(line.placeholderText().isEmpty());
        QTest::keyClicks(&line, "FI");
        QCOMPARE(line.text(), QStringLiteral("say Fire is warm"));
        // Matching ignores case, and the selection keeps the entry's own case: "FI" marks "Fi".
        QCOMPARE(line.selectedText(), QStringLiteral("Fi"));
        ctrl(line, Qt::Key_R);
        QCOMPARE(line.text(), QStringLiteral("cast fireball at rat"));
        // Ctrl+R skips "cast frost at goblin", which has no "fi", and goes on to the older "cast
        // fireball at rat".
        QCOMPARE(line.selectedText(), QStringLiteral("fi"));
        QTest::keyClick(&line, Qt::Key_Backspace);
        QCOMPARE(line.reverseSearch()->query(), QStringLiteral("F"));
        // Once the query is "F", the match goes back to the newest entry with an f rather than
        // staying on the older one that Ctrl+R had reached.
        QCOMPARE(line.text(), QStringLiteral("say Fire is warm"));
        QTest::keyClick(&line, Qt::Key_Control);
        QTest::keyClicks(&line, "r");
        // Control alone starts nothing, so the plain "r" is typed into the query. The newest entry
        // with "Fr" is "cast frost at goblin".
        QCOMPARE(line.text(), QStringLiteral("cast frost at goblin"));
        QCOMPARE(submitted.count(), 0);

        QTest::keyClick(&line, Qt::Key_Return);
        QCOMPARE(submitted.count(), 1);
        QCOMPARE(submitted.at(0).at(0).toString(), QStringLiteral("cast frost at goblin"));
        QVERIFY(!line.reverseSearchActive());
        QVERIFY(!line.isReadOnly());
        QCOMPARE(line.placeholderText(), QString());
        // No history request was emitted at any point of the search.
        QCOMPARE(history.count(), 0);
        // The line edits as before.
        QTest::keyClicks(&line, "!");
        QCOMPARE(line.text(), QStringLiteral("cast frost at goblin!"));
    }

    void cancelGivesBackWhatWasTyped_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("ctrl+g") << int(Qt::Key_G) << int(Qt::ControlModifier);
    }
    void cancelGivesBackWhatWasTyped() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        CommandLine line;
        line.setPlaceholderText(QStringLiteral("Enter commands"));
        prepare(line);
        QSignalSpy submitted(&line, &CommandLine::submitted);
        ctrl(line, Qt::Key_R);
        QTest::keyClicks(&line, "north");
        QCOMPARE(line.text(), QStringLiteral("north"));
        QTest::keyClick(&line, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(!line.reverseSearchActive());
        // Escape and Ctrl+G both restore the text, the caret and the placeholder from before
        // Ctrl+R, and submit nothing even though the query matched.
        QCOMPARE(line.text(), QStringLiteral("half typed"));
        QCOMPARE(line.cursorPosition(), 4);
        QCOMPARE(line.placeholderText(), QStringLiteral("Enter commands"));
        QCOMPARE(submitted.count(), 0);
    }

    // No match: Return sends nothing and the search stays open to be corrected.
    void noMatchSubmitsNothing() {
        CommandLine line;
        prepare(line);
        QSignalSpy submitted(&line, &CommandLine::submitted);
        ctrl(line, Qt::Key_R);
        QTest::keyClick(&line, Qt::Key_Return); // nothing typed yet
        QTest::keyClicks(&line, "zz");
        // No entry contains "zz", so the search reports failed and shows an empty line. Neither
        // Return nor keypad Enter below submits anything.
        QVERIFY(line.reverseSearch()->failed());
        QCOMPARE(line.text(), QString());
        QTest::keyClick(&line, Qt::Key_Return);
        QTest::keyClick(&line, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(submitted.count(), 0);
        QVERIFY(line.reverseSearchActive());
        QTest::keyClick(&line, Qt::Key_Backspace);
        // Two Backspaces empty the query, and "look" then matches only "look north".
        QTest::keyClick(&line, Qt::Key_Backspace);
        QTest::keyClicks(&line, "look");
        QTest::keyClick(&line, Qt::Key_Return);
        QCOMPARE(submitted.count(), 1);
        QCOMPARE(submitted.at(0).at(0).toString(), QStringLiteral("look north"));
    }

    // Another key takes the match into the line and does its usual work there.
    void otherKeysKeepTheMatchForEditing() {
        CommandLine line;
        prepare(line);
        QSignalSpy history(&line, &CommandLine::historyRequested);
        ctrl(line, Qt::Key_R);
        QTest::keyClicks(&line, "goblin");
        QTest::keyClick(&line, Qt::Key_Home);
        QVERIFY(!line.reverseSearchActive());
        QCOMPARE(line.text(), QStringLiteral("cast frost at goblin"));
        // Home closes the search with the match as ordinary text and moves the caret to 0 itself,
        // so Delete removes the leading c.
        QCOMPARE(line.cursorPosition(), 0);
        QTest::keyClick(&line, Qt::Key_Delete);
        QCOMPARE(line.text(), QStringLiteral("ast frost at goblin"));

        ctrl(line, Qt::Key_R);
        QTest::keyClick(&line, Qt::Key_Up);
        QVERIFY(!line.reverseSearchActive());
        // Up also closes a new search and still emits its one history request.
        QCOMPARE(history.count(), 1);
    }

    // A secret or a held line starts no search, and one under way ends when either begins.
    void noSearchOverASecretOrAHeldLine() {
        CommandLine line;
        line.setHistorySource([] { return kHistory; });
        line.setPasswordMode(true);
        ctrl(line, Qt::Key_R);
        // Ctrl+R is ignored while the line is masked, and likewise while it is locked.
        QVERIFY(!line.reverseSearchActive());
        line.setPasswordMode(false);
        line.setInputLocked(true);
        ctrl(line, Qt::Key_R);
        QVERIFY(!line.reverseSearchActive());
        line.setInputLocked(false);

        ctrl(line, Qt::Key_R);
        QTest::keyClicks(&line, "look");
        line.setPasswordMode(true);
        QVERIFY(!line.reverseSearchActive());
        // Masking during a search closes it and leaves the line empty. Locking does the same and
        // also makes the line read-only.
        QCOMPARE(line.text(), QString());
        line.setPasswordMode(false);
        ctrl(line, Qt::Key_R);
        QTest::keyClicks(&line, "look");
        line.setInputLocked(true);
        QVERIFY(!line.reverseSearchActive());
        QVERIFY(line.isReadOnly());
        QVERIFY(line.text().isEmpty());
    }

    // Ten quiet seconds and the caret stays lit; a key, a click or the focus coming back starts the
    // blinking again, and a line that lets the focus go gives the blinking pace back to the others.
    void caretRestsLitAfterQuietSeconds() {
        const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
        QVERIFY(flashTime >= 2);
        quenlor::test::ManualTimers timers;
        QWidget window;
        auto* line = new CommandLine(&window);
        // The rest timer comes from ManualTimers, so advance moves time by hand instead of
        // waiting.
        line->setCaretRestTimer(timers.factory()());
        auto* other = new QLineEdit(&window);
        other->move(0, 40);
        window.resize(300, 80);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        line->setFocus();
        QTRY_VERIFY(line->hasFocus());
        QVERIFY(blinking(*line));

        timers.advance(CommandLine::kCaretRestMs - 1);
        QVERIFY(blinking(*line));
        timers.advance(1);
        // One millisecond short of kCaretRestMs the caret still blinks, and at exactly
        // kCaretRestMs it rests.
        QVERIFY(!blinking(*line));
        QVERIFY(line->caretResting());

        QTest::keyClick(line, Qt::Key_A);
        QVERIFY(!line->caretResting());
        // A key ends the rest and restarts the blinking, and the application-wide flash time is
        // still the value read at the start.
        QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), flashTime);
        QVERIFY(blinking(*line));
        timers.advance(CommandLine::kCaretRestMs - 1);
        QVERIFY(blinking(*line));
        QTest::mouseClick(line, Qt::LeftButton);
        timers.advance(CommandLine::kCaretRestMs - 1);
        // The click restarts the count. kCaretRestMs - 1 after it the caret still blinks, although
        // more than kCaretRestMs has passed since the key.
        QVERIFY(blinking(*line));
        timers.advance(1);
        QVERIFY(!blinking(*line));
        // Lit: the resting line shows its caret, which it does not draw without the focus.
        const QImage lit = line->grab().toImage();

        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        QVERIFY(!line->caretResting());
        QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), flashTime);
        // Losing the focus ends the rest and leaves no manual timer running, so the other line can
        // blink.
        QCOMPARE(timers.activeCount(), 0);
        QVERIFY(blinking(*other));
        QVERIFY(line->grab().toImage() != lit);

        // Back in the line, it blinks and counts its rest again.
        line->setFocus();
        QTRY_VERIFY(line->hasFocus());
        QVERIFY(blinking(*line));
        // The refocused line runs exactly one rest timer again.
        QCOMPARE(timers.activeCount(), 1);
    }

    void refusedCharacter_data() {
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // Letters are refused in either case: refusing v turns "vVivid" into "iid", and refusing V
        // turns "very VAST" into "ery AST".
        QTest::newRow("lower refuses both cases") << "v"
                                                  << "vVivid"
                                                  << "iid";
        QTest::newRow("upper refuses both cases") << "V"
                                                  << "very VAST"
                                                  << "ery AST";
        QTest::newRow("backquote") << "`"
                                   << "a`b"
                                   << "ab";
        QTest::newRow("none") << ""
                              << "vv"
                              << "vv";
    }
    void refusedCharacter() {
        QFETCH(QString, refused);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        CommandLine line;
        // An empty column means no refused character, passed as std::nullopt, so every character
        // is kept.
        line.setRefusedCharacter(refused.isEmpty() ? std::nullopt : std::optional<QChar>(refused.at(0)));
        QTest::keyClicks(&line, typed);
        QCOMPARE(line.text(), kept);
    }
};

// QTEST_MAIN is used here because the line, its windows and the style hints need a full widget
// application.
QTEST_MAIN(CommandLineTest)
#include "command_line_test.moc"
