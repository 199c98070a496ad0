// The flood bench: the real client program (release build, under Xvfb) against a bench server on
// loopback that pours the coloured stream at 20,000 lines/s, 100,000 lines/s and as fast as the socket
// takes it. Per rate it prints the lines the client handled per second (counted in its debug log,
// which goes to a file as a player's console would take it), its CPU per line, the frames it painted
// per second and the longest of them (its frame probe), how long a typed command takes from its Return
// key (pressed with xdotool) to the server, and its peak memory. A terminal client (tt++ in a detached
// tmux pane) is fed the same stream over raw TCP for its CPU per line in the same run.
//
// Before the pour it measures the client at rest: connected, its ultimate charged (the button
// breathing), nothing arriving; its CPU share then and the frames it paints.
//
//   flood_bench [--app <quenlor_app>] [--seconds <per rate>] [--no-peer] [--idle-seconds <s>] [--idle-only]
#include "flood/client_records.h"
#include "flood/desktop.h"
#include "flood/figures.h"
#include "flood/flood_server.h"
#include "flood/proc_probe.h"
#include "flood/report.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <unistd.h>

using namespace quenlor::bench;

namespace {

constexpr int kProbesPerRate = 4;
// At most this many more while the client works off a backlog after the pour.
constexpr int kBacklogProbes = 4;
constexpr int kFramePeriodMs = 250;
constexpr int kDrainLimitMs = 30000;
constexpr qint64 kPeerRaceMaxLines = 500000;
// From the charging status report to the start of the idle measurement: at least this, then until a
// second in which the client used less than kQuietShare of a core, at most kIdleSettleLimitMs more.
// At rest means no key for a while: the command line's caret stops blinking 10 s after the focus came
// to it, which is about when the report arrives.
constexpr int kIdleSettleMs = 11000;
constexpr double kQuietShare = 0.05;
constexpr int kIdleSettleLimitMs = 30000;

void sleepMs(int ms) {
    waitFor([] { return false; }, ms, std::min(ms, 20));
}

// Waits for a second in which the client used less than kQuietShare of a core, at most
// kIdleSettleLimitMs; returns the milliseconds waited.
double waitForQuietSecond(pid_t pid) {
    const std::int64_t settleStart = steadyClockNs();
    for (double last = runSeconds(pid); msSince(settleStart) < kIdleSettleLimitMs;) {
        sleepMs(1000);
        const double now = runSeconds(pid);
        if (now < 0 || now - last < kQuietShare)
            break;
        last = now;
    }
    return msSince(settleStart);
}

// The client after its start, before it is measured.
struct LaunchedClient {
    QString home;
    QString dataFolder; // the client's per-user data folder (its session logs)
    QString logPath;
    QString framesPath;
    QString window; // xdotool's id of its window; empty when not found
    pid_t pid = 0;
};

class Bench {
  public:
    bool setUp(const QString& appPath, bool withPeer);
    ClientFigures runClient(const Rate& rate, int id, int seconds);
    IdleFigures runIdle(int id, int seconds);
    bool startPeer();
    PeerFigures runPeer(const Rate& rate, int id, int seconds, qint64 maxLines);
    void tearDown();

    QString windowSize;

  private:
    template <typename F> void onServer(F&& f) {
        QMetaObject::invokeMethod(m_server, std::forward<F>(f), Qt::BlockingQueuedConnection);
    }
    // Starts the client on its own settings folder, waits for its connection, greets it and gives its
    // window the whole screen and the keyboard.
    bool launchClient(int id, QProcess& client, LaunchedClient& out, QString* error, bool sessionLog = false);
    bool typeProbe(int probe, std::int64_t* returnNs, double* toolMs);
    std::optional<std::int64_t> arrivalOf(int probe) const;
    void stopClient(QProcess& client);

    QTemporaryDir m_dir;
    QString m_app;
    QString m_tmux;
    QString m_ttpp;
    QThread m_serverThread;
    FloodServer* m_server = nullptr;
    Desktop m_desktop;
    QString m_tmuxSocket;
    pid_t m_tmuxPid = 0;
    pid_t m_ttppPid = 0;
};

bool Bench::setUp(const QString& appPath, bool withPeer) {
    m_app = appPath;
    if (!QFileInfo(m_app).isExecutable()) {
        say(QStringLiteral("ERROR: no client program at %1 (build the release preset first)").arg(m_app));
        return false;
    }
    if (withPeer) {
        m_tmux = findProgram(QStringLiteral("tmux"));
        m_ttpp = findProgram(QStringLiteral("tt++"));
        if (m_tmux.isEmpty() || m_ttpp.isEmpty())
            say(QStringLiteral(
                    "ERROR: missing %1: install tmux and tintin++ (./quenlor bench installs them); "
                    "the peer is left out")
                    .arg(m_tmux.isEmpty() ? QStringLiteral("tmux") : QStringLiteral("tt++")));
    }
    if (!m_dir.isValid()) {
        say(QStringLiteral("ERROR: no temporary folder"));
        return false;
    }

    m_server = new FloodServer;
    m_server->moveToThread(&m_serverThread);
    QObject::connect(&m_serverThread, &QThread::finished, m_server, &QObject::deleteLater);
    m_serverThread.start();
    bool listening = false;
    onServer([&] { listening = m_server->listen(); });
    if (!listening) {
        say(QStringLiteral("ERROR: the bench server cannot listen on loopback"));
        return false;
    }
    if (const QString error = m_desktop.start(m_dir.path()); !error.isEmpty()) {
        say(QStringLiteral("ERROR: ") + error);
        return false;
    }
    return true;
}

std::optional<std::int64_t> Bench::arrivalOf(int probe) const {
    const QString text = QStringLiteral("floodprobe%1").arg(probe);
    for (const Arrival& a : m_server->clientArrivals()) {
        if (a.text.trimmed() == text)
            return a.atNs;
    }
    return std::nullopt;
}

// Types the probe command into whatever has the keyboard, then presses Return: the moment just before
// the key tool is told to press it is the press.
bool Bench::typeProbe(int probe, std::int64_t* returnNs, double* toolMs) {
    std::int64_t at = 0;
    const bool pressed = m_desktop.typeCommand(QStringLiteral("floodprobe%1").arg(probe), &at);
    if (returnNs)
        *returnNs = at;
    if (toolMs)
        *toolMs = msSince(at);
    return pressed;
}

void Bench::stopClient(QProcess& client) {
    if (client.state() == QProcess::NotRunning)
        return;
    const pid_t pid = pid_t(client.processId());
    client.terminate();
    if (!client.waitForFinished(10000)) {
        client.kill();
        client.waitForFinished(3000);
    }
    unregisterChild(pid);
}

bool Bench::launchClient(int id, QProcess& client, LaunchedClient& out, QString* error, bool sessionLog) {
    out.home = m_dir.filePath(QStringLiteral("client-%1").arg(id));
    const QString config = out.home + QStringLiteral("/config/Quenlor/Quenlor Zerode");
    out.dataFolder = out.home + QStringLiteral("/data/Quenlor/Quenlor Zerode");
    const QString& data = out.dataFolder;
    // As after a finished download of the asset pack: the marker and the install folder.
    QDir().mkpath(data + QStringLiteral("/quenlor_assets"));
    QDir().mkpath(config);
    QFile prefs(config + QStringLiteral("/preferences.json"));
    if (prefs.open(QIODevice::WriteOnly))
        prefs.write(sessionLog ? "{\"quenlor_assets_installed_version\":\"1.0\",\"logSessions\":true}"
                               : "{\"quenlor_assets_installed_version\":\"1.0\"}");
    prefs.close();
    out.logPath = out.home + QStringLiteral("/debug.log");
    out.framesPath = out.home + QStringLiteral("/frames.txt");

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_desktop.display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), out.home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), out.home + QStringLiteral("/data"));
    env.insert(QStringLiteral("QUENLOR_SERVER_URL"),
               QStringLiteral("ws://127.0.0.1:%1/").arg(m_server->clientPort()));
    env.insert(QStringLiteral("QUENLOR_ASSET_PACK_URL"), QStringLiteral("http://127.0.0.1:9/assets.zip"));
    env.insert(QStringLiteral("QUENLOR_FRAME_STATS"), out.framesPath);
    m_server->forgetClient();

    client.setProgram(m_app);
    client.setProcessEnvironment(env);
    client.setStandardOutputFile(out.logPath);
    client.setStandardErrorFile(out.home + QStringLiteral("/stderr.log"));
    client.start();
    if (!client.waitForStarted(10000)) {
        *error = QStringLiteral("the client does not start");
        return false;
    }
    out.pid = pid_t(client.processId());
    registerChild(out.pid);

    if (!waitFor([&] { return !m_server->clientArrivals().isEmpty() || client.state() != QProcess::Running; },
                 40000) ||
        client.state() != QProcess::Running) {
        *error = QStringLiteral("the client did not connect (see %1)").arg(out.home);
        return false;
    }
    onServer([&] { m_server->sendWelcome(); });

    // The keyboard goes to the client's window, which fills the screen as the client's own full-screen
    // mode does under a window manager.
    out.window = m_desktop.focusWindowOf(out.pid, 20000);
    if (!out.window.isEmpty())
        if (const QString size = m_desktop.windowSize(out.window); !size.isEmpty())
            windowSize = size;
    return true;
}

IdleFigures Bench::runIdle(int id, int seconds) {
    IdleFigures fig;
    QProcess client;
    LaunchedClient launched;
    struct Stop {
        Bench* bench;
        QProcess& client;
        ~Stop() { bench->stopClient(client); }
    } stop{this, client};
    if (!launchClient(id, client, launched, &fig.error))
        return fig;
    onServer([&] { m_server->sendChargedStatus(); });
    const pid_t pid = launched.pid;
    // The game screen settles: the window is mapped and painted, the status report shown. On a
    // loaded machine the start takes many seconds, so the measurement waits for a quiet second.
    sleepMs(kIdleSettleMs);
    fig.settleSeconds = double(kIdleSettleMs) / 1000.0 + waitForQuietSecond(pid) / 1000.0;
    const double cpuBefore = quenlor::bench::cpuSeconds(pid);
    const double runBefore = runSeconds(pid);
    const long long wakeUpsBefore = contextSwitches(pid);
    const std::int64_t start = steadyClockNs();
    sleepMs(seconds * 1000);
    const std::int64_t end = steadyClockNs();
    fig.cpuSeconds = quenlor::bench::cpuSeconds(pid) - cpuBefore;
    const double runAfter = runSeconds(pid);
    if (runBefore >= 0 && runAfter >= 0)
        fig.runSeconds = runAfter - runBefore;
    const long long wakeUpsAfter = contextSwitches(pid);
    if (wakeUpsBefore >= 0 && wakeUpsAfter >= 0)
        fig.wakeUps = wakeUpsAfter - wakeUpsBefore;
    fig.seconds = double(end - start) / 1e9;
    // The last frame record covers the end.
    sleepMs(kFramePeriodMs + 100);
    ClientFigures frames;
    frameFigures(launched.framesPath, start, end, frames);
    fig.framesPerSecond = frames.framesPerSecond;
    fig.ran = client.state() == QProcess::Running;
    if (!fig.ran)
        fig.error = QStringLiteral("the client ended while idle (see %1)").arg(launched.home);
    return fig;
}

ClientFigures Bench::runClient(const Rate& rate, int id, int seconds) {
    ClientFigures fig;
    QProcess client;
    LaunchedClient launched;
    struct Stop {
        Bench* bench;
        QProcess& client;
        ~Stop() { bench->stopClient(client); }
    } stop{this, client};
    if (!launchClient(id, client, launched, &fig.error, rate.sessionLog))
        return fig;
    const QString& home = launched.home;
    const QString& logPath = launched.logPath;
    const QString& framesPath = launched.framesPath;
    const QString& window = launched.window;
    const pid_t pid = launched.pid;

    // The game screen settles (its fade-in done, so the pour is not measured on top of it), then one
    // probe shows that typed commands reach the server.
    sleepMs(1500);
    waitForQuietSecond(pid);
    const int warmUp = id * 100;
    bool reached =
        typeProbe(warmUp, nullptr, nullptr) && waitFor([&] { return arrivalOf(warmUp).has_value(); }, 10000);
    if (!reached && !window.isEmpty()) {
        // A click on the window gives it the keyboard; the client then puts it in the command line.
        m_desktop.clickInto(window);
        sleepMs(3500);
        reached = typeProbe(warmUp + 1, nullptr, nullptr) &&
                  waitFor([&] { return arrivalOf(warmUp + 1).has_value(); }, 10000);
    }
    if (!reached)
        say(QStringLiteral("  typed commands do not reach the server: no key figures at %1").arg(rate.name));
    sleepMs(500);

    LogFollower log(logPath);
    log.skipToEnd();
    const double cpuBefore = quenlor::bench::cpuSeconds(pid);
    const std::int64_t start = steadyClockNs();
    const int durationMs = seconds * 1000;
    QMetaObject::invokeMethod(m_server, [this, rate, durationMs, id] {
        m_server->startPour(int(FloodServer::Target::Client), rate.linesPerSecond, durationMs, id);
    });

    // Probes spread over the pour.
    QList<std::pair<int, std::int64_t>> pressed;
    for (int k = 1; k <= kProbesPerRate && reached; ++k) {
        const std::int64_t due = start + std::int64_t(durationMs) * k / (kProbesPerRate + 1) * 1'000'000;
        waitFor([&] { return steadyClockNs() >= due; }, durationMs + 1000, 5);
        std::int64_t at = 0;
        double toolMs = 0;
        const int probe = warmUp + 10 + k;
        if (typeProbe(probe, &at, &toolMs)) {
            pressed.append({probe, at});
            fig.keyToolMs << toolMs;
        }
    }

    // The end marker in the log: the client handled the whole pour.
    const QString marker = FloodServer::endMarker(id);
    // A client far behind is given a while, not forever: the bench keeps to a few minutes.
    const int drainLimitMs = durationMs + kDrainLimitMs;
    // While a backlog is still being handled after the pour, the probes go on at the same pace.
    const std::int64_t probeGapNs = std::int64_t(durationMs) / (kProbesPerRate + 1) * 1'000'000;
    std::int64_t nextProbe = start + std::int64_t(durationMs) * 1'000'000 + probeGapNs;
    fig.drained = waitFor(
        [&] {
            log.read();
            if (log.marker() == marker || client.state() != QProcess::Running)
                return true;
            if (reached && fig.probesInBacklog < kBacklogProbes && steadyClockNs() >= nextProbe) {
                std::int64_t at = 0;
                double toolMs = 0;
                const int probe = warmUp + 50 + fig.probesInBacklog;
                if (typeProbe(probe, &at, &toolMs)) {
                    pressed.append({probe, at});
                    fig.keyToolMs << toolMs;
                }
                ++fig.probesInBacklog;
                nextProbe = steadyClockNs() + probeGapNs;
            }
            return false;
        },
        drainLimitMs, 10);
    fig.drained = fig.drained && log.marker() == marker;
    const std::int64_t end = steadyClockNs();
    fig.cpuSeconds = quenlor::bench::cpuSeconds(pid) - cpuBefore;
    fig.peakKb = peakMemoryKb(pid);
    fig.handled = log.lines();
    fig.seconds = double(end - start) / 1e9;
    fig.pour = m_server->pourResult();

    waitFor(
        [&] {
            return std::all_of(pressed.begin(), pressed.end(),
                               [&](const auto& p) { return arrivalOf(p.first).has_value(); });
        },
        10000);
    for (const auto& [probe, at] : pressed) {
        if (const std::optional<std::int64_t> arrived = arrivalOf(probe))
            fig.keyMs << double(*arrived - at) / 1e6;
        else
            ++fig.probesLost;
    }
    // The last frame record covers the end.
    sleepMs(kFramePeriodMs + 100);
    frameFigures(framesPath, start, end, fig);
    fig.ran = client.state() == QProcess::Running;
    if (!fig.ran)
        fig.error = QStringLiteral("the client ended during the flood (see %1)").arg(home);
    if (rate.sessionLog) {
        // The log writes what is left when the program ends.
        stopClient(client);
        qint64 bytes = 0;
        for (const QFileInfo& file : QDir(launched.dataFolder + QStringLiteral("/logs")).entryInfoList(QDir::Files))
            bytes += file.size();
        fig.logBytes = bytes;
    }
    return fig;
}

bool Bench::startPeer() {
    if (m_tmux.isEmpty() || m_ttpp.isEmpty())
        return false;
    m_tmuxSocket = QStringLiteral("quenlor-flood-%1").arg(getpid());
    const QString conf = m_dir.filePath(QStringLiteral("tmux.conf"));
    QFile c(conf);
    if (c.open(QIODevice::WriteOnly))
        c.write("set -g status off\n");
    c.close();
    const QString script = m_dir.filePath(QStringLiteral("peer.tin"));
    QFile s(script);
    if (s.open(QIODevice::WriteOnly))
        s.write("#action {FLOOD-END %1} {#send {flood done %1}}\n#session flood 127.0.0.1 " +
                QByteArray::number(m_server->peerPort()) + "\n");
    s.close();
    if (runTool(m_tmux,
                {QStringLiteral("-L"), m_tmuxSocket, QStringLiteral("-f"), conf,
                 QStringLiteral("new-session"), QStringLiteral("-d"), QStringLiteral("-x"),
                 QStringLiteral("200"), QStringLiteral("-y"), QStringLiteral("50"),
                 QStringLiteral("exec '%1' -G '%2'").arg(m_ttpp, script)},
                10000) != 0) {
        say(QStringLiteral("ERROR: tmux does not start a session; the peer is left out"));
        return false;
    }
    QString pids;
    runTool(m_tmux,
            {QStringLiteral("-L"), m_tmuxSocket, QStringLiteral("display-message"), QStringLiteral("-p"),
             QStringLiteral("#{pid} #{pane_pid}")},
            5000, &pids);
    const QStringList parts = pids.split(u' ', Qt::SkipEmptyParts);
    m_tmuxPid = parts.size() == 2 ? parts.at(0).trimmed().toInt() : 0;
    m_ttppPid = parts.size() == 2 ? parts.at(1).trimmed().toInt() : 0;
    registerChild(m_tmuxPid);
    registerChild(m_ttppPid);
    if (m_tmuxPid <= 0 || m_ttppPid <= 0 || !waitFor([&] { return m_server->peerConnected(); }, 15000)) {
        say(QStringLiteral("ERROR: tt++ did not connect; the peer is left out"));
        return false;
    }
    sleepMs(500);
    return true;
}

PeerFigures Bench::runPeer(const Rate& rate, int id, int seconds, qint64 maxLines) {
    PeerFigures fig;
    auto cpu = [this] {
        return quenlor::bench::cpuSeconds(m_ttppPid) + quenlor::bench::cpuSeconds(m_tmuxPid);
    };
    const double before = cpu();
    const std::int64_t start = steadyClockNs();
    const int durationMs = seconds * 1000;
    QMetaObject::invokeMethod(m_server, [this, rate, durationMs, id, maxLines] {
        m_server->startPour(int(FloodServer::Target::Peer), rate.linesPerSecond, durationMs, id, maxLines);
    });
    const QString done = QStringLiteral("flood done %1").arg(id);
    const bool finished = waitFor(
        [&] {
            const QList<Arrival> arrivals = m_server->peerArrivals();
            return std::any_of(arrivals.begin(), arrivals.end(),
                               [&](const Arrival& a) { return a.text == done; });
        },
        durationMs + 60000, 10);
    fig.seconds = msSince(start) / 1000.0;
    // The pane may still be taking in the last screens: wait until tmux is idle.
    double settled = cpu();
    for (int i = 0; i < 30; ++i) {
        sleepMs(100);
        const double now = cpu();
        if (now == settled)
            break;
        settled = now;
    }
    fig.cpuSeconds = settled - before;
    fig.pour = m_server->pourResult();
    fig.ran = finished;
    if (!finished)
        fig.error = QStringLiteral("tt++ did not answer the end marker");
    return fig;
}

void Bench::tearDown() {
    if (!m_tmuxSocket.isEmpty())
        runTool(m_tmux, {QStringLiteral("-L"), m_tmuxSocket, QStringLiteral("kill-server")}, 5000);
    if (m_server) {
        onServer([&] { m_server->stop(); });
        m_serverThread.quit();
        m_serverThread.wait(5000);
        m_server = nullptr;
    }
    m_desktop.stop();
    killChildren();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    installCleanupHandlers();
    const std::int64_t benchStart = steadyClockNs();
    QString appPath =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/quenlor_app"));
    int seconds = 5;
    int idleSeconds = 5;
    bool idleOnly = false;
    bool withPeer = true;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--app") && i + 1 < args.size())
            appPath = args.at(++i);
        else if (args.at(i) == QLatin1String("--seconds") && i + 1 < args.size())
            seconds = std::clamp(args.at(++i).toInt(), 1, 60);
        else if (args.at(i) == QLatin1String("--no-peer"))
            withPeer = false;
        else if (args.at(i) == QLatin1String("--idle-seconds") && i + 1 < args.size())
            idleSeconds = std::clamp(args.at(++i).toInt(), 1, 60);
        else if (args.at(i) == QLatin1String("--idle-only"))
            idleOnly = true;
        // Anything else is meant for the other benches run beside this one.
    }

    say(QStringLiteral("load average at start: %1 (%2 cores)")
            .arg(loadAverage())
            .arg(QThread::idealThreadCount()));
    // The last run is the first again with the session log writing every line to its files.
    const QList<Rate> rates{{QStringLiteral("20k lines/s"), 20000},
                            {QStringLiteral("100k lines/s"), 100000},
                            {QStringLiteral("as fast as the socket takes them"), 0},
                            {QStringLiteral("20k lines/s, session log on"), 20000, true}};
    Bench bench;
    if (!bench.setUp(QDir::cleanPath(QFileInfo(appPath).absoluteFilePath()), withPeer && !idleOnly)) {
        bench.tearDown();
        return 1;
    }
    say(QStringLiteral("client idle, ultimate charged, for %1 s ...").arg(idleSeconds));
    const IdleFigures idle = bench.runIdle(int(rates.size()) + 1, idleSeconds);
    if (idleOnly) {
        bench.tearDown();
        reportIdle(idle);
        say(QStringLiteral("load average at the end: %1; the flood bench took %2 s")
                .arg(loadAverage(), number(msSince(benchStart) / 1000.0, 0)));
        return idle.ran ? 0 : 1;
    }
    QList<ClientFigures> clients;
    for (qsizetype i = 0; i < rates.size(); ++i) {
        say(QStringLiteral("client at %1 ...").arg(rates.at(i).name));
        clients << bench.runClient(rates.at(i), int(i) + 1, seconds);
    }
    QList<PeerFigures> peers;
    if (withPeer && bench.startPeer()) {
        for (qsizetype i = 0; i < rates.size() && !rates.at(i).sessionLog; ++i) {
            say(QStringLiteral("peer at %1 ...").arg(rates.at(i).name));
            // In the race the terminal takes in far more than it can show; it gets at most what the
            // client handled in its race, and no more than the 100k pour, so that the bench keeps to a
            // few minutes (its CPU per line hardly depends on the count).
            const qint64 cap = rates.at(i).linesPerSecond == 0
                                   ? std::clamp<qint64>(clients.at(i).handled, 1, kPeerRaceMaxLines)
                                   : 0;
            peers << bench.runPeer(rates.at(i), int(i) + 11, seconds, cap);
        }
    }
    bench.tearDown();
    report(rates, clients, peers, bench.windowSize);
    reportIdle(idle);
    say(QStringLiteral("load average at the end: %1; the flood bench took %2 s")
            .arg(loadAverage(), number(msSince(benchStart) / 1000.0, 0)));
    const bool allRan =
        idle.ran && std::all_of(clients.begin(), clients.end(), [](const ClientFigures& c) { return c.ran; });
    return allRan ? 0 : 1;
}
