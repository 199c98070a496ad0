// The preference store against a real process killed mid-save: whatever moment the kill lands on, the
// next start reads a file that parses and holds one whole set of settings and one whole layout.
#include "platform/preference_store.h"
#include "saved_state_sets.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace quenlor;

namespace {

// Which of the two sets the layout read back from the store is, or -1 for neither (a mix of both, or
// something missing).
int layoutSetOf(platform::PreferenceStore& store) {
    PanelLayout layout;
    PanelLayoutPrefs(store).load(layout);
    for (int which : {0, 1}) {
        const test::SavedStateSet set = test::savedStateSet(which);
        bool all = true;
        for (PanelId id : kPanelOrder) {
            const PanelRect& r = set.rects[panelIndex(id)];
            const auto& px = layout.savedPx(id);
            all = all && px && px->l == r.left && px->t == r.top && px->w == r.width() &&
                  px->h == r.height() && px->hw == set.host.width() && px->hh == set.host.height() &&
                  layout.savedFracs(id) && layout.isLocked(id) == set.locks[panelIndex(id)];
        }
        if (all)
            return which;
    }
    return -1;
}

int settingsSetOf(const platform::PreferenceStore& store) {
    const UserSettings loaded = UserSettings::load(store);
    for (int which : {0, 1})
        if (loaded == test::savedStateSet(which).settings)
            return which;
    return -1;
}

} // namespace

class PreferenceStoreCrashTest : public QObject {
    Q_OBJECT

  private slots:
    void everyKillLeavesOneWholeSetOnDisk() {
        const QString saver = QCoreApplication::applicationDirPath() + QStringLiteral("/preference_saver");
        QVERIFY2(QFile::exists(saver), qPrintable(saver));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("preferences.json"));
        int seen[2][2] = {};

        for (int round = 0; round < 40; ++round) {
            QProcess process;
            process.start(saver, {path});
            QVERIFY2(process.waitForStarted(30000), qPrintable(process.errorString()));
            // Started saving, with both sets written once.
            QByteArray out;
            while (!out.contains("saving\n") && process.state() == QProcess::Running)
                if (process.waitForReadyRead(60000))
                    out += process.readAllStandardOutput();
            QVERIFY2(out.contains("saving\n"), process.readAllStandardError().constData());

            // Any moment: between two writes, inside one, or inside the rename. The pause is random on
            // purpose and waits for nothing: a kill timed by the saver's own progress reports lands
            // at the same point of its work every time.
            QTest::qWait(QRandomGenerator::global()->bounded(40));
            process.kill();
            QVERIFY(process.waitForFinished(30000));
            QCOMPARE(process.exitStatus(), QProcess::CrashExit);

            // The next start.
            platform::PreferenceStore store(path);
            QVERIFY2(!QFile::exists(path + QStringLiteral(".bad")),
                     qPrintable(QStringLiteral("round %1: the file did not parse").arg(round)));
            const int settings = settingsSetOf(store);
            const int layout = layoutSetOf(store);
            QVERIFY2(settings >= 0,
                     qPrintable(QStringLiteral("round %1: the settings are a mix").arg(round)));
            QVERIFY2(layout >= 0, qPrintable(QStringLiteral("round %1: the layout is a mix").arg(round)));
            ++seen[settings][layout];
        }
        qInfo("settings/layout sets found: 0/0 %d, 0/1 %d, 1/0 %d, 1/1 %d", seen[0][0], seen[0][1],
              seen[1][0], seen[1][1]);
    }
};

QTEST_GUILESS_MAIN(PreferenceStoreCrashTest)
#include "preference_store_crash_test.moc"
