// Whole files read on a worker: the caller goes on while a slow file is read, a file asked for twice
// while its read runs is read once, and the kept files stay within the cap.
#include "platform/file_bytes_cache.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

using namespace quenlor;
using platform::FileBytesCache;

class FileBytesCacheTest : public QObject {
    Q_OBJECT
  private slots:
    // The file is a pipe that gives its bytes only when the test writes them, on this thread: a read
    // here would wait for ever.
    void readsWhileTheCallerGoesOn() {
        QTemporaryDir dir;
        const QString pipe = dir.filePath(QStringLiteral("slow.ogg"));
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        FileBytesCache files;
        QList<QByteArray> got;
        for (int i = 0; i < 2; ++i)
            files.read(pipe, [&](const std::optional<QByteArray>& bytes) { got << bytes.value_or("none"); });
        QCOMPARE(files.readsStarted(), 1);
        QCOMPARE(files.readsInFlight(), 1);
        QVERIFY(got.isEmpty());
        QFile writer(pipe);
        QVERIFY(writer.open(QIODevice::WriteOnly)); // returns once the worker has opened its end
        QCOMPARE(writer.write("sound"), 5);
        writer.close();
        QTRY_COMPARE(got, (QList<QByteArray>{"sound", "sound"}));
        QCOMPARE(files.cached(pipe).value_or(QByteArray()), QByteArray("sound"));
        // A file that cannot be read says so, and is not kept.
        bool failed = false;
        files.read(dir.filePath(QStringLiteral("none.ogg")), [&](const auto& bytes) { failed = !bytes; });
        QTRY_VERIFY(failed);
        QVERIFY(!files.cached(dir.filePath(QStringLiteral("none.ogg"))));
    }

    void keepsAtMostItsCapMostRecentlyUsedLast() {
        QTemporaryDir dir;
        FileBytesCache files;
        const int count = FileBytesCache::kMaxEntries + 8;
        int done = 0;
        for (int i = 0; i < count; ++i) {
            const QString path = dir.filePath(QStringLiteral("f%1").arg(i));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(QByteArray::number(i)) > 0);
            f.close();
            files.read(path, [&](const auto&) { ++done; });
            // The first file is used now and then, so it stays.
            if (i > 0 && done > 0)
                QVERIFY(files.cached(dir.filePath(QStringLiteral("f0"))));
            QTRY_COMPARE(done, i + 1);
            QVERIFY(files.size() <= FileBytesCache::kMaxEntries);
        }
        QCOMPARE(files.size(), FileBytesCache::kMaxEntries);
        QVERIFY(files.cached(dir.filePath(QStringLiteral("f0"))));
        QVERIFY(!files.cached(dir.filePath(QStringLiteral("f1"))));
        QCOMPARE(files.bytes(), [&] {
            qsizetype sum = 0;
            for (int i = 0; i < count; ++i)
                if (const auto b = files.cached(dir.filePath(QStringLiteral("f%1").arg(i))))
                    sum += b->size();
            return sum;
        }());
    }
};

QTEST_MAIN(FileBytesCacheTest)
#include "file_bytes_cache_test.moc"
