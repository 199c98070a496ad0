/*
 * Checks that MessageChunker::chunk splits a block of lines into messages that, joined, give every
 * line followed by a newline. No message may be empty, start or end inside a surrogate pair, or
 * fail a UTF-8 round trip, and the last message must end at a newline. One chunker is reused
 * across calls because its cut pattern carries on between them. The tests expect blocks to get
 * both multi-line messages and mid-line cuts, and an empty list to give no messages.
 */
#include "message_chunker.h"

#include <QtTest>

using quenlor::demo::MessageChunker;

namespace {

// The expected concatenation puts a newline after every line, including the last, so {"a","b"}
// gives "a\nb\n" and an empty list gives an empty string.
QString joined(const QStringList& lines) {
    QString text;
    for (const QString& l : lines)
        text += l + QLatin1Char('\n');
    return text;
}

// Makes distinct lines of similar length, such as "line number 0 of the block", so a misplaced or
// doubled piece changes the joined text.
QStringList numbered(int count) {
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("line number %1 of the block").arg(i);
    return lines;
}

} // namespace

class MessageChunkerTest : public QObject {
    Q_OBJECT
  private slots:
    void messagesJoinBackToTheLines_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("one line") << QStringList{"Huh?"};
        // Each empty line still has to come out as a lone newline.
        QTest::newRow("blank lines") << QStringList{"", "a", "", "", "b"};
        QTest::newRow("one-character lines") << QStringList{"a", "b", "c", "d", "e", "f", "g"};
        QTest::newRow("long block") << numbered(40);
        QTest::newRow("control and colour")
            << QStringList{"\x1b[1;36m====\x1b[0m", "__ROOM__ <red>x</red>", "__STATS__ {\"hp\":5}"};
        // Each line puts a four-byte UTF-8 sequence, which QString holds as a surrogate pair, at
        // the start, end or middle, so a cut placed by position could fall between the two halves.
        QTest::newRow("surrogate pairs") << QStringList{
            QString::fromUtf8("ab\xF0\x9F\x90\xBA"), QString::fromUtf8("\xF0\x9F\x90\xBA\xF0\x9F\x90\xBA"),
            QString::fromUtf8("x\xF0\x9F\x90\xBA"),  QString::fromUtf8("\xF0\x9F\x90\xBAx"),
            QString::fromUtf8("a\xF0\x9F\x90\xBAx"), "tail"};
    }

    void messagesJoinBackToTheLines() {
        QFETCH(QStringList, lines);
        MessageChunker chunker;
        // Run the same block several times so every step of the cut pattern meets it.
        for (int pass = 0; pass < 8; ++pass) {
            const QStringList messages = chunker.chunk(lines);
            QCOMPARE(messages.join(QString()), joined(lines));
            for (const QString& m : messages) {
                QVERIFY(!m.isEmpty());
                // Each message must survive the UTF-8 text frame on its own.
                QVERIFY2(!m.back().isHighSurrogate(), qPrintable(m));
                QVERIFY2(!m.front().isLowSurrogate(), qPrintable(m));
                // A lone surrogate does not survive encoding to UTF-8, so this round trip catches
                // a split pair anywhere in the message.
                QCOMPARE(QString::fromUtf8(m.toUtf8()), m);
            }
            QVERIFY2(messages.last().endsWith(QLatin1Char('\n')), "a block never leaves a line pending");
        }
    }

    void aBlockGetsBothMultiLineMessagesAndMidLineCuts() {
        MessageChunker chunker;
        const QStringList messages = chunker.chunk(numbered(12));
        bool severalLines = false;
        bool cutMidLine = false;
        for (const QString& m : messages) {
            // Two or more newlines means at least two lines end inside this one message.
            severalLines = severalLines || m.count(QLatin1Char('\n')) >= 2;
            cutMidLine = cutMidLine || !m.endsWith(QLatin1Char('\n'));
        }
        QVERIFY(severalLines);
        QVERIFY(cutMidLine);
        QVERIFY(messages.size() > 1);
    }

    void singleLineRepliesAreSometimesCut() {
        // The pattern carries on between calls, so short replies also get cut now and then.
        MessageChunker chunker;
        int cut = 0;
        for (int i = 0; i < 12; ++i) {
            const QStringList messages =
                chunker.chunk({QStringLiteral("Huh? Try help."), QStringLiteral("next")});
            QCOMPARE(messages.join(QString()), QStringLiteral("Huh? Try help.\nnext\n"));
            // With two short lines, a first message that does not end in a newline means this call
            // was cut mid-line.
            cut += messages.size() > 1 && !messages.first().endsWith(QLatin1Char('\n')) ? 1 : 0;
        }
        // Twelve calls give the carried-over pattern room to reach a mid-line cut at least once.
        QVERIFY(cut > 0);
    }

    void nothingToSendGivesNoMessages() {
        MessageChunker chunker;
        QVERIFY(chunker.chunk({}).isEmpty());
    }
};

QTEST_GUILESS_MAIN(MessageChunkerTest)
#include "message_chunker_test.moc"
