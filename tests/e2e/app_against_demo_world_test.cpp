// The real programs: quenlor_app (offscreen) against quenlor_demo_server on loopback.
#include "support/app_process.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

using quenlor::test::DemoWorldSession;

namespace {

// Our own lines on a process's standard error, those that begin with the program's name.
QStringList hostLines(QProcess& process) {
    QStringList ours;
    for (const QString& l : QString::fromUtf8(process.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts))
        if (l.startsWith(QStringLiteral("quenlor_app:")))
            ours << l;
    return ours;
}

// The states of the loopback TCP connections made to `port` (the client's side of them), as the
// kernel lists them: "01" established, "08" close-wait. Close-wait is set by the kernel when the far
// end goes; only the program holding the socket ends it, by handling the goodbye.
QStringList clientSocketStates(quint16 port) {
    QFile table(QStringLiteral("/proc/net/tcp"));
    QStringList states;
    if (!table.open(QIODevice::ReadOnly))
        return states;
    const QByteArray remote = ':' + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    for (const QByteArray& line : table.readAll().split('\n')) {
        // sl local_address rem_address st ...
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 3 && fields[2].endsWith(remote))
            states << QString::fromLatin1(fields[3]);
    }
    return states;
}

} // namespace

class AppAgainstDemoWorldTest : public QObject {
    Q_OBJECT
private slots:
    void helloFirstThenCommandsAndSurvivesServerStop() {
        DemoWorldSession s;
        s.seedAssetPack();
        QVERIFY(s.startServer());
        QVERIFY(s.startApp());
        // The hello first, then the client's own requests (the map request after the first status).
        QTRY_VERIFY_WITH_TIMEOUT(s.received().size() >= 2, 30000);
        const QStringList recv = s.received();
        QCOMPARE(recv.first(), QStringLiteral("[RECV] __CLIENT__ WINDOWS"));
        QVERIFY2(recv.at(1).endsWith(QStringLiteral("\\n")), qPrintable(recv.join(u'|')));

        // The server goes away mid-session: the client handles the lost connection and keeps running.
        QVERIFY2(clientSocketStates(s.port).contains(QStringLiteral("01")),
                 qPrintable(clientSocketStates(s.port).join(u' ')));
        s.server.terminate();
        QVERIFY(s.server.waitForFinished(5000));
        QTRY_VERIFY_WITH_TIMEOUT(!clientSocketStates(s.port).contains(QStringLiteral("08")), 30000);
        QCOMPARE(s.app.state(), QProcess::Running);
        s.appOut.pump();
        // And it still answers: asked to end, it ends as a running program does.
        QVERIFY(s.endApp());
        QCOMPARE(s.app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(s.app.exitCode(), 0);
    }

    void corruptPreferencesAreKeptAsideAndPlayGoesOn() {
        DemoWorldSession s;
        QVERIFY(QDir().mkpath(QDir(s.dataDir()).filePath(QStringLiteral("quenlor_assets"))));
        QVERIFY(QDir().mkpath(s.configDir()));
        QFile prefs(QDir(s.configDir()).filePath(QStringLiteral("preferences.json")));
        QVERIFY(prefs.open(QIODevice::WriteOnly));
        prefs.write("{\"ui_fullscreen\": tru");
        prefs.close();
        QVERIFY(s.startServer());
        QVERIFY(s.startApp());
        // The broken file is kept aside and the client starts from defaults; the pack marker lived in
        // that file, so the client now asks for the pack again instead of stopping.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(prefs.fileName() + QStringLiteral(".bad")), 30000);
        QCOMPARE(s.app.state(), QProcess::Running);
        // It still answers: asked to end, it ends as a running program does.
        QVERIFY(s.endApp());
        QCOMPARE(s.app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(s.app.exitCode(), 0);
        QFile bad(prefs.fileName() + QStringLiteral(".bad"));
        QVERIFY(bad.open(QIODevice::ReadOnly));
        QCOMPARE(bad.readAll(), QByteArray("{\"ui_fullscreen\": tru"));
    }

    void missingClientLibraryEndsWithOneClearLine() {
        QTemporaryDir dir;
        const QString copy = QDir(dir.path()).filePath(QStringLiteral("quenlor_app"));
        QVERIFY(QFile::copy(QDir(quenlor::test::binDir()).filePath(QStringLiteral("quenlor_app")), copy));
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
        QProcess app;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        app.setProcessEnvironment(env);
        app.start(copy, {});
        QVERIFY(app.waitForFinished(20000));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 1);
        const QStringList ours = hostLines(app);
        QCOMPARE(ours.size(), 1);
        QVERIFY(ours.first().contains(QStringLiteral("app.so")));
    }

    void noWindowSystemEndsWithOneClearLine() {
        QProcess app;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-window-system"));
        app.setProcessEnvironment(env);
        app.start(QDir(quenlor::test::binDir()).filePath(QStringLiteral("quenlor_app")), {});
        QVERIFY(app.waitForFinished(20000));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 1);
        const QStringList ours = hostLines(app);
        QCOMPARE(ours.size(), 1);
        QVERIFY2(ours.first().contains(QStringLiteral("cannot create the main window")), qPrintable(ours.first()));
    }

    void closingTheWindowEndsWithZero() {
        DemoWorldSession s;
        s.seedAssetPack();
        QVERIFY(s.startServer());
        // Arguments are handed to the client, which does not read them.
        QVERIFY(s.startApp({QStringLiteral("--unused"), QStringLiteral("caf\u00e9")}));
        QTRY_VERIFY_WITH_TIMEOUT(!s.received().isEmpty(), 30000);
        // The desktop asks the program to end: the window closes as by its close button.
        QVERIFY(s.endApp());
        QCOMPARE(s.app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(s.app.exitCode(), 0);
        QVERIFY(hostLines(s.app).isEmpty());
    }
};

QTEST_GUILESS_MAIN(AppAgainstDemoWorldTest)
#include "app_against_demo_world_test.moc"
