/*
 * Starts a virtual X screen and one long-lived xdotool that reads commands on its standard input,
 * then drives a client window on that screen. start must run first. It sets DISPLAY, which the
 * one-shot xdotool runs made through runTool inherit, and it registers both children so they are
 * killed if the bench dies. Typing goes through keys, which waits for an answer. Window searches,
 * moves and clicks run as separate processes.
 */
#include "flood/desktop.h"

#include "flood/proc_probe.h"

#include <QRegularExpression>
#include <QStringList>

namespace quenlor::bench {

Desktop::~Desktop() {
    stop();
}

QString Desktop::start(const QString& logFolder) {
    m_xdotool = findProgram(QStringLiteral("xdotool"));
    const QString xvfb = findProgram(QStringLiteral("Xvfb"));
    // If both tools are missing, the message names Xvfb.
    if (m_xdotool.isEmpty() || xvfb.isEmpty())
        return QStringLiteral("missing %1: install xvfb and xdotool (./quenlor bench installs them)")
            .arg(xvfb.isEmpty() ? QStringLiteral("Xvfb") : QStringLiteral("xdotool"));

    // Xvfb picks a free display and writes its number to the descriptor given.
    m_xvfb.setProgram(xvfb);
    // The screen is 1920x1080 at 24-bit colour, the same size focusWindowOf gives the window.
    // -noreset keeps the server up when its last client leaves.
    m_xvfb.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                         QStringLiteral("0"), QStringLiteral("1920x1080x24"), QStringLiteral("-nolisten"),
                         QStringLiteral("tcp"), QStringLiteral("-noreset")});
    m_xvfb.setStandardErrorFile(logFolder + QStringLiteral("/xvfb.log"));
    m_xvfb.start();
    if (!m_xvfb.waitForStarted(10000))
        return QStringLiteral("Xvfb does not start");
    registerChild(pid_t(m_xvfb.processId()));
    QByteArray out;
    const std::int64_t started = steadyClockNs();
    // Reads until the display number's line ends, giving up after 15 s or when Xvfb exits.
    while (!out.contains('\n') && msSince(started) < 15000 && m_xvfb.state() == QProcess::Running) {
        m_xvfb.waitForReadyRead(200);
        out += m_xvfb.readAllStandardOutput();
    }
    if (!out.contains('\n'))
        return QStringLiteral("Xvfb gave no display (see %1/xvfb.log)").arg(logFolder);
    // A reply of "5\n" becomes ":5".
    m_display = QStringLiteral(":") + QString::fromLatin1(out.trimmed());
    // The key tool talks to the same display.
    qputenv("DISPLAY", m_display.toLatin1());

    // One key tool for the whole run, reading its commands line by line.
    m_keys.setProgram(m_xdotool);
    // "-" makes xdotool read commands from standard input until that input closes.
    m_keys.setArguments({QStringLiteral("-")});
    m_keys.setStandardErrorFile(QProcess::nullDevice());
    m_keys.start();
    if (!m_keys.waitForStarted(5000))
        return QStringLiteral("xdotool does not start");
    registerChild(pid_t(m_keys.processId()));
    // A no-op round trip proves the tool reads and answers before start reports success.
    if (!keys(QStringLiteral("sleep 0")))
        return QStringLiteral("xdotool does not answer");
    return {};
}

void Desktop::stop() {
    if (m_keys.state() != QProcess::NotRunning) {
        // Closing its input lets xdotool end on its own; it is killed only after 3 s.
        m_keys.closeWriteChannel();
        if (!m_keys.waitForFinished(3000))
            m_keys.kill();
        m_keys.waitForFinished(2000);
    }
    if (m_xvfb.state() != QProcess::NotRunning) {
        m_xvfb.terminate();
        if (!m_xvfb.waitForFinished(5000))
            m_xvfb.kill();
        m_xvfb.waitForFinished(2000);
    }
}

// Hands the key tool one command and waits until it is done: the tool answers the mouse position
// query that follows only after the command.
bool Desktop::keys(const QString& command, int timeoutMs) {
    if (m_keys.state() != QProcess::Running)
        return false;
    // Drops any output left over from an earlier command, so a stale line is not taken as this
    // command's answer.
    m_keys.readAllStandardOutput();
    m_keys.write((command + QStringLiteral("\ngetmouselocation\n")).toUtf8());
    QByteArray answer;
    const std::int64_t started = steadyClockNs();
    // Polls in 20 ms steps until a full line arrives, the time runs out or the tool exits; the
    // last two cases return false.
    while (!answer.contains('\n') && msSince(started) < timeoutMs && m_keys.state() == QProcess::Running) {
        m_keys.waitForReadyRead(20);
        answer += m_keys.readAllStandardOutput();
    }
    return answer.contains('\n');
}

QString Desktop::focusWindowOf(qint64 pid, int timeoutMs) {
    QString windows;
    // --sync makes the search wait until a matching window exists, bounded by timeoutMs. Only the
    // first id found is used.
    runTool(m_xdotool,
            {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
             QStringLiteral("--pid"), QString::number(pid)},
            timeoutMs, &windows);
    const QString window = windows.split(u'\n', Qt::SkipEmptyParts).value(0);
    if (window.isEmpty())
        return {};
    runTool(m_xdotool,
            {QStringLiteral("windowsize"), window, QStringLiteral("1920"), QStringLiteral("1080"),
             QStringLiteral("windowmove"), window, QStringLiteral("0"), QStringLiteral("0")},
            5000);
    runTool(m_xdotool, {QStringLiteral("windowfocus"), window}, 5000);
    return window;
}

QString Desktop::windowSize(const QString& window) {
    QString geometry;
    runTool(m_xdotool, {QStringLiteral("getwindowgeometry"), window}, 5000, &geometry);
    // Takes "1920x1080" out of output such as "Geometry: 1920x1080"; the result is empty when the
    // tool failed.
    return QRegularExpression(QStringLiteral("Geometry: (\\d+x\\d+)")).match(geometry).captured(1);
}

void Desktop::clickInto(const QString& window) {
    // The point 400,300 is relative to the window.
    runTool(m_xdotool,
            {QStringLiteral("mousemove"), QStringLiteral("--window"), window, QStringLiteral("400"),
             QStringLiteral("300"), QStringLiteral("click"), QStringLiteral("1")},
            5000);
}

bool Desktop::typeCommand(const QString& command, std::int64_t* returnNs) {
    if (!keys(QStringLiteral("type --delay 2 ") + command))
        return false;
    // Taken only after typing has been confirmed finished, so the measured time leaves out the
    // typing itself.
    if (returnNs)
        *returnNs = steadyClockNs();
    return keys(QStringLiteral("key Return"));
}

} // namespace quenlor::bench
