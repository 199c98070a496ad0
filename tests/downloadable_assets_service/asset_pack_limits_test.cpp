// The bounds on what the network may make the client hold or write: a download larger than it says
// or than any real pack, and an archive that unpacks to too much or holds too many entries. Each stops
// with a clear error and leaves nothing behind.
#include "downloadable_assets_service/asset_pack_download.h"
#include "downloadable_assets_service/asset_pack_extractor.h"
#include "downloadable_assets_service/asset_pack_fixtures.h"
#include "support/https_test_server.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace quenlor;
using quenlor::test::HttpsTestServer;
using quenlor::test::HttpTestResponse;

namespace {
// A gzip stream of the bytes, as a server's Content-Encoding sends it.
QByteArray gzip(const QByteArray& data) {
    QProcess gz;
    gz.start(QStringLiteral("gzip"), {QStringLiteral("-c"), QStringLiteral("-9")});
    if (!gz.waitForStarted())
        return {};
    gz.write(data);
    gz.closeWriteChannel();
    if (!gz.waitForFinished(30000))
        return {};
    return gz.readAllStandardOutput();
}
} // namespace

class AssetPackLimitsTest : public QObject {
    Q_OBJECT

  private slots:
    void downloadStopsPastTheCap_data() {
        QTest::addColumn<bool>("declared");
        QTest::newRow("declared length above the cap") << true;
        QTest::newRow("no length, body grows past the cap") << false;
    }
    void downloadStopsPastTheCap() {
        QFETCH(bool, declared);
        HttpsTestServer server(HttpsTestServer::Mode::Plain);
        QVERIFY(server.start());
        const QByteArray body(3 * 1024 * 1024, 'x');
        server.setResponse(QStringLiteral("/pack.zip"),
                           HttpTestResponse{200, body, declared, -1, {}, 64 * 1024, 1});
        QNetworkAccessManager network;
        AssetPackDownload download(network);
        download.setMaxBytes(1024 * 1024);
        QSignalSpy failed(&download, &AssetPackDownload::failed);
        QSignalSpy finished(&download, &AssetPackDownload::finished);
        qint64 largest = 0;
        connect(&download, &AssetPackDownload::progress, this,
                [&](qint64 received, qint64) { largest = received; });
        download.start(QUrl(server.url(QStringLiteral("/pack.zip"))), std::nullopt);
        QVERIFY(failed.wait(10000));
        QVERIFY(finished.isEmpty());
        const QString error = failed.first().first().toString();
        QVERIFY2(error.startsWith(QLatin1String("Download refused: the asset pack is larger than 1 MB")),
                 qPrintable(error));
        QVERIFY(largest <= 1024 * 1024);
        // The refused reply is let go: once it is gone, nothing of it can report again.
        QTRY_VERIFY(network.findChildren<QNetworkReply*>().isEmpty());
        QCOMPARE(failed.size(), 1);
    }

    // A server that says one length and sends more: the client never holds more than was declared,
    // and a body that inflates on its way in (gzip) is held to the cap.
    void bodyBeyondWhatWasDeclared_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<qint64>("declared");
        QTest::addColumn<QByteArray>("headers");
        QTest::addColumn<QString>("error"); // empty: the download ends with the declared bytes

        QByteArray body(600 * 1024, 'x');
        for (qsizetype i = 0; i < body.size(); ++i)
            body[i] = char('a' + i % 26);
        QTest::newRow("three times the declared length")
            << body << qint64(200 * 1024) << QByteArray() << QString();
        const QByteArray inflating = gzip(QByteArray(3 * 1024 * 1024, '\0'));
        QTest::newRow("gzip body inflating past the cap")
            << inflating << qint64(inflating.size()) << QByteArray("Content-Encoding: gzip\r\n")
            << QStringLiteral("Download refused: the asset pack is larger than 1 MB");
    }
    void bodyBeyondWhatWasDeclared() {
        QFETCH(QByteArray, body);
        QFETCH(qint64, declared);
        QFETCH(QByteArray, headers);
        QFETCH(QString, error);
        QVERIFY(!body.isEmpty());
        HttpsTestServer server(HttpsTestServer::Mode::Plain);
        QVERIFY(server.start());
        server.setResponse(QStringLiteral("/pack.zip"),
                           HttpTestResponse{200, body, true, -1, {}, 64 * 1024, 1});
        server.setDeclaredLength(QStringLiteral("/pack.zip"), declared);
        server.setExtraHeaders(QStringLiteral("/pack.zip"), headers);
        QNetworkAccessManager network;
        AssetPackDownload download(network);
        download.setMaxBytes(1024 * 1024);
        QSignalSpy failed(&download, &AssetPackDownload::failed);
        QSignalSpy finished(&download, &AssetPackDownload::finished);
        qint64 largest = 0;
        connect(&download, &AssetPackDownload::progress, this,
                [&](qint64 received, qint64) { largest = received; });
        download.start(QUrl(server.url(QStringLiteral("/pack.zip"))), std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(failed.size() + finished.size() > 0, 10000);
        if (error.isEmpty()) {
            QVERIFY2(failed.isEmpty(), failed.isEmpty() ? "" : qPrintable(failed.first().first().toString()));
            QCOMPARE(finished.size(), 1);
            QCOMPARE(finished.first().first().toByteArray(), body.left(declared));
        } else {
            QCOMPARE(finished.size(), 0);
            QCOMPARE(failed.first().first().toString(), error);
        }
        QVERIFY(largest <= std::min<qint64>(declared, 1024 * 1024) || !error.isEmpty());
        QVERIFY(largest <= 1024 * 1024);
    }

    void unpackingStopsPastTheCaps_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<qint64>("maxBytes");
        QTest::addColumn<qint64>("maxEntries");
        QTest::addColumn<QString>("error");
        // 0.6 MB of zeros each, a few kilobytes packed.
        QTest::newRow("total size")
            << QStringLiteral("for i in range(3): z.writestr('assets/big%d.bin' % i, b'\\0' * 600000)")
            << qint64(1024 * 1024) << qint64(1000)
            << QStringLiteral("Asset pack refused: it unpacks to more than 1 MB");
        QTest::newRow("entry count") << QStringLiteral(
                                            "for i in range(40): z.writestr('assets/f%d.txt' % i, 'x')")
                                     << qint64(1024 * 1024) << qint64(25)
                                     << QStringLiteral("Asset pack refused: 40 entries (limit 25)");
    }
    void unpackingStopsPastTheCaps() {
        QFETCH(QString, script);
        QFETCH(qint64, maxBytes);
        QFETCH(qint64, maxEntries);
        QFETCH(QString, error);
        QString made;
        const QByteArray pack = quenlor::test::pythonPack(script, &made);
        QVERIFY2(!pack.isEmpty(), qPrintable(made));
        QVERIFY(pack.size() < 100 * 1024);
        QTemporaryDir out;
        const auto result = AssetPackExtractor::extract(pack, out.path(), {}, {}, {maxBytes, maxEntries});
        QVERIFY(!result.ok);
        QCOMPARE(result.error, error);
        QCOMPARE(quenlor::test::filesBelow(out.path()), QStringList());
        QCOMPARE(quenlor::test::foldersBelow(out.path()), QStringList());
        // The same archive under the default caps unpacks.
        QTemporaryDir fine;
        QVERIFY(AssetPackExtractor::extract(pack, fine.path()).ok);
    }

    // Sizes recorded in the archive can lie; the bytes actually unpacked are counted as well, and
    // whatever was written before the cap was reached is removed.
    void forgedSizesAreCaughtWhileUnpacking() {
        QString made;
        const QByteArray honest =
            quenlor::test::pythonPack(QStringLiteral("z.writestr('assets/deep/a.bin', b'\\1' * 400000)\n"
                                                     "z.writestr('assets/b.bin', b'\\2' * 400000)\n"
                                                     "z.writestr('assets/deep/er/c.bin', b'\\3' * 400000)\n"),
                                      &made);
        QVERIFY2(!honest.isEmpty(), qPrintable(made));
        // Rewrite the uncompressed size in every central directory record to 10 bytes.
        QByteArray forged = honest;
        for (qsizetype at = forged.indexOf("PK\x01\x02"); at >= 0;
             at = forged.indexOf("PK\x01\x02", at + 4)) {
            const quint32 ten = 10;
            memcpy(forged.data() + at + 24, &ten, 4);
        }
        QTemporaryDir out;
        const auto result = AssetPackExtractor::extract(forged, out.path(), {}, {}, {1024 * 1024, 1000});
        QVERIFY(!result.ok);
        QVERIFY2(!result.error.isEmpty(), "a failure carries a text");
        QCOMPARE(quenlor::test::filesBelow(out.path()), QStringList());
        QCOMPARE(quenlor::test::foldersBelow(out.path()), QStringList());

        // What was there before stays.
        QTemporaryDir used;
        QVERIFY(QDir(used.path()).mkpath(QStringLiteral("assets/deep")));
        QFile own(used.filePath(QStringLiteral("assets/deep/own.txt")));
        QVERIFY(own.open(QIODevice::WriteOnly));
        own.close();
        QVERIFY(!AssetPackExtractor::extract(forged, used.path(), {}, {}, {1024 * 1024, 1000}).ok);
        QCOMPARE(quenlor::test::filesBelow(used.path()), QStringList{QStringLiteral("assets/deep/own.txt")});
        QCOMPARE(quenlor::test::foldersBelow(used.path()),
                 (QStringList{QStringLiteral("assets"), QStringLiteral("assets/deep")}));
    }
};

QTEST_MAIN(AssetPackLimitsTest)
#include "asset_pack_limits_test.moc"
