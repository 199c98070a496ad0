/*
 * Tests the dispatcher that turns incoming text messages into shown lines, control calls and
 * events, mostly by feeding it messages directly and once through a loopback WebSocket. FakeHost
 * implements the host interface: it records each callback in `calls` as a short prefix plus its
 * argument, and keeps flat main, comm and combat buffers so that results spanning several messages
 * can be compared as string lists. `listen` registers the sound, music and video handlers on a
 * dispatcher, so those event lines show up in `calls` with "sfx:", "music:" and "video:" prefixes.
 * Data-driven slots pair input messages with the expected lines, the pending partial line, host
 * calls and appendBatches count.
 */
#include "audio/audio_director.h"
#include "audio/video_director.h"
#include "platform/json_text.h"
#include "session/incoming_dispatcher.h"
#include "support/debug_log_capture.h"
#include "support/loopback_server.h"

#include <QWebSocket>
#include <QtTest>
#include <stdexcept>

using namespace quenlor;

namespace {

// Non-combat entries render as their bare text; combat entries render as "combat:text/outcome",
// with "-" when there is no outcome, so a melee "You hit" with outcome "crit" becomes "combat:You
// hit/crit".
QString render(const BatchEntry& e) {
    if (!e.isCombat)
        return e.text;
    return QStringLiteral("combat:%1/%2").arg(e.text, e.outcome.value_or(QStringLiteral("-")));
}

// Renders each entry in order, so a whole batch can be compared against a QStringList of expected
// lines.
QStringList render(const Batch& batch) {
    QStringList out;
    for (const auto& e : batch)
        out << render(e);
    return out;
}

// Records every call in order and keeps a main buffer of its own, as the game screen does, so that
// the spacer rule across messages can be observed.
class FakeHost : public IncomingDispatcherHost {
  public:
    // Returned by isConnected; the voice-config and session-start tests set it to false so that
    // startOnConnected shows up as "connect" in calls.
    bool connected = true;
    // Returned by combineMainCombat; when true, combat entries such as an ability line land in the
    // main batch instead of the combat one.
    bool combine = false;
    // Makes applyStatusUpdate throw, to check that the dispatcher drops only the status line and
    // keeps going.
    bool throwOnStatus = false;
    // Flipped by each toggleMapOverlay, so an odd number of map commands leaves it open.
    bool overlayOpen = false;
    // Every host callback in arrival order, e.g. "cast?Hall", "stats:{\"hp\":5}", "toggle",
    // "rebuild".
    QStringList calls;
    // Rendered lines of all appendBatches calls joined end to end; a line split across messages
    // appears as one entry only if the dispatcher joined it.
    QStringList mainLines, commLines, combatLines;
    // The batches exactly as handed over, compared later to check they were not changed after the
    // call.
    QList<Batch> mainBatches;
    // Number of appendBatches calls, used as the count of messages that carried something to show.
    int appendCount = 0;
    // The last item card received; empty until setItemCard runs.
    std::optional<ItemCard> card;

    bool isConnected() const override { return connected; }
    void startOnConnected() override { calls << QStringLiteral("connect"); }
    void applyVoiceConfig(bool enabled, const QString& pushKey, bool alwaysListen) override {
        calls << QStringLiteral("voice:%1:%2:%3").arg(int(enabled)).arg(pushKey).arg(int(alwaysListen));
    }
    bool combineMainCombat() const override { return combine; }
    // True only when the last main line is the single-blank spacer; an empty buffer answers false.
    bool mainOutputEndsWithSpacer() const override {
        return !mainLines.isEmpty() && mainLines.constLast() == QLatin1String(" ");
    }
    void setPasswordPromptActive() override { calls << QStringLiteral("password"); }
    void maybeClearQueuedOnCastFailure(const QString& line) override {
        calls << QStringLiteral("cast?") + line;
    }
    void applyStatusUpdate(const boost::json::object& update) override {
        // Throws before recording anything, so a failed status update leaves no "stats:" entry.
        if (throwOnStatus)
            throw std::runtime_error("broken handler");
        calls << QStringLiteral("stats:") + json::toText(update);
    }
    void setItemCard(const ItemCard& c) override {
        card = c;
        calls << QStringLiteral("card:") + c.name;
    }
    // The events the game screen registers, with their real lines, recorded here.
    void listen(IncomingDispatcher& dispatcher) {
        // Makes a handler that records the given prefix followed by the event as JSON text; the
        // prefixes are string literals, so the captured pointer outlives the handler.
        const auto record = [this](const char* name) {
            return [this, name](const boost::json::object& e) { calls << QLatin1String(name) + json::toText(e); };
        };
        dispatcher.addEventHandler(AudioDirector::kSoundLine, record("sfx:"));
        dispatcher.addEventHandler(AudioDirector::kMusicLine, record("music:"));
        dispatcher.addEventHandler(VideoDirector::kBossVideoLine, record("video:"));
    }
    void toggleMapOverlay() override {
        overlayOpen = !overlayOpen;
        calls << QStringLiteral("toggle");
    }
    void markNeedsRebuild() override { calls << QStringLiteral("rebuild"); }
    void appendBatches(const Batch& main, const QStringList& comm, const Batch& combat) override {
        // The dispatcher is expected never to call with all three batches empty; a failure here
        // fails the running test slot.
        QVERIFY(!main.isEmpty() || !comm.isEmpty() || !combat.isEmpty());
        ++appendCount;
        mainBatches << main;
        mainLines << render(main);
        commLines << comm;
        combatLines << render(combat);
    }
};

} // namespace

class IncomingDispatcherTest : public QObject {
    Q_OBJECT
    test::DebugLogCapture m_log;

  private slots:
    // Cleared per slot so the log counts in writesTheDebugLog and
    // anOverlongUnfinishedLineKeepsItsStart see only their own lines.
    void init() { m_log.clear(); }

    void assemblesLinesAcrossMessages_data() {
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("mainLines");
        QTest::addColumn<QString>("partial");
        QTest::addColumn<int>("appendCount");

        // "abc" has no break, so it waits and is joined with "def" when the break arrives; "ghi"
        // waits in turn, and only the second message shows anything.
        QTest::newRow("split line") << QStringList{"abc", "def\nghi"} << QStringList{"abcdef"} << "ghi" << 1;
        QTest::newRow("one update per message")
            << QStringList{"a\nb\nc\n"} << QStringList{"a", "b", "c"} << "" << 1;
        // Traced: "\r\n" ends "one", "two\r\r\n" gives "two" with both carriage returns gone, and
        // "three\r" has no line feed, so it stays pending with its carriage return.
        QTest::newRow("cr lf and stray cr")
            << QStringList{"one\r\ntwo\r\r\nthree\r"} << QStringList{"one", "two"} << "three\r" << 1;
        // An empty line, a blank-and-tab line and a CRLF-only line in a row collapse into a single
        // " " spacer between "text" and "more".
        QTest::newRow("blank run is one spacer")
            << QStringList{"text\n\n \t\n\r\nmore\n"} << QStringList{"text", " ", "more"} << "" << 1;
        // Blank lines spread over three messages still give one spacer; the middle message shows
        // nothing, so only two appends happen.
        QTest::newRow("blank run across messages")
            << QStringList{"a\n\n", "\n", "\n\nb\n"} << QStringList{"a", " ", "b"} << "" << 2;
        QTest::newRow("leading blank on an empty output")
            << QStringList{"\nx\n"} << QStringList{" ", "x"} << "" << 1;
        // A whole message that parses as JSON but is not a voice_config event is kept as stream
        // text and joined with the next piece.
        QTest::newRow("json that is not an event stays in the stream")
            << QStringList{"{\"type\":\"other\"}", " tail\n"} << QStringList{"{\"type\":\"other\"} tail"}
            << "" << 1;
        QTest::newRow("broken json is stream text")
            << QStringList{"{not json\n"} << QStringList{"{not json"} << "" << 1;
        // The empty message adds nothing; the break inside "d\ne" finishes "abcd", and "ef" waits
        // until the lone "\n" message ends it.
        QTest::newRow("pieces without a break, then the break and more")
            << QStringList{"a", "b", "c", "", "d\ne", "f", "\n"} << QStringList{"abcd", "ef"} << "" << 2;
        QTest::newRow("break at the very start of a message")
            << QStringList{"abc", "\ndef"} << QStringList{"abc"} << "def" << 1;
        // A long line in many pieces: every piece is kept, in order, and only the last carries a break.
        QStringList pieces;
        QString whole;
        // The expected line is built from the same pieces, so any dropped or reordered piece
        // changes the comparison.
        for (int i = 0; i < 2000; ++i) {
            pieces << QStringLiteral("piece %1 of a long line; ").arg(i);
            whole += pieces.last();
        }
        pieces << QStringLiteral("end\nnext");
        QTest::newRow("a long line in two thousand pieces")
            << pieces << QStringList{whole + QStringLiteral("end")} << "next" << 1;
    }
    void assemblesLinesAcrossMessages() {
        QFETCH(QStringList, messages);
        QFETCH(QStringList, mainLines);
        QFETCH(QString, partial);
        QFETCH(int, appendCount);
        FakeHost host;
        IncomingDispatcher dispatcher(host);
        host.listen(dispatcher);
        for (const auto& m : messages)
            dispatcher.handleIncomingData(m);
        QCOMPARE(host.mainLines, mainLines);
        QCOMPARE(dispatcher.partialLine(), partial);
        QCOMPARE(host.appendCount, appendCount);
        // The batches the host kept still hold what they held when handed over.
        QStringList kept;
        for (const Batch& batch : host.mainBatches)
            kept << render(batch);
        QCOMPARE(kept, mainLines);

        // Clearing the pending tail is what a new connection relies on to start the stream afresh.
        dispatcher.resetPartialLine();
        QCOMPARE(dispatcher.partialLine(), QString());
    }

    void routesControlLines_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("combine");
        QTest::addColumn<QStringList>("main");
        QTest::addColumn<QStringList>("comm");
        QTest::addColumn<QStringList>("combat");
        QTest::addColumn<QStringList>("calls");
        const QStringList none;

        // The marker and the blanks after it are removed; shown lines also go through
        // maybeClearQueuedOnCastFailure, recorded as "cast?".
        QTest::newRow("room text") << "__ROOM__  You stand in a hall." << false
                                   << QStringList{"You stand in a hall."} << none << none
                                   << QStringList{"cast?You stand in a hall."};
        // Leading blanks before the marker are allowed, and a JSON payload contributes only its
        // "text" field.
        QTest::newRow("room after leading blanks")
            << "  __ROOM__ {\"text\":\"Hall\",\"src_id\":4}" << false << QStringList{"Hall"} << none << none
            << QStringList{"cast?Hall"};
        // A room line with empty text, like one with a blank payload below, shows nothing and
        // makes no call.
        QTest::newRow("room with empty json text")
            << "__ROOM__ {\"text\":\"\"}" << false << none << none << none << none;
        QTest::newRow("room with blank payload") << "__ROOM__   " << false << none << none << none << none;
        // Once the line is taken as room text, the later sfx marker is just part of that text and
        // triggers no sound event.
        QTest::newRow("routed rows come before sfx")
            << "__ROOM__ a __SFX__ {}" << false << QStringList{"a __SFX__ {}"} << none << none
            << QStringList{"cast?a __SFX__ {}"};
        // Only the leading blank is trimmed; the image line is shown as is and makes no cast call.
        QTest::newRow("image keeps the left-trimmed line")
            << " __IMAGE__ {\"path\":\"x.png\"}" << false << QStringList{"__IMAGE__ {\"path\":\"x.png\"}"}
            << none << none << none;
        QTest::newRow("melee to combat panel")
            << "__MELEE__ {\"text\":\"You hit\",\"outcome\":\"crit\"}" << false << none << none
            << QStringList{"combat:You hit/crit"} << QStringList{"cast?You hit"};
        // With combine on, the ability goes to the main batch as a combat entry, rendered with "-"
        // since it has no outcome.
        QTest::newRow("ability into main when combined")
            << "__ABILITY__ Fireball misses" << true << QStringList{"combat:Fireball misses/-"} << none
            << none << QStringList{"cast?Fireball misses"};
        QTest::newRow("communication")
            << "__COMM__ {\"text\":\"Bob says hi\"}" << false << none << QStringList{"Bob says hi"} << none
            << QStringList{"cast?Bob says hi"};
        // A damage notice with an integer final_damage asks for a rebuild; the next rows show it
        // is dropped with a fractional number, a non-object payload or no blank after the marker.
        QTest::newRow("damage notice") << "__DAMAGE__ {\"target_id\":3,\"final_damage\":12}" << false << none
                                       << none << none << QStringList{"rebuild"};
        QTest::newRow("damage notice with a real number is dropped")
            << "__DAMAGE__ {\"target_id\":3,\"final_damage\":12.5}" << false << none << none << none << none;
        QTest::newRow("heal notice") << "__HEAL__ {\"target_id\":3,\"actual_healed\":4}" << false << none
                                     << none << none << QStringList{"rebuild"};
        QTest::newRow("heal notice that is not an object")
            << "__HEAL__ [1]" << false << none << none << none << none;
        QTest::newRow("damage needs its blank")
            << "__DAMAGE__{\"target_id\":3,\"final_damage\":1}" << false << none << none << none << none;
        // The sfx marker may sit anywhere in the line; the whole line becomes the event and
        // nothing is shown.
        QTest::newRow("sfx anywhere in the line")
            << "You hear a bell __SFX__  {\"file\":\"bell.mp3\"}" << false << none << none << none
            << QStringList{"sfx:{\"file\":\"bell.mp3\"}"};
        QTest::newRow("sfx marker inside a run of underscores")
            << "a_b ___SFX__ {\"file\":\"x.mp3\"}" << false << none << none << none
            << QStringList{"sfx:{\"file\":\"x.mp3\"}"};
        QTest::newRow("boss video") << "__VIDEO__ {\"path\":\"boss.mp4\"}" << false << none << none << none
                                    << QStringList{"video:{\"path\":\"boss.mp4\"}"};
        // Unlike damage, music is recognized with the payload right after the marker.
        QTest::newRow("music needs no blank") << "__MUSIC__{\"track\":\"town\"}" << false << none << none
                                              << none << QStringList{"music:{\"track\":\"town\"}"};
        QTest::newRow("status") << "__STATS__ {\"hp\":5,\"name\":\"Ada\"}" << false << none << none << none
                                << QStringList{"stats:{\"hp\":5,\"name\":\"Ada\"}"};
        // Status is recognized only at the very start; with leading blanks the line is ordinary
        // text.
        QTest::newRow("status after leading blanks is text")
            << "  __STATS__ {\"hp\":5}" << false << QStringList{"  __STATS__ {\"hp\":5}"} << none << none
            << QStringList{"cast?  __STATS__ {\"hp\":5}"};
        QTest::newRow("status that is not an object")
            << "__STATS__ [1,2]" << false << none << none << none << none;
        QTest::newRow("status that is not json")
            << "__STATS__ {\"hp\":" << false << none << none << none << none;
        QTest::newRow("item card") << "__ITEMCARD__ {\"name\":\"Sword\",\"text\":\"Sharp\"}" << false << none
                                   << none << none << QStringList{"card:Sword"};
        // A card whose name is not a string is shown raw, and the password check is skipped even
        // though its text contains a password prompt.
        QTest::newRow("bad item card is shown without the password test")
            << "__ITEMCARD__ {\"name\":1,\"text\":\"enter password:\"}" << false
            << QStringList{"__ITEMCARD__ {\"name\":1,\"text\":\"enter password:\"}"} << none << none
            << QStringList{"cast?__ITEMCARD__ {\"name\":1,\"text\":\"enter password:\"}"};
        // Unknown control lines produce no host call; writesTheDebugLog shows they are logged
        // instead.
        QTest::newRow("other control line")
            << "__MAPWIDGET__ {\"w\":3}" << false << none << none << none << none;
        // The prompt matches regardless of case and still sets the password prompt before the cast
        // call; the last row shows that "password:" alone, without enter or confirm before it,
        // does not.
        QTest::newRow("password prompt in any case")
            << "Please Enter A Password: " << false << QStringList{"Please Enter A Password: "} << none
            << none << QStringList{"password", "cast?Please Enter A Password: "};
        QTest::newRow("confirm password")
            << "CONFIRM PASSWORD:" << false << QStringList{"CONFIRM PASSWORD:"} << none << none
            << QStringList{"password", "cast?CONFIRM PASSWORD:"};
        QTest::newRow("password prompt after other colons")
            << "Note: first time here? Enter password:" << false
            << QStringList{"Note: first time here? Enter password:"} << none << none
            << QStringList{"password", "cast?Note: first time here? Enter password:"};
        QTest::newRow("password without the prompt words")
            << "Your password: is safe" << false << QStringList{"Your password: is safe"} << none << none
            << QStringList{"cast?Your password: is safe"};
    }
    void routesControlLines() {
        QFETCH(QString, line);
        QFETCH(bool, combine);
        QFETCH(QStringList, main);
        QFETCH(QStringList, comm);
        QFETCH(QStringList, combat);
        QFETCH(QStringList, calls);
        FakeHost host;
        host.combine = combine;
        IncomingDispatcher dispatcher(host);
        host.listen(dispatcher);
        // Each row gets a newline so the line is complete and handled in this one call.
        dispatcher.handleIncomingData(line + QLatin1Char('\n'));
        QCOMPARE(host.mainLines, main);
        QCOMPARE(host.commLines, comm);
        QCOMPARE(host.combatLines, combat);
        QCOMPARE(host.calls, calls);
        // Exactly one append when anything is shown, none otherwise.
        QCOMPARE(host.appendCount, main.isEmpty() && comm.isEmpty() && combat.isEmpty() ? 0 : 1);
    }

    void itemCardReachesTheHostWhole() {
        FakeHost host;
        IncomingDispatcher dispatcher(host);
        host.listen(dispatcher);
        dispatcher.handleIncomingData(QStringLiteral(
            "__ITEMCARD__ {\"name\":\"Axe\",\"loc\":\"inventory\",\"uid\":77,\"rarity\":\"rare\"}\n"));
        QVERIFY(host.card);
        // The card's name is checked through nameTagged, the numeric uid 77 arrives as the string
        // "77", and a card without text has empty text.
        QCOMPARE(host.card->nameTagged, QStringLiteral("Axe"));
        QCOMPARE(host.card->loc, QStringLiteral("inventory"));
        QCOMPARE(host.card->uid, std::optional<QString>(QStringLiteral("77")));
        QCOMPARE(host.card->rarity, std::optional<QString>(QStringLiteral("rare")));
        QVERIFY(host.card->text.isEmpty());
    }

    void writesTheDebugLog() {
        FakeHost host;
        IncomingDispatcher dispatcher(host);
        host.listen(dispatcher);
        dispatcher.handleIncomingData(QStringLiteral("hello\n\n"
                                                     "x __SFX__ {\"a\":1, oops}\n"
                                                     "__SFX__ [1]\n"
                                                     "__VIDEO__ \n"
                                                     "__MUSIC__ {\"a\":1} extra\n"));
        // Fifteen lines: five "[LINE]" entries (the blank line gets none), three for each failing
        // sfx line and two each for video and music.
        QCOMPARE(m_log.lines().size(), 15);
        const QStringList expectedStart{
            "[LINE] hello",
            "[LINE] x __SFX__ {\"a\":1, oops}",
            "[SFX] raw line: x __SFX__ {\"a\":1, oops}",
            "[SFX] Failed to parse SFX JSON: ",
            "[SFX] Stack: at character 8 of 13",
            "[LINE] __SFX__ [1]",
            "[SFX] raw line: __SFX__ [1]",
            "[SFX] Failed to parse SFX JSON: ",
            "[SFX] Stack: at character 0 of 3",
            "[LINE] __VIDEO__ ",
            "[VIDEO] Failed to parse boss video JSON: ",
            "[VIDEO] Stack: at character 0 of 0",
            "[LINE] __MUSIC__ {\"a\":1} extra",
            "[MUSIC] Failed to parse music JSON: ",
            "[MUSIC] Stack: at character 8 of 13",
        };
        for (int i = 0; i < expectedStart.size(); ++i)
            QVERIFY2(m_log.lines()[i].startsWith(expectedStart[i]), qPrintable(m_log.lines()[i]));
        // A failure says what went wrong, not only that something did.
        QVERIFY(m_log.lines()[3].size() > expectedStart[3].size());
        // "[1]" parses but is not an object, and the message says so.
        QVERIFY(m_log.lines()[7].contains(QLatin1String("array")));
        dispatcher.handleIncomingData(QStringLiteral("__MAPWIDGET__\n"));
        QCOMPARE(m_log.lines().mid(15),
                 (QStringList{"[LINE] __MAPWIDGET__", "[CTRL] Unhandled control line: __MAPWIDGET__"}));
        // Event lines that fail are dropped; only the ordinary line reached the host.
        QCOMPARE(host.calls, QStringList{"cast?hello"});
    }

    void aThrowingHandlerDropsOnlyItsLine() {
        FakeHost host;
        host.throwOnStatus = true;
        IncomingDispatcher dispatcher(host);
        host.listen(dispatcher);
        dispatcher.handleIncomingData(QStringLiteral("__STATS__ {\"hp\":1}\nafter\n"));
        // The exception from the status handler is contained; the following line is still
        // assembled and shown.
        QCOMPARE(host.mainLines, QStringList{"after"});
    }

    void mapCommandRemovesEarlierMapLinesAndToggles() {
        FakeHost host;
        host.combine = true;
        IncomingDispatcher dispatcher(host);
        host.listen(dispatcher);
        // Before the map command sit a map header, map rows (one coloured with escape codes), an
        // objective line, a plain line, a melee line and a blank.
        dispatcher.handleIncomingData(QStringLiteral("Map level: 3\n"
                                                     "X@X\n"
                                                     "\x1b[32m# # X\x1b[0m\n"
                                                     "Your OBJECTIVE: find the key\n"
                                                     "A plain line\n"
                                                     "__MELEE__ XXX\n"
                                                     "\n"
                                                     "__MAPCMD__\n"
                                                     "X@X\n"));
        // The toggle removed the header, map rows and objective line from the pending output; the
        // melee "XXX" stayed as a combat entry and the map row after the command was kept.
        QCOMPARE(host.mainLines, (QStringList{"A plain line", "combat:XXX/-", " ", "X@X"}));
        QVERIFY(host.overlayOpen);
        QCOMPARE(host.calls.mid(host.calls.indexOf("toggle")),
                 (QStringList{"toggle", "rebuild", "cast?X@X"}));

        // Lines of an earlier message are already shown and stay; the overlay closes again.
        dispatcher.handleIncomingData(QStringLiteral("__MAPCMD__\n"));
        QVERIFY(!host.overlayOpen);
        // The second command finds nothing pending, only toggles the overlay shut, and causes no
        // append.
        QCOMPARE(host.appendCount, 1);
    }

    void anOverlongUnfinishedLineKeepsItsStart() {
        // Text without a newline in many messages, far past the cap: the line waiting never holds
        // more than the cap, keeps its start, and the lines after its end arrive whole.
        constexpr qsizetype kChunk = 64 * 1024;
        const qsizetype cap = IncomingDispatcher::kMaxLineChars;
        FakeHost host;
        IncomingDispatcher dispatcher(host);
        dispatcher.handleIncomingData(QStringLiteral("start "));
        const QString piece(kChunk, u'a');
        // Twice the cap goes in 64 KiB chunks, and the pending line is checked after each one.
        for (qsizetype sent = 0; sent < 2 * cap; sent += kChunk) {
            dispatcher.handleIncomingData(piece);
            QVERIFY(dispatcher.partialLine().size() <= cap);
        }
        dispatcher.handleIncomingData(piece + QStringLiteral("\nnext line\npart"));
        QCOMPARE(host.mainLines.size(), 2);
        // The finished line is "start " followed by a's, cut at the cap, so its start survives and
        // the excess is dropped.
        QCOMPARE(host.mainLines[0], (QStringLiteral("start ") + piece.repeated(cap / kChunk)).left(cap));
        QCOMPARE(host.mainLines[1], QStringLiteral("next line"));
        QCOMPARE(dispatcher.partialLine(), QStringLiteral("part"));

        // The tail of a message that ends a line is capped the same way.
        dispatcher.handleIncomingData(QStringLiteral("\n") + QString(cap + 5, u'b'));
        QCOMPARE(dispatcher.partialLine(), QString(cap, u'b'));
        dispatcher.handleIncomingData(QStringLiteral("bbb\nok\n"));
        // The "bbb" that arrives for an already capped line is dropped, so the line is still
        // exactly cap characters.
        QCOMPARE(host.mainLines.mid(2), (QStringList{"part", QString(cap, u'b'), "ok"}));
        // One warning per overlong line, not per chunk: two lines, two warnings.
        QCOMPARE(m_log.startingWith(QStringLiteral("[CTRL] A line passed")).size(), 2);
    }

    void manyMapCommandsAfterManyLines() {
        // One message of many lines, half of them map text, then as many toggles: the first toggle
        // removes the map lines, the others find nothing new to examine; lines after them are kept.
        constexpr int kLines = 20000;
        FakeHost host;
        IncomingDispatcher dispatcher(host);
        QString message;
        QStringList expected;
        for (int i = 0; i < kLines; ++i) {
            // Every fourth line is a wolf line that must survive; the odd ones are map rows and
            // the rest objective lines to be removed.
            const QString line = i % 2 ? QStringLiteral("X@X") : QStringLiteral("Objectives elsewhere %1").arg(i);
            message += (i % 4 == 0 ? QStringLiteral("A wolf %1").arg(i) : line) + u'\n';
            if (i % 4 == 0)
                expected << QStringLiteral("A wolf %1").arg(i);
        }
        for (int i = 0; i < kLines; ++i)
            message += QStringLiteral("__MAPCMD__\n");
        // After the 20000 commands, a map row and a level header arrive; the final command removes
        // them but keeps "the end".
        message += QStringLiteral("X@X\nMap Level: 2\nthe end\n__MAPCMD__\nafter\n");
        expected << QStringLiteral("the end") << QStringLiteral("after");
        dispatcher.handleIncomingData(message);
        QCOMPARE(host.mainLines, expected);
        QCOMPARE(host.calls.count(QStringLiteral("toggle")), kLines + 1);
        // 20001 toggles, an odd count, leave the overlay open.
        QVERIFY(host.overlayOpen);
    }

    void wholeMessageVoiceConfig_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("partial");

        // The empty push_key arrives as an empty key in the call; being a voice_config message, it
        // makes no "connect" call even though the host is disconnected.
        QTest::newRow("enable, keep key")
            << "{\"type\":\"voice_config\",\"enabled\":true,\"push_key\":\"\",\"always_listen\":false}"
            << QStringList{"voice:1::0"} << "";
        // "event" works as well as "type", blanks and a trailing newline around the message are
        // allowed, the key is trimmed, and "enabled":"yes" counts as off.
        QTest::newRow("event name, trimmed key, only true counts")
            << "  {\"event\":\"voice_config\",\"push_key\":\" F9 "
               "\",\"always_listen\":true,\"enabled\":\"yes\"}\n"
            << QStringList{"voice:0:F9:1"} << "";
        // A null "type" falls back to "event", and a numeric push_key becomes "5".
        QTest::newRow("null type falls to event")
            << "{\"type\":null,\"event\":\"voice_config\",\"push_key\":5}" << QStringList{"voice:0:5:0"}
            << "";
        QTest::newRow("another event is stream text")
            << "{\"type\":\"other\"}" << QStringList{"connect"} << "{\"type\":\"other\"}";
    }
    void wholeMessageVoiceConfig() {
        QFETCH(QString, message);
        QFETCH(QStringList, calls);
        QFETCH(QString, partial);
        FakeHost host;
        // Disconnected, so a message that is not voice config starts the session and is recorded
        // as "connect".
        host.connected = false;
        IncomingDispatcher dispatcher(host);
        host.listen(dispatcher);
        dispatcher.handleIncomingData(message);
        QCOMPARE(host.calls, calls);
        QCOMPARE(dispatcher.partialLine(), partial);
    }

    void startsTheSessionOnlyWhileNotConnected() {
        FakeHost host;
        host.connected = false;
        IncomingDispatcher dispatcher(host);
        host.listen(dispatcher);
        // Text without a newline is enough to start the session, though nothing is shown yet.
        dispatcher.handleIncomingData(QStringLiteral("Welcome"));
        QCOMPARE(host.calls, QStringList{"connect"});
        host.connected = true;
        dispatcher.handleIncomingData(QStringLiteral("!\n"));
        // Once connected, no second "connect"; the completed line "Welcome!" goes through the cast
        // check.
        QCOMPARE(host.calls, (QStringList{"connect", "cast?Welcome!"}));
    }

    // The stream as it arrives from a real server: lines and blank runs cut across messages.
    void assemblesTheStreamOfARealConnection() {
        test::LoopbackServer server;
        FakeHost host;
        IncomingDispatcher dispatcher(host);
        host.listen(dispatcher);
        QWebSocket client;
        // Messages reach the dispatcher in the order the socket delivers them, with their cuts
        // unchanged.
        connect(&client, &QWebSocket::textMessageReceived, &client,
                [&](const QString& message) { dispatcher.handleIncomingData(message); });
        client.open(server.url());
        QTRY_COMPARE(server.connectionCount(), 1);
        QTRY_COMPARE(client.state(), QAbstractSocket::ConnectedState);

        const QStringList messages{"Welcome\n\n", "\nThe hall", "way\r\n  __ROOM__ A room\n\n",
                                   "\n__STATS__ {\"hp\":3}\n\nEnd", "\n"};
        for (const auto& m : messages)
            server.sendToLast(m);

        // The blank runs around the room and status lines give one spacer each, the line split as
        // "The hall" and "way" is joined, and the status line shows nothing.
        QTRY_COMPARE(host.mainLines, (QStringList{"Welcome", " ", "The hallway", "A room", " ", "End"}));
        QCOMPARE(host.appendCount, 3); // the messages that carried something to show
        QVERIFY(host.calls.contains(QStringLiteral("stats:{\"hp\":3}")));
        QCOMPARE(dispatcher.partialLine(), QString());
    }
};

// Runs the slots under a QCoreApplication, which is enough for the loopback socket's event loop.
QTEST_GUILESS_MAIN(IncomingDispatcherTest)
#include "incoming_dispatcher_test.moc"
