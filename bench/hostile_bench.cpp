// The hostile-input bench: the real client program (release build, under Xvfb) against a bench server
// on loopback that sends what a broken or hostile game server could: maps, batches, lines, pictures,
// cards, sounds and status reports far past anything the game sends. Each input goes to a freshly
// started client; then a command is typed into it (with xdotool) and awaited at the server. Per input
// it prints the longest time the client's interface thread was busy (from its frame records, written
// every 20 ms as a heartbeat) and its peak memory (VmHWM), beside the targets: no stall over 100 ms,
// peak memory under 300 MB.
//
//   hostile_bench [--app <quenlor_app>] [--only <text in an input's name>] [--timeout <seconds>]
#include "flood/proc_probe.h"
#include "flood/desktop.h"
#include "hostile/heartbeat.h"
#include "hostile/hostile_inputs.h"
#include "hostile/hostile_server.h"

#include <QColor>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

using namespace quenlor::bench;

namespace {

constexpr double kStallTargetMs = 100;
constexpr double kMemoryTargetMb = 300;
constexpr int kHeartbeatMs = 20;
// After the typed command, the interface thread keeps its beat this long before the input is over.
constexpr int kQuietMs = 1500;
constexpr int kDefaultTimeoutSeconds = 30;
// A client past this is ended at once, so that one input cannot take the shared machine's memory.
constexpr long long kMemoryGuardKb = 4LL * 1024 * 1024;

void say(const QString& line) {
    std::printf("[hostile] %s\n", qPrintable(line));
    std::fflush(stdout);
}

// A WAV file of silence, for the sound events to find.
void writeSilence(const QString& path, int seconds) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return;
    const quint32 rate = 44100;
    const quint32 data = rate * 2 * 2 * quint32(seconds);
    QByteArray header;
    QDataStream s(&header, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    s.writeRawData("RIFF", 4);
    s << quint32(36 + data);
    s.writeRawData("WAVEfmt ", 8);
    s << quint32(16) << quint16(1) << quint16(2) << rate << rate * 4 << quint16(4) << quint16(16);
    s.writeRawData("data", 4);
    s << data;
    f.write(header);
    f.write(QByteArray(qsizetype(data), '\0'));
}

struct Row {
    QString name;
    QString error; // the client did not start or connect
    bool sentinel = false;
    bool stalled = false; // the sentinel or the input did not get through within the timeout
    bool memoryGuard = false;
    bool ended = false; // the client ended on its own
    double sentinelMs = -1;
    double busyMs = 0;
    double waitingMs = -1; // of busyMs, the time the interface thread waited for a processor
    long long peakKb = -1;
    double sentMb = 0;
    double seconds = 0;
};

class Bench {
  public:
    bool setUp(const QString& app);
    Row run(const HostileInput& input, int id, int timeoutSeconds);
    void tearDown();

  private:
    template <typename F> void onServer(F&& f) {
        QMetaObject::invokeMethod(m_server, std::forward<F>(f), Qt::BlockingQueuedConnection);
    }
    bool sentinelArrived(const QString& text) const;
    void stopClient(QProcess& client);

    QString m_app;
    QTemporaryDir m_dir;
    Desktop m_desktop;
    QThread m_serverThread;
    HostileServer* m_server = nullptr;
};

bool Bench::setUp(const QString& app) {
    m_app = app;
    if (!QFileInfo(m_app).isExecutable()) {
        say(QStringLiteral("ERROR: no client program at %1 (build the release preset first)").arg(m_app));
        return false;
    }
    if (!m_dir.isValid()) {
        say(QStringLiteral("ERROR: no temporary folder"));
        return false;
    }
    m_server = new HostileServer;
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

void Bench::tearDown() {
    if (m_server) {
        onServer([&] { m_server->stop(); });
        m_serverThread.quit();
        m_serverThread.wait(5000);
        m_server = nullptr;
    }
    m_desktop.stop();
    killChildren();
}

bool Bench::sentinelArrived(const QString& text) const {
    const QList<ClientMessage> received = m_server->received();
    return std::any_of(received.begin(), received.end(),
                       [&](const ClientMessage& m) { return m.text.trimmed() == text; });
}

void Bench::stopClient(QProcess& client) {
    if (client.state() == QProcess::NotRunning)
        return;
    const pid_t pid = pid_t(client.processId());
    // A client still busy with the input may not get to its end request soon: it is not waited for.
    client.terminate();
    if (!client.waitForFinished(3000)) {
        client.kill();
        client.waitForFinished(3000);
    }
    unregisterChild(pid);
}

Row Bench::run(const HostileInput& input, int id, int timeoutSeconds) {
    Row row;
    row.name = input.name;
    const QString home = m_dir.filePath(QStringLiteral("client-%1").arg(id));
    const QString config = home + QStringLiteral("/config/Quenlor/Quenlor Zerode");
    const QString data = home + QStringLiteral("/data/Quenlor/Quenlor Zerode");
    // As after a finished download of the asset pack, with a picture and a sound the inputs name.
    const QString assets = data + QStringLiteral("/quenlor_assets/assets");
    QDir().mkpath(assets + QStringLiteral("/images/bench"));
    QDir().mkpath(assets + QStringLiteral("/sfx/bench"));
    QImage picture(640, 360, QImage::Format_RGB32);
    picture.fill(QColor(40, 90, 60));
    picture.save(assets + QStringLiteral("/images/bench/scene.png"));
    writeSilence(assets + QStringLiteral("/sfx/bench/hit.wav"), 5);
    QDir().mkpath(config);
    QFile prefs(config + QStringLiteral("/preferences.json"));
    if (prefs.open(QIODevice::WriteOnly))
        prefs.write("{\"quenlor_assets_installed_version\":\"1.0\"}");
    prefs.close();
    const QString framesPath = home + QStringLiteral("/frames.txt");

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_desktop.display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("QUENLOR_SERVER_URL"),
               QStringLiteral("ws://127.0.0.1:%1/").arg(m_server->port()));
    env.insert(QStringLiteral("QUENLOR_ASSET_PACK_URL"), QStringLiteral("http://127.0.0.1:9/assets.zip"));
    env.insert(QStringLiteral("QUENLOR_FRAME_STATS"), framesPath);
    env.insert(QStringLiteral("QUENLOR_FRAME_STATS_PERIOD_MS"), QString::number(kHeartbeatMs));
    m_server->forgetClient();

    QProcess client;
    client.setProgram(m_app);
    client.setProcessEnvironment(env);
    // The debug log goes to a file, as a player's console would take it.
    client.setStandardOutputFile(home + QStringLiteral("/debug.log"));
    client.setStandardErrorFile(home + QStringLiteral("/stderr.log"));
    client.start();
    if (!client.waitForStarted(10000)) {
        row.error = QStringLiteral("the client does not start");
        return row;
    }
    const pid_t pid = pid_t(client.processId());
    registerChild(pid);
    struct Stop {
        Bench* bench;
        QProcess& client;
        ~Stop() { bench->stopClient(client); }
    } stop{this, client};

    if (!waitFor([&] { return !m_server->received().isEmpty() || client.state() != QProcess::Running; },
                 40000) ||
        client.state() != QProcess::Running) {
        row.error = QStringLiteral("the client did not connect (see %1)").arg(home);
        return row;
    }
    onServer([&] {
        m_server->sendText(QStringLiteral("Welcome to the hostile bench.\n") + welcomeStatus() +
                           QStringLiteral("<lgrn>The inputs start soon.</lgrn>\n"));
    });

    // The keyboard goes to the client's window; one command shows that typed commands get through.
    const QString window = m_desktop.focusWindowOf(pid, 20000);
    waitFor([] { return false; }, 1500);
    const QString warmUp = QStringLiteral("hostilewarm%1").arg(id);
    bool typed = m_desktop.typeCommand(warmUp) && waitFor([&] { return sentinelArrived(warmUp); }, 10000);
    if (!typed && !window.isEmpty()) {
        m_desktop.clickInto(window);
        waitFor([] { return false; }, 2000);
        typed = m_desktop.typeCommand(warmUp + u'b') &&
                waitFor([&] { return sentinelArrived(warmUp + u'b'); }, 10000);
    }
    if (!typed) {
        row.error = QStringLiteral("typed commands do not reach the server (see %1)").arg(home);
        return row;
    }

    Heartbeat heartbeat(framesPath, kHeartbeatMs);
    const std::int64_t start = steadyClockNs();
    heartbeat.startAt(start / 1'000'000);
    const QString sentinel = QStringLiteral("hostileprobe%1").arg(id);
    const int timeoutMs = timeoutSeconds * 1000;
    long long rssKb = 0;
    // (steady ms, run-queue wait ns) of the interface thread, to tell a busy client from a busy machine.
    QList<std::pair<std::int64_t, std::int64_t>> waits;
    const auto watch = [&] {
        heartbeat.read();
        if (const std::int64_t w = runQueueWaitNs(pid); w >= 0)
            waits.append({steadyClockNs() / 1'000'000, w});
        row.peakKb = std::max(row.peakKb, statusKb(pid, "VmHWM:"));
        rssKb = statusKb(pid, "VmRSS:");
        if (rssKb > kMemoryGuardKb) {
            row.memoryGuard = true;
            return true;
        }
        if (client.state() != QProcess::Running) {
            row.ended = true;
            return true;
        }
        return false;
    };

    // Started before the progress is first read, so that no figure of the input before is read.
    onServer([&] { m_server->startInput(input); });
    // The input goes out as fast as the client takes it; a client that takes nothing for the timeout,
    // or whose interface thread gives no sign of life for as long, has stalled.
    waitFor(
        [&] {
            if (watch())
                return true;
            const SendProgress p = m_server->progress();
            if (p.done)
                return true;
            const std::int64_t nowMs = steadyClockNs() / 1'000'000;
            if (steadyClockNs() - p.lastProgressNs > std::int64_t(timeoutMs) * 1'000'000 ||
                (heartbeat.lastRecordMs() >= 0 && nowMs - heartbeat.lastRecordMs() > timeoutMs)) {
                row.stalled = true;
                return true;
            }
            return false;
        },
        // However it goes, one input never holds the bench for long.
        timeoutMs * 6, 20);
    if (!m_server->progress().done && !row.memoryGuard && !row.ended)
        row.stalled = true;

    if (!row.stalled && !row.memoryGuard && !row.ended) {
        std::int64_t returnNs = 0;
        if (m_desktop.typeCommand(sentinel, &returnNs) &&
            waitFor([&] { return watch() || sentinelArrived(sentinel); }, timeoutMs, 10) &&
            sentinelArrived(sentinel)) {
            row.sentinel = true;
            for (const ClientMessage& m : m_server->received())
                if (m.text.trimmed() == sentinel)
                    row.sentinelMs = double(m.atNs - returnNs) / 1e6;
        } else if (!row.memoryGuard && !row.ended) {
            row.stalled = true;
        }
    }
    // The command can overtake the input's last lines, which the client may lay out and paint only
    // after it: the input is over once the interface thread has kept its beat for a quiet stretch.
    if (!row.stalled && !row.ended && !row.memoryGuard) {
        const std::int64_t quietFrom = steadyClockNs();
        const bool settled = waitFor(
            [&] {
                if (watch())
                    return true;
                const std::int64_t nowMs = steadyClockNs() / 1'000'000;
                return msSince(quietFrom) >= kQuietMs && nowMs - heartbeat.lastRecordMs() <= 3 * kHeartbeatMs;
            },
            timeoutMs, 10);
        if (!settled && !row.memoryGuard && !row.ended)
            row.stalled = true;
    }
    heartbeat.read();
    row.busyMs = heartbeat.longestBusyMs(steadyClockNs() / 1'000'000);
    if (heartbeat.longestFromMs() >= 0 && !waits.isEmpty()) {
        // The samples around the period that held the longest stretch.
        std::pair<std::int64_t, std::int64_t> before = waits.first();
        std::pair<std::int64_t, std::int64_t> after = waits.last();
        for (const auto& w : waits) {
            if (w.first <= heartbeat.longestFromMs())
                before = w;
            if (w.first >= heartbeat.longestToMs()) {
                after = w;
                break;
            }
        }
        row.waitingMs = std::min(row.busyMs, double(after.second - before.second) / 1e6);
    }
    if (client.state() == QProcess::Running)
        row.peakKb = std::max(row.peakKb, statusKb(pid, "VmHWM:"));
    row.sentMb = double(m_server->progress().bytes) / (1024.0 * 1024.0);
    row.seconds = msSince(start) / 1000.0;
    if (row.ended)
        row.error = QStringLiteral("the client ended during the input (see %1)").arg(home);
    return row;
}

QString fixed(double v, int decimals) {
    return QString::number(v, 'f', decimals);
}

void printRow(const Row& r, int timeoutSeconds) {
    if (!r.error.isEmpty() && r.peakKb < 0) {
        say(QStringLiteral("%1: ERROR %2").arg(r.name, r.error));
        return;
    }
    QString stall;
    bool stallMet = false;
    if (r.stalled)
        stall = QStringLiteral("stalled > %1 s").arg(timeoutSeconds);
    else {
        // A client ended mid-input was busy at least that long.
        stall = QStringLiteral("longest stall %1%2 ms")
                    .arg(r.ended || r.memoryGuard ? QStringLiteral(">= ") : QString(), fixed(r.busyMs, 0));
        if (r.waitingMs >= 0)
            stall += QStringLiteral(" (%1 ms of it waiting for a processor)").arg(fixed(r.waitingMs, 0));
        stallMet = r.busyMs <= kStallTargetMs && !r.ended && !r.memoryGuard;
    }
    const double peakMb = double(r.peakKb) / 1024.0;
    const bool memoryMet = r.peakKb >= 0 && peakMb < kMemoryTargetMb && !r.memoryGuard;
    QString memory =
        r.memoryGuard ? QStringLiteral("peak memory > %1 MB (ended by the bench)").arg(kMemoryGuardKb / 1024)
                      : QStringLiteral("peak memory %1 MB").arg(fixed(peakMb, 0));
    QString sentinel = r.sentinel ? QStringLiteral("command through in %1 ms").arg(fixed(r.sentinelMs, 0))
                                  : QStringLiteral("command not through");
    say(QStringLiteral(
            "%1\n          %2 [target 100 ms: %3] | %4 [target 300 MB: %5] | %6 | %7 MB sent | %8 s in all%9")
            .arg(r.name, stall, stallMet ? QStringLiteral("met") : QStringLiteral("MISSED"), memory,
                 memoryMet ? QStringLiteral("met") : QStringLiteral("MISSED"), sentinel, fixed(r.sentMb, 1),
                 fixed(r.seconds, 1), r.error.isEmpty() ? QString() : QStringLiteral(" | ") + r.error));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    installCleanupHandlers();
    const std::int64_t benchStart = steadyClockNs();
    QString appPath =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/quenlor_app"));
    QString only;
    int timeoutSeconds = kDefaultTimeoutSeconds;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--app") && i + 1 < args.size())
            appPath = args.at(++i);
        else if (args.at(i) == QLatin1String("--only") && i + 1 < args.size())
            only = args.at(++i);
        else if (args.at(i) == QLatin1String("--timeout") && i + 1 < args.size())
            timeoutSeconds = std::clamp(args.at(++i).toInt(), 5, 300);
        // Anything else is meant for the other benches run beside this one.
    }

    say(QStringLiteral("load average at start: %1 (%2 cores)")
            .arg(loadAverage())
            .arg(QThread::idealThreadCount()));
    say(QStringLiteral("each input to a fresh client, then a typed command awaited at the server; "
                       "targets: no stall over %1 ms, peak memory under %2 MB")
            .arg(kStallTargetMs)
            .arg(kMemoryTargetMb));
    Bench bench;
    if (!bench.setUp(QDir::cleanPath(QFileInfo(appPath).absoluteFilePath()))) {
        bench.tearDown();
        return 1;
    }
    QList<Row> rows;
    int id = 0;
    for (const HostileInput& input : hostileInputs()) {
        ++id;
        if (!only.isEmpty() && !input.name.contains(only, Qt::CaseInsensitive))
            continue;
        rows << bench.run(input, id, timeoutSeconds);
        printRow(rows.constLast(), timeoutSeconds);
    }
    bench.tearDown();
    const int met = int(std::count_if(rows.begin(), rows.end(), [](const Row& r) {
        return r.error.isEmpty() && !r.stalled && !r.memoryGuard && r.busyMs <= kStallTargetMs &&
               r.peakKb >= 0 && double(r.peakKb) / 1024.0 < kMemoryTargetMb;
    }));
    say(QStringLiteral(
            "%1 of %2 inputs within both targets; load average at the end: %3; the bench took %4 s")
            .arg(met)
            .arg(rows.size())
            .arg(loadAverage(), fixed(msSince(benchStart) / 1000.0, 0)));
    // Inputs that miss a target are the bench's findings, not its failure: it fails only when it
    // could not measure.
    const bool measured = std::all_of(rows.begin(), rows.end(), [](const Row& r) { return r.peakKb >= 0; });
    return measured ? 0 : 1;
}
