// Push-to-talk key labels and matching: the stored label against the key that was pressed.
#include "input/voice_keys.h"

#include <QKeyEvent>
#include <QtTest>

using namespace quenlor;

// Registering KeyIdentity as a metatype lets the data functions below use it as a QTest column
// type and lets QFETCH read it back.
Q_DECLARE_METATYPE(quenlor::KeyIdentity)

namespace {
// Builds the identity of a pressed key from its Qt code and whether it is the right-hand one. The
// default is the left-hand key, so key(Qt::Key_Alt) is the key that the default "Alt Left" label
// names.
KeyIdentity key(int k, bool right = false) {
    return KeyIdentity{k, right};
}
} // namespace

class VoiceKeysTest : public QObject {
    Q_OBJECT

  private slots:
    // Label matching ignores case and surrounding blanks. An "F" followed by 1 to 24 names a
    // function key. Numbers outside that range are matched as plain labels instead, so neither F1
    // nor F24 answers to them. A lone "F" is the letter key.
    void matching_data() {
        QTest::addColumn<QString>("pushKey");
        QTest::addColumn<KeyIdentity>("pressed");
        QTest::addColumn<bool>("matches");
        QTest::newRow("default matches left Alt") << "Alt Left" << key(Qt::Key_Alt) << true;
        QTest::newRow("default ignores right Alt") << "Alt Left" << key(Qt::Key_Alt, true) << false;
        QTest::newRow("upper-case spelling") << "ALT LEFT" << key(Qt::Key_Alt) << true;
        QTest::newRow("upper-case spelling, right Alt") << "ALT LEFT" << key(Qt::Key_Alt, true) << false;
        QTest::newRow("right Alt by label") << "Alt Right" << key(Qt::Key_Alt, true) << true;
        QTest::newRow("blanks around the label") << "  Alt Left " << key(Qt::Key_Alt) << true;
        QTest::newRow("f5 lower case") << "f5" << key(Qt::Key_F5) << true;
        QTest::newRow("f5 is not F6") << "f5" << key(Qt::Key_F6) << false;
        QTest::newRow("F24") << "F24" << key(Qt::Key_F24) << true;
        QTest::newRow("F12 is not the letter F") << "F12" << key(Qt::Key_F) << false;
        QTest::newRow("F0 falls back to labels") << "F0" << key(Qt::Key_F1) << false;
        QTest::newRow("F25 falls back to labels") << "F25" << key(Qt::Key_F24) << false;
        QTest::newRow("single F is the letter") << "F" << key(Qt::Key_F) << true;
        QTest::newRow("backquote") << "`" << key(Qt::Key_QuoteLeft) << true;
        QTest::newRow("backquote is not the quote") << "`" << key(Qt::Key_Apostrophe) << false;
        QTest::newRow("letter in lower case") << "v" << key(Qt::Key_V) << true;
        QTest::newRow("letter, other key") << "v" << key(Qt::Key_B) << false;
        QTest::newRow("space by name") << "space" << key(Qt::Key_Space) << true;
        QTest::newRow("digit") << "1" << key(Qt::Key_1) << true;
        // An empty or blank label matches nothing at all, not even the Space key, after the blanks
        // are trimmed away.
        QTest::newRow("empty matches nothing") << "" << key(Qt::Key_Alt) << false;
        QTest::newRow("blank matches nothing") << "   " << key(Qt::Key_Space) << false;
        QTest::newRow("unknown key") << "X" << key(Qt::Key_unknown) << false;
    }
    // Each row checks isVoiceKey once, comparing the stored label with the pressed key.
    void matching() {
        QFETCH(QString, pushKey);
        QFETCH(KeyIdentity, pressed);
        QFETCH(bool, matches);
        QCOMPARE(isVoiceKey(pushKey, pressed), matches);
    }

    // QCOMPARE compares exact strings, so these are the precise spellings labelForKey returns. The
    // left Alt keeps mixed case while the right Alt, Space and Control come back in capitals. The
    // upper-case matching rows show that all of them still match.
    void labels_data() {
        QTest::addColumn<KeyIdentity>("pressed");
        QTest::addColumn<QString>("label");
        QTest::newRow("backquote") << key(Qt::Key_QuoteLeft) << "`";
        QTest::newRow("left Alt") << key(Qt::Key_Alt) << "Alt Left";
        QTest::newRow("right Alt") << key(Qt::Key_Alt, true) << "ALT RIGHT";
        QTest::newRow("F1") << key(Qt::Key_F1) << "F1";
        QTest::newRow("F24") << key(Qt::Key_F24) << "F24";
        QTest::newRow("letter") << key(Qt::Key_V) << "V";
        QTest::newRow("space") << key(Qt::Key_Space) << "SPACE";
        QTest::newRow("left Control") << key(Qt::Key_Control) << "CONTROL LEFT";
        // Key code 0 has no label, so labels() skips its round-trip check.
        QTest::newRow("no label") << key(0) << "";
    }
    void labels() {
        QFETCH(KeyIdentity, pressed);
        QFETCH(QString, label);
        QCOMPARE(labelForKey(pressed), label);
        // Every label the capture stores matches the key it came from.
        if (!label.isEmpty())
            QVERIFY(isVoiceKey(label, pressed));
    }

    // The typed character is compared with its case kept, so "V" with an unknown code fails
    // against "v". The Key_V code still matches by label whether or not Shift was held.
    void typedCharacterMatchesSingleCharacterKeys() {
        // A key whose typed character is the push key matches, whatever its code.
        KeyInput typed{KeyAction::Down, key(Qt::Key_unknown), QStringLiteral("v")};
        QVERIFY(isPttKeyEvent(QStringLiteral("v"), typed));
        QVERIFY(!isPttKeyEvent(QStringLiteral("Alt Left"), typed));
        typed.text = QStringLiteral("V");
        QVERIFY(!isPttKeyEvent(QStringLiteral("v"), typed));
        // By label the shifted press still matches.
        QVERIFY(isPttKeyEvent(QStringLiteral("v"),
                              KeyInput{KeyAction::Down, key(Qt::Key_V), QStringLiteral("V")}));
    }

    // The key action is stored as an int in the data and compared as an int. Any auto-repeated
    // event, press or release alike, becomes Repeat. Only non-repeated events become Down or Up.
    void eventsBecomeInputs_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("autoRepeat");
        QTest::addColumn<int>("action");
        QTest::newRow("press") << int(QEvent::KeyPress) << false << int(KeyAction::Down);
        QTest::newRow("release") << int(QEvent::KeyRelease) << false << int(KeyAction::Up);
        QTest::newRow("repeated press") << int(QEvent::KeyPress) << true << int(KeyAction::Repeat);
        QTest::newRow("repeated release") << int(QEvent::KeyRelease) << true << int(KeyAction::Repeat);
    }
    void eventsBecomeInputs() {
        QFETCH(int, type);
        QFETCH(bool, autoRepeat);
        QFETCH(int, action);
        // The real QKeyEvent carries the code Key_V, the text "v" and the auto-repeat flag.
        // keyInputOf must pass the code and the text through unchanged.
        const QKeyEvent event(QEvent::Type(type), Qt::Key_V, Qt::NoModifier, QStringLiteral("v"), autoRepeat);
        const KeyInput input = keyInputOf(event);
        QCOMPARE(int(input.action), action);
        QCOMPARE(input.key.key, int(Qt::Key_V));
        QCOMPARE(input.text, QStringLiteral("v"));
    }
};

// QTEST_MAIN creates a full application object, unlike the guiless main used by the other input
// tests.
QTEST_MAIN(VoiceKeysTest)
#include "voice_keys_test.moc"
