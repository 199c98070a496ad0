// The real programs: quenlor_app (offscreen) against quenlor_demo_server on loopback.
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Collects a process's standard output line by line.
struct LineReader {
    QProcess* process;
    QStringList lines;
    QByteArray partial;
    void pump() {
        partial += process->readAllStandardOutput();
        qsizetype nl;
        while ((nl = partial.indexOf('\n')) >= 0) {
            lines << QString::fromUtf8(partial.left(nl));
            partial.remove(0, nl + 1);
        }
    }
    QStringList matching(const QString& prefix) {
        pump();
        QStringList out;
        for (const QString& l : lines)
            if (l.startsWith(prefix))
                out << l;
        return out;
    }
};

class Session {
public:
    QTemporaryDir home;
    QProcess server;
    QProcess app;
    LineReader serverOut{&server, {}, {}};
    LineReader appOut{&app, {}, {}};
    quint16 port = quenlor::test::unusedPort();

    QString configDir() const { return QDir(home.path()).filePath(QStringLiteral("config/Quenlor/Quenlor Zerode")); }
    QString dataDir() const { return QDir(home.path()).filePath(QStringLiteral("data/Quenlor/Quenlor Zerode")); }

    // As after a finished download: the marker and the install folder.
    void seedAssetPack(const QByteArray& extraPrefs = {}) {
        QDir().mkpath(QDir(dataDir()).filePath(QStringLiteral("quenlor_assets")));
        QDir().mkpath(configDir());
        QFile prefs(QDir(configDir()).filePath(QStringLiteral("preferences.json")));
        prefs.open(QIODevice::WriteOnly);
        prefs.write("{\"quenlor_assets_installed_version\":\"1.0\"" + extraPrefs + "}");
    }

    bool startServer() {
        server.setProgram(QDir(quenlor::test::binDir()).filePath(QStringLiteral("quenlor_demo_server")));
        server.setArguments({QStringLiteral("--port"), QString::number(port)});
        server.start();
        if (!server.waitForStarted(10000))
            return false;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 15000) {
            server.waitForReadyRead(200);
            if (!serverOut.matching(QStringLiteral("[DEMO] listening")).isEmpty())
                return true;
        }
        return false;
    }

    bool startApp() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(home.path()).filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), QDir(home.path()).filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("QUENLOR_SERVER_URL"), QStringLiteral("ws://127.0.0.1:%1/").arg(port));
        app.setProcessEnvironment(env);
        app.setProgram(QDir(quenlor::test::binDir()).filePath(QStringLiteral("quenlor_app")));
        app.start();
        return app.waitForStarted(10000);
    }

    QStringList received() { return serverOut.matching(QStringLiteral("[RECV] ")); }

    ~Session() {
        for (QProcess* p : {&app, &server}) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(5000))
                    p->kill();
                p->waitForFinished(2000);
            }
        }
    }
};

} // namespace

class AppAgainstDemoWorldTest : public QObject {
    Q_OBJECT
private slots:
    void helloFirstThenCommandsAndSurvivesServerStop() {
        Session s;
        s.seedAssetPack();
        QVERIFY(s.startServer());
        QVERIFY(s.startApp());
        // The hello first, then the client's own requests (the map request after the first status).
        QTRY_VERIFY_WITH_TIMEOUT(s.received().size() >= 2, 30000);
        const QStringList recv = s.received();
        QCOMPARE(recv.first(), QStringLiteral("[RECV] __CLIENT__ WINDOWS"));
        QVERIFY2(recv.at(1).endsWith(QStringLiteral("\\n")), qPrintable(recv.join(u'|')));

        // The server goes away mid-session: the client keeps running.
        s.server.terminate();
        QVERIFY(s.server.waitForFinished(5000));
        QTest::qWait(1500);
        QCOMPARE(s.app.state(), QProcess::Running);
        s.appOut.pump();
        s.app.terminate();
        QVERIFY(s.app.waitForFinished(10000));
    }

    void corruptPreferencesAreKeptAsideAndPlayGoesOn() {
        Session s;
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
        QTest::qWait(1500);
        QCOMPARE(s.app.state(), QProcess::Running);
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
        QCOMPARE(app.exitCode(), 1);
        const QStringList err = QString::fromUtf8(app.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
        QStringList ours;
        for (const QString& l : err)
            if (l.startsWith(QStringLiteral("quenlor_app:")))
                ours << l;
        QCOMPARE(ours.size(), 1);
        QVERIFY(ours.first().contains(QStringLiteral("app.so")));
    }
};

QTEST_GUILESS_MAIN(AppAgainstDemoWorldTest)
#include "app_against_demo_world_test.moc"
