// The debug log against real files: lines of a batch reach the file together, in order, at the end
// of the outermost batch; a line on its own at once; a program that ends inside a batch loses nothing,
// whatever buffering the host left on its standard output.
#include "platform/debug_log.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <cstdlib>

using namespace quenlor;

namespace {

QString fileText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<unreadable>");
    return QString::fromUtf8(f.readAll());
}

QStringList childLines() {
    return {QStringLiteral("[LINE] first"), QStringLiteral("[SFX] second \u00e4\u706b"),
            QStringLiteral("[LINE] third")};
}

// The child side of endsOfTheProgram: logs into a batch that is never closed, then ends as told.
int runChild(const char* how) {
    const QByteArray mode(how);
    if (mode == "unbuffered")
        std::setvbuf(stdout, nullptr, _IONBF, 0); // as a console the host attached to
    debugLog(QStringLiteral("[CTRL] before the batch"));
    static DebugLogBatch* const open = new DebugLogBatch;
    Q_UNUSED(open);
    for (const QString& line : childLines())
        debugLog(line);
    if (mode == "flushed") {
        flushDebugLog();
        std::_Exit(0); // no exit handlers: only what was written out survives
    }
    if (mode == "exit" || mode == "unbuffered")
        std::exit(0);
    return 0; // "return": the end of main
}

} // namespace

class DebugLogTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_path;
    std::FILE* m_file = nullptr;

  private slots:
    void init() {
        m_path = m_dir.filePath(QStringLiteral("log-%1.txt").arg(QTest::currentTestFunction()));
        m_file = std::fopen(QFile::encodeName(m_path).constData(), "wb");
        QVERIFY(m_file);
        setDebugLogFile(m_file);
    }
    void cleanup() {
        setDebugLogFile(nullptr);
        std::fclose(m_file);
        m_file = nullptr;
    }

    void aBatchReachesTheFileWhenTheOutermostEnds() {
        debugLog(QStringLiteral("[CTRL] alone"));
        QCOMPARE(fileText(m_path), QStringLiteral("[CTRL] alone\n"));
        {
            const DebugLogBatch message;
            debugLog(QStringLiteral("[LINE] one"));
            debugLog(u"[LINE] ", u"two"); // the tag apart from the text
            {
                const DebugLogBatch inner;
                debugLog(QStringLiteral("[SFX] three"));
            }
            // Nothing goes out before the message is handled.
            QCOMPARE(fileText(m_path), QStringLiteral("[CTRL] alone\n"));
            debugLog(QStringLiteral("[LINE] four"));
        }
        QCOMPARE(fileText(m_path),
                 QStringLiteral("[CTRL] alone\n[LINE] one\n[LINE] two\n[SFX] three\n[LINE] four\n"));
        debugLog(QStringLiteral("[CTRL] after"));
        QVERIFY(fileText(m_path).endsWith(QStringLiteral("[LINE] four\n[CTRL] after\n")));
    }

    void flushWritesWhatABatchGathered() {
        const DebugLogBatch message;
        debugLog(QStringLiteral("[LINE] held"));
        QCOMPARE(fileText(m_path), QString());
        flushDebugLog();
        QCOMPARE(fileText(m_path), QStringLiteral("[LINE] held\n"));
        debugLog(QStringLiteral("[LINE] next"));
        QCOMPARE(fileText(m_path), QStringLiteral("[LINE] held\n"));
    }

    void aLongBatchArrivesWholeAndInOrder() {
        QStringList expected;
        {
            const DebugLogBatch message;
            for (int i = 0; i < 20000; ++i) {
                expected << QStringLiteral("[LINE] %1 The goblin scout hits you for 12 damage \u2014 \u00e4")
                                .arg(i);
                debugLog(expected.constLast());
            }
        }
        QCOMPARE(fileText(m_path), expected.join(u'\n') + u'\n');
    }

    void aLongEntryIsWrittenCutAndTheBufferStaysBounded() {
        // Three bytes a character: the gathering buffer would otherwise keep room for three times the
        // longest entry ever written.
        const qsizetype extra = kDebugLogMaxEntryChars;
        const QString huge(kDebugLogMaxEntryChars + extra, QChar(0x20AC));
        {
            const DebugLogBatch message;
            debugLog(u"[LINE] ", huge);
            debugLog(huge);
            debugLog(QStringLiteral("[LINE] after"));
            QVERIFY(debugLogBufferBytes() <= kDebugLogMaxBufferBytes);
        }
        QVERIFY(debugLogBufferBytes() <= kDebugLogMaxBufferBytes);
        const QStringList lines = fileText(m_path).split(u'\n');
        QCOMPARE(lines.size(), 4);
        const QString tagCut = QStringLiteral(" [... %1 more characters]").arg(extra + 7);
        QCOMPARE(lines[0].size(), kDebugLogMaxEntryChars + tagCut.size());
        QVERIFY(lines[0].startsWith(QStringLiteral("[LINE] \u20AC\u20AC")));
        QVERIFY(lines[0].endsWith(QStringLiteral("\u20AC") + tagCut));
        QCOMPARE(lines[1].size(), kDebugLogMaxEntryChars + tagCut.size());
        QVERIFY(lines[1].endsWith(QStringLiteral("\u20AC [... %1 more characters]").arg(extra)));
        QCOMPARE(lines[2], QStringLiteral("[LINE] after"));
        QCOMPARE(lines[3], QString());
    }

    void eachEntryStaysOneLineOfUtf8() {
        const QString emoji = QStringLiteral("\U0001F525 fire");
        {
            const DebugLogBatch message;
            debugLog(emoji);
            // Half a surrogate pair at the end of one entry must not reach into the next.
            debugLog(QStringLiteral("broken ") + QChar(0xD83D));
            debugLog(QStringLiteral("next"));
        }
        const QByteArray bytes = [this] {
            QFile f(m_path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        const QList<QByteArray> lines = bytes.split('\n');
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.at(0), emoji.toUtf8());
        QVERIFY(lines.at(1).startsWith("broken "));
        QCOMPARE(lines.at(2), QByteArray("next"));
        QCOMPARE(lines.at(3), QByteArray());
    }

    void endsOfTheProgram_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("return from main") << QStringLiteral("return");
        QTest::newRow("exit()") << QStringLiteral("exit");
        QTest::newRow("exit() on an unbuffered stream") << QStringLiteral("unbuffered");
        QTest::newRow("flushed, then ended without exit handlers") << QStringLiteral("flushed");
    }
    void endsOfTheProgram() {
        QFETCH(QString, how);
        // The host hands the log over as the program's standard output, here a file.
        const QString out = m_dir.filePath(QStringLiteral("child-%1.txt").arg(how));
        QProcess child;
        child.setStandardOutputFile(out);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), how});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(fileText(out),
                 (QStringList{QStringLiteral("[CTRL] before the batch")} << childLines()).join(u'\n') +
                     u'\n');
    }
};

int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], "--child") == 0)
        return runChild(argv[2]);
    QCoreApplication app(argc, argv);
    DebugLogTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "debug_log_test.moc"
