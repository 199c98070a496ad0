// Keyboard shortcuts on the real game screen against a real WebSocket server on loopback: number keys
// cast quick-cast slots while the command line is empty, function keys and Tab send their commands
// even while typing, and the keypad walks only when it is not casting.
#include "input/command_line.h"
#include "input/hotkeys.h"
#include "main_windows/mud_home_page.h"
#include "support/game_screen_on_loopback.h"
#include "support/test_env.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace quenlor;

namespace {

const char* kStats = R"(__STATS__ {"hp":30,"max_hp":120,"abilities":[)"
                     R"({"name":"Mend","cmd":"mend","ability_type":"heal","ready":true,"cooldown":12,"cooldown_remaining":0},)"
                     R"({"name":"Slash","cmd":"slash","ability_type":"damage","ready":true,"cooldown":4,"cooldown_remaining":0},)"
                     R"({"name":"Bolt","cmd":"bolt","damage":9,"ready":false}]})";

} // namespace

class HotkeysTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<test::GameScreenOnLoopback> m_screen;
    MudHomePage* m_page = nullptr;

    CommandLine* line() { return m_page->commandLine(); }
    // The commands the server got so far, or, proven complete by a sentinel, all the client sent.
    QStringList sent() const { return commands(m_screen->server().received()); }
    QStringList sentNow() { return commands(m_screen->sentSoFar()); }
    static QStringList commands(QStringList out) {
        out.removeIf(&test::GameScreenOnLoopback::isSentinel);
        out.removeAll(QStringLiteral("__CLIENT__ WINDOWS"));
        out.removeAll(QStringLiteral("map_ui\n"));
        out.removeAll(QStringLiteral("look\n"));
        return out;
    }

  private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        test::isolateUserFolders();
    }

    void init() {
        m_screen = std::make_unique<test::GameScreenOnLoopback>(m_dir.filePath(QStringLiteral("prefs.json")));
        m_page = &m_screen->page();
        QVERIFY(m_screen->start());
        m_screen->send(QString::fromLatin1(kStats) + u'\n');
        QTRY_COMPARE(m_page->state().session().snapshot().abilities().size(), 3);
        line()->setFocus();
        QTRY_VERIFY(line()->hasFocus());
    }

    void cleanup() {
        m_page = nullptr;
        m_screen.reset();
    }

    void slotsAndKeys_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("slot");
        QTest::newRow("1") << "1" << int(Qt::Key_1) << 0;
        QTest::newRow("0") << "0" << int(Qt::Key_0) << 9;
        QTest::newRow("underscore by character") << "_" << int(Qt::Key_Underscore) << 10;
        QTest::newRow("numpad subtract by key") << "" << int(Qt::Key_Minus) << 10;
        QTest::newRow("plus") << "+" << int(Qt::Key_Plus) << 11;
        QTest::newRow("numpad 8 types 8") << "8" << int(Qt::Key_8) << 7;
        QTest::newRow("letter") << "a" << int(Qt::Key_A) << -1;
    }
    void slotsAndKeys() {
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(int, slot);
        QCOMPARE(quickbarSlot(typed, key).value_or(-1), slot);
    }

    void numberKeysCastWhileTheLineIsEmpty() {
        // Damage first: slot 0 is Slash, slot 1 Bolt (not ready), slot 2 Mend.
        QTest::keyClick(line(), Qt::Key_1);
        QTRY_VERIFY(sent().contains(QStringLiteral("slash\n")));
        QVERIFY(line()->text().isEmpty());
        QCOMPARE(m_page->state().session().queuedAbilities().keys(), QStringList{QStringLiteral("slash")});
        QTest::keyClick(line(), Qt::Key_2);
        QTest::keyClick(line(), Qt::Key_9);
        QTest::keyClick(line(), Qt::Key_Underscore, Qt::ShiftModifier);
        QCOMPARE(sentNow(), QStringList{QStringLiteral("slash\n")});
        QVERIFY(line()->text().isEmpty());
        // With text in the line, digits are typed.
        QTest::keyClicks(line(), QStringLiteral("say 3"));
        QCOMPARE(line()->text(), QStringLiteral("say 3"));
        // Keypad 8 in the empty line is slot 7 (nothing there), not a step north.
        line()->clear();
        QTest::keyClick(line(), Qt::Key_8, Qt::KeypadModifier);
        QVERIFY(!sentNow().contains(QStringLiteral("north\n")));
        QVERIFY(line()->text().isEmpty());
    }

    void functionKeysAndTabSendEvenWhileTyping() {
        QTest::keyClicks(line(), QStringLiteral("hello"));
        QTest::keyClick(line(), Qt::Key_F5);
        QTRY_VERIFY(sent().contains(QStringLiteral("score\n")));
        QCOMPARE(line()->text(), QStringLiteral("hello"));
        QTest::keyClick(line(), Qt::Key_F8);
        QTRY_VERIFY(sent().contains(QStringLiteral("return\n")));
        QTest::keyClick(line(), Qt::Key_Tab);
        QTRY_VERIFY(sent().contains(QStringLiteral("map\n")));
        QVERIFY(line()->hasFocus());
        // The server opens the overlay; the next Tab closes it without sending.
        m_screen->send(QStringLiteral("__MAPCMD__\n"));
        QTRY_VERIFY(m_page->state().map().overlayOpen());
        const int before = int(sent().size());
        QTest::keyClick(line(), Qt::Key_Tab);
        QTRY_VERIFY(!m_page->state().map().overlayOpen());
        QCOMPARE(int(sentNow().size()), before);
        // A key that is not bound is left alone.
        QTest::keyClick(line(), Qt::Key_F9);
        QCOMPARE(int(sentNow().size()), before);
    }
};

QTEST_MAIN(HotkeysTest)
#include "hotkeys_test.moc"
