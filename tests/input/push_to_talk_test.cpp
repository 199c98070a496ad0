// Push-to-talk on its own: a recording screen, a manual poll timer and a set of held keys the test
// controls. "voice listen" and "voice idle" go out once each, the command line is emptied and locked
// while talking and given back on release, and a release nobody saw is caught by the poll.
#include "input/push_to_talk.h"

#include <QtTest>

using namespace quenlor;

namespace {

struct FakeScreen final : PushToTalkHost {
    bool mounted = true;
    QString line;
    bool locked = false;
    int focusRequests = 0;
    int rebuilds = 0;
    QStringList sent;
    bool screenMounted() const override { return mounted; }
    QString commandLineText() const override { return line; }
    void setCommandLineText(const QString& text) override {
        // A locked line would wipe it again: the lock must be off first.
        line = locked ? QString() : text;
    }
    void clearCommandLine() override { line.clear(); }
    void focusCommandLine() override { ++focusRequests; }
    void setCommandLineLocked(bool on) override { locked = on; }
    void sendCommandFromHotkey(const QString& text) override { sent << text; }
    void markNeedsRebuild() override { ++rebuilds; }
};

struct ManualTimer final : RepeatingTimer {
    int interval = 0;
    std::function<void()> tick;
    void start(int intervalMs, std::function<void()> onTick) override {
        interval = intervalMs;
        tick = std::move(onTick);
    }
    void stop() override { tick = nullptr; }
    bool isActive() const override { return bool(tick); }
    void fire() {
        if (auto t = tick)
            t();
    }
};

KeyInput down(int key, const QString& text = {}) {
    return {KeyAction::Down, {key, false}, text};
}
KeyInput up(int key, const QString& text = {}) {
    return {KeyAction::Up, {key, false}, text};
}
KeyInput repeat(int key, const QString& text = {}) {
    return {KeyAction::Repeat, {key, false}, text};
}

} // namespace

class PushToTalkTest : public QObject {
    Q_OBJECT

    FakeScreen m_screen;
    ManualTimer* m_timer = nullptr;
    QList<KeyIdentity> m_held;
    std::unique_ptr<PushToTalk> m_ptt;

    void enable(const QString& key = QStringLiteral("Alt Left"), bool always = false) {
        m_ptt->setSettings(VoiceSettings{true, key, always});
    }
    // Presses as the platform would: the key is held from its press to its release.
    bool press(int key, const QString& text = {}) {
        m_held.append({key, false});
        return m_ptt->pttKeyHandler(down(key, text));
    }
    bool release(int key, const QString& text = {}) {
        m_held.removeAll(KeyIdentity{key, false});
        return m_ptt->pttKeyHandler(up(key, text));
    }

  private slots:
    void init() {
        m_screen = FakeScreen();
        m_held.clear();
        auto timer = std::make_unique<ManualTimer>();
        m_timer = timer.get();
        m_ptt = std::make_unique<PushToTalk>(
            m_screen, [this](const KeyIdentity& k) { return m_held.contains(k); }, std::move(timer));
    }

    void defaultsAreOff() {
        const VoiceSettings defaults;
        QVERIFY(!defaults.voiceEnabled);
        QCOMPARE(defaults.voicePushKey, QStringLiteral("Alt Left"));
        QVERIFY(!defaults.voiceAlwaysListen);
        QVERIFY(!press(Qt::Key_Alt));
        QVERIFY(!release(Qt::Key_Alt));
        QVERIFY(m_screen.sent.isEmpty());
        QVERIFY(!m_ptt->showsMicrophone());
    }

    void holdingSendsListenOnceAndReleaseIdleOnce() {
        enable();
        m_screen.line = QStringLiteral("say hel");
        QVERIFY(press(Qt::Key_Alt));
        QCOMPARE(m_screen.sent, QStringList{QStringLiteral("voice listen")});
        QVERIFY(m_ptt->pttActive());
        QVERIFY(m_ptt->pttInputLocked());
        QVERIFY(m_screen.locked);
        QVERIFY(m_screen.line.isEmpty());
        QCOMPARE(m_ptt->pttSavedInput(), QStringLiteral("say hel"));
        QVERIFY(m_ptt->showsMicrophone());
        QVERIFY(m_ptt->releasePollRunning());
        QCOMPARE(m_timer->interval, 50);

        // Repeats are not ours; a second press while talking is swallowed without a second listen.
        QVERIFY(!m_ptt->pttKeyHandler(repeat(Qt::Key_Alt)));
        QVERIFY(m_ptt->pttKeyHandler(down(Qt::Key_Alt)));
        m_timer->fire();
        QCOMPARE(m_screen.sent.size(), 1);

        QVERIFY(release(Qt::Key_Alt));
        QCOMPARE(m_screen.sent, (QStringList{QStringLiteral("voice listen"), QStringLiteral("voice idle")}));
        QVERIFY(!m_ptt->pttActive());
        QVERIFY(!m_ptt->pttInputLocked());
        QVERIFY(!m_screen.locked);
        QCOMPARE(m_screen.line, QStringLiteral("say hel"));
        QVERIFY(m_ptt->pttSavedInput().isEmpty());
        QVERIFY(!m_ptt->releasePollRunning());
        QVERIFY(!m_ptt->showsMicrophone());

        // A stray release afterwards is still the push key's, but says nothing.
        QVERIFY(m_ptt->pttKeyHandler(up(Qt::Key_Alt)));
        QCOMPARE(m_screen.sent.size(), 2);
    }

    void otherKeysPassThrough() {
        enable();
        QVERIFY(!press(Qt::Key_A, QStringLiteral("a")));
        QVERIFY(!release(Qt::Key_A, QStringLiteral("a")));
        QVERIFY(!press(Qt::Key_AltGr));
        QVERIFY(m_screen.sent.isEmpty());
        // The right-hand Alt is not the left one.
        QVERIFY(!m_ptt->pttKeyHandler(KeyInput{KeyAction::Down, {Qt::Key_Alt, true}, {}}));
    }

    void lostReleaseIsCaughtByThePoll() {
        enable();
        QVERIFY(press(Qt::Key_Alt));
        m_timer->fire();
        m_timer->fire();
        QCOMPARE(m_screen.sent.size(), 1);
        // Released while another window had the focus: no key-up arrives, the key is just no longer held.
        m_held.clear();
        m_timer->fire();
        QCOMPARE(m_screen.sent, (QStringList{QStringLiteral("voice listen"), QStringLiteral("voice idle")}));
        QVERIFY(!m_ptt->pttActive());
        QVERIFY(!m_ptt->releasePollRunning());
        // The late key-up, should it come, sends nothing more.
        QVERIFY(m_ptt->pttKeyHandler(up(Qt::Key_Alt)));
        QCOMPARE(m_screen.sent.size(), 2);
    }

    void pollEndsTalkingAfterTheSettingsChanged_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("always");
        QTest::newRow("voice switched off") << false << false;
        QTest::newRow("always listen switched on") << true << true;
    }
    void pollEndsTalkingAfterTheSettingsChanged() {
        QFETCH(bool, enabled);
        QFETCH(bool, always);
        enable();
        QVERIFY(press(Qt::Key_Alt));
        m_ptt->setSettings(VoiceSettings{enabled, QStringLiteral("Alt Left"), always});
        // The handler no longer takes the key-up; the poll, which ignores the settings, does the job.
        QVERIFY(!release(Qt::Key_Alt));
        QVERIFY(m_ptt->pttActive());
        m_timer->fire();
        QVERIFY(!m_ptt->pttActive());
        QCOMPARE(m_screen.sent.last(), QStringLiteral("voice idle"));
    }

    void alwaysListenSendsNothing() {
        enable(QStringLiteral("Alt Left"), true);
        QVERIFY(!press(Qt::Key_Alt));
        QVERIFY(!release(Qt::Key_Alt));
        QVERIFY(m_screen.sent.isEmpty());
        QVERIFY(m_ptt->showsMicrophone());
        QVERIFY(!m_ptt->refusedCharacter());
    }

    void notMountedIgnoresKeysAndStopsThePoll() {
        enable();
        QVERIFY(press(Qt::Key_Alt));
        m_screen.mounted = false;
        m_timer->fire();
        QVERIFY(!m_ptt->releasePollRunning());
        QVERIFY(!press(Qt::Key_Alt));
        QCOMPARE(m_screen.sent.size(), 1);
    }

    void singleCharacterKey() {
        enable(QStringLiteral("v"));
        QCOMPARE(m_ptt->refusedCharacter(), std::optional<QChar>(QLatin1Char('v')));
        // By typed character with an unknown code, and by label.
        QVERIFY(
            m_ptt->pttKeyHandler(KeyInput{KeyAction::Down, {Qt::Key_unknown, false}, QStringLiteral("v")}));
        QCOMPARE(m_screen.sent, QStringList{QStringLiteral("voice listen")});
        m_held.clear();
        m_timer->fire();
        QVERIFY(press(Qt::Key_V, QStringLiteral("V")));
        QCOMPARE(m_screen.sent.size(), 3);
        m_ptt->setSettings(VoiceSettings{false, QStringLiteral("v"), false});
        QVERIFY(!m_ptt->refusedCharacter());
    }

    void voiceConfigFromTheServer() {
        m_ptt->applyVoiceConfig(true, QString(), false);
        QVERIFY(m_ptt->settings().voiceEnabled);
        QCOMPARE(m_ptt->settings().voicePushKey, QStringLiteral("Alt Left"));
        m_ptt->applyVoiceConfig(true, QStringLiteral("F5"), true);
        QCOMPARE(m_ptt->settings(), (VoiceSettings{true, QStringLiteral("F5"), true}));
        QVERIFY(m_screen.rebuilds > 0);
    }

    void screenFallback() {
        enable();
        m_screen.line = QStringLiteral("north");
        // Only the key itself counts here, not the typed character.
        QVERIFY(!m_ptt->handleScreenKeyFallback(down(Qt::Key_B)));
        QVERIFY(m_ptt->handleScreenKeyFallback(down(Qt::Key_Alt)));
        QCOMPARE(m_screen.sent, QStringList{QStringLiteral("voice listen")});
        QCOMPARE(m_screen.focusRequests, 1);
        QVERIFY(m_screen.line.isEmpty());
        QVERIFY(m_ptt->handleScreenKeyFallback(down(Qt::Key_Alt)));
        QCOMPARE(m_screen.sent.size(), 1);
        QVERIFY(m_ptt->handleScreenKeyFallback(up(Qt::Key_Alt)));
        QCOMPARE(m_screen.sent.last(), QStringLiteral("voice idle"));
        QCOMPARE(m_screen.line, QStringLiteral("north"));
        // Handled even when nothing changes.
        QVERIFY(m_ptt->handleScreenKeyFallback(up(Qt::Key_Alt)));
        QCOMPARE(m_screen.sent.size(), 2);
        m_ptt->setSettings(VoiceSettings{true, QStringLiteral("Alt Left"), true});
        QVERIFY(!m_ptt->handleScreenKeyFallback(down(Qt::Key_Alt)));
    }

    void fallbackTalkAlsoEndsByThePoll() {
        enable();
        m_held.append({Qt::Key_Alt, false});
        QVERIFY(m_ptt->handleScreenKeyFallback(down(Qt::Key_Alt)));
        QVERIFY(m_ptt->releasePollRunning());
        m_held.clear();
        m_timer->fire();
        QCOMPARE(m_screen.sent.last(), QStringLiteral("voice idle"));
    }

    void teardownStopsThePoll() {
        enable();
        QVERIFY(press(Qt::Key_Alt));
        m_ptt->stopPttKeyReleasePolling();
        QVERIFY(!m_ptt->releasePollRunning());
    }
};

QTEST_GUILESS_MAIN(PushToTalkTest)
#include "push_to_talk_test.moc"
