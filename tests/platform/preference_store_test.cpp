/*
 * Exercises PreferenceStore, a key/value store kept as a JSON file. A second store opened on the
 * same path stands for the next start of the program. The tests check that typed values survive a
 * reload and that a file that does not parse, or is not an object, is moved aside as ".bad". They
 * also check that the ".last" copy restores lost values, and that a Batch holds back the write
 * until the outermost group ends. Each test works in its own temporary directory, so no file
 * carries over from one test to another.
 */
#include "platform/preference_store.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using quenlor::platform::PreferenceStore;

class PreferenceStoreTest : public QObject {
    Q_OBJECT
  private slots:
    void typedValuesSurviveAReload() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("preferences.json"));
        {
            PreferenceStore store(path);
            QVERIFY(store.setBool(QStringLiteral("ui_fullscreen"), false));
            QVERIFY(store.setInt(QStringLiteral("layoutVersion"), 3));
            QVERIFY(store.setDouble(QStringLiteral("fontSize"), 13.0));
            QVERIFY(store.setDouble(QStringLiteral("uiScale"), 1.25));
            QVERIFY(
                store.setString(QStringLiteral("selectedEnvironment"), QStringLiteral("Dev_9998_LiveIP")));
            QVERIFY(store.setString(QStringLiteral("gone"), QStringLiteral("x")));
            // Setting a key and then removing it checks that the removal reaches the file, not
            // just memory.
            QVERIFY(store.remove(QStringLiteral("gone")));
        }
        PreferenceStore store(path);
        QCOMPARE(store.getBool(QStringLiteral("ui_fullscreen")), std::optional<bool>(false));
        QCOMPARE(store.getInt(QStringLiteral("layoutVersion")), std::optional<qint64>(3));
        // A whole double stays a double (13.0, not 13) across the file.
        QCOMPARE(store.getDouble(QStringLiteral("fontSize")), std::optional<double>(13.0));
        // A double is not read as an int, even when it is whole.
        QVERIFY(!store.getInt(QStringLiteral("fontSize")));
        QCOMPARE(store.getDouble(QStringLiteral("uiScale")), std::optional<double>(1.25));
        QCOMPARE(store.getString(QStringLiteral("selectedEnvironment")),
                 std::optional<QString>(QStringLiteral("Dev_9998_LiveIP")));
        QVERIFY(!store.contains(QStringLiteral("gone")));
        // Another kind reads as absent.
        QVERIFY(!store.getBool(QStringLiteral("selectedEnvironment")));
        QVERIFY(!store.getString(QStringLiteral("ui_fullscreen")));
    }

    void corruptFileIsKeptAsideAndDefaultsApply() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("preferences.json"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A torn file written before any save, so no good copy exists to restore from.
        f.write("{\"ui_fullscreen\": fal");
        f.close();
        PreferenceStore store(path);
        QVERIFY(!store.getBool(QStringLiteral("ui_fullscreen")));
        QVERIFY(QFile::exists(path + QStringLiteral(".bad")));
        // The torn file is moved to ".bad", not copied, so the path is empty until the next save.
        QVERIFY(!QFile::exists(path));
        // The first save after the failed read writes a fresh file at the path and leaves the
        // ".bad" file as it was, as checked at the end.
        QVERIFY(store.setBool(QStringLiteral("ui_fullscreen"), true));
        PreferenceStore again(path);
        QCOMPARE(again.getBool(QStringLiteral("ui_fullscreen")), std::optional<bool>(true));
        QFile bad(path + QStringLiteral(".bad"));
        QVERIFY(bad.open(QIODevice::ReadOnly));
        QCOMPARE(bad.readAll(), QByteArray("{\"ui_fullscreen\": fal"));
    }

    // A torn or garbled file loses nothing: the copy kept by the last good save comes back.
    void aCorruptFileIsRestoredFromTheLastGoodCopy() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("preferences.json"));
        {
            PreferenceStore store(path);
            QVERIFY(store.setString(QStringLiteral("assetsVersion"), QStringLiteral("1.0")));
            QVERIFY(store.setDouble(QStringLiteral("uiScale"), 1.25));
        }
        QFile f(path);
        // Two good saves have run; now the file is overwritten with torn text, as a kill during a
        // write might leave it.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("{\"assetsVersion\": \"1.");
        f.close();
        PreferenceStore store(path);
        QCOMPARE(store.getString(QStringLiteral("assetsVersion")),
                 std::optional<QString>(QStringLiteral("1.0")));
        QCOMPARE(store.getDouble(QStringLiteral("uiScale")), std::optional<double>(1.25));
        // The values come back, yet the torn file is still set aside as ".bad".
        QVERIFY(QFile::exists(path + QStringLiteral(".bad")));
        // The restored values are the file again.
        PreferenceStore again(path);
        QCOMPARE(again.getString(QStringLiteral("assetsVersion")),
                 std::optional<QString>(QStringLiteral("1.0")));
    }

    // Values saved together reach the file together, when the outermost group ends.
    void aBatchWritesItsChangesOnceAtTheEnd() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("preferences.json"));
        PreferenceStore store(path);
        QVERIFY(store.setString(QStringLiteral("kept"), QStringLiteral("yes")));
        QVERIFY(store.setInt(QStringLiteral("gone"), 1));
        // Each call opens a new store on the path, so it reports what the file holds at that
        // moment.
        auto onDisk = [&] { return PreferenceStore(path); };
        {
            // Batches nest: only the end of this outer one writes, and then it writes every change
            // made inside both groups at once.
            const PreferenceStore::Batch outer(store);
            QVERIFY(store.setDouble(QStringLiteral("fontSize"), 15.0));
            {
                const PreferenceStore::Batch inner(store);
                QVERIFY(store.setBool(QStringLiteral("sfxEnabled"), false));
                QVERIFY(store.remove(QStringLiteral("gone")));
            }
            // The inner group's end is not the end of the save.
            QVERIFY(!onDisk().contains(QStringLiteral("sfxEnabled")));
            QVERIFY(!onDisk().contains(QStringLiteral("fontSize")));
            // The removal is held back too, so "gone" is still in the file.
            QVERIFY(onDisk().contains(QStringLiteral("gone")));
            // The store itself reads its own changes at once.
            QCOMPARE(store.getDouble(QStringLiteral("fontSize")), std::optional<double>(15.0));
        }
        const PreferenceStore after = onDisk();
        QCOMPARE(after.getDouble(QStringLiteral("fontSize")), std::optional<double>(15.0));
        QCOMPARE(after.getBool(QStringLiteral("sfxEnabled")), std::optional<bool>(false));
        QVERIFY(!after.contains(QStringLiteral("gone")));
        QCOMPARE(after.getString(QStringLiteral("kept")), std::optional<QString>(QStringLiteral("yes")));
        // The copy beside the file follows it.
        QFile::remove(path);
        // Putting ".last" in place of the file shows that the batch's write also refreshed that
        // copy, since it holds the value set inside the inner group.
        QVERIFY(QFile::copy(path + QStringLiteral(".last"), path));
        QCOMPARE(onDisk().getBool(QStringLiteral("sfxEnabled")), std::optional<bool>(false));
    }

    void aFileThatIsNotAnObjectCountsAsCorrupt() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("preferences.json"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // This is valid JSON, but it is an array, not an object.
        f.write("[1,2,3]");
        f.close();
        PreferenceStore store(path);
        QVERIFY(QFile::exists(path + QStringLiteral(".bad")));
    }
};

QTEST_GUILESS_MAIN(PreferenceStoreTest)
#include "preference_store_test.moc"
