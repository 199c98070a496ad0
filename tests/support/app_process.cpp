/*
 * Runs the real client program against a demo server process on loopback for end-to-end tests.
 * DemoWorldSession picks an unused port, starts the server and waits for its listening line. It
 * then starts the app with the offscreen Qt platform, XDG folders inside its temporary home, and
 * QUENLOR_SERVER_URL pointed at that port. LineReader gathers each process's standard output into
 * whole lines that tests search by prefix. endApp sends the termination request only once the app
 * has its own handler for it, and the destructor ends whatever is still running.
 */
#include "support/app_process.h"

#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTest>
#include <csignal>

namespace quenlor::test {

namespace {

// Whether a running process has its own handler for the end request (the kernel lists the caught
// signals in the process's status).
bool catchesTermination(qint64 pid) {
    // Reads the Linux proc status file; if it cannot be opened, for instance because the process
    // has gone, the answer is false.
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    // SigCgt is a hex mask in which bit n-1 stands for signal n, so shifting by SIGTERM-1 isolates
    // the termination signal's bit.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
}

} // namespace

// Appends whatever output is available and splits off complete lines; a trailing piece with no
// newline waits in partial for more output.
void LineReader::pump() {
    partial += process->readAllStandardOutput();
    qsizetype nl;
    while ((nl = partial.indexOf('\n')) >= 0) {
        lines << QString::fromUtf8(partial.left(nl));
        partial.remove(0, nl + 1);
    }
}

// Reads new output first and then searches every line kept so far, so earlier matches are returned
// again on each call.
QStringList LineReader::matching(const QString& prefix) {
    pump();
    QStringList out;
    for (const QString& l : lines)
        if (l.startsWith(prefix))
            out << l;
    return out;
}

// An empty program path means the quenlor_app found in the test binary folder.
DemoWorldSession::DemoWorldSession(QString appProgram)
    : port(unusedPort()),
      m_appProgram(appProgram.isEmpty() ? QDir(binDir()).filePath(QStringLiteral("quenlor_app"))
                                        : std::move(appProgram)) {}

// Each process still running gets terminate, up to 5 s to finish, and then kill.
DemoWorldSession::~DemoWorldSession() {
    for (QProcess* p : {&app, &server}) {
        if (p->state() != QProcess::NotRunning) {
            p->terminate();
            if (!p->waitForFinished(5000))
                p->kill();
            p->waitForFinished(2000);
        }
    }
}

QString DemoWorldSession::configDir() const {
    return QDir(home.path()).filePath(QStringLiteral("config/Quenlor/Quenlor Zerode"));
}

QString DemoWorldSession::dataDir() const {
    return QDir(home.path()).filePath(QStringLiteral("data/Quenlor/Quenlor Zerode"));
}

// extraPrefs is spliced inside the JSON object after the version marker, so a non-empty value must
// begin with a comma to keep the file valid.
void DemoWorldSession::seedAssetPack(const QByteArray& extraPrefs) {
    QDir().mkpath(QDir(dataDir()).filePath(QStringLiteral("quenlor_assets")));
    QDir().mkpath(configDir());
    QFile prefs(QDir(configDir()).filePath(QStringLiteral("preferences.json")));
    prefs.open(QIODevice::WriteOnly);
    prefs.write("{\"quenlor_assets_installed_version\":\"1.0\"" + extraPrefs + "}");
}

bool DemoWorldSession::startServer() {
    server.setProgram(QDir(binDir()).filePath(QStringLiteral("quenlor_demo_server")));
    server.setArguments({QStringLiteral("--port"), QString::number(port)});
    server.start();
    if (!server.waitForStarted(10000))
        return false;
    // Each wait ends with the server's next output; only a silent or ended server runs into the bound.
    while (serverOut.matching(QStringLiteral("[DEMO] listening")).isEmpty())
        if (!server.waitForReadyRead(30000))
            return false;
    return true;
}

// The URL uses the session's port, so startServer should have run for the app to find the demo
// world there.
bool DemoWorldSession::startApp(const QStringList& arguments) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(home.path()).filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), QDir(home.path()).filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("QUENLOR_SERVER_URL"), QStringLiteral("ws://127.0.0.1:%1/").arg(port));
    app.setProcessEnvironment(env);
    app.setProgram(m_appProgram);
    app.setArguments(arguments);
    app.start();
    return app.waitForStarted(10000);
}

QStringList DemoWorldSession::received() {
    return serverOut.matching(QStringLiteral("[RECV] "));
}

bool DemoWorldSession::endApp(int timeoutMs) {
    if (app.state() == QProcess::NotRunning)
        return true;
    // Sent before the program listens for it (while it starts), the request would kill it rather
    // than close its window.
    if (!QTest::qWaitFor(
            [this] { return app.state() == QProcess::NotRunning || catchesTermination(app.processId()); },
            timeoutMs))
        return false;
    // The app has either ended already or installed its own handler, so terminate now asks it to
    // close rather than killing it.
    app.terminate();
    return app.waitForFinished(timeoutMs);
}

} // namespace quenlor::test
