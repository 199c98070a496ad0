#include "input/command_line.h"

#include <QSignalSpy>
#include <QtTest>

using quenlor::CommandLine;

class CommandLineTest : public QObject {
    Q_OBJECT
  private slots:
    void enterSubmitsWithoutClearing_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("return") << int(Qt::Key_Return) << int(Qt::NoModifier);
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
        QCOMPARE(submitted.at(0).at(0).toString(), QString());
    }

    void arrowsAskForHistory() {
        CommandLine line;
        QSignalSpy history(&line, &CommandLine::historyRequested);
        QTest::keyClicks(&line, "abc");
        QTest::keyClick(&line, Qt::Key_Up);
        QTest::keyClick(&line, Qt::Key_Up);
        QTest::keyClick(&line, Qt::Key_Down);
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
        QCOMPARE(line.displayText().size(), 7);

        QSignalSpy submitted(&line, &CommandLine::submitted);
        QTest::keyClick(&line, Qt::Key_Return);
        QCOMPARE(submitted.at(0).at(0).toString(), QStringLiteral("hunter2"));

        line.setPasswordMode(false);
        QVERIFY(!line.passwordMode());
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
        QVERIFY(line.text().isEmpty());
        QTest::keyClicks(&line, "abc");
        QVERIFY(line.text().isEmpty());
        QTest::keyClick(&line, Qt::Key_Return);
        QCOMPARE(submitted.count(), 0);
        line.insert(QStringLiteral("pasted"));
        QVERIFY(line.text().isEmpty());
        line.setText(QStringLiteral("set"));
        QVERIFY(line.text().isEmpty());
        QCOMPARE(line.cursorPosition(), 0);
        line.setInputLocked(false);
        line.setText(QStringLiteral("say hi"));
        QCOMPARE(line.text(), QStringLiteral("say hi"));
        QTest::keyClicks(&line, "!");
        QCOMPARE(line.text(), QStringLiteral("say hi!"));
        QTest::keyClick(&line, Qt::Key_Return);
        QCOMPARE(submitted.count(), 1);
    }

    void refusedCharacter_data() {
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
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
        line.setRefusedCharacter(refused.isEmpty() ? std::nullopt : std::optional<QChar>(refused.at(0)));
        QTest::keyClicks(&line, typed);
        QCOMPARE(line.text(), kept);
    }
};

QTEST_MAIN(CommandLineTest)
#include "command_line_test.moc"
