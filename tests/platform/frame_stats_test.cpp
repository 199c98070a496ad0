// The frame probe: with QUENLOR_FRAME_STATS naming a file it counts the repaints of top-level windows
// (which still paint) and appends parseable records; without it nothing is installed or written.
#include "platform/frame_stats.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>
#include <memory>

using quenlor::platform::FrameStats;

namespace {

// Counts paint events so the test can see that the window still paints while the probe is
// installed.
class CountingWidget final : public QWidget {
  public:
    int paints = 0;

  protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// One parsed line of the stats file, with fields in the order of the pattern's captures.
struct Record {
    int frames = 0;
    qint64 longestUs = 0;
    qint64 longestCpuUs = 0;
    qint64 cpuUs = 0;
    qint64 total = 0;
    qint64 atMs = 0;
};

// Every line must be a record; an unparseable one fails the test.
QList<Record> readRecords(const QString& path) {
    // A file that cannot be opened yields an empty list, like an unparseable one, so a single
    // isEmpty check catches both.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // All six fields are required, in this order, with nothing else on the line.
    static const QRegularExpression shape(QStringLiteral(
        "^frames=(\\d+) longest_us=(\\d+) longest_cpu_us=(\\d+) cpu_us=(\\d+) total=(\\d+) at_ms=(\\d+)$"));
    QList<Record> records;
    for (const QByteArray& line : f.readAll().split('\n')) {
        // Skips empty pieces, such as the one after the final newline.
        if (line.isEmpty())
            continue;
        const QRegularExpressionMatch m = shape.match(QString::fromUtf8(line));
        if (!m.hasMatch()) {
            qWarning("unparseable record: %s", line.constData());
            return {};
        }
        records.append({m.captured(1).toInt(), m.captured(2).toLongLong(), m.captured(3).toLongLong(),
                        m.captured(4).toLongLong(), m.captured(5).toLongLong(), m.captured(6).toLongLong()});
    }
    return records;
}

} // namespace

class FrameStatsTest : public QObject {
    Q_OBJECT
  private slots:
    // Only a variable naming a file that can be opened installs the probe; the unopenable row
    // names a file inside a folder that does not exist.
    void installsOnlyWhenNamed_data() {
        QTest::addColumn<bool>("set");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("installed");
        QTest::newRow("unset") << false << QString() << false;
        QTest::newRow("empty") << true << QString() << false;
        QTest::newRow("unopenable") << true << QStringLiteral("no/such/folder/frames.txt") << false;
        QTest::newRow("a file") << true << QStringLiteral("frames.txt") << true;
    }

    // Only a positive whole number is taken as the period; zero, negatives and text fall back to
    // the default.
    void periodFromEnvironment_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("periodMs");
        QTest::newRow("unset") << QByteArray() << FrameStats::kDefaultPeriodMs;
        QTest::newRow("a heartbeat") << QByteArray("20") << 20;
        QTest::newRow("zero") << QByteArray("0") << FrameStats::kDefaultPeriodMs;
        QTest::newRow("negative") << QByteArray("-5") << FrameStats::kDefaultPeriodMs;
        QTest::newRow("not a number") << QByteArray("fast") << FrameStats::kDefaultPeriodMs;
    }

    void periodFromEnvironment() {
        QFETCH(QByteArray, value);
        QFETCH(int, periodMs);
        QTemporaryDir dir;
        // The stats file must be named, or installFromEnvironment would return null and the period
        // could not be checked.
        qputenv("QUENLOR_FRAME_STATS", dir.filePath(QStringLiteral("frames.txt")).toUtf8());
        if (value.isNull())
            qunsetenv("QUENLOR_FRAME_STATS_PERIOD_MS");
        else
            qputenv("QUENLOR_FRAME_STATS_PERIOD_MS", value);
        QObject owner;
        FrameStats* stats = FrameStats::installFromEnvironment(&owner);
        // Both variables are cleared at once so they cannot reach the tests that run after this
        // one.
        qunsetenv("QUENLOR_FRAME_STATS");
        qunsetenv("QUENLOR_FRAME_STATS_PERIOD_MS");
        QVERIFY(stats);
        QCOMPARE(stats->periodMs(), periodMs);
    }

    void installsOnlyWhenNamed() {
        QFETCH(bool, set);
        QFETCH(QString, value);
        QFETCH(bool, installed);
        QTemporaryDir dir;
        // For the empty row the path stays empty, so the variable is set to empty text rather than
        // to the folder's path.
        const QString path = value.isEmpty() ? QString() : dir.filePath(value);
        if (set)
            qputenv("QUENLOR_FRAME_STATS", path.toUtf8());
        else
            qunsetenv("QUENLOR_FRAME_STATS");

        QObject owner;
        FrameStats* stats = FrameStats::installFromEnvironment(&owner);
        qunsetenv("QUENLOR_FRAME_STATS");
        QCOMPARE(stats != nullptr, installed);

        CountingWidget widget;
        widget.resize(160, 90);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        const int paintsBefore = widget.paints;
        // A second frame after the expose, which the check below expects to be counted.
        widget.update();
        // The window still paints when the probe times its frames.
        QTRY_VERIFY_WITH_TIMEOUT(widget.paints > paintsBefore, 10000);

        if (!installed) {
            // A probe that was not installed must not even create its file.
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
            return;
        }
        // Writes a record now instead of waiting for the period, so the frames so far are on disk.
        stats->writeRecord();
        const QList<Record> records = readRecords(path);
        QVERIFY(!records.isEmpty());
        int frames = 0;
        for (const Record& r : records)
            frames += r.frames;
        QVERIFY2(frames >= 2, "the expose and the update are both frames");
        // The total field accumulates: the last record's total equals the sum of frames over all
        // records.
        QCOMPARE(records.last().total, qint64(frames));
        QVERIFY(records.last().atMs > 0);
        // Records are appended in time order, so their timestamps never go back.
        for (qsizetype i = 1; i < records.size(); ++i)
            QVERIFY(records.at(i).atMs >= records.at(i - 1).atMs);
        // A frame's own CPU time never runs past its wall time (a little slack for two clocks), and all
        // frames together took at least what the costliest of them took.
        for (const Record& r : records) {
            QVERIFY(r.longestCpuUs <= r.longestUs + 1000);
            QVERIFY(r.cpuUs >= r.longestCpuUs);
        }
        // Going, the probe writes one last record, with nothing more counted.
        delete stats;
        // The probe's deletion appends exactly one record, and no frame was counted since the last
        // one, so the total is unchanged.
        const QList<Record> after = readRecords(path);
        QCOMPARE(after.size(), records.size() + 1);
        QCOMPARE(after.last().total, qint64(frames));
    }
};

QTEST_MAIN(FrameStatsTest)
#include "frame_stats_test.moc"
