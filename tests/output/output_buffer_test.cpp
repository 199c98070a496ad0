/*
 * Tests OutputBuffer, a store of shared line pointers capped at kMaxLines that drops its oldest
 * lines first. It keeps removedFromFront as a running count of every line that has left the front,
 * so a line's absolute number is that count plus its index, and clearing keeps the count going.
 * Every change raises revision, while empty appends leave it alone. Line records come out of
 * LinePool chunks, which return to the pool as trimming frees them. OutputBuffers sends
 * appendOutputLine and appendOutputLines to main, and clearAll empties main, combat and comm.
 */
#include "output/message_spans.h"
#include "output/output_buffers.h"
#include "output/output_line_maker.h"

#include <QtTest>
#include <cstring>
#include <thread>
#include <vector>

using namespace quenlor;

namespace {
QStringList numbered(int from, int count) {
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << QStringLiteral("Line %1").arg(from + i);
    return texts;
}
} // namespace

class OutputBufferTest : public QObject {
    Q_OBJECT
  private slots:
    void oneMoreLineDropsTheOldest() {
        OutputBuffer buffer;
        buffer.appendTexts(numbered(0, OutputBuffer::kMaxLines));
        QCOMPARE(buffer.size(), OutputBuffer::kMaxLines);
        QCOMPARE(buffer.removedFromFront(), 0u);

        buffer.appendLine("newest");
        QCOMPARE(buffer.size(), OutputBuffer::kMaxLines);
        QCOMPARE(buffer.lines().front()->text, QStringLiteral("Line 1"));
        QCOMPARE(buffer.lines().back()->text, QStringLiteral("newest"));
        QCOMPARE(buffer.removedFromFront(), 1u);
    }

    // Each row feeds a batch at least kMaxLines long, either as BatchEntry values through
    // appendBatch or as texts through appendTexts, on top of `before` lines already held.
    void bigBatchKeepsItsLastLines_data() {
        QTest::addColumn<int>("before"); // lines already in the buffer
        QTest::addColumn<int>("count");  // lines in the batch
        QTest::addColumn<bool>("asTexts");
        QTest::newRow("2000 into an empty buffer") << 0 << 2000 << false;
        QTest::newRow("2000 after ten lines") << 10 << 2000 << false;
        QTest::newRow("100,000 in one batch") << 1490 << 100000 << false;
        QTest::newRow("2000 texts after ten lines") << 10 << 2000 << true;
        QTest::newRow("exactly the cap after ten lines") << 10 << int(OutputBuffer::kMaxLines) << true;
    }
    void bigBatchKeepsItsLastLines() {
        QFETCH(int, before);
        QFETCH(int, count);
        QFETCH(bool, asTexts);
        OutputBuffer buffer;
        buffer.appendTexts(numbered(-before, before));
        const QStringList texts = numbered(0, count);
        if (asTexts) {
            buffer.appendTexts(texts);
        } else {
            Batch batch;
            for (const QString& t : texts)
                batch.append(BatchEntry::plain(t));
            buffer.appendBatch(batch);
        }
        const int kept = OutputBuffer::kMaxLines;
        QCOMPARE(buffer.size(), qsizetype(kept));
        QCOMPARE(buffer.lines().front()->text, QStringLiteral("Line %1").arg(count - kept));
        QCOMPARE(buffer.lines().back()->text, QStringLiteral("Line %1").arg(count - 1));
        // Every line that left counts, also those of the batch that never made it in.
        QCOMPARE(buffer.removedFromFront(), quint64(before + count - kept));
    }

    // What a buffer holds is bounded by its line cap times what one line may hold, however long and
    // however styled the lines that arrive; a plain line after them still comes through.
    void hostileLinesKeepTheBufferBounded() {
        // Each repeat is five characters (escape, '[', '1', 'm', 'x'), so 5 * 64 leaves room for
        // 64 whole pairs below the character cap, and the pairs run past both the cap and
        // kMaxMessageSpans.
        const QString bold = QString(QChar(0x1B)) + "[1mx";
        // More characters than a line keeps, and more styles: once cut, the line keeps some 64 of them.
        const QString hostile =
            QString(kMaxOutputLineChars - 5 * 64, u'a') + bold.repeated(int(kMaxMessageSpans) + 100);
        Batch batch;
        // Ten more lines than the cap, so the batch alone overflows the buffer before the plain
        // line arrives.
        for (int i = 0; i < OutputBuffer::kMaxLines + 10; ++i)
            batch.append(BatchEntry::plain(hostile));
        OutputBuffer buffer;
        buffer.appendBatch(batch);
        buffer.appendLine("You are back in town.");

        QCOMPARE(buffer.size(), qsizetype(OutputBuffer::kMaxLines));
        qsizetype spans = 0;
        qsizetype chars = 0;
        qsizetype spanChars = 0;
        for (const OutputLinePtr& line : buffer.lines()) {
            spans += line->spans.size();
            chars += line->text.size();
            for (const MessageSpan& span : line->spans)
                spanChars += line->spanText(span).size();
        }
        const qsizetype lines = OutputBuffer::kMaxLines;
        QVERIFY2(spans <= lines * kMaxMessageSpans, qPrintable(QString::number(spans)));
        // A cut line keeps up to kMaxOutputLineChars characters plus one ellipsis character, hence
        // the +1 per line in both text bounds.
        QVERIFY2(chars <= lines * (kMaxOutputLineChars + 1), qPrintable(QString::number(chars)));
        QVERIFY2(spanChars <= lines * (kMaxOutputLineChars + 1), qPrintable(QString::number(spanChars)));
        QCOMPARE(buffer.lines().back()->text, QStringLiteral("You are back in town."));
    }

    // An empty batch and an empty text list are no-ops: the revision does not move and the single
    // line stays.
    void emptyBatchChangesNothing() {
        OutputBuffer buffer;
        buffer.appendLine("a");
        const quint64 revision = buffer.revision();
        buffer.appendBatch({});
        buffer.appendTexts({});
        QCOMPARE(buffer.revision(), revision);
        QCOMPARE(buffer.size(), 1);
    }

    // Each of appendLine, appendBatch and clear must raise the revision strictly.
    void everyChangeBumpsTheRevision() {
        OutputBuffer buffer;
        quint64 revision = buffer.revision();
        buffer.appendLine("a");
        QVERIFY(buffer.revision() > revision);
        revision = buffer.revision();
        buffer.appendBatch({BatchEntry::combat("b", QStringLiteral("crit"))});
        QVERIFY(buffer.revision() > revision);
        revision = buffer.revision();
        buffer.clear();
        QVERIFY(buffer.revision() > revision);
        QVERIFY(buffer.isEmpty());
        // The clear counts its two lines as removed from the front.
        QCOMPARE(buffer.removedFromFront(), 2u);
        // Absolute numbering continues after a clear.
        buffer.appendLine("c");
        // The count stays 2 after the append, so "c" takes absolute number 2, following "a" at 0
        // and "b" at 1.
        QCOMPARE(buffer.removedFromFront(), 2u);
    }

    void combatEntriesKeepTheirOutcome() {
        OutputBuffer buffer;
        buffer.appendBatch({BatchEntry::combat("You crush the rat.", QStringLiteral("crit")),
                            BatchEntry::combat("The rat bites.", std::nullopt), BatchEntry::plain(" ")});
        QCOMPARE(buffer.size(), 3);
        QCOMPARE(buffer.lines()[0]->combatOutcome, std::optional<QString>("crit"));
        QVERIFY(!buffer.lines()[1]->combatOutcome);
        QVERIFY(buffer.endsWithSpacer());
        buffer.appendLine("after");
        QVERIFY(!buffer.endsWithSpacer());
    }

    void sharedLinesAreShared() {
        OutputBuffer buffer;
        buffer.appendTexts({" ", "__MAPWIDGET__", "x", " "});
        // Pointer comparisons: " " and "__MAPWIDGET__" yield the very shared objects returned by
        // spacerLine() and mapMarkerLine(), and both spacers are the same one.
        QCOMPARE(buffer.lines()[0], spacerLine());
        QCOMPARE(buffer.lines()[1], mapMarkerLine());
        QCOMPARE(buffer.lines()[3], spacerLine());
    }

    // Trimmed lines go back a chunk at a time: however many lines pass through, a full buffer holds
    // about its line cap's worth of chunks; a line kept elsewhere keeps its chunk, and once the buffer
    // and every line are gone, so are all its chunks.
    void trimmedLinesGoBackInChunks() {
        // liveChunks is a process-wide count, so each check is made relative to the value before
        // this test.
        const std::size_t before = LinePool::liveChunks();
        // Each record is the line and its count, well under 256 bytes.
        const std::size_t perChunk = LinePool::kChunkBytes / 256;
        // With at least perChunk records per chunk, a full buffer spans about kMaxLines / perChunk
        // chunks, and the +2 allows for partly filled chunks at either end.
        const std::size_t fullBuffer = OutputBuffer::kMaxLines / perChunk + 2;
        OutputLinePtr kept;
        {
            OutputBuffer buffer;
            buffer.appendTexts(numbered(0, OutputBuffer::kMaxLines));
            QVERIFY(LinePool::liveChunks() > before);
            kept = buffer.lines()[10];
            for (int round = 1; round <= 10; ++round) {
                // Ten rounds of a full buffer each push out everything older, yet the chunk count
                // must stay near one full buffer instead of growing per round.
                buffer.appendTexts(numbered(round * OutputBuffer::kMaxLines, OutputBuffer::kMaxLines));
                QVERIFY2(LinePool::liveChunks() - before <= fullBuffer + 1,
                         qPrintable(QString::number(LinePool::liveChunks() - before)));
            }
            QCOMPARE(buffer.lines().front()->text,
                     QStringLiteral("Line %1").arg(10 * OutputBuffer::kMaxLines));
            buffer.clear();
            QCOMPARE(LinePool::liveChunks(), before + 2); // the kept line's and the one being cut
            QCOMPARE(kept->text, QStringLiteral("Line 10"));
        }
        // Destroying the buffer frees every chunk except the one holding the kept line, and
        // dropping that line frees the last one.
        QCOMPARE(LinePool::liveChunks(), before + 1);
        kept.reset();
        QCOMPARE(LinePool::liveChunks(), before);
    }

    // Records are let go on any thread, and one larger than a chunk gets one of its own.
    void poolRecordsMayLeaveOnAnyThread() {
        // The pool is destroyed while its records are still held, so its chunks must outlive it
        // until each record is released.
        const std::size_t before = LinePool::liveChunks();
        std::vector<void*> records;
        {
            LinePool pool;
            for (int i = 0; i < 1000; ++i)
                records.push_back(pool.allocate(100, 8));
            // A request of three chunks' size gets its own block with 16-byte alignment, and
            // memset writes every byte to show the whole size is usable.
            void* big = pool.allocate(3 * LinePool::kChunkBytes, 16);
            QVERIFY(reinterpret_cast<std::uintptr_t>(big) % 16 == 0);
            std::memset(big, 1, 3 * LinePool::kChunkBytes);
            records.push_back(big);
            for (std::size_t i = 1; i < records.size(); ++i)
                QVERIFY(records[i] != records[i - 1]);
        }
        QVERIFY(LinePool::liveChunks() > before);
        // release is static and runs on another thread, yet after the join every chunk has gone
        // back.
        std::thread other([&] {
            for (void* p : records)
                LinePool::release(p);
        });
        other.join();
        QCOMPARE(LinePool::liveChunks(), before);
    }

    // Lines given to the OutputBuffers append calls all land in main in order, while combat and
    // comm are filled directly through their own buffers.
    void buffersRouteAndClear() {
        OutputBuffers buffers;
        buffers.appendOutputLine("[Disconnected] Connection closed.");
        buffers.appendOutputLines(
            {BatchEntry::plain("room"), BatchEntry::combat("hit", QStringLiteral("hit"))});
        buffers.combat.appendBatch({BatchEntry::combat("slash", std::nullopt)});
        buffers.comm.appendTexts({"[Chat] hi"});
        QCOMPARE(buffers.main.size(), 3);
        QCOMPARE(buffers.main.lines()[0]->text, QStringLiteral("[Disconnected] Connection closed."));
        QCOMPARE(buffers.main.lines()[2]->combatOutcome, std::optional<QString>("hit"));
        QCOMPARE(buffers.combat.size(), 1);
        QCOMPARE(buffers.comm.size(), 1);

        buffers.clearAll();
        QVERIFY(buffers.main.isEmpty());
        QVERIFY(buffers.combat.isEmpty());
        QVERIFY(buffers.comm.isEmpty());
    }
};

// Runs the test with a non-GUI application object, as none of these checks needs widgets.
QTEST_GUILESS_MAIN(OutputBufferTest)
#include "output_buffer_test.moc"
