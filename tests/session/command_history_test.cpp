#include "session/command_history.h"
#include "session/history_file.h"
#include "support/debug_log_capture.h"
#include "support/manual_timers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace quenlor;

namespace {

const QString kLive = QStringLiteral("Live_9999_LiveIP");
const QString kDev = QStringLiteral("Dev_9998_LiveIP");

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeRaw(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QStringList numbered(int from, int to) {
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QStringLiteral("say %1").arg(i);
    return out;
}

} // namespace

class CommandHistoryTest : public QObject {
    Q_OBJECT
  private slots:
    // A command is on disk a moment after it was sent, a burst in one write, and a new history on the
    // same folder reads the commands back exactly.
    void writesAfterTheDelayAndReadsBack() {
        QTemporaryDir dir;
        test::ManualTimers timers;
        const QStringList commands = {QStringLiteral("say \"hi\" \\o/"), QStringLiteral("tell Åsa héllo ✓"),
                                      QStringLiteral("look"), QStringLiteral("look")};
        {
            CommandHistory history;
            history.setStorage(dir.path(), timers.factory());
            history.openEnvironment(kLive);
            QVERIFY(history.entries().isEmpty());
            for (const QString& c : commands)
                history.append(c);
            QVERIFY(!QFile::exists(history.filePath()));
            QCOMPARE(timers.activeCount(), 1);
            timers.advance(CommandHistory::kWriteDelayMs - 1);
            QVERIFY(!QFile::exists(history.filePath()));
            timers.advance(1);
            QVERIFY(QFile::exists(history.filePath()));
            QVERIFY(!history.writePending());
            QCOMPARE(timers.activeCount(), 0);
        }
        CommandHistory again;
        again.setStorage(dir.path(), timers.factory());
        again.openEnvironment(kLive);
        QCOMPARE(again.entries(), commands);
        QCOMPARE(HistoryFile::read(again.filePath()).commands, commands);
        QVERIFY(contents(again.filePath()).startsWith("{\"version\":1,\"commands\":["));
    }

    // What is still waiting for the timer is written when the history ends and when another
    // environment is opened; each environment has its own file.
    void nothingWaitingIsLost() {
        QTemporaryDir dir;
        test::ManualTimers timers;
        {
            CommandHistory history;
            history.setStorage(dir.path(), timers.factory());
            history.openEnvironment(kLive);
            history.append(QStringLiteral("north"));
            history.openEnvironment(kDev);
            QCOMPARE(HistoryFile::read(history.filePathFor(kLive)).commands, QStringList{"north"});
            QVERIFY(history.entries().isEmpty());
            history.append(QStringLiteral("south"));
            history.openEnvironment(kLive);
            QCOMPARE(history.entries(), QStringList{"north"});
            history.append(QStringLiteral("east"));
        }
        QCOMPARE(timers.activeCount(), 0);
        CommandHistory again;
        again.setStorage(dir.path(), timers.factory());
        again.openEnvironment(kDev);
        QCOMPARE(again.entries(), QStringList{"south"});
        again.openEnvironment(kLive);
        QCOMPARE(again.entries(), (QStringList{"north", "east"}));
    }

    // Commands recorded before the environment is known join the ones read from its file.
    void commandsBeforeTheEnvironmentAreKept() {
        QTemporaryDir dir;
        test::ManualTimers timers;
        {
            CommandHistory history;
            history.setStorage(dir.path(), timers.factory());
            history.openEnvironment(kLive);
            history.append(QStringLiteral("old"));
        }
        CommandHistory history;
        history.setStorage(dir.path(), timers.factory());
        history.append(QStringLiteral("early"));
        history.openEnvironment(kLive);
        QCOMPARE(history.entries(), (QStringList{"old", "early"}));
        timers.advance(CommandHistory::kWriteDelayMs);
        QCOMPARE(HistoryFile::read(history.filePath()).commands, (QStringList{"old", "early"}));
    }

    // The newest 1,000 stay, in memory and on disk, however they came.
    void keepsTheNewestThousand() {
        QTemporaryDir dir;
        test::ManualTimers timers;
        CommandHistory history;
        history.setStorage(dir.path(), timers.factory());
        history.openEnvironment(kLive);
        for (const QString& c : numbered(1, 1005))
            history.append(c);
        QCOMPARE(history.entries(), numbered(6, 1005));
        history.flush();
        QCOMPARE(HistoryFile::read(history.filePath()).commands, numbered(6, 1005));

        // A longer file (written by hand, or by a build with a larger cap) is cut to its newest.
        QVERIFY(HistoryFile::write(history.filePathFor(kDev), numbered(1, 1200)));
        history.openEnvironment(kDev);
        QCOMPARE(history.entries(), numbered(201, 1200));
    }

    void aFileNotInTheFormatIsSetAside_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("torn") << QByteArray("{\"version\":1,\"commands\":[\"loo");
        QTest::newRow("not json") << QByteArray("look\nnorth\n");
        QTest::newRow("an array") << QByteArray("[\"look\"]");
        QTest::newRow("other version") << QByteArray("{\"version\":2,\"commands\":[\"look\"]}");
        QTest::newRow("no version") << QByteArray("{\"commands\":[\"look\"]}");
        QTest::newRow("commands not a list") << QByteArray("{\"version\":1,\"commands\":\"look\"}");
        QTest::newRow("a number among them") << QByteArray("{\"version\":1,\"commands\":[\"look\",5]}");
        QTest::newRow("empty file") << QByteArray();
    }

    // The broken file is kept beside as .corrupt, the history starts empty, the debug log says so,
    // and the next write makes a good file again.
    void aFileNotInTheFormatIsSetAside() {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        test::ManualTimers timers;
        CommandHistory history;
        history.setStorage(dir.path(), timers.factory());
        const QString path = history.filePathFor(kLive);
        writeRaw(path, bytes);

        test::DebugLogCapture log;
        history.openEnvironment(kLive);
        QVERIFY(history.entries().isEmpty());
        QVERIFY(!QFile::exists(path));
        QCOMPARE(contents(HistoryFile::corruptPath(path)), bytes);
        QCOMPARE(log.startingWith(QStringLiteral("[HISTORY] ")),
                 QStringList{
                     QStringLiteral("[HISTORY] %1 did not parse; kept as %2, starting with an empty history")
                         .arg(path, HistoryFile::corruptPath(path))});

        history.append(QStringLiteral("look"));
        history.flush();
        QCOMPARE(HistoryFile::read(path).commands, QStringList{"look"});
        QCOMPARE(contents(HistoryFile::corruptPath(path)), bytes);
    }

    // An environment name that is not a plain file name still gets a file of its own inside the folder.
    void environmentNamesStayInsideTheFolder() {
        QTemporaryDir dir;
        CommandHistory history;
        history.setStorage(dir.path());
        for (const QString& id : {QStringLiteral("../escape"), QStringLiteral("a/b"), QStringLiteral("..")}) {
            const QFileInfo file(history.filePathFor(id));
            QCOMPARE(file.absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
            QVERIFY(file.fileName() != QStringLiteral("..") && file.fileName() != QStringLiteral("."));
        }
        QVERIFY(history.filePathFor(QStringLiteral("a/b")) != history.filePathFor(QStringLiteral("a_b")));
    }

    // Without a folder the history lives in memory only.
    void withoutStorageNothingIsWritten() {
        QTemporaryDir dir;
        QDir::setCurrent(dir.path());
        CommandHistory history;
        history.openEnvironment(kLive);
        history.append(QStringLiteral("look"));
        history.flush();
        QCOMPARE(history.entries(), QStringList{"look"});
        QVERIFY(history.filePath().isEmpty());
        QVERIFY(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }
};

QTEST_GUILESS_MAIN(CommandHistoryTest)
#include "command_history_test.moc"
