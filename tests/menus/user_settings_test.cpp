// The stored settings: every key with its kind, default and range; loading a damaged store (wrong
// kinds, numbers out of range or not finite) gives the defaults; saving writes every key but the two
// that their own controls store, in a fixed order; the dialog's working copy holds exactly nine values.
#include "menus/user_settings.h"
#include "platform/preference_store.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <limits>

using namespace quenlor;
using platform::PreferenceStore;

// SettingEntry::Type is used as a QTest data column and in QFETCH, which need it registered as a
// metatype.
Q_DECLARE_METATYPE(quenlor::SettingEntry::Type)

namespace {

// Writes the store's file by hand, so any JSON (also values the setters never write) can be tried.
void writeStoreFile(const QString& path, const QByteArray& json) {
    // Truncate drops whatever an earlier row wrote, so the store holds exactly this JSON; the file
    // closes when f goes out of scope.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(json);
}

} // namespace

// Each slot and data row starts with no store file; the temporary directory, and the file in it,
// goes away with the fixture.
class UserSettingsTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The store file always lives in the temporary directory.
    QString path() const { return m_dir.filePath(QStringLiteral("preferences.json")); }

  private slots:
    // Removing the file before every row makes the PreferenceStore below start empty.
    void init() { QFile::remove(path()); }

    void everyKeyWithItsDefaultAndRange_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<SettingEntry::Type>("type");
        QTest::addColumn<QVariant>("defaultValue");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        using T = SettingEntry::Type;
        // NaN in both range columns marks a key without a range, because no real bound is NaN and
        // isnan can detect it.
        const double none = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("ui_fullscreen") << "ui_fullscreen" << T::Bool << QVariant(true) << none << none;
        QTest::newRow("ui_combine_main_combat")
            << "ui_combine_main_combat" << T::Bool << QVariant(true) << none << none;
        // An empty QVariant is the default for selectedEnvironment: no server is stored until one
        // is chosen.
        QTest::newRow("selectedEnvironment")
            << "selectedEnvironment" << T::String << QVariant() << none << none;
        QTest::newRow("selectedFont")
            << "selectedFont" << T::String << QVariant(QStringLiteral("JetBrains Mono")) << none << none;
        QTest::newRow("fontSize") << "fontSize" << T::Double << QVariant(13.0) << 6.0 << 18.0;
        QTest::newRow("mapSize") << "mapSize" << T::Double << QVariant(12.0) << 6.0 << 24.0;
        QTest::newRow("uiScale") << "uiScale" << T::Double << QVariant(1.0) << 0.75 << 1.75;
        QTest::newRow("allAudioEnabled") << "allAudioEnabled" << T::Bool << QVariant(true) << none << none;
        QTest::newRow("musicEnabled") << "musicEnabled" << T::Bool << QVariant(true) << none << none;
        QTest::newRow("musicVolume") << "musicVolume" << T::Double << QVariant(0.5) << 0.0 << 1.0;
        QTest::newRow("ambientEnabled") << "ambientEnabled" << T::Bool << QVariant(true) << none << none;
        QTest::newRow("ambientVolume") << "ambientVolume" << T::Double << QVariant(0.2) << 0.0 << 1.0;
        QTest::newRow("sfxEnabled") << "sfxEnabled" << T::Bool << QVariant(true) << none << none;
        QTest::newRow("sfxVolume") << "sfxVolume" << T::Double << QVariant(0.35) << 0.0 << 1.0;
        QTest::newRow("voiceEnabled") << "voiceEnabled" << T::Bool << QVariant(false) << none << none;
        QTest::newRow("voicePushKey")
            << "voicePushKey" << T::String << QVariant(QStringLiteral("Alt Left")) << none << none;
        QTest::newRow("voiceAlwaysListen")
            << "voiceAlwaysListen" << T::Bool << QVariant(false) << none << none;
        QTest::newRow("logSessions") << "logSessions" << T::Bool << QVariant(false) << none << none;
    }
    void everyKeyWithItsDefaultAndRange() {
        QFETCH(QString, key);
        QFETCH(SettingEntry::Type, type);
        QFETCH(QVariant, defaultValue);
        QFETCH(double, min);
        QFETCH(double, max);
        const SettingEntry* entry = UserSettings::entry(key);
        QVERIFY(entry);
        QCOMPARE(entry->type, type);
        QCOMPARE(entry->defaultValue, defaultValue);
        // A key has a range exactly when the row gives a real min; the bounds are compared only
        // then.
        QCOMPARE(entry->range.has_value(), !std::isnan(min));
        if (entry->range) {
            QCOMPARE(entry->range->min, min);
            QCOMPARE(entry->range->max, max);
        }
        // An empty store gives the default.
        PreferenceStore store(path());
        QCOMPARE(UserSettings::load(store).value(key), defaultValue);
    }

    // The whole list is compared, so the count of keys, 18, and their order are both fixed.
    void theTableHoldsExactlyTheStoredKeys() {
        QStringList keys;
        for (const SettingEntry& s : UserSettings::entries())
            keys << s.key;
        QCOMPARE(keys, (QStringList{"ui_fullscreen", "ui_combine_main_combat", "selectedEnvironment",
                                    "selectedFont", "fontSize", "mapSize", "uiScale", "allAudioEnabled",
                                    "musicEnabled", "musicVolume", "ambientEnabled", "ambientVolume",
                                    "sfxEnabled", "sfxVolume", "voiceEnabled", "voicePushKey",
                                    "voiceAlwaysListen", "logSessions"}));
    }

    // Stored JSON for one key and what loading makes of it.
    void damagedValues_data() {
        // Numbers are kept only inside the closed range, so 1.75 stays, while 0.7, 0, 1e300 and
        // -1.5 give the default.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QVariant>("loaded");
        QTest::newRow("scale in range") << "uiScale" << QByteArray("1.25") << QVariant(1.25);
        QTest::newRow("scale at the top") << "uiScale" << QByteArray("1.75") << QVariant(1.75);
        // A JSON integer counts as a number: 1 loads as 1.0 and 16 as 16.0.
        QTest::newRow("scale as integer") << "uiScale" << QByteArray("1") << QVariant(1.0);
        QTest::newRow("scale zero") << "uiScale" << QByteArray("0") << QVariant(1.0);
        QTest::newRow("scale huge") << "uiScale" << QByteArray("1e300") << QVariant(1.0);
        QTest::newRow("scale negative") << "uiScale" << QByteArray("-1.5") << QVariant(1.0);
        QTest::newRow("scale just below") << "uiScale" << QByteArray("0.7") << QVariant(1.0);
        // Strings, null, booleans and objects stored for a numeric key all give its default.
        QTest::newRow("scale as text") << "uiScale" << QByteArray("\"1.5\"") << QVariant(1.0);
        QTest::newRow("scale null") << "uiScale" << QByteArray("null") << QVariant(1.0);
        QTest::newRow("font size in range") << "fontSize" << QByteArray("16.0") << QVariant(16.0);
        QTest::newRow("font size 100") << "fontSize" << QByteArray("100") << QVariant(13.0);
        QTest::newRow("font size 2") << "fontSize" << QByteArray("2") << QVariant(13.0);
        QTest::newRow("font size bool") << "fontSize" << QByteArray("true") << QVariant(13.0);
        QTest::newRow("map size huge") << "mapSize" << QByteArray("4000") << QVariant(12.0);
        QTest::newRow("map size in range") << "mapSize" << QByteArray("16") << QVariant(16.0);
        QTest::newRow("music loud") << "musicVolume" << QByteArray("1.5") << QVariant(0.5);
        QTest::newRow("music silent") << "musicVolume" << QByteArray("0") << QVariant(0.0);
        QTest::newRow("music full") << "musicVolume" << QByteArray("1.0") << QVariant(1.0);
        QTest::newRow("ambience negative") << "ambientVolume" << QByteArray("-0.1") << QVariant(0.2);
        QTest::newRow("effects as object") << "sfxVolume" << QByteArray("{\"v\":1}") << QVariant(0.35);
        QTest::newRow("fullscreen off") << "ui_fullscreen" << QByteArray("false") << QVariant(false);
        // Booleans load only from JSON true or false; 0, 1 and the string "false" give the
        // default.
        QTest::newRow("fullscreen as number") << "ui_fullscreen" << QByteArray("0") << QVariant(true);
        QTest::newRow("combine as text")
            << "ui_combine_main_combat" << QByteArray("\"false\"") << QVariant(true);
        QTest::newRow("audio off") << "allAudioEnabled" << QByteArray("false") << QVariant(false);
        QTest::newRow("voice as number") << "voiceEnabled" << QByteArray("1") << QVariant(false);
        // A font name of only spaces gives the default, yet an empty push-key string below loads
        // as an empty string.
        QTest::newRow("font blank") << "selectedFont" << QByteArray("\"  \"")
                                    << QVariant(QStringLiteral("JetBrains Mono"));
        QTest::newRow("font as number")
            << "selectedFont" << QByteArray("12") << QVariant(QStringLiteral("JetBrains Mono"));
        QTest::newRow("font named") << "selectedFont" << QByteArray("\"Cinzel\"")
                                    << QVariant(QStringLiteral("Cinzel"));
        QTest::newRow("push key empty") << "voicePushKey" << QByteArray("\"\"") << QVariant(QString());
        QTest::newRow("push key as bool")
            << "voicePushKey" << QByteArray("true") << QVariant(QStringLiteral("Alt Left"));
        QTest::newRow("environment") << "selectedEnvironment" << QByteArray("\"Dev_9998_LiveIP\"")
                                     << QVariant(QStringLiteral("Dev_9998_LiveIP"));
        // A number stored for the environment loads as the empty default QVariant.
        QTest::newRow("environment as number") << "selectedEnvironment" << QByteArray("3") << QVariant();
    }
    void damagedValues() {
        QFETCH(QString, key);
        QFETCH(QByteArray, stored);
        QFETCH(QVariant, loaded);
        // Builds a one-key object, for example {"uiScale":1e300}.
        writeStoreFile(path(), "{\"" + key.toUtf8() + "\":" + stored + "}");
        PreferenceStore store(path());
        QCOMPARE(UserSettings::load(store).value(key), loaded);
    }

    // A store where everything is wrong still gives a whole, usable set of defaults.
    void aStoreOfGarbageGivesTheDefaults() {
        // Every key here holds a wrong kind or an out-of-range number, and keys left out load
        // their defaults, so the whole loaded struct must equal the defaults.
        writeStoreFile(path(), R"({"ui_fullscreen":"yes","ui_combine_main_combat":2,"selectedFont":false,
            "fontSize":-3,"mapSize":0,"uiScale":1e308,"allAudioEnabled":null,"musicVolume":9,"ambientVolume":"loud",
            "sfxVolume":[1],"voiceEnabled":"on","voicePushKey":7,"voiceAlwaysListen":{}})");
        PreferenceStore store(path());
        QCOMPARE(UserSettings::load(store), UserSettings());
    }

    void saveWritesEveryKeyButTheTwoThatStoreThemselves() {
        PreferenceStore store(path());
        // The fullscreen switch stores its own value; it is false here while s below says true.
        store.setBool(QStringLiteral("ui_fullscreen"), false);
        UserSettings s;
        s.fullscreen = true;
        s.selectedEnvironment = QStringLiteral("Dev_9998_LiveIP");
        s.fontSize = 15;
        s.uiScale = 1.5;
        s.audio.musicVolume = 0.8;
        s.voicePushKey = QStringLiteral("F9");
        // save writes the keys from s but reads ui_fullscreen back from the store into s instead
        // of writing it, and leaves selectedEnvironment out.
        s.save(store);
        // The switch's own stored value wins.
        QCOMPARE(s.fullscreen, false);
        QVERIFY(!store.contains(QStringLiteral("selectedEnvironment")));

        QFile f(path());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray json = f.readAll();
        // The 16 written keys, which are the 18 from the table minus the two kept out of save;
        // they must appear in the file in this order.
        const QStringList order{"ui_combine_main_combat",
                                "selectedFont",
                                "fontSize",
                                "mapSize",
                                "uiScale",
                                "allAudioEnabled",
                                "musicEnabled",
                                "musicVolume",
                                "ambientEnabled",
                                "ambientVolume",
                                "sfxEnabled",
                                "sfxVolume",
                                "voiceEnabled",
                                "voicePushKey",
                                "voiceAlwaysListen",
                                "logSessions"};
        qsizetype last = -1;
        for (const QString& key : order) {
            // Searching for the quoted name keeps one key from matching inside a longer one.
            const qsizetype at = json.indexOf("\"" + key.toUtf8() + "\"");
            // Each key must come after the one before; a missing key gives -1 and fails as well.
            QVERIFY2(at > last, qPrintable(key));
            last = at;
        }
        // Numbers stay numbers with their fraction; everything comes back as it was.
        PreferenceStore reread(path());
        // fontSize was set as 15 and must read back as a number through getDouble.
        QCOMPARE(reread.getDouble(QStringLiteral("fontSize")), std::optional<double>(15.0));
        UserSettings back = UserSettings::load(reread);
        QCOMPARE(back.uiScale, 1.5);
        QCOMPARE(back.audio.musicVolume, 0.8);
        QCOMPARE(back.voicePushKey, QStringLiteral("F9"));
        QCOMPARE(back.fullscreen, false);
    }

    void workingCopyCarriesTheNineValues() {
        UserSettings s;
        s.fontSize = 9;
        s.uiScale = 1.35;
        s.audio.musicVolume = 0.1;
        s.audio.allEnabled = false;
        s.audio.ambientVolume = 0.9;
        s.audio.sfxVolume = 0.6;
        s.voiceEnabled = true;
        s.voicePushKey = QStringLiteral("F10");
        s.voiceAlwaysListen = true;
        // from() takes the nine values that have controls in the dialog; applyTo writes only those
        // into another settings object.
        const SettingsWorkingCopy copy = SettingsWorkingCopy::from(s);
        UserSettings target;
        // Fields set on the target alone show that applyTo leaves the fields without a control
        // untouched.
        target.combineMainCombat = false;
        target.mapSize = 20;
        copy.applyTo(target);
        // The nine values move; the settings without a control stay as they were.
        QCOMPARE(target.fontSize, 9.0);
        QCOMPARE(target.uiScale, 1.35);
        QCOMPARE(target.audio.musicVolume, 0.1);
        QCOMPARE(target.audio.allEnabled, false);
        QCOMPARE(target.audio.ambientVolume, 0.9);
        QCOMPARE(target.audio.sfxVolume, 0.6);
        QCOMPARE(target.voiceEnabled, true);
        QCOMPARE(target.voicePushKey, QStringLiteral("F10"));
        QCOMPARE(target.voiceAlwaysListen, true);
        QCOMPARE(target.combineMainCombat, false);
        QCOMPARE(target.mapSize, 20.0);
        // Fullscreen is true here only because it is the default in both objects; the copy does
        // not carry it.
        QCOMPARE(target.fullscreen, true);
    }

    void controlSteps_data() {
        // The which column picks the range on the line that builds r below.
        QTest::addColumn<int>("which"); // 0 scale, 1 volume, 2 font size
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("step");
        QTest::addColumn<double>("back");
        QTest::newRow("scale bottom") << 0 << 0.75 << 0 << 0.75;
        QTest::newRow("scale one") << 0 << 1.0 << 5 << 1.0;
        QTest::newRow("scale top") << 0 << 1.75 << 20 << 1.75;
        // Scale steps are 0.05 from 0.75: (1.27 − 0.75) / 0.05 = 10.4, which maps to step 10 and
        // back to 1.25.
        QTest::newRow("scale between steps") << 0 << 1.27 << 10 << 1.25;
        QTest::newRow("volume default music") << 1 << 0.5 << 10 << 0.5;
        QTest::newRow("volume default effects") << 1 << 0.35 << 7 << 0.35;
        // 3.0 lies above the volume range, maps to the top step 20 and comes back as 1.0.
        QTest::newRow("volume above") << 1 << 3.0 << 20 << 1.0;
        QTest::newRow("font 6") << 2 << 6.0 << 0 << 6.0;
        // Font sizes step by 1 from 6, so 13 is step 7 and 18 is step 12.
        QTest::newRow("font 13") << 2 << 13.0 << 7 << 13.0;
        QTest::newRow("font 18") << 2 << 18.0 << 12 << 18.0;
    }
    void controlSteps() {
        QFETCH(int, which);
        QFETCH(double, value);
        QFETCH(int, step);
        QFETCH(double, back);
        const SettingRange r = which == 0 ? kUiScaleRange : which == 1 ? kVolumeRange : kFontSizeRange;
        // stepOf turns a value into its step index and valueAt turns the index back, so together
        // they snap and clamp any value.
        QCOMPARE(r.stepOf(value), step);
        QCOMPARE(r.valueAt(step), back);
    }
};

QTEST_GUILESS_MAIN(UserSettingsTest)
#include "user_settings_test.moc"
