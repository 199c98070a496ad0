// The objective text's cleaning on hostile input: long runs of blanks or brackets without letters are
// walked once, and the result is what the cleaning rules give.
#include "session/objective_text.h"

#include <QtTest>

using namespace quenlor;

class ObjectiveTextTest : public QObject {
    Q_OBJECT
  private slots:
    // Each run is 20000 characters long, so every row feeds the cleaner tens of thousands of
    // characters, while the expected results stay short.
    void longRunsAreCleanedByTheRules_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cleaned");
        constexpr qsizetype kRun = 20000;
        const QString blanks(kRun, u' ');
        QTest::newRow("open bracket, blanks, nothing after") << QStringLiteral("(") + blanks << "(";
        // The leading "Objective: " goes, and the whole run of blanks shrinks to one space between
        // the bracket and the word.
        QTest::newRow("open bracket, blanks, a word") << QStringLiteral("Objective: (") + blanks + "go"
                                                      << "( go";
        QTest::newRow("letterless pair around blanks")
            << QStringLiteral("Objective: Find (") + blanks + "-" + blanks + ") the key." << "Find the key";
        QTest::newRow("a pair after an unclosed bracket and blanks")
            << QStringLiteral("Objective: Find (") + blanks + "x (-) now." << "Find ( x now";
        QTest::newRow("many open brackets") << QString(kRun, u'(') << QString(kRun, u'(');
        // The lone close pairs with the last open bracket, and that empty pair is dropped, so
        // 19999 open brackets stay.
        QTest::newRow("many open brackets, one close at the end")
            << QStringLiteral("Go ") + QString(kRun, u'(') + ")" << QStringLiteral("Go ") + QString(kRun - 1, u'(');
        QTest::newRow("letterless pair inside open brackets")
            << QStringLiteral("Go ") + QString(kRun, u'(') + "-)" << "Go";
        // (-) and (.) have no letter and are removed, (x) stays, and the stray close before b goes
        // too.
        QTest::newRow("pairs reach the last close before a letter")
            << QStringLiteral("a (-) (x) (.) ) b") << "a (x) b";
    }
    void longRunsAreCleanedByTheRules() {
        QFETCH(QString, text);
        QFETCH(QString, cleaned);
        // The comparison is exact, so a single extra or missing space fails the row.
        QCOMPARE(cleanObjectiveText(text), cleaned);
    }
};

QTEST_GUILESS_MAIN(ObjectiveTextTest)
#include "objective_text_test.moc"
