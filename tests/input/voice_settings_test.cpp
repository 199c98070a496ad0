// The voice section of the settings dialog and its key capture, on real widgets with real key and
// mouse events: the switches announce themselves to the server, the capture stores the key pressed,
// Escape and Cancel keep the old key, and Accept without a key keeps it too.
#include "input/global_key_router.h"
#include "input/voice_controls.h"
#include "input/voice_remap_dialog.h"
#include "input/voice_settings_section.h"
#include "support/test_env.h"

#include <QVBoxLayout>
#include <QtTest>

using namespace quenlor;

class VoiceSettingsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> m_window;
    // The window owns the section as its child widget, so resetting m_window destroys the section
    // too.
    VoiceSettingsSection* m_section = nullptr;
    GlobalKeyRouter* m_router = nullptr;
    // Collects every command the section sends to the server, in order, through the callback
    // passed in init.
    QStringList m_sent;

    // Opens the capture by clicking the section's remap button. It then waits up to 2000 ms for
    // the dialog to start listening. It returns null when no dialog opened or when listening never
    // began, so the caller's QVERIFY(dialog) fails.
    VoiceRemapDialog* openCapture() {
        QTest::mouseClick(m_section->remapButton(), Qt::LeftButton);
        VoiceRemapDialog* dialog = m_section->remapDialog();
        // Keys count from the first frame on.
        if (dialog && !QTest::qWaitFor([dialog] { return dialog->listening(); }, 2000))
            return nullptr;
        return dialog;
    }

  private slots:
    void init() {
        m_sent.clear();
        // Each test gets a fresh router. cleanup resets the window before deleting the router, so
        // the section, which was handed a reference to it, is destroyed first.
        m_router = new GlobalKeyRouter(this);
        m_window = std::make_unique<QWidget>();
        // The background shows up in the snapshots taken by captureStoresThePressedKey and
        // sectionLooks.
        m_window->setStyleSheet(QStringLiteral("background: #1b1f27;"));
        m_window->resize(520, 360);
        m_section = new VoiceSettingsSection(
            *m_router, [this](const QString& c) { m_sent << c; }, m_window.get());
        m_section->setGeometry(40, 40, 400, m_section->sizeHint().height());
        m_window->show();
        // The mouse and key events sent later need a window that is already exposed.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup() {
        m_window.reset();
        delete m_router;
    }

    void showingTheCopySendsNothing() {
        // setWorkingCopy only shows the settings: m_sent stays empty. An empty key is shown as
        // "Alt Left". The always-listen switch reads "On" when on and "PTT" when off.
        m_section->setWorkingCopy(VoiceSettings{true, QStringLiteral("F5"), true});
        QVERIFY(m_section->voiceSwitch()->isChecked());
        QVERIFY(m_section->alwaysListenSwitch()->isChecked());
        QCOMPARE(m_section->alwaysListenSwitch()->stateText(), QStringLiteral("On"));
        QCOMPARE(m_section->shownKey(), QStringLiteral("F5"));
        QVERIFY(m_sent.isEmpty());
        m_section->setWorkingCopy(VoiceSettings{false, QString(), false});
        QCOMPARE(m_section->shownKey(), QStringLiteral("Alt Left"));
        QCOMPARE(m_section->alwaysListenSwitch()->stateText(), QStringLiteral("PTT"));
        QCOMPARE(m_section->voiceSwitch()->stateText(), QStringLiteral("Off"));
    }

    void switchesAnnounceChanges_data() {
        QTest::addColumn<bool>("always");
        QTest::addColumn<QStringList>("onCommands");
        QTest::newRow("push to talk") << false << QStringList{"voice on", "voice mode ptt"};
        QTest::newRow("always listen") << true << QStringList{"voice on", "voice mode always"};
    }
    // Trace for the push-to-talk row. Clicking voice on sends "voice on" and then "voice mode
    // ptt". Clicking the mode switch sends "voice mode always". Clicking voice again sends "voice
    // off". A last click on the mode switch sends nothing but still flips the working copy back.
    void switchesAnnounceChanges() {
        QFETCH(bool, always);
        QFETCH(QStringList, onCommands);
        m_section->setWorkingCopy(VoiceSettings{false, QStringLiteral("Alt Left"), always});
        QTest::mouseClick(m_section->voiceSwitch(), Qt::LeftButton);
        QCOMPARE(m_sent, onCommands);
        QVERIFY(m_section->workingCopy().voiceEnabled);
        m_sent.clear();
        QTest::mouseClick(m_section->alwaysListenSwitch(), Qt::LeftButton);
        QCOMPARE(m_sent, QStringList{always ? QStringLiteral("voice mode ptt")
                                            : QStringLiteral("voice mode always")});
        QCOMPARE(m_section->workingCopy().voiceAlwaysListen, !always);
        m_sent.clear();
        QTest::mouseClick(m_section->voiceSwitch(), Qt::LeftButton);
        QCOMPARE(m_sent, QStringList{QStringLiteral("voice off")});
        // With voice off the mode is kept quiet.
        m_sent.clear();
        QTest::mouseClick(m_section->alwaysListenSwitch(), Qt::LeftButton);
        QVERIFY(m_sent.isEmpty());
        QCOMPARE(m_section->workingCopy().voiceAlwaysListen, always);
    }

    void captureStoresThePressedKey_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("label");
        QTest::newRow("letter") << int(Qt::Key_V) << "V";
        QTest::newRow("function key") << int(Qt::Key_F7) << "F7";
        QTest::newRow("backquote") << int(Qt::Key_QuoteLeft) << "`";
        // The capture starts at "Alt Left", so pressing left Alt selects the same key. The empty
        // label here stands for "stays Alt Left, nothing announced".
        QTest::newRow("left alt") << int(Qt::Key_Alt) << "";
    }
    void captureStoresThePressedKey() {
        QFETCH(int, key);
        QFETCH(QString, label);
        m_section->setWorkingCopy(VoiceSettings{true, QStringLiteral("Alt Left"), false});
        VoiceRemapDialog* dialog = openCapture();
        QVERIFY(dialog);
        QCOMPARE(dialog->selectedKey(), QStringLiteral("Alt Left"));
        QVERIFY(dialog->isVisible());
        // The capture dialog covers the whole window: its geometry equals the window's rect.
        QCOMPARE(dialog->geometry(), m_window->rect());
        // The key goes to the window, not the dialog, and the capture still sees it through the
        // router.
        QTest::keyClick(m_window->windowHandle(), Qt::Key(key));
        const QString expected = label.isEmpty() ? QStringLiteral("Alt Left") : label;
        QCOMPARE(dialog->selectedKey(), expected);
        if (key == Qt::Key_V)
            test::keepSnapshot(m_window->grab(), QStringLiteral("voice_capture.png"));
        QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
        // QTRY_VERIFY waits for the dialog to go away instead of expecting it gone at once.
        QTRY_VERIFY(!m_section->remapDialog());
        QCOMPARE(m_section->workingCopy().voicePushKey, expected);
        // Only a different key is announced.
        QCOMPARE(m_sent, label.isEmpty() ? QStringList() : QStringList{QStringLiteral("voice key ") + label});
        // A handler count of zero means closing the capture took its key handler off the router.
        QCOMPARE(m_router->handlerCount(), 0);
    }

    void escapeAndCancelKeepTheKey_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("escape") << true;
        QTest::newRow("cancel") << false;
    }
    // Both rows press G first, so selectedKey really changes before it is thrown away. After
    // closing, the working key is still F5 and nothing is sent.
    void escapeAndCancelKeepTheKey() {
        QFETCH(bool, escape);
        m_section->setWorkingCopy(VoiceSettings{true, QStringLiteral("F5"), false});
        VoiceRemapDialog* dialog = openCapture();
        QVERIFY(dialog);
        QTest::keyClick(m_window->windowHandle(), Qt::Key_G);
        QCOMPARE(dialog->selectedKey(), QStringLiteral("G"));
        if (escape)
            QTest::keyClick(m_window->windowHandle(), Qt::Key_Escape);
        else
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!m_section->remapDialog());
        QCOMPARE(m_section->workingCopy().voicePushKey, QStringLiteral("F5"));
        QVERIFY(m_sent.isEmpty());
        QCOMPARE(m_router->handlerCount(), 0);
    }

    void acceptWithoutAKeyTakesTheDefaultOnlyWhenEmpty_data() {
        QTest::addColumn<QString>("working");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("a key was set") << "F5"
                                       << "F5" << QStringList();
        QTest::newRow("no key yet") << ""
                                    << "Alt Left" << QStringList{"voice key Alt Left"};
    }
    // Accepting with no key pressed keeps an existing key silently. An empty working key becomes
    // "Alt Left" and is announced as "voice key Alt Left".
    void acceptWithoutAKeyTakesTheDefaultOnlyWhenEmpty() {
        QFETCH(QString, working);
        QFETCH(QString, after);
        QFETCH(QStringList, sent);
        m_section->setWorkingCopy(VoiceSettings{true, working, false});
        VoiceRemapDialog* dialog = openCapture();
        QVERIFY(dialog);
        QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
        QTRY_VERIFY(!m_section->remapDialog());
        QCOMPARE(m_section->workingCopy().voicePushKey, after);
        QCOMPARE(m_sent, sent);
    }

    void keysBeforeTheFirstFrameAreNotTaken() {
        bool done = false;
        std::optional<QString> result;
        // The dialog is opened directly rather than through the section, and the callback records
        // what it finishes with.
        VoiceRemapDialog* dialog = VoiceRemapDialog::open(QStringLiteral("F2"), *m_router, m_section,
                                                          [&](const std::optional<QString>& key) {
                                                              done = true;
                                                              result = key;
                                                          });
        // Right after open the dialog is not listening yet. Only once QTRY_VERIFY sees it
        // listening is H pressed, and that key becomes the result on accept.
        QVERIFY(!dialog->listening());
        QTRY_VERIFY(dialog->listening());
        QTest::keyClick(m_window->windowHandle(), Qt::Key_H);
        QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
        QVERIFY(done);
        QCOMPARE(result, std::optional<QString>(QStringLiteral("H")));
    }

    // A snapshot of the section with voice on and the key V is kept for visual checks.
    void sectionLooks() {
        m_section->setWorkingCopy(VoiceSettings{true, QStringLiteral("V"), false});
        test::keepSnapshot(m_window->grab(), QStringLiteral("voice_section.png"));
        QVERIFY(m_section->voiceSwitch()->isChecked());
    }
};

// The test builds real widgets, so it needs the full application object that QTEST_MAIN creates.
QTEST_MAIN(VoiceSettingsTest)
#include "voice_settings_test.moc"
