// Push-to-talk on the real game screen against a real WebSocket server on loopback, with real key
// events through the window: holding the push key sends "voice listen" once and releasing it "voice
// idle" once, a release lost while another window had the focus is caught by the poll, always-listen
// sends neither, and the key's character never reaches the command line.
#include "input/command_line.h"
#include "input/global_key_router.h"
#include "input/microphone_mark.h"
#include "input/voice_controls.h"
#include "input/voice_remap_dialog.h"
#include "input/voice_settings_section.h"
#include "main_windows/mud_home_page.h"
#include "platform/preference_store.h"
#include "support/game_screen_on_loopback.h"
#include "support/test_env.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace quenlor;

namespace {

// Builds the voice_config message the server sends, spelling the flags as JSON literals; for
// example voiceConfig(true, "", false) gives
// {"type":"voice_config","enabled":true,"push_key":"","always_listen":false}, and the empty key
// leaves the client's current push key in place.
QString voiceConfig(bool enabled, const QString& key, bool always) {
    return QStringLiteral(R"({"type":"voice_config","enabled":%1,"push_key":"%2","always_listen":%3})")
        .arg(enabled ? QStringLiteral("true") : QStringLiteral("false"), key,
             always ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace

// Each test gets a fresh game screen from init() and loses it in cleanup(), so settings, focus and
// the server's received list never carry over from one test to the next.
class PushToTalkOnScreenTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<test::GameScreenOnLoopback> m_screen;
    // These three point into m_screen, which owns what they point at; they are borrowed, never
    // deleted here, and must be cleared before m_screen is reset.
    test::LoopbackServer* m_server = nullptr;
    platform::PreferenceStore* m_store = nullptr;
    MudHomePage* m_page = nullptr;

    CommandLine* line() { return m_page->commandLine(); }
    // Key events sent to the native window travel the way a player's keys do, through the
    // application's routing, instead of landing straight on one widget.
    QWindow* window() { return m_page->windowHandle(); }
    // The voice commands the server got, in order.
    QStringList voiceSent() const { return voiceOnly(m_server->received()); }
    // All the voice commands the client sent until now (proven by a sentinel behind them).
    QStringList voiceSentNow() { return voiceOnly(m_screen->sentSoFar()); }
    // Keeps the messages starting with "voice" in their order, so "voice key F7\n" counts as well
    // as the listen and idle lines.
    static QStringList voiceOnly(const QStringList& sent) {
        QStringList out;
        for (const QString& m : sent)
            if (m.startsWith(QLatin1String("voice")))
                out << m;
        return out;
    }
    // Waits until the page's push-to-talk settings show each field the server sent; the key is
    // only checked when given, because an empty key keeps the previous one. The closing rebuild
    // brings the microphone mark up to date before callers test its visibility.
    void configure(bool enabled, const QString& key, bool always) {
        m_server->sendToLast(voiceConfig(enabled, key, always));
        if (!key.isEmpty())
            QTRY_COMPARE(m_page->state().pushToTalk().settings().voicePushKey, key);
        QTRY_COMPARE(m_page->state().pushToTalk().settings().voiceEnabled, enabled);
        QTRY_COMPARE(m_page->state().pushToTalk().settings().voiceAlwaysListen, always);
        m_page->rebuildNow();
    }

  private slots:
    // The preferences file lives in m_dir, so a failed temporary folder would break every test.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        test::isolateUserFolders();
    }

    // The stats line gives the session a character so it counts as connected; the command line
    // then needs the focus so typed keys and the push key's character reach it.
    void init() {
        m_screen = std::make_unique<test::GameScreenOnLoopback>(m_dir.filePath(QStringLiteral("prefs.json")));
        m_server = &m_screen->server();
        m_store = &m_screen->store();
        m_page = &m_screen->page();
        QVERIFY(m_screen->start(true));
        m_server->sendToLast(QStringLiteral("__STATS__ {\"name\":\"Ann\",\"hp\":30,\"max_hp\":120}\n"));
        QTRY_VERIFY(m_page->state().session().connected());
        line()->setFocus();
        QTRY_VERIFY(line()->hasFocus());
    }

    // Clears the borrowed pointers first, since resetting the screen frees what they point at.
    void cleanup() {
        m_page = nullptr;
        m_store = nullptr;
        m_server = nullptr;
        m_screen.reset();
    }

    // With no key from the server the default push key is "Alt Left", which the plain Qt::Key_Alt
    // press below triggers.
    void holdingTalksOnceAndReleasingEndsOnce() {
        configure(true, QString(), false);
        QCOMPARE(m_page->state().pushToTalk().settings().voicePushKey, QStringLiteral("Alt Left"));
        QTest::keyClicks(line(), QStringLiteral("say hel"));
        QVERIFY(!m_page->microphoneMark()->isVisible());

        QTest::keyPress(window(), Qt::Key_Alt);
        QTRY_COMPARE(voiceSent(), QStringList{QStringLiteral("voice listen\n")});
        // Held: the key repeats, the poll runs, typing goes nowhere, and nothing more is sent.
        for (int i = 0; i < 5; ++i) {
            // Auto-repeat presses (the last argument is true) go straight to the line; they must
            // not send a second "voice listen".
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier, QString(), true);
            QApplication::sendEvent(line(), &repeat);
        }
        QTest::keyClicks(line(), QStringLiteral("xyz"));
        QTest::keyClick(line(), Qt::Key_Return);
        // voiceSentNow() covers everything the client has sent so far, so a count of 1 proves
        // nothing more left, not merely that nothing more has arrived yet.
        QCOMPARE(voiceSentNow().size(), 1);
        QVERIFY(line()->text().isEmpty());
        QVERIFY(line()->inputLocked());
        m_page->rebuildNow();
        QVERIFY(m_page->microphoneMark()->isVisible());
        // The mark sits to the left of the command line, not over it.
        QVERIFY(m_page->microphoneMark()->geometry().right() < line()->geometry().left());
        test::keepSnapshot(m_page->grab(m_page->bottomBandSlot()->geometry()),
                           QStringLiteral("ptt_talking.png"));
        // Nothing else went to the server while talking (Enter was locked too).
        QVERIFY(!m_server->received().contains(QStringLiteral("xyz\n")));

        QTest::keyRelease(window(), Qt::Key_Alt);
        QTRY_COMPARE(voiceSent(),
                     (QStringList{QStringLiteral("voice listen\n"), QStringLiteral("voice idle\n")}));
        // The text typed before talking survives the push, with the cursor at its end: "say hel"
        // is 7 characters.
        QCOMPARE(line()->text(), QStringLiteral("say hel"));
        QCOMPARE(line()->cursorPosition(), 7);
        QVERIFY(!line()->inputLocked());
        QCOMPARE(voiceSentNow().size(), 2);
        m_page->rebuildNow();
        QVERIFY(!m_page->microphoneMark()->isVisible());
        // The voice lines are neither echoed nor remembered.
        QVERIFY(!test::mainOutputContains(m_page->state(), QStringLiteral("voice")));
        // Voice lines stay out of the command history, so recalling history never brings one back.
        QVERIFY(m_page->state().session().commands().history().isEmpty());
        // The line works as before.
        QTest::keyClicks(line(), QStringLiteral("lo"));
        QTest::keyClick(line(), Qt::Key_Return);
        QTRY_VERIFY(m_server->received().contains(QStringLiteral("say hello\n")));
    }

    // No release event reaches this window once another is active; only the release poll can
    // notice the key is up and send "voice idle".
    void releaseLostToAnotherWindowIsCaughtByThePoll() {
        configure(true, QString(), false);
        QTest::keyClicks(line(), QStringLiteral("north"));
        QTest::keyPress(window(), Qt::Key_Alt);
        QTRY_COMPARE(voiceSent(), QStringList{QStringLiteral("voice listen\n")});
        QCOMPARE(voiceSentNow().size(), 1);
        // The player switches to another window and lets go of the key there.
        QWidget other;
        other.resize(200, 120);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QTRY_COMPARE_WITH_TIMEOUT(
            voiceSent(), (QStringList{QStringLiteral("voice listen\n"), QStringLiteral("voice idle\n")}),
            10000);
        QCOMPARE(line()->text(), QStringLiteral("north"));
        QVERIFY(!m_page->state().pushToTalk().pttActive());
        // Once idle is sent the poll stops instead of running on.
        QVERIFY(!m_page->state().pushToTalk().releasePollRunning());
    }

    // Always-listen keeps the microphone mark shown with no key held, and the push key then sends
    // nothing in either direction.
    void alwaysListenSendsNeither() {
        configure(true, QString(), true);
        QVERIFY(m_page->microphoneMark()->isVisible());
        QTest::keyClicks(line(), QStringLiteral("hi"));
        QTest::keyPress(window(), Qt::Key_Alt);
        QVERIFY(voiceSentNow().isEmpty());
        QTest::keyRelease(window(), Qt::Key_Alt);
        QVERIFY(voiceSentNow().isEmpty());
        QCOMPARE(line()->text(), QStringLiteral("hi"));
        QVERIFY(m_page->microphoneMark()->isVisible());
    }

    // With the push key "v", voice on turns both "v" and shifted "V" into a listen/idle pair each
    // and types only "ab"; voice off types all four characters and sends nothing.
    void singleCharacterKeyIsNeverTyped_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("voice on") << true << QString("ab")
                                  << QStringList{"voice listen\n", "voice idle\n", "voice listen\n",
                                                 "voice idle\n"};
        QTest::newRow("voice off: an ordinary key") << false << QString("avbV") << QStringList{};
    }
    void singleCharacterKeyIsNeverTyped() {
        QFETCH(bool, enabled);
        QFETCH(QString, typed);
        QFETCH(QStringList, sent);
        configure(enabled, QStringLiteral("v"), false);
        QCOMPARE(m_page->state().pushToTalk().settings().voicePushKey, QStringLiteral("v"));
        // Iterating the QByteArray yields the four letters only; 'V' is sent with Shift, so both
        // cases of the key are exercised.
        for (const char c : QByteArray("avbV"))
            QTest::keyClick(window(), c, c == 'V' ? Qt::ShiftModifier : Qt::NoModifier);
        QTRY_COMPARE(voiceSent(), sent);
        QCOMPARE(line()->text(), typed);
        // refusedCharacter() holds a value only when the push key's character was kept out of the
        // line.
        QCOMPARE(line()->refusedCharacter().has_value(), enabled);
    }

    // Settings pushed by the server apply to the session only; nothing of them is written to the
    // preference store.
    void theServersVoiceConfigIsNotStored() {
        configure(true, QStringLiteral("F5"), true);
        QVERIFY(!m_store->contains(QStringLiteral("voiceEnabled")));
        QVERIFY(!m_store->contains(QStringLiteral("voicePushKey")));
        // An empty key keeps the one there.
        configure(true, QString(), false);
        QCOMPARE(m_page->state().pushToTalk().settings().voicePushKey, QStringLiteral("F5"));
        // F5 now works as the push key, which is why no "score" command may reach the server.
        QTest::keyPress(window(), Qt::Key_F5);
        QTRY_COMPARE(voiceSent(), QStringList{QStringLiteral("voice listen\n")});
        QTest::keyRelease(window(), Qt::Key_F5);
        QTRY_COMPARE(voiceSent().size(), 2);
        // F5 is a push key now, not "score".
        QVERIFY(!m_server->received().contains(QStringLiteral("score\n")));
    }

    // Settings written to the store while the screen is closed are read on reopening; the old page
    // is gone, so m_page must be taken again from the new screen.
    void storedSettingsAreLoaded() {
        m_screen->closeScreen();
        m_store->setBool(QStringLiteral("voiceEnabled"), true);
        m_store->setString(QStringLiteral("voicePushKey"), QStringLiteral("`"));
        m_store->setBool(QStringLiteral("voiceAlwaysListen"), false);
        m_screen->openScreen();
        m_page = &m_screen->page();
        QVERIFY(m_screen->start(true));
        QTRY_VERIFY(m_page->state().settingsLoaded());
        QCOMPARE(m_page->state().pushToTalk().settings().voicePushKey, QStringLiteral("`"));
        // Reopening the screen opens a second connection to the same server, and "hello" is sent
        // on that newest one.
        QCOMPARE(m_server->connectionCount(), 2);
        m_server->sendToLast(QStringLiteral("hello\n"));
        QTRY_VERIFY(m_page->state().session().connected());
        line()->setFocus();
        // Qt::Key_QuoteLeft is the backtick key stored above; its click sends a listen and idle
        // pair and types nothing.
        QTest::keyClick(window(), Qt::Key_QuoteLeft);
        QTRY_COMPARE(voiceSent(),
                     (QStringList{QStringLiteral("voice listen\n"), QStringLiteral("voice idle\n")}));
        QVERIFY(line()->text().isEmpty());
    }

    // The settings dialog's voice section over the game screen: the capture takes the key pressed on
    // the screen's window, and the server hears about the new key.
    void captureOverTheScreen() {
        // The section sends commands the way a hotkey does and is parented to the page, so its
        // remap dialog covers the game screen; it is deleted by hand at the end.
        auto* section = new VoiceSettingsSection(
            GlobalKeyRouter::instance(),
            [this](const QString& c) { m_page->state().session().sendCommandFromHotkey(c); }, m_page);
        section->setGeometry(500, 300, 400, section->sizeHint().height());
        section->setWorkingCopy(m_page->state().pushToTalk().settings());
        section->show();
        QTest::mouseClick(section->remapButton(), Qt::LeftButton);
        VoiceRemapDialog* dialog = section->remapDialog();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->listening());
        // The capture dialog covers the whole page, so the key pressed on the screen's window
        // reaches it.
        QCOMPARE(dialog->geometry(), m_page->rect());
        QTest::keyClick(window(), Qt::Key_F7);
        QCOMPARE(dialog->selectedKey(), QStringLiteral("F7"));
        test::keepSnapshot(m_page->grab(), QStringLiteral("ptt_capture_on_screen.png"));
        QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
        QTRY_VERIFY(!section->remapDialog());
        QCOMPARE(section->workingCopy().voicePushKey, QStringLiteral("F7"));
        QTRY_VERIFY(m_server->received().contains(QStringLiteral("voice key F7\n")));
        // Announced like a typed command.
        QVERIFY(test::mainOutputContains(m_page->state(), QStringLiteral("> voice key F7")));
        // Saving the dialog hands the copy to the screen.
        m_page->state().pushToTalk().setSettings(VoiceSettings{true, section->workingCopy().voicePushKey, false});
        QTest::keyPress(window(), Qt::Key_F7);
        QTRY_VERIFY(voiceSent().contains(QStringLiteral("voice listen\n")));
        QTest::keyRelease(window(), Qt::Key_F7);
        QTRY_VERIFY(voiceSent().contains(QStringLiteral("voice idle\n")));
        delete section;
    }
};

// QTEST_MAIN supplies the application object that the widgets and the key router need.
QTEST_MAIN(PushToTalkOnScreenTest)
#include "push_to_talk_on_screen_test.moc"
