/*
 * Drives DownloadableAssetsService end to end against a local HTTPS test server, with a temporary
 * support folder and preferences file. Packs come from real archivers, and each test checks the
 * progress reports in order, the files unpacked, the stored marker and what a fresh service sees
 * after a restart. The Install helper owns the preference store and the service and records every
 * progress and completion callback. The remaining tests cover failure paths, entry names that
 * climb or escape the folder, links, plain HTTP, redirects, certificate trust, overlapping
 * installs and a caller that is deleted mid-install.
 */
#include "downloadable_assets_service/asset_pack_extractor.h"
#include "downloadable_assets_service/asset_pack_fixtures.h"
#include "downloadable_assets_service/downloadable_assets_service.h"
#include "platform/preference_store.h"
#include "support/https_test_server.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using quenlor::AssetPackExtractor;
using quenlor::DownloadableAssetsService;
using quenlor::platform::PreferenceStore;
using quenlor::test::HttpsTestServer;
using quenlor::test::HttpTestResponse;
using quenlor::test::PackFiles;
using quenlor::test::TestCertificates;

namespace {

// This is the preference key that records an installed pack: the tests expect "1.0" after success
// and no value at all after any failure.
const QString kMarker = QString::fromLatin1(DownloadableAssetsService::kMarkerKey);
const QString kPackPath = QStringLiteral("/asset_download/assets.zip");

// One progress callback, kept in arrival order so the tests can check the sequence of fractions
// and texts.
struct Report {
    double fraction;
    QString status;
};

// One installation run against a service on temporary folders, recording what it reports.
struct Install {
    // Everything the run touches lives under this folder, so the hostile-entry test can list every
    // file below it and spot strays.
    QTemporaryDir root;
    QString support = root.filePath(QStringLiteral("support"));
    // The tests expect the pack to be unpacked here, even though the service is only handed the
    // support folder.
    QString folder = support + QStringLiteral("/quenlor_assets");
    QString prefsPath = root.filePath(QStringLiteral("preferences.json"));
    // Declared before service, so it is built first and destroyed after it; the service gets only
    // a raw pointer.
    std::unique_ptr<PreferenceStore> prefs = std::make_unique<PreferenceStore>(prefsPath);
    std::unique_ptr<DownloadableAssetsService> service;
    QList<Report> reports;
    bool done = false;
    // Stays nullopt both before completion and after success, so check done to tell the two apart.
    std::optional<QString> error;

    // When trustTestAuthority is false, setTlsConfiguration is never called, so the service is not
    // given the test authority's client configuration.
    explicit Install(const QString& url, bool trustTestAuthority = true) {
        QDir().mkpath(support);
        service = std::make_unique<DownloadableAssetsService>(
            DownloadableAssetsService::Settings{support, prefs.get(), url});
        if (trustTestAuthority)
            service->setTlsConfiguration(TestCertificates::get().clientConfiguration());
    }
    // The callbacks capture this, so the Install must outlive the run; a context is passed only by
    // the vanished-caller test.
    void start(QObject* context = nullptr) {
        service->downloadAndInstallAssets(
            context,
            [this](double f, const QString& s) {
                reports.append({f, s});
            },
            [this](const std::optional<QString>& e) {
                done = true;
                error = e;
            });
    }
    // Processes events for up to 60 s and returns false on timeout, so QVERIFY(run()) fails
    // instead of hanging.
    bool run() {
        start();
        return QTest::qWaitFor([this] { return done; }, 60000);
    }
    // What the next start of the client would see.
    bool installedAfterRestart() const {
        // A new store read from the same file, so only what was written to disk counts; the
        // service's empty URL is never used because it is only asked whether assets are installed.
        PreferenceStore fresh(prefsPath);
        DownloadableAssetsService next({support, &fresh, {}});
        return next.areAssetsInstalled();
    }
    QStringList statuses() const {
        QStringList out;
        for (const Report& r : reports)
            out << r.status;
        return out;
    }
};

// The 150 KB noise file cannot be compressed, so the download spans several progress reports in
// both stored and deflated packs; the empty entry is expected to produce no file.
PackFiles samplePack() {
    return {{QStringLiteral("assets/music/background1.mp3"), quenlor::test::noiseBytes(150 * 1024, 1)},
            {QStringLiteral("assets/sfx/hit.wav"), QByteArray("RIFF-hit")},
            {QStringLiteral("assets/map_tiles/grass.png"), quenlor::test::noiseBytes(3000, 2)},
            {QStringLiteral("assets/empty.txt"), QByteArray()}};
}

} // namespace

// Lets HttpTestResponse be a QTest data column.
Q_DECLARE_METATYPE(HttpTestResponse)

class AssetPackInstallTest : public QObject {
    Q_OBJECT
  private slots:
    // Every test needs the test certificates, so this stops the run early if they could not be
    // made.
    void initTestCase() {
        QVERIFY2(TestCertificates::get().isValid(), qPrintable(TestCertificates::get().error()));
    }

    void installsAPackWithProgressInOrder_data() {
        QTest::addColumn<bool>("stored");
        QTest::newRow("stored entries (zip -0)") << true;
        QTest::newRow("deflated entries (zip -9)") << false;
    }
    void installsAPackWithProgressInOrder() {
        QFETCH(bool, stored);
        QString error;
        const PackFiles files = samplePack();
        const QByteArray pack = quenlor::test::zipPack(files, stored, &error);
        QVERIFY2(!pack.isEmpty(), qPrintable(error));
        HttpsTestServer server;
        QVERIFY(server.start());
        // The true field declares the body length, which this test's per-chunk KB reports rely on;
        // the next test sets it false.
        server.setResponse(kPackPath, HttpTestResponse{200, pack, true, -1, {}, 8 * 1024, 2});

        Install install(server.url(kPackPath));
        // Left over from an earlier attempt: emptied before the new pack goes in.
        QVERIFY(QDir().mkpath(install.folder + QStringLiteral("/assets/old")));
        QFile stale(install.folder + QStringLiteral("/assets/old/stale.bin"));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();

        QVERIFY(install.run());
        QCOMPARE(install.error, std::nullopt);
        QCOMPARE(server.requestedPaths(), QStringList{kPackPath});

        // Start, every downloaded chunk in order, unpacking, done.
        const QList<Report>& r = install.reports;
        // At least: start, two download reports, extracting and done.
        QVERIFY(r.size() >= 5);
        QCOMPARE(r.first().fraction, 0.0);
        QCOMPARE(r.first().status, QStringLiteral("Downloading assets..."));
        int i = 1;
        double last = 0.0;
        qint64 lastKb = -1;
        static const QRegularExpression kbText(QStringLiteral("^Downloading\\.\\.\\. (\\d+) KB$"));
        // Consumes the run of download reports; i stops at the first report that is not one.
        for (; i < r.size() && r[i].status.startsWith(QLatin1String("Downloading... ")); ++i) {
            const auto m = kbText.match(r[i].status);
            QVERIFY2(m.hasMatch(), qPrintable(r[i].status));
            QVERIFY(r[i].fraction > last && r[i].fraction <= 1.0);
            QVERIFY(m.captured(1).toLongLong() >= lastKb);
            // The share and the kilobytes describe the same byte count.
            QCOMPARE(m.captured(1).toLongLong(), qRound64(r[i].fraction * pack.size()) / 1024);
            last = r[i].fraction;
            lastKb = m.captured(1).toLongLong();
        }
        // i >= 3 means indices 1 and 2 were both download reports.
        QVERIFY2(i >= 3, "the body arrived in several chunks, each reported");
        QCOMPARE(last, 1.0);
        QCOMPARE(lastKb, qint64(pack.size() / 1024));
        // Extraction starts at a fixed 0.95, after the download reached 1.0.
        QCOMPARE(r[i].fraction, 0.95);
        QCOMPARE(r[i].status, QStringLiteral("Extracting..."));
        // Stops before the last report; the extraction reports in between must rise strictly and
        // stay below 1.0.
        for (++i; i < r.size() - 1; ++i) {
            QCOMPARE(r[i].status, QStringLiteral("Extracting..."));
            QVERIFY(r[i].fraction > r[i - 1].fraction && r[i].fraction < 1.0);
        }
        QCOMPARE(r.last().fraction, 1.0);
        QCOMPARE(r.last().status, QStringLiteral("Done"));

        // The files, byte for byte; the empty entry wrote nothing; the old content is gone.
        for (const auto& [name, bytes] : files) {
            // A zero-byte entry is expected to leave no file at all.
            if (bytes.isEmpty())
                QVERIFY(!QFile::exists(install.folder + QLatin1Char('/') + name));
            else
                QCOMPARE(quenlor::test::fileBytes(install.folder + QLatin1Char('/') + name), bytes);
        }
        // The stale file from the earlier attempt must be gone.
        QVERIFY(!QFile::exists(install.folder + QStringLiteral("/assets/old/stale.bin")));

        // Installed now and at the next start; lookups see the pack at once.
        QCOMPARE(PreferenceStore(install.prefsPath).getString(kMarker),
                 std::optional<QString>(QStringLiteral("1.0")));
        QVERIFY(install.service->areAssetsInstalled());
        // The lookup path is relative to the pack's assets folder: "sfx/hit.wav" resolves to the
        // cleaned path of folder + "/assets/sfx/hit.wav".
        QCOMPARE(
            install.service->resolvePathSync(QStringLiteral("sfx/hit.wav")),
            std::optional<QString>(QDir::cleanPath(install.folder + QStringLiteral("/assets/sfx/hit.wav"))));
        QVERIFY(install.installedAfterRestart());
    }

    // With no declared length there are no "Downloading... N KB" reports, so the report right
    // after the start is already Extracting at 0.95.
    void withoutContentLengthNothingIsReportedUntilExtracting() {
        const QByteArray pack = quenlor::test::zipPack(samplePack(), false);
        QVERIFY(!pack.isEmpty());
        HttpsTestServer server;
        QVERIFY(server.start());
        server.setResponse(kPackPath, HttpTestResponse{200, pack, false, -1, {}, 8 * 1024, 2});
        Install install(server.url(kPackPath));
        QVERIFY(install.run());
        QCOMPARE(install.error, std::nullopt);
        QVERIFY(install.reports.size() >= 3);
        QCOMPARE(install.reports[0].status, QStringLiteral("Downloading assets..."));
        QCOMPARE(install.reports[1].fraction, 0.95);
        QCOMPARE(install.reports[1].status, QStringLiteral("Extracting..."));
        QCOMPARE(install.reports.last().status, QStringLiteral("Done"));
        QCOMPARE(quenlor::test::fileBytes(install.folder + QStringLiteral("/assets/sfx/hit.wav")),
                 QByteArray("RIFF-hit"));
    }

    // Every failure leaves the pack not installed, now and at the next start, even when an earlier
    // installation had left the marker at "1.0".
    void failuresLeaveThePackNotInstalled_data() {
        QTest::addColumn<HttpTestResponse>("response");
        QTest::addColumn<QString>("expectedError");
        const QByteArray pack = quenlor::test::zipPack(samplePack(), true);
        QTest::newRow("404") << HttpTestResponse{404, "no such pack", true, -1, {}, 16384, 0}
                             << QStringLiteral("Download failed: 404");
        QTest::newRow("500") << HttpTestResponse{500, "oops", true, -1, {}, 16384, 0}
                             << QStringLiteral("Download failed: 500");
        // An empty expected text skips the prefix check, since only a non-empty error is required
        // for a broken connection.
        QTest::newRow("connection broken mid-body")
            << HttpTestResponse{200, pack, true, pack.size() / 2, {}, 8 * 1024, 2} << QString();
        QTest::newRow("not a zip archive")
            << HttpTestResponse{200, quenlor::test::noiseBytes(5000, 9), true, -1, {}, 16384, 0}
            << QStringLiteral("Invalid asset pack archive: ");
        QTest::newRow("truncated archive")
            << HttpTestResponse{200, pack.left(pack.size() - 200), true, -1, {}, 16384, 0}
            << QStringLiteral("Invalid asset pack archive: ");
    }
    void failuresLeaveThePackNotInstalled() {
        QFETCH(HttpTestResponse, response);
        QFETCH(QString, expectedError);
        HttpsTestServer server;
        QVERIFY(server.start());
        server.setResponse(kPackPath, response);
        Install install(server.url(kPackPath));
        // Sets the marker as an earlier successful install would, so the test shows that a failure
        // clears it.
        install.prefs->setString(kMarker, QStringLiteral("1.0"));

        QVERIFY(install.run());
        QVERIFY(install.error.has_value());
        QVERIFY2(!install.error->isEmpty(), "a failure carries a text");
        qInfo() << "failed with:" << *install.error;
        if (!expectedError.isEmpty())
            QVERIFY2(install.error->startsWith(expectedError), qPrintable(*install.error));
        QVERIFY(!install.statuses().contains(QStringLiteral("Done")));
        QVERIFY(!install.service->areAssetsInstalled());
        QCOMPARE(install.prefs->getString(kMarker), std::nullopt);
        QVERIFY(!install.installedAfterRestart());
        // Only HTTP errors and broken connections are required to leave the assets folder with no
        // files.
        if (response.status != 200 || response.breakAfter >= 0)
            QCOMPARE(quenlor::test::filesBelow(install.folder), QStringList());
    }

    // The connection breaks after 64 KB of a pack over 150 KB, so every fraction stays below 1.0
    // and extraction never starts.
    void brokenConnectionReportsOnlyWhatArrived() {
        const QByteArray pack = quenlor::test::zipPack(samplePack(), true);
        HttpsTestServer server;
        QVERIFY(server.start());
        server.setResponse(kPackPath, HttpTestResponse{200, pack, true, 64 * 1024, {}, 8 * 1024, 2});
        Install install(server.url(kPackPath));
        QVERIFY(install.run());
        QVERIFY(install.error.has_value());
        QVERIFY(!install.statuses().contains(QStringLiteral("Extracting...")));
        for (const Report& r : install.reports)
            QVERIFY(r.fraction < 1.0);
    }

    // The entries are written by Python's zipfile: climbing, absolute and drive-letter names,
    // backslash separators, a folder entry, an empty file, a link to a system file, and a folder
    // flagged without a trailing slash. Only ok.txt and the backslash name read as
    // assets/music/win.mp3 may be written.
    void hostileEntriesAreNeverWrittenOutside() {
        QString error;
        const QByteArray pack =
            quenlor::test::pythonPack(QStringLiteral("z.writestr('assets/ok.txt', 'ok')\n"
                                                     "z.writestr('../evil.txt', 'evil')\n"
                                                     "z.writestr('/abs.txt', 'abs')\n"
                                                     "z.writestr('C:\\\\x.txt', 'drive')\n"
                                                     "z.writestr('D:/y.txt', 'drive')\n"
                                                     "z.writestr('a\\\\..\\\\..\\\\b.txt', 'climb')\n"
                                                     "z.writestr('assets/../../../c.txt', 'climb')\n"
                                                     "z.writestr('assets\\\\music\\\\win.mp3', 'win')\n"
                                                     "z.writestr('assets/dir/', '')\n"
                                                     "z.writestr('assets/empty.png', '')\n"
                                                     "link('assets/link.png', '/etc/passwd')\n"
                                                     "folder_without_slash('assets/notafile')\n"),
                                      &error);
        QVERIFY2(!pack.isEmpty(), qPrintable(error));
        HttpsTestServer server;
        QVERIFY(server.start());
        server.setResponse(kPackPath, HttpTestResponse{200, pack, true, -1, {}, 16384, 0});
        Install install(server.url(kPackPath));
        // Taken before the run, so any file written anywhere under the root shows up in the
        // comparison.
        const QStringList rootBefore = quenlor::test::filesBelow(install.root.path());

        QVERIFY(install.run());
        QCOMPARE(install.error, std::nullopt);

        // Under the whole temporary parent, only the two good files appeared (and the preferences).
        QStringList expected = rootBefore;
        expected << QStringLiteral("support/quenlor_assets/assets/music/win.mp3")
                 << QStringLiteral("support/quenlor_assets/assets/ok.txt");
        // After the run both preferences files are expected under the root; each is added once
        // whether or not it existed before.
        for (const QString& prefs : {QStringLiteral("preferences.json"), QStringLiteral("preferences.json.last")})
            if (!expected.contains(prefs))
                expected << prefs;
        expected.sort();
        QCOMPARE(quenlor::test::filesBelow(install.root.path()), expected);
        QCOMPARE(quenlor::test::fileBytes(install.folder + QStringLiteral("/assets/music/win.mp3")),
                 QByteArray("win"));
        QVERIFY(!QFile::exists(QStringLiteral("/abs.txt")));
        // QFileInfo::exists follows links, so this passes only if no link pointing at an existing
        // target was created.
        QVERIFY(!QFileInfo::exists(install.folder + QStringLiteral("/assets/link.png")));
    }

    // zip -y stores the link itself rather than the file it points to; the extractor must write
    // only real.txt, so filesWritten is 1.
    void extractorSkipsLinksMadeByZip() {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("tree/assets"))));
        QFile real(dir.filePath(QStringLiteral("tree/assets/real.txt")));
        QVERIFY(real.open(QIODevice::WriteOnly));
        real.write("real");
        real.close();
        QVERIFY(QFile::link(QStringLiteral("/etc/hostname"),
                            dir.filePath(QStringLiteral("tree/assets/link.txt"))));
        const QString failed =
            quenlor::test::runTool(QStringLiteral("zip"),
                                   {QStringLiteral("-q"), QStringLiteral("-y"), QStringLiteral("-r"),
                                    QStringLiteral("../pack.zip"), QStringLiteral("assets")},
                                   dir.filePath(QStringLiteral("tree")));
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        const QByteArray pack = quenlor::test::fileBytes(dir.filePath(QStringLiteral("pack.zip")));

        QTemporaryDir out;
        const auto result = AssetPackExtractor::extract(pack, out.path());
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.filesWritten, 1);
        QCOMPARE(quenlor::test::filesBelow(out.path()), QStringList{QStringLiteral("assets/real.txt")});
    }

    // The server speaks plain HTTP; loopback names are accepted, while another host is refused
    // before any request reaches the server.
    void plainHttpOnlyOnLoopback_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("127.0.0.1") << "127.0.0.1" << true;
        QTest::newRow("localhost") << "localhost" << true;
        QTest::newRow("other host") << "assets.quenlor.example" << false;
    }
    void plainHttpOnlyOnLoopback() {
        QFETCH(QString, host);
        QFETCH(bool, accepted);
        const QByteArray pack = quenlor::test::zipPack(samplePack(), true);
        HttpsTestServer server(HttpsTestServer::Mode::Plain);
        QVERIFY(server.start());
        server.setResponse(kPackPath, HttpTestResponse{200, pack, true, -1, {}, 16384, 0});
        const QString url = server.url(kPackPath, host);
        Install install(url);
        QVERIFY(install.run());
        if (accepted) {
            QCOMPARE(install.error, std::nullopt);
        } else {
            QCOMPARE(install.error,
                     std::optional<QString>(QStringLiteral("Asset pack URL must use https: ") + url));
            QVERIFY(server.requestedPaths().isEmpty());
        }
    }

    // 99999999 is outside the port range, and ftp parses as a valid URL but gets the https error
    // instead.
    void invalidAddress_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("expectedError");
        QTest::newRow("not an address") << "assets.zip"
                                        << "Invalid asset pack URL: assets.zip";
        QTest::newRow("no host") << "https:///assets.zip"
                                 << "Invalid asset pack URL: https:///assets.zip";
        QTest::newRow("bad port") << "https://host:99999999/x"
                                  << "Invalid asset pack URL: https://host:99999999/x";
        QTest::newRow("ftp") << "ftp://127.0.0.1/x.zip"
                             << "Asset pack URL must use https: ftp://127.0.0.1/x.zip";
    }
    void invalidAddress() {
        QFETCH(QString, url);
        QFETCH(QString, expectedError);
        Install install(url);
        QVERIFY(install.run());
        QCOMPARE(install.error, std::optional<QString>(expectedError));
        // Address errors come before any download, so only the initial report is made.
        QCOMPARE(install.statuses(), QStringList{QStringLiteral("Downloading assets...")});
    }

    // A redirect to the same HTTPS server is followed, so both paths are requested. A redirect to
    // the plain server is refused without contacting it, and the error names the target URL.
    void redirectsAreFollowedOnlyToHttps() {
        const QByteArray pack = quenlor::test::zipPack(samplePack(), true);
        HttpsTestServer server;
        QVERIFY(server.start());
        HttpsTestServer plain(HttpsTestServer::Mode::Plain);
        QVERIFY(plain.start());
        server.setResponse(QStringLiteral("/moved.zip"),
                           HttpTestResponse{302, {}, true, -1, server.url(kPackPath).toUtf8(), 16384, 0});
        server.setResponse(QStringLiteral("/insecure.zip"),
                           HttpTestResponse{302, {}, true, -1, plain.url(kPackPath).toUtf8(), 16384, 0});
        server.setResponse(kPackPath, HttpTestResponse{200, pack, true, -1, {}, 16384, 0});
        plain.setResponse(kPackPath, HttpTestResponse{200, pack, true, -1, {}, 16384, 0});

        Install followed(server.url(QStringLiteral("/moved.zip")));
        QVERIFY(followed.run());
        QCOMPARE(followed.error, std::nullopt);
        QCOMPARE(server.requestedPaths(), (QStringList{QStringLiteral("/moved.zip"), kPackPath}));

        Install refused(server.url(QStringLiteral("/insecure.zip")));
        QVERIFY(refused.run());
        QCOMPARE(refused.error,
                 std::optional<QString>(QStringLiteral("Asset pack redirect refused (https required): ") +
                                        plain.url(kPackPath)));
        QVERIFY(plain.requestedPaths().isEmpty());
        QVERIFY(!refused.installedAfterRestart());
    }

    void anUntrustedCertificateIsRefused() {
        const QByteArray pack = quenlor::test::zipPack(samplePack(), true);
        HttpsTestServer server;
        QVERIFY(server.start());
        server.setResponse(kPackPath, HttpTestResponse{200, pack, true, -1, {}, 16384, 0});
        // Without the test authority the TLS handshake is expected to fail, so nothing is
        // extracted or installed.
        Install install(server.url(kPackPath), /*trustTestAuthority=*/false);
        QVERIFY(install.run());
        QVERIFY(install.error.has_value());
        qInfo() << "failed with:" << *install.error;
        QVERIFY(!install.statuses().contains(QStringLiteral("Extracting...")));
        QVERIFY(!install.installedAfterRestart());
    }

    // The second call finishes at once, before any event processing, because secondDone is checked
    // straight after it. Its empty progress callback is never needed, and only the first install
    // reaches the server.
    void oneInstallationAtATime() {
        const QByteArray pack = quenlor::test::zipPack(samplePack(), true);
        HttpsTestServer server;
        QVERIFY(server.start());
        server.setResponse(kPackPath, HttpTestResponse{200, pack, true, -1, {}, 8 * 1024, 2});
        Install install(server.url(kPackPath));
        install.start();
        std::optional<QString> second;
        bool secondDone = false;
        install.service->downloadAndInstallAssets(nullptr, {}, [&](const std::optional<QString>& e) {
            secondDone = true;
            second = e;
        });
        QVERIFY(secondDone);
        QCOMPARE(second,
                 std::optional<QString>(QStringLiteral("An asset pack installation is already running.")));
        QVERIFY(QTest::qWaitFor([&] { return install.done; }, 60000));
        QCOMPARE(install.error, std::nullopt);
        QCOMPARE(server.requestedPaths().size(), 1);
    }

    // The caller is deleted after the single report made during start. The install must keep going
    // and install the pack, but no further progress or completion callback may run, so done stays
    // false and isInstalling is polled instead.
    void aVanishedCallerGetsNoCallsButThePackIsInstalled() {
        const QByteArray pack = quenlor::test::zipPack(samplePack(), true);
        HttpsTestServer server;
        QVERIFY(server.start());
        server.setResponse(kPackPath, HttpTestResponse{200, pack, true, -1, {}, 8 * 1024, 2});
        Install install(server.url(kPackPath));
        auto* caller = new QObject;
        install.start(caller);
        const qsizetype reportsAtStart = install.reports.size();
        QCOMPARE(reportsAtStart, 1);
        delete caller;
        QVERIFY(QTest::qWaitFor([&] { return !install.service->isInstalling(); }, 60000));
        QVERIFY(!install.done);
        QCOMPARE(install.reports.size(), reportsAtStart);
        QVERIFY(install.service->areAssetsInstalled());
        QVERIFY(install.installedAfterRestart());
    }
};

// Runs without a GUI application object.
QTEST_GUILESS_MAIN(AssetPackInstallTest)
#include "asset_pack_install_test.moc"
