#include "input/reverse_history_search.h"

#include <QtTest>

using quenlor::ReverseHistorySearch;

namespace {

// Oldest first, as the history keeps them.
const QStringList kHistory = {
    QStringLiteral("cast Fireball at rat"), // 0
    QStringLiteral("look north"),           // 1
    QStringLiteral("cast frost at goblin"), // 2
    QStringLiteral("say fire is warm"),     // 3
    QStringLiteral("cast frost at goblin"), // 4
    QStringLiteral("north"),                // 5
};

} // namespace

class ReverseHistorySearchTest : public QObject {
    Q_OBJECT
  private slots:
    void startsEmpty() {
        ReverseHistorySearch search(kHistory);
        QCOMPARE(search.query(), QString());
        QVERIFY(!search.matchIndex());
        QVERIFY(!search.failed());
        QCOMPARE(search.match(), QString());
        QCOMPARE(search.matchPosition(), -1);
        // Nothing to step from, nothing to take back.
        QVERIFY(!search.stepOlder());
        QVERIFY(!search.backspace());
    }

    // Each step of one search, in order: what is typed, stepped or taken back, and where it lands.
    void oneSearchStepByStep() {
        ReverseHistorySearch search(kHistory);
        struct Step {
            QString action; // text to type, "^R" to step older, "BS" for Backspace
            QString query;
            int match; // -1: none
            int position;
        };
        const QList<Step> steps = {
            {"F", "F", 4, 5},                          // the newest entry that holds it, in any case
            {"i", "Fi", 3, 4},                         // the shown one no longer matches: on to an older one
            {"^R", "Fi", 0, 5},                        // "cast Fireball at rat"
            {"^R", "Fi", 0, 5},                        // nothing older: stays
            {"BS", "F", 4, 5},                         // back to where it stood before the "i"
            {"^R", "F", 3, 4},      {"r", "Fr", 2, 5}, // "say fire" has no "fr"
            {"o", "Fro", 2, 5},                        // still matches where it stands
            {"x", "Frox", -1, -1},                     // no match
            {"y", "Froxy", -1, -1}, {"BS", "Frox", -1, -1}, {"BS", "Fro", 2, 5},
            {"BS", "Fr", 2, 5},     {"BS", "F", 3, 4}, // where it stood before the "r", the step included
            {"BS", "", -1, -1},
        };
        for (const Step& step : steps) {
            if (step.action == QLatin1String("^R"))
                search.stepOlder();
            else if (step.action == QLatin1String("BS"))
                search.backspace();
            else
                search.type(step.action);
            const QString where = step.action + QStringLiteral(" -> ") + step.query;
            QVERIFY2(search.query() == step.query, qPrintable(where));
            QVERIFY2(search.matchIndex().value_or(-1) == step.match, qPrintable(where));
            QVERIFY2(search.matchPosition() == step.position, qPrintable(where));
            QVERIFY2(search.failed() == (step.match < 0 && !step.query.isEmpty()), qPrintable(where));
        }
    }

    // Stepping skips older entries that read the same as the match shown: the player sees a different
    // command each time.
    void stepsPastRepeatsOfTheSameCommand() {
        ReverseHistorySearch search(kHistory);
        search.type(QStringLiteral("goblin"));
        QCOMPARE(search.matchIndex(), std::optional<int>(4));
        QVERIFY(!search.stepOlder());
        QCOMPARE(search.matchIndex(), std::optional<int>(4));

        ReverseHistorySearch north(kHistory);
        north.type(QStringLiteral("NORTH"));
        QCOMPARE(north.match(), QStringLiteral("north"));
        QVERIFY(north.stepOlder());
        QCOMPARE(north.match(), QStringLiteral("look north"));
        QCOMPARE(north.matchPosition(), 5);
    }

    void emptyHistoryFindsNothing() {
        ReverseHistorySearch search({});
        search.type(QStringLiteral("a"));
        QVERIFY(search.failed());
        QVERIFY(!search.stepOlder());
        QVERIFY(search.backspace());
        QVERIFY(!search.failed());
    }
};

QTEST_GUILESS_MAIN(ReverseHistorySearchTest)
#include "reverse_history_search_test.moc"
