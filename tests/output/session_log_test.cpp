// The session log on real files: the text and the coloured page of each environment and day, the
// environment's name kept out of the path, the flush within the interval, and a failed write that
// stops logging with one notice.
#include "output/output_buffer.h"
#include "output/session_log.h"
#include "platform/log_file_writer.h"
#include "support/manual_clock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace quenlor;

namespace {
// The escape character that starts each colour code, so "[31m" after it turns the text red and
// "[0m" resets it.
const QString ESC = QString(QChar(0x1B));
// Noon on a fixed day, local time, so the file's date is known.
const qint64 kNoon = QDateTime(QDate(2026, 3, 14), QTime(12, 0)).toMSecsSinceEpoch();

// Gives the file's text decoded as UTF-8, or an empty string when it cannot be opened, so a file
// that was never written compares as empty.
QString readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
} // namespace

// The temporary folder, the clock and the environment name are shared by every test in this
// object, so a test that moves the clock or renames the environment puts them back before it ends.
class SessionLogTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Starts at kNoon, so advancing it by exactly one day lands at noon on the 15th and the file
    // date changes cleanly.
    test::ManualClock m_clock{kNoon};
    // Read through the lambda in makeLog, so changing it mid-test changes the name of the files
    // that later lines go to.
    QString m_environment = QStringLiteral("live");

    // The lambda captures this, so the log must not outlive the test object; each test's log is a
    // local unique_ptr that ends with the test.
    std::unique_ptr<SessionLog> makeLog(const QString& folder) {
        auto log = std::make_unique<SessionLog>(m_clock, [this] { return m_environment; });
        log->setFolder(folder);
        return log;
    }

  private slots:
    void writesTheTextAndAColouredPagePerEnvironmentAndDay() {
        const QString folder = m_dir.filePath(QStringLiteral("logs"));
        auto log = makeLog(folder);
        OutputBuffer main;
        OutputBuffer comm;
        // Both buffers feed one log: the comm line lands after the main lines in the same text
        // file.
        log->follow(main);
        log->follow(comm);
        // Appended while logging is off; the check that the page lacks it shows lines from before
        // enabling are never written.
        main.appendLine(QStringLiteral("before logging"));
        log->setEnabled(true);
        main.appendTexts({ESC + QStringLiteral("[31mRed <wolf>") + ESC + QStringLiteral("[0m & plain"),
                          QStringLiteral("<cmd cmd=\"look\">Look around</cmd> now"),
                          QStringLiteral("> ********")});
        comm.appendLine(QStringLiteral("Maren says: hello"));
        // The files are read right after this returns, so every queued line must be on disk by
        // then.
        log->flush();

        // The base path is the folder, the environment's name, a dash and the date; the text and
        // the page add ".txt" and ".html".
        const QString base = QDir(folder).filePath(QStringLiteral("live-2026-03-14"));
        // The text file keeps only visible characters: colour codes are dropped and a cmd tag
        // leaves just its label, each line ending in a newline.
        QCOMPARE(readAll(base + QStringLiteral(".txt")),
                 QStringLiteral("Red <wolf> & plain\nLook around now\n> ********\nMaren says: hello\n"));
        const QString html = readAll(base + QStringLiteral(".html"));
        QVERIFY(html.startsWith(QStringLiteral("<!DOCTYPE html>")));
        // The red of the colour code, the white after its reset, the text escaped.
        QVERIFY2(html.contains(QStringLiteral("<span style=\"color:#ff5252;\">Red </span>")),
                 qPrintable(html));
        QVERIFY(html.contains(QStringLiteral("<span style=\"color:#ffffff;\"> &amp; plain</span>")));
        QVERIFY(html.contains(QStringLiteral("&lt;wolf&gt;")));
        // A link is its label, not a link.
        QVERIFY(html.contains(QStringLiteral("Look around")));
        QVERIFY(!html.contains(QStringLiteral("<cmd")) && !html.contains(QStringLiteral("<a ")));
        QVERIFY(!html.contains(QStringLiteral("before logging")));

        // More lines the same day go below, under the one header; the next day starts new files.
        main.appendLine(QStringLiteral("later"));
        // "later" was appended before the day and the environment changed, yet it is expected in
        // the live file of the 14th, so a line's file is fixed when the line arrives, not when it
        // is flushed.
        m_clock.advanceMs(24 * 3600 * 1000);
        m_environment = QStringLiteral("test");
        main.appendLine(QStringLiteral("tomorrow"));
        log->flush();
        QVERIFY(readAll(base + QStringLiteral(".txt")).endsWith(QStringLiteral("hello\nlater\n")));
        // Appending to an existing page adds no second header.
        QCOMPARE(readAll(base + QStringLiteral(".html")).count(QStringLiteral("<!DOCTYPE")), 1);
        QCOMPARE(readAll(QDir(folder).filePath(QStringLiteral("test-2026-03-15.txt"))),
                 QStringLiteral("tomorrow\n"));
        // Put the clock and the environment back for the tests that follow.
        m_clock.setMs(kNoon);
        m_environment = QStringLiteral("live");
    }

    // Per these cases, leading dots are dropped, slashes, backslashes, spaces, colons, stars and
    // question marks become underscores, an empty result becomes "session", and names are cut to
    // 64 characters.
    void theEnvironmentNameNeverLeavesTheFolder() {
        const QList<std::pair<QString, QString>> cases = {
            {QStringLiteral("live"), QStringLiteral("live")},
            {QStringLiteral("../../etc/passwd"), QStringLiteral("_.._etc_passwd")},
            {QStringLiteral("..\\x"), QStringLiteral("_x")},
            {QStringLiteral(".hidden"), QStringLiteral("hidden")},
            {QStringLiteral("a b:c*?"), QStringLiteral("a_b_c__")},
            {QStringLiteral(""), QStringLiteral("session")},
            {QStringLiteral(".."), QStringLiteral("session")},
            {QString(200, u'x'), QString(64, u'x')},
        };
        for (const auto& [name, safe] : cases)
            QCOMPARE(SessionLog::safeName(name), safe);
        // basePath takes the environment name as an argument, so this log gets an empty name
        // function.
        SessionLog log(m_clock, {});
        log.setFolder(QStringLiteral("/logs"));
        QCOMPARE(log.basePath(QStringLiteral("../../x"), QDate(2026, 1, 2)),
                 QStringLiteral("/logs/_.._x-2026-01-02"));
    }

    // The writer writes its header once, before the first text, and flushes on its own;
    // QTRY_COMPARE polls until both lines appear without any flush call.
    void whatIsQueuedReachesTheFileWithoutBeingAsked() {
        platform::LogFileWriter writer;
        const QString path = m_dir.filePath(QStringLiteral("interval.txt"));
        writer.append(path, QStringLiteral("one\n"), QStringLiteral("header\n"));
        writer.append(path, QStringLiteral("two\n"), QStringLiteral("header\n"));
        QTRY_COMPARE(readAll(path), QStringLiteral("header\none\ntwo\n"));
    }

    void aFolderThatCannotBeMadeStopsLoggingWithOneNotice() {
        // The logs folder's place is taken by a file.
        const QString folder = m_dir.filePath(QStringLiteral("taken"));
        // A plain file at the folder's path makes creating the folder fail.
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        auto log = makeLog(folder);
        // Each emission carries a message; the check below expects the folder's path in it.
        QSignalSpy stopped(log.get(), &SessionLog::stopped);
        OutputBuffer main;
        log->follow(main);
        log->setEnabled(true);
        // Three lines in two calls still give one notice: logging turns itself off after the first
        // failure.
        main.appendTexts({QStringLiteral("one"), QStringLiteral("two")});
        main.appendLine(QStringLiteral("three"));
        log->flush();
        QCOMPARE(stopped.count(), 1);
        QVERIFY(stopped.first().first().toString().contains(QStringLiteral("taken")));
        QVERIFY(!log->isEnabled());
    }

    void aFolderRemovedWhileLoggingStopsItWithOneNotice() {
        const QString folder = m_dir.filePath(QStringLiteral("removed"));
        auto log = makeLog(folder);
        QSignalSpy stopped(log.get(), &SessionLog::stopped);
        OutputBuffer main;
        log->follow(main);
        log->setEnabled(true);
        main.appendLine(QStringLiteral("first"));
        log->flush();
        QVERIFY(QFile::exists(QDir(folder).filePath(QStringLiteral("live-2026-03-14.txt"))));
        // The folder existed and held a file; removing it makes the next write fail.
        QVERIFY(QDir(folder).removeRecursively());
        main.appendLine(QStringLiteral("second"));
        log->flush();
        // Polled, because the stop may be reported later through the event loop rather than during
        // flush.
        QTRY_COMPARE(stopped.count(), 1);
        QVERIFY(!log->isEnabled());
        // Nothing more is tried, nothing more is said; the folder is not made again.
        main.appendLine(QStringLiteral("third"));
        log->flush();
        // Lets any late notice be delivered before the count is checked.
        QCoreApplication::processEvents();
        QCOMPARE(stopped.count(), 1);
        QVERIFY(!QFileInfo::exists(folder));
    }
};

QTEST_GUILESS_MAIN(SessionLogTest)
#include "session_log_test.moc"
