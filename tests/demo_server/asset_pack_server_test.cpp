/*
 * Tests a loopback HTTP server that serves one zip asset pack, the generated fallback pack, and
 * the demo server program that hosts both. Each server test sets a log sink and a pack (a file or
 * bytes in memory), calls listen on port 0, and then fetches from server.packUrl(). fetch sends
 * one request through its own QNetworkAccessManager and spins the event loop until the reply
 * finishes, keeping the status, two headers, the body and a count of readyRead signals.
 * randomBytes makes seeded, repeatable content, and readZip unpacks an archive in memory with
 * libzip, so the tests can check what a client would receive.
 */
#include "asset_pack_server.h"
#include "demo_pack_builder.h"
#include "downloadable_assets_service/downloadable_assets_service.h"
#include "platform/preference_store.h"
#include "support/test_env.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <zip.h>

using quenlor::DownloadableAssetsService;
using quenlor::demo::AssetPackServer;

namespace {

// Upper bound for every wait in this file: a fetch, the installer's outcome, and the child process
// starting, announcing itself and exiting.
constexpr int kTimeoutMs = 10000;

// What fetch saw. status stays 0 when the reply carries no HTTP status, as after a timeout, and
// readyReads counts the pieces the body arrived in.
struct Response {
    int status = 0;
    QByteArray body;
    QByteArray contentLength;
    QByteArray contentType;
    int readyReads = 0;
    bool finished = false;
};

// Blocks the test until the reply finishes or kTimeoutMs passes, processing events meanwhile so
// the server in the same thread can answer.
Response fetch(const QUrl& url, const QByteArray& verb = "GET") {
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    // HEAD goes through head() so no body is read, and POST goes through sendCustomRequest with an
    // empty body.
    QNetworkReply* reply = verb == "GET"    ? network.get(request)
                           : verb == "HEAD" ? network.head(request)
                                            : network.sendCustomRequest(request, verb);
    Response r;
    // The lambdas capture r and reply by reference; deleting reply at the end removes these
    // connections, so they never run after fetch returns.
    QObject::connect(reply, &QNetworkReply::readyRead, [&] {
        ++r.readyReads;
        r.body += reply->readAll();
    });
    QObject::connect(reply, &QNetworkReply::finished, [&] { r.finished = true; });
    // A timeout only warns, and the caller's own checks then fail on status 0 or a short body.
    if (!QTest::qWaitFor([&] { return r.finished; }, kTimeoutMs))
        qWarning("no answer from %s", qPrintable(url.toString()));
    // Picks up any bytes still buffered when finished fired, so the body is complete even if the
    // last readyRead was not handled.
    r.body += reply->readAll();
    r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    r.contentLength = reply->rawHeader("Content-Length");
    r.contentType = reply->rawHeader("Content-Type");
    delete reply;
    return r;
}

// A fixed seed gives the same bytes on every run, and different seeds (5, 9, 3) give contents that
// cannot be mistaken for each other.
QByteArray randomBytes(qsizetype size, quint32 seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(random.bounded(256));
    return bytes;
}

// True only if the file opens and every byte is written; QFile closes it on destruction.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

struct ZipEntry {
    QString name;
    QByteArray bytes;
    // Set from libzip's comp_method, so -1 only remains if no entry was read into it.
    int method = -1;
};

// Reads an archive from memory with libzip, as the client's installer does.
QList<ZipEntry> readZip(const QByteArray& archive) {
    QList<ZipEntry> out;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source =
        zip_source_buffer_create(archive.constData(), zip_uint64_t(archive.size()), 0, &error);
    zip_t* za = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!za) {
        // A source that failed to open is still the caller's to free; after a successful open the
        // archive owns it and zip_close releases both.
        if (source)
            zip_source_free(source);
        zip_error_fini(&error);
        return out;
    }
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // An entry whose stat fails is skipped, so the list can hold fewer than n entries.
        if (zip_stat_index(za, zip_uint64_t(i), 0, &st) != 0)
            continue;
        ZipEntry e;
        e.name = QString::fromUtf8(st.name);
        e.method = st.comp_method;
        // Sized from the uncompressed size, so zip_fread returns the decompressed bytes whatever
        // the storage method.
        e.bytes.resize(qsizetype(st.size));
        zip_file_t* f = zip_fopen_index(za, zip_uint64_t(i), 0);
        if (f) {
            zip_fread(f, e.bytes.data(), st.size);
            zip_fclose(f);
        }
        out << e;
    }
    zip_close(za);
    zip_error_fini(&error);
    return out;
}

} // namespace

class AssetPackServerTest : public QObject {
    Q_OBJECT
  private slots:
    // Checks status, headers, body, streaming and the log, then that the file is reread on each
    // request and a removed file gives 404.
    void servesTheFileWithItsLengthInChunks() {
        QTemporaryDir dir;
        const QString pack = dir.filePath(QStringLiteral("assets.zip"));
        // 700 * 1024 + 13 = 716813 bytes, so the body cannot arrive as a single chunk and the last
        // piece is short.
        const QByteArray bytes = randomBytes(700 * 1024 + 13, 5); // several chunks, an odd tail
        QVERIFY(writeFile(pack, bytes));
        AssetPackServer server;
        QStringList log;
        // The first logged line is the announcement made on listen, and the last names the status
        // of the latest request.
        server.setLogSink([&log](const QString& l) { log << l; });
        server.setPackFile(pack);
        // Port 0 lets the system choose a free port, which server.port() then reports for the
        // expected URL.
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        QCOMPARE(log.first(),
                 QStringLiteral("[DEMO] asset pack on http://127.0.0.1:%1/asset_download/assets.zip")
                     .arg(server.port()));

        const Response r = fetch(server.packUrl());
        QCOMPARE(r.status, 200);
        // The header must state the exact size, here 716813.
        QCOMPARE(r.contentLength, QByteArray::number(bytes.size()));
        QCOMPARE(r.contentType, QByteArray("application/zip"));
        QCOMPARE(r.body.size(), bytes.size());
        QVERIFY(r.body == bytes);
        // More than one readyRead shows the body arrived in several pieces.
        QVERIFY(r.readyReads > 1); // streamed, not handed over in one piece
        QVERIFY(log.last().contains(QLatin1String("200")));

        // The file is read afresh for every request.
        const QByteArray newer = randomBytes(1000, 9);
        QVERIFY(writeFile(pack, newer));
        QVERIFY(fetch(server.packUrl()).body == newer);
        // Gone meanwhile: nothing to serve.
        QVERIFY(QFile::remove(pack));
        QCOMPARE(fetch(server.packUrl()).status, 404);
    }

    // Only the exact path /asset_download/assets.zip answers 200, and only to GET or HEAD; the
    // path is case-sensitive, a query does not matter, and POST gets 405.
    void otherPathsAndVerbs_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<int>("status");
        QTest::newRow("root") << "/" << QByteArray("GET") << 404;
        QTest::newRow("other file") << "/asset_download/other.zip" << QByteArray("GET") << 404;
        QTest::newRow("below the pack") << "/asset_download/assets.zip/x" << QByteArray("GET") << 404;
        QTest::newRow("case matters") << "/ASSET_DOWNLOAD/assets.zip" << QByteArray("GET") << 404;
        QTest::newRow("query string is fine") << "/asset_download/assets.zip?v=2" << QByteArray("GET") << 200;
        QTest::newRow("post refused") << "/asset_download/assets.zip" << QByteArray("POST") << 405;
        QTest::newRow("head answers the length") << "/asset_download/assets.zip" << QByteArray("HEAD") << 200;
    }
    // Serves bytes held in memory, so no file is needed; a HEAD must report their length without a
    // body, and a 404 must state the length of the body actually sent.
    void otherPathsAndVerbs() {
        QFETCH(QString, path);
        QFETCH(QByteArray, verb);
        QFETCH(int, status);
        AssetPackServer server;
        server.setLogSink([](const QString&) {});
        server.setPackBytes(QByteArray("PK-not-really"));
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        QUrl url = server.packUrl();
        // Splits at the first '?' so the query goes into the URL's query rather than its path.
        const qsizetype q = path.indexOf(QLatin1Char('?'));
        url.setPath(q < 0 ? path : path.left(q));
        if (q >= 0)
            url.setQuery(path.mid(q + 1));
        const Response r = fetch(url, verb);
        QCOMPARE(r.status, status);
        if (status == 200 && verb == "GET")
            QCOMPARE(r.body, QByteArray("PK-not-really"));
        if (verb == "HEAD") {
            // "PK-not-really" is 13 bytes long.
            QCOMPARE(r.contentLength, QByteArray("13"));
            QVERIFY(r.body.isEmpty());
        }
        if (status == 404)
            QCOMPARE(r.contentLength, QByteArray::number(r.body.size()));
    }

    // Binding to any address must fail, with an error that mentions loopback, and leave the server
    // not listening.
    void refusesToServeBeyondLoopback() {
        AssetPackServer server;
        server.setLogSink([](const QString&) {});
        QVERIFY(!server.listen(QHostAddress::Any, 0));
        QVERIFY(server.errorString().contains(QLatin1String("loopback")));
        QVERIFY(!server.isListening());
    }

    // Every entry lies under assets/ and is non-empty; PNGs are stored uncompressed and must
    // decode at least 32 pixels wide, and every other entry is deflated.
    void fallbackPackIsARealArchive() {
        const QByteArray pack = quenlor::demo::buildFallbackDemoPack();
        QVERIFY(!pack.isEmpty());
        const QList<ZipEntry> entries = readZip(pack);
        QStringList names;
        for (const ZipEntry& e : entries) {
            names << e.name;
            QVERIFY2(e.name.startsWith(QLatin1String("assets/")), qPrintable(e.name));
            QVERIFY(!e.bytes.isEmpty());
            if (e.name.endsWith(QLatin1String(".png"))) {
                QCOMPARE(e.method, int(ZIP_CM_STORE));
                QImage image;
                QVERIFY2(image.loadFromData(e.bytes, "PNG"), qPrintable(e.name));
                QVERIFY(image.width() >= 32);
            } else {
                QCOMPARE(e.method, int(ZIP_CM_DEFLATE));
            }
        }
        // Comparing the lists checks the order and the count of entries as well as the names.
        QCOMPARE(names, quenlor::demo::fallbackDemoPackEntries());
        QVERIFY(names.contains(QStringLiteral("assets/images/greywick_square.png")));
        QVERIFY(names.contains(QStringLiteral("assets/map_tiles/inside_room.png")));
    }

    // The client's own installer downloads and unpacks what the demo world serves.
    void theClientInstallsTheServedPack() {
        // The generated pack goes through the real download, extraction and lookup that the client
        // uses.
        AssetPackServer server;
        server.setLogSink([](const QString&) {});
        server.setPackBytes(quenlor::demo::buildFallbackDemoPack());
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));

        QTemporaryDir root;
        quenlor::platform::PreferenceStore prefs(root.filePath(QStringLiteral("prefs.json")));
        DownloadableAssetsService service(
            {root.filePath(QStringLiteral("support")), &prefs, server.packUrl().toString()});
        // The outer optional stays empty until the completion callback runs; an empty inner
        // optional then means success, otherwise it holds the error text.
        std::optional<std::optional<QString>> outcome;
        QStringList statuses;
        service.downloadAndInstallAssets(
            this, [&statuses](double, const QString& status) { statuses << status; },
            [&outcome](const std::optional<QString>& error) { outcome = error; });
        QVERIFY(QTest::qWaitFor([&] { return outcome.has_value(); }, kTimeoutMs));
        // On failure the error text is shown with the check.
        QVERIFY2(!outcome->has_value(), qPrintable(outcome->value_or(QString())));
        QVERIFY(statuses.contains(QStringLiteral("Extracting...")));
        // The archive entry assets/images/greywick_square.png is looked up without its assets/
        // prefix.
        const auto picture = service.resolvePath(QStringLiteral("images/greywick_square.png"));
        QVERIFY(picture);
        QVERIFY(!QImage(*picture).isNull());
    }

    // Runs the built program twice, once with --pack naming an existing file and once naming a
    // missing one, and fetches from the URL it announces on standard output.
    void theProgramServesThePackFileOrAGeneratedOne() {
        const QString program = quenlor::test::binDir() + QStringLiteral("/quenlor_demo_server");
        if (!QFileInfo(program).isExecutable())
            QSKIP("quenlor_demo_server is not built");
        QTemporaryDir dir;
        const QString packFile = dir.filePath(QStringLiteral("given.zip"));
        const QByteArray bytes = randomBytes(200 * 1024, 3);
        QVERIFY(writeFile(packFile, bytes));
        // Multiline lets ^ and $ match at each line of the collected output; group 1 is the
        // announced URL.
        static const QRegularExpression announced(
            QStringLiteral(
                "^\\[DEMO\\] asset pack on (http://127\\.0\\.0\\.1:\\d+/asset_download/assets\\.zip)$"),
            QRegularExpression::MultilineOption);

        for (const bool given : {true, false}) {
            QProcess process;
            // Port 0 for both the game port and the HTTP port lets each listener take a free port,
            // so runs do not clash.
            process.start(program,
                          {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--http-port"),
                           QStringLiteral("0"), QStringLiteral("--pack"),
                           given ? packFile : dir.filePath(QStringLiteral("missing.zip"))});
            QVERIFY(process.waitForStarted(kTimeoutMs));
            QString out;
            // Output arrives in pieces, so it is appended and matched again until the full
            // announcement line is there.
            QVERIFY(QTest::qWaitFor(
                [&] {
                    out += QString::fromUtf8(process.readAllStandardOutput());
                    return announced.match(out).hasMatch();
                },
                kTimeoutMs));
            // The announced path always ends in assets.zip, even though the given file is named
            // given.zip.
            const Response r = fetch(QUrl(announced.match(out).captured(1)));
            QCOMPARE(r.status, 200);
            if (given) {
                QVERIFY(r.body == bytes);
            } else {
                QVERIFY(out.contains(QLatin1String("[DEMO] no asset pack at")));
                // The fallback pack is checked by its entry count rather than its bytes.
                QCOMPARE(readZip(r.body).size(), quenlor::demo::fallbackDemoPackEntries().size());
            }
            process.terminate();
            QVERIFY(process.waitForFinished(kTimeoutMs));
            // A run only passes if the program exits with code 0 after being asked to terminate.
            QCOMPARE(process.exitCode(), 0);
        }
    }
};

QTEST_MAIN(AssetPackServerTest)
#include "asset_pack_server_test.moc"
