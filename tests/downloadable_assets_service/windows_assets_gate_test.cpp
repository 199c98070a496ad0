/*
 * Drives the asset gate widget against a local HTTPS server in five cases: an already installed
 * pack, a download with a reported size, one without, a failed download then a retry, and a gate
 * destroyed mid-download. GateRig builds the service and the gate on temporary folders and trusts
 * the test certificates. It records a GateState snapshot on every changed signal, so a test can
 * check the whole sequence afterwards. The animation clock is held fixed so grabbed images repeat.
 * Several grabs are saved to a screenshots folder beside the test binary and checked for gold
 * accent pixels.
 */
#include "downloadable_assets_service/asset_pack_fixtures.h"
#include "downloadable_assets_service/downloadable_assets_service.h"
#include "downloadable_assets_service/windows_assets_gate.h"
#include "platform/preference_store.h"
#include "support/debug_log_capture.h"
#include "support/https_test_server.h"
#include "support/manual_clock.h"
#include "support/test_env.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using quenlor::DownloadableAssetsService;
using quenlor::WindowsAssetsGate;
using quenlor::platform::PreferenceStore;
using quenlor::test::HttpsTestServer;
using quenlor::test::HttpTestResponse;
using quenlor::test::TestCertificates;

namespace {

// The path the server answers on. It matches the ending the built-in pack address is expected to
// have.
const QString kPackPath = QStringLiteral("/asset_download/assets.zip");
const QString kMarker = QString::fromLatin1(DownloadableAssetsService::kMarkerKey);

// One row per changed signal. ready is nullopt while checking, and button is true while the
// download button's rectangle is valid.
struct GateState {
    std::optional<bool> ready;
    bool downloading;
    double progress;
    QString status;
    std::optional<QString> error;
    QString heading;
    bool button;
};

// A gate on temporary folders, with every state it passes through recorded.
struct GateRig {
    // Freezes the spinner and the sweep at a chosen phase, so screenshots are repeatable.
    quenlor::test::ManualClock clock{700};
    QTemporaryDir root;
    QString support = root.filePath(QStringLiteral("support"));
    PreferenceStore prefs{root.filePath(QStringLiteral("preferences.json"))};
    std::unique_ptr<DownloadableAssetsService> service;
    // Declared after service, so it is destroyed first; it is built on a reference to that
    // service.
    std::unique_ptr<WindowsAssetsGate> gate;
    QList<GateState> states;
    quenlor::test::DebugLogCapture log;

    // With installed set, the rig writes the marker and an empty hit.wav into the install folder,
    // so the check finds a pack.
    explicit GateRig(const QString& url, bool installed = false) {
        QDir().mkpath(support);
        if (installed) {
            prefs.setString(kMarker, QStringLiteral("1.0"));
            QDir().mkpath(support + QStringLiteral("/quenlor_assets/assets/sfx"));
            QFile f(support + QStringLiteral("/quenlor_assets/assets/sfx/hit.wav"));
            f.open(QIODevice::WriteOnly);
        }
        service = std::make_unique<DownloadableAssetsService>(
            DownloadableAssetsService::Settings{support, &prefs, url});
        // Lets the service accept the local server's test certificate.
        service->setTlsConfiguration(TestCertificates::get().clientConfiguration());
        gate = std::make_unique<WindowsAssetsGate>(*service);
        gate->setFont(QFont(QStringLiteral("JetBrains Mono")));
        gate->resize(1100, 720);
        // Set before show() so the first painted frame already uses the fixed clock.
        gate->setAnimationClock(&clock);
        // The gate is the connection's context, so the recording stops when the gate is destroyed.
        QObject::connect(gate.get(), &WindowsAssetsGate::changed, gate.get(),
                         [this] { states.append(snapshot()); });
        gate->show();
    }

    GateState snapshot() const {
        return {gate->ready(),
                gate->isDownloading(),
                gate->progress(),
                gate->status(),
                gate->error(),
                gate->heading(),
                gate->downloadButtonRect().isValid()};
    }
    // Keeps processing events while polling, for up to 60 seconds.
    bool waitUntil(const std::function<bool()>& done) { return QTest::qWaitFor(done, 60000); }
    void clickButton() {
        QTest::mouseClick(gate.get(), Qt::LeftButton, {}, gate->downloadButtonRect().center());
    }
    // Collapses runs of the same status, e.g. [Checking, Checking, Ready] gives [Checking, Ready].
    // A status that returns later is listed again.
    QStringList statuses() const {
        QStringList out;
        for (const GateState& s : states)
            if (out.isEmpty() || out.last() != s.status)
                out << s.status;
        return out;
    }
};

// Built once and shared. The 200 KB entry makes the download last long enough for tests to catch
// it part-way.
QByteArray pack() {
    static const QByteArray bytes = quenlor::test::zipPack(
        {{QStringLiteral("assets/music/background1.mp3"), quenlor::test::noiseBytes(200 * 1024, 5)},
         {QStringLiteral("assets/sfx/hit.wav"), QByteArray("RIFF")}},
        false);
    return bytes;
}

QString shotPath(const QString& name) {
    const QString dir = quenlor::test::binDir() + QStringLiteral("/../screenshots");
    QDir().mkpath(dir);
    return QDir::cleanPath(dir + QLatin1Char('/') + name);
}

// How much of the gold accent is drawn inside a rectangle: the spinner, the bar and the button
// are all drawn in it, the text is not.
int accentPixels(const QImage& image, const QRect& area) {
    // Clamps the rectangle to the image. A pixel of (200, 150, 40) counts: red 200 is over 150 and
    // over 40 + 60, and green 150 is over 60.
    int n = 0;
    for (int y = qMax(0, area.top()); y <= qMin(image.height() - 1, area.bottom()); ++y)
        for (int x = qMax(0, area.left()); x <= qMin(image.width() - 1, area.right()); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 150 && c.red() > c.blue() + 60 && c.green() > 60)
                ++n;
        }
    return n;
}

} // namespace

class WindowsAssetsGateTest : public QObject {
    Q_OBJECT
  private slots:
    // Fails the whole run early if the certificates or the pack could not be made.
    void initTestCase() {
        QVERIFY2(TestCertificates::get().isValid(), qPrintable(TestCertificates::get().error()));
        QVERIFY(!pack().isEmpty());
    }

    void anInstalledPackGoesStraightToTheGame() {
        GateRig rig(QStringLiteral("https://127.0.0.1:1/unused.zip"), /*installed=*/true);
        QSignalSpy ready(rig.gate.get(), &WindowsAssetsGate::assetsReady);
        // The first frame: checking, with the spinner.
        QCOMPARE(rig.gate->ready(), std::nullopt);
        QCOMPARE(rig.gate->heading(), QStringLiteral("Checking assets"));
        QCOMPARE(rig.gate->status(), QStringLiteral("Checking assets..."));
        // Grabbed before any event is processed, so this is the checking frame. The box must hold
        // some accent, which text alone would not provide.
        const QImage first = rig.gate->grab().toImage();
        QVERIFY(first.save(shotPath(QStringLiteral("asset_gate_checking.png"))));
        QVERIFY(accentPixels(first, QRect(500, 400, 100, 120)) > 20);

        // Expects assetsReady within five seconds.
        QVERIFY(ready.wait(5000));
        QCOMPARE(ready.count(), 1);
        QCOMPARE(rig.gate->ready(), std::optional<bool>(true));
        QCOMPARE(rig.gate->status(), QStringLiteral("Ready"));
        for (const GateState& s : rig.states)
            QVERIFY2(!s.button, "the button never shows for an installed pack");
        // The immediate lookups work from the game's first frame.
        QVERIFY(rig.service->resolvePathSync(QStringLiteral("sfx/hit.wav")).has_value());
        // Whatever the check left queued runs before a zero timer started now.
        bool later = false;
        QTimer::singleShot(0, rig.gate.get(), [&later] { later = true; });
        // Once that zero timer has run, any queued work from the check has run too, and ready must
        // still have fired only once.
        QTRY_VERIFY(later);
        QCOMPARE(ready.count(), 1);
    }

    void downloadsWithAProgressBarThenGivesWay() {
        HttpsTestServer server;
        QVERIFY(server.start());
        server.setResponse(kPackPath, HttpTestResponse{200, pack(), true, -1, {}, 8 * 1024, 25});
        GateRig rig(server.url(kPackPath));
        QSignalSpy ready(rig.gate.get(), &WindowsAssetsGate::assetsReady);
        // Waits until the check finishes and the gate decides.
        QVERIFY(rig.waitUntil([&] { return rig.gate->ready().has_value(); }));
        QCOMPARE(rig.gate->ready(), std::optional<bool>(false));
        QCOMPARE(rig.gate->heading(), QStringLiteral("Game assets required"));
        QCOMPARE(rig.gate->status(), QStringLiteral("Download required game assets to continue."));
        QVERIFY(rig.gate->downloadButtonRect().isValid());
        const QImage offer = rig.gate->grab().toImage();
        QVERIFY(offer.save(shotPath(QStringLiteral("asset_gate_download_offer.png"))));
        QVERIFY(accentPixels(offer, rig.gate->downloadButtonRect()) > 500);

        // Two quick clicks start one download.
        const QPoint onButton = rig.gate->downloadButtonRect().center();
        // The second click lands while the download runs and the button is gone. The single
        // request counted later shows it started nothing.
        QTest::mouseClick(rig.gate.get(), Qt::LeftButton, {}, onButton);
        QTest::mouseClick(rig.gate.get(), Qt::LeftButton, {}, onButton);
        QVERIFY(rig.gate->isDownloading());
        QVERIFY(!rig.gate->downloadButtonRect().isValid());

        // Grabs a frame somewhere between 35% and 90% of the download.
        QVERIFY(rig.waitUntil([&] { return rig.gate->progress() > 0.35 && rig.gate->progress() < 0.9; }));
        const QImage downloading = rig.gate->grab().toImage();
        QVERIFY(downloading.save(shotPath(QStringLiteral("asset_gate_downloading.png"))));

        QVERIFY(ready.wait(60000));
        QCOMPARE(ready.count(), 1);
        QCOMPARE(server.requestedPaths().size(), 1);
        QCOMPARE(rig.gate->ready(), std::optional<bool>(true));
        QVERIFY(!rig.gate->isDownloading());
        QVERIFY(rig.service->resolvePathSync(QStringLiteral("music/background1.mp3")).has_value());

        const QStringList seen = rig.statuses();
        // The first four distinct statuses are fixed; the fifth is the first byte-count report.
        QCOMPARE(seen.mid(0, 4),
                 (QStringList{QStringLiteral("Checking assets..."),
                              QStringLiteral("Download required game assets to continue."),
                              QStringLiteral("Starting..."), QStringLiteral("Downloading assets...")}));
        QVERIFY(seen.at(4).startsWith(QLatin1String("Downloading... ")) &&
                seen.at(4).endsWith(QLatin1String(" KB")));
        QVERIFY(seen.contains(QStringLiteral("Extracting...")));
        QCOMPARE(seen.last(), QStringLiteral("Done"));
        // While downloading, the bar follows the reports and never runs backwards.
        double last = 0.0;
        for (const GateState& s : rig.states) {
            if (!s.status.startsWith(QLatin1String("Downloading... ")))
                continue;
            // Every "Downloading... " state must be downloading and strictly above the one before.
            QVERIFY(s.downloading && s.progress > last);
            last = s.progress;
        }
        // The last download report is full.
        QCOMPARE(last, 1.0);
    }

    void withoutContentLengthTheBarStaysIndeterminate() {
        HttpsTestServer server;
        QVERIFY(server.start());
        // Differs from the progress test in its third field and the last chunk setting, per the
        // test's name without a length.
        server.setResponse(kPackPath, HttpTestResponse{200, pack(), false, -1, {}, 8 * 1024, 15});
        GateRig rig(server.url(kPackPath));
        QVERIFY(rig.waitUntil([&] { return rig.gate->downloadButtonRect().isValid(); }));
        QSignalSpy ready(rig.gate.get(), &WindowsAssetsGate::assetsReady);
        rig.clickButton();
        // The body is on its way: the server sends it in small, spaced chunks.
        QVERIFY(rig.waitUntil([&] { return rig.gate->status().startsWith(QLatin1String("Downloading")); }));
        QVERIFY(rig.gate->isDownloading());
        // With no length, progress stays at zero while bytes arrive.
        QCOMPARE(rig.gate->progress(), 0.0);
        const QImage sweep = rig.gate->grab().toImage();
        QVERIFY(sweep.save(shotPath(QStringLiteral("asset_gate_downloading_indeterminate.png"))));
        QVERIFY(ready.wait(60000));

        // From "Starting..." up to "Extracting...", every state must keep progress at zero and
        // show only the two pre-byte statuses. At extraction it jumps straight to 0.95.
        int i = 0;
        while (rig.states[i].status != QStringLiteral("Starting..."))
            ++i;
        for (; rig.states[i].status != QStringLiteral("Extracting..."); ++i) {
            QCOMPARE(rig.states[i].progress, 0.0);
            QVERIFY(rig.states[i].status == QStringLiteral("Starting...") ||
                    rig.states[i].status == QStringLiteral("Downloading assets..."));
        }
        QCOMPARE(rig.states[i].progress, 0.95);
    }

    void aFailedDownloadShowsTheErrorAndCanBeRetried() {
        HttpsTestServer server;
        QVERIFY(server.start());
        // The server answers 404 with a short body.
        server.setResponse(kPackPath, HttpTestResponse{404, "gone", true, -1, {}, 16384, 0});
        GateRig rig(server.url(kPackPath));
        QVERIFY(rig.waitUntil([&] { return rig.gate->downloadButtonRect().isValid(); }));
        rig.clickButton();
        // Waits until the failed download ends.
        QVERIFY(rig.waitUntil([&] { return !rig.gate->isDownloading(); }));

        QCOMPARE(rig.gate->status(), QStringLiteral("Download failed. Click Download to retry."));
        QCOMPARE(rig.gate->error(), std::optional<QString>(QStringLiteral("Download failed: 404")));
        QCOMPARE(rig.gate->ready(), std::optional<bool>(false));
        QVERIFY(rig.gate->downloadButtonRect().isValid());
        QVERIFY(rig.log.contains(QStringLiteral("Asset download failed: Download failed: 404")));
        const QImage failed = rig.gate->grab().toImage();
        QVERIFY(failed.save(shotPath(QStringLiteral("asset_gate_failed.png"))));

        // Retry: the error goes, the download starts afresh and succeeds.
        server.setResponse(kPackPath, HttpTestResponse{200, pack(), true, -1, {}, 32 * 1024, 1});
        QSignalSpy ready(rig.gate.get(), &WindowsAssetsGate::assetsReady);
        const qsizetype before = rig.states.size();
        // Return acts as the button. The second press is ignored because a download is already
        // running, so the server sees two requests in all.
        QTest::keyClick(rig.gate.get(), Qt::Key_Return);
        QTest::keyClick(rig.gate.get(), Qt::Key_Return);
        QVERIFY(rig.states.size() > before);
        // The first state recorded after the key press must clear the error and progress at once.
        const GateState restart = rig.states.at(before);
        QCOMPARE(restart.status, QStringLiteral("Starting..."));
        QCOMPARE(restart.error, std::nullopt);
        QCOMPARE(restart.progress, 0.0);
        QVERIFY(restart.downloading);
        QVERIFY(ready.wait(60000));
        QCOMPARE(server.requestedPaths().size(), 2);
    }

    void aGateClosedMidDownloadIsLeftAlone() {
        HttpsTestServer server;
        QVERIFY(server.start());
        // Chunks spread out over time, so the gate can be destroyed while bytes are still
        // arriving.
        server.setResponse(kPackPath, HttpTestResponse{200, pack(), true, 40 * 1024, {}, 8 * 1024, 10});
        GateRig rig(server.url(kPackPath));
        QVERIFY(rig.waitUntil([&] { return rig.gate->downloadButtonRect().isValid(); }));
        rig.clickButton();
        QVERIFY(rig.waitUntil([&] { return rig.gate->progress() > 0.0; }));
        // Destroys the gate mid-download. The service's install must still end, and exactly one
        // line, a download failure, must be logged.
        rig.gate.reset();
        QVERIFY(rig.waitUntil([&] { return !rig.service->isInstalling(); }));
        QCOMPARE(rig.log.lines().size(), 1);
        QVERIFY(rig.log.lines().first().startsWith(QStringLiteral("Asset download failed: ")));
    }
};

// A full application, since the gate is a widget that is shown and painted.
QTEST_MAIN(WindowsAssetsGateTest)
#include "windows_assets_gate_test.moc"
