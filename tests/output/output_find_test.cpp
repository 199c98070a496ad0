// The search over an output buffer: matches in the text as shown, ignoring case, counted from the
// newest; next and previous walk them with wrapping; new lines and trimming leave the current match
// where it is.
#include "output/output_buffer.h"
#include "output/output_find.h"

#include <QSignalSpy>
#include <QtTest>

using namespace quenlor;

namespace {
const QString ESC = QString(QChar(0x1B));

// 40 lines; "wolf" in any case in 17 of them, once each, one of them split by colour codes.
OutputBuffer wolfBuffer() {
    OutputBuffer buffer;
    QStringList texts;
    int wolves = 0;
    for (int i = 0; i < 40; ++i) {
        if (i % 5 == 1 || i % 5 == 3) {
            ++wolves;
            if (wolves == 17)
                break;
            texts << QStringLiteral("Line %1: a %2 howls")
                         .arg(i)
                         .arg(i % 2 ? QStringLiteral("WOLF") : QStringLiteral("wolf"));
        } else {
            texts << QStringLiteral("Line %1: the wind").arg(i);
        }
    }
    texts << ESC + QStringLiteral("[31mWo") + ESC + QStringLiteral("[0mlf at the gate");
    buffer.appendTexts(texts);
    return buffer;
}
} // namespace

class OutputFindTest : public QObject {
    Q_OBJECT

  private slots:
    void countsMatchesInTheShownTextIgnoringCase() {
        OutputBuffer buffer = wolfBuffer();
        OutputFind find;
        find.setBuffer(&buffer);
        find.setQuery(QStringLiteral("wOlF"));
        QCOMPARE(find.count(), 17);
        // The newest match is the current one: the colour codes do not split it.
        const quint64 last = buffer.removedFromFront() + quint64(buffer.size()) - 1;
        QCOMPARE(find.current()->line, last);
        QCOMPARE(find.current()->start, 0);
        QCOMPARE(find.counterText(), QStringLiteral("1 of 17"));
        // Colour codes are not text: "[31m" is found nowhere.
        find.setQuery(QStringLiteral("31m"));
        QCOMPARE(find.count(), 0);
        QCOMPARE(find.counterText(), QStringLiteral("No matches"));
        find.setQuery(QString());
        QCOMPARE(find.counterText(), QString());
        QVERIFY(!find.current());
    }

    void nextGoesOlderAndPreviousNewerWithWrapping() {
        OutputBuffer buffer = wolfBuffer();
        OutputFind find;
        find.setBuffer(&buffer);
        find.setQuery(QStringLiteral("wolf"));
        QSignalSpy moved(&find, &OutputFind::currentMoved);
        const quint64 newest = find.current()->line;
        find.next();
        QVERIFY(find.current()->line < newest);
        find.next();
        QCOMPARE(find.counterText(), QStringLiteral("3 of 17"));
        QCOMPARE(moved.count(), 2);
        find.previous();
        QCOMPARE(find.counterText(), QStringLiteral("2 of 17"));
        // Past the oldest, next comes round to the newest; before the newest, previous to the oldest.
        for (int i = 0; i < 15; ++i)
            find.next();
        QCOMPARE(find.counterText(), QStringLiteral("17 of 17"));
        find.next();
        QCOMPARE(find.current()->line, newest);
        find.previous();
        QCOMPARE(find.counterText(), QStringLiteral("17 of 17"));
    }

    void severalMatchesInOneLineAreApart() {
        OutputBuffer buffer;
        buffer.appendTexts({QStringLiteral("aaaa"), QStringLiteral("x AA y aA")});
        OutputFind find;
        find.setBuffer(&buffer);
        find.setQuery(QStringLiteral("aa"));
        QCOMPARE(find.count(), 4);
        const auto second = find.matchesInLine(1);
        QCOMPARE(second.size(), size_t(2));
        QCOMPARE(second[0].start, 2);
        QCOMPARE(second[1].start, 7);
        QCOMPARE(find.matchesInLine(0)[1].start, 2); // not overlapping
        QCOMPARE(find.matchesInLine(5).size(), size_t(0));
    }

    void newLinesDoNotMoveTheCurrentMatch() {
        OutputBuffer buffer = wolfBuffer();
        OutputFind find;
        find.setBuffer(&buffer);
        find.setQuery(QStringLiteral("wolf"));
        find.next();
        find.next();
        const OutputFind::Match before = *find.current();
        QSignalSpy moved(&find, &OutputFind::currentMoved);
        buffer.appendTexts(
            {QStringLiteral("another wolf"), QStringLiteral("quiet"), QStringLiteral("wolf wolf")});
        find.refresh();
        QCOMPARE(*find.current(), before);
        QCOMPARE(moved.count(), 0);
        // Three newer matches: the same match is now the sixth from the newest.
        QCOMPARE(find.counterText(), QStringLiteral("6 of 20"));
    }

    void trimmingDropsOldMatchesAndKeepsTheCurrentOne() {
        OutputBuffer buffer;
        buffer.appendTexts({QStringLiteral("old wolf"), QStringLiteral("wolf two")});
        OutputFind find;
        find.setBuffer(&buffer);
        find.setQuery(QStringLiteral("wolf"));
        QCOMPARE(find.counterText(), QStringLiteral("1 of 2"));
        const OutputFind::Match newest = *find.current();
        // One more line than the buffer holds pushes "old wolf" out of the front.
        QStringList filler;
        for (int i = 0; i < OutputBuffer::kMaxLines - 1; ++i)
            filler << QStringLiteral("filler %1").arg(i);
        buffer.appendTexts(filler);
        find.refresh();
        QCOMPARE(find.count(), 1);
        QCOMPARE(*find.current(), newest);
        QCOMPARE(find.counterText(), QStringLiteral("1 of 1"));
        // The current match itself leaves: none is left, and a new one becomes current.
        buffer.appendTexts({QStringLiteral("x")});
        find.refresh();
        QCOMPARE(find.count(), 0);
        QVERIFY(!find.current());
        buffer.appendTexts({QStringLiteral("a wolf again")});
        find.refresh();
        QCOMPARE(find.counterText(), QStringLiteral("1 of 1"));
        // The reconnect's clear empties the search too.
        buffer.clear();
        find.refresh();
        QCOMPARE(find.count(), 0);
        QVERIFY(!find.current());
    }
};

QTEST_GUILESS_MAIN(OutputFindTest)
#include "output_find_test.moc"
