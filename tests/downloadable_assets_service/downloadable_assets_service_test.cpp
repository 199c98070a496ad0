/*
 * Checks the asset pack service from outside: path normalising, the bundled-asset and containment
 * rules, archive entry mapping, the install check that pairs a preference marker with the install
 * folder, and the four lookups. Each test builds a Fixture, which lays out a temporary support
 * folder, a preference store and a service on them. restart() replaces only the service, so it
 * acts as a fresh process over the same files. resolvePathSync answers only after
 * ensureCacheReady() and keeps each answer per normalised path, while resolvePath checks the disk
 * on every call.
 */
#include "downloadable_assets_service/asset_paths.h"
#include "downloadable_assets_service/downloadable_assets_service.h"
#include "platform/preference_store.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QResource>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using quenlor::DownloadableAssetsService;
using quenlor::platform::PreferenceStore;
namespace AssetPaths = quenlor::AssetPaths;

namespace {

// The preference key the service reads to decide whether a pack is installed; tests write it
// directly to stage each case.
const QString kMarker = QString::fromLatin1(DownloadableAssetsService::kMarkerKey);

// Creates any missing parent folders first, so a test can drop a file at any depth. It returns
// false if the open fails or fewer bytes are written than given; an empty array counts as success
// once the file opens.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A temporary per-user world: the application folder, the preference file and a service on them.
struct Fixture {
    // Owns every file the test makes and removes them when the fixture goes, so no test sees
    // another's files.
    QTemporaryDir root;
    // The base folder handed to the service; the install folder and the preference file are both
    // built from root.
    QString support = root.filePath(QStringLiteral("support"));
    // Where the tests expect the pack to be installed. cleanPath keeps the string in the same form
    // as the paths the service returns, since QCOMPARE compares them as text.
    QString installFolder = QDir::cleanPath(support + QStringLiteral("/quenlor_assets"));
    // Held by pointer so a test can swap in a new store reading the same file, as the damaged-file
    // test does.
    std::unique_ptr<PreferenceStore> prefs =
        std::make_unique<PreferenceStore>(root.filePath(QStringLiteral("preferences.json")));
    std::unique_ptr<DownloadableAssetsService> service;

    // The defaults, marker "1.0" plus an existing folder, give the installed case; nullopt writes
    // no key at all. Both are set up before restart(), so the first service already sees them.
    explicit Fixture(const std::optional<QString>& marker = QStringLiteral("1.0"), bool folder = true) {
        QDir().mkpath(support);
        if (marker)
            prefs->setString(kMarker, *marker);
        if (folder)
            QDir().mkpath(installFolder);
        restart();
    }
    // A new process's view of the same folders.
    void restart() {
        // The pack URL points at port 1 on the loopback address, which nothing in these tests
        // serves.
        service = std::make_unique<DownloadableAssetsService>(DownloadableAssetsService::Settings{
            support, prefs.get(), QStringLiteral("https://127.0.0.1:1/none.zip")});
    }
    // Expected location of an asset, e.g. installed("assets/sfx/hit.wav") gives
    // "<support>/quenlor_assets/assets/sfx/hit.wav".
    QString installed(const QString& assetPath) const { return installFolder + QLatin1Char('/') + assetPath; }
};

} // namespace

class DownloadableAssetsServiceTest : public QObject {
    Q_OBJECT
  private slots:
    // The rows show the rules: trim, turn backslashes into slashes, drop one leading slash, then
    // prefix "assets/" only for the media folders (music, sfx, map_tiles, videos, images). For
    // example "//sfx/x.wav" loses one slash to "/sfx/x.wav", which does not start with a media
    // folder and so gets no prefix. ui, misc and anything already containing "assets/" are left as
    // written.
    void normalizeAssetPath_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("backslashes") << "music\\a.mp3"
                                     << "assets/music/a.mp3";
        QTest::newRow("leading slash") << "/sfx/x.wav"
                                       << "assets/sfx/x.wav";
        QTest::newRow("ui stays") << "ui/button.png"
                                  << "ui/button.png";
        QTest::newRow("contains assets/") << "packs/assets/x.png"
                                          << "packs/assets/x.png";
        QTest::newRow("already prefixed") << "assets/music/a.mp3"
                                          << "assets/music/a.mp3";
        QTest::newRow("trimmed") << "  map_tiles/grass.png \t"
                                 << "assets/map_tiles/grass.png";
        QTest::newRow("videos") << "videos/boss.mp4"
                                << "assets/videos/boss.mp4";
        QTest::newRow("images") << "\\images\\p.png"
                                << "assets/images/p.png";
        QTest::newRow("only one slash removed") << "//sfx/x.wav"
                                                << "/sfx/x.wav";
        QTest::newRow("other folder") << "misc/x.png"
                                      << "misc/x.png";
    }
    // normalizeAssetPath is static, so no fixture is needed.
    void normalizeAssetPath() {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(DownloadableAssetsService::normalizeAssetPath(input), expected);
    }

    // Only ui/ and fonts/ under assets/, plus the exact names icon.png and background_img.jpg,
    // count as bundled. A leading slash and backslashes are tolerated, but the "assets/" prefix is
    // required: "ui/wishlist.png" is a pack path. "icon.png.bak" fails because the match is on the
    // whole name.
    void isBundledAsset_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("bundled");
        QTest::newRow("ui under assets") << "assets/ui/wishlist.png" << true;
        QTest::newRow("ui without assets") << "ui/wishlist.png" << false;
        QTest::newRow("icon") << "assets/icon.png" << true;
        QTest::newRow("background") << "/assets/background_img.jpg" << true;
        QTest::newRow("fonts with backslashes") << "assets\\fonts\\mono.ttf" << true;
        QTest::newRow("bare icon") << "icon.png" << false;
        QTest::newRow("icon lookalike") << "assets/icon.png.bak" << false;
        QTest::newRow("pictures") << "assets/images/portrait.png" << false;
        QTest::newRow("music") << "music/background1.mp3" << false;
    }
    void isBundledAsset() {
        QFETCH(QString, path);
        QFETCH(bool, bundled);
        QCOMPARE(DownloadableAssetsService::isBundledAsset(path), bundled);
    }

    // A path counts as contained only if it is relative, non-empty and has no ".." segment. Dots
    // inside a name and "." segments pass. Absolute paths, drive letters with or without a slash,
    // and a colon anywhere (the stream-name row) all fail.
    void containedPaths_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("contained");
        QTest::newRow("plain") << "assets/music/a.mp3" << true;
        QTest::newRow("dots in a name") << "assets/..x/a..b.mp3" << true;
        QTest::newRow("dot segment") << "assets/./a.mp3" << true;
        QTest::newRow("parent segment") << "assets/../x" << false;
        QTest::newRow("leading parent") << "../x" << false;
        QTest::newRow("trailing parent") << "assets/.." << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("drive letter") << "C:/x.txt" << false;
        QTest::newRow("drive relative") << "C:x.txt" << false;
        QTest::newRow("stream name") << "assets/a.png:hidden" << false;
        QTest::newRow("empty") << "" << false;
    }
    void containedPaths() {
        QFETCH(QString, path);
        QFETCH(bool, contained);
        QCOMPARE(AssetPaths::isContained(path), contained);
    }

    // An empty target means the entry is skipped. That covers directory entries with a trailing
    // separator of either kind, and names that climb out or are absolute. For example
    // "a\\..\\..\\b.txt" becomes "a/../../b.txt", which ends one level above the archive root.
    void archiveEntryNames_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("target");
        QTest::newRow("plain") << "assets/sfx/hit.wav"
                               << "assets/sfx/hit.wav";
        QTest::newRow("backslashes") << "assets\\music\\a.mp3"
                                     << "assets/music/a.mp3";
        QTest::newRow("directory") << "assets/music/"
                                   << "";
        QTest::newRow("backslash directory") << "assets\\music\\"
                                             << "";
        QTest::newRow("parent") << "../evil.txt"
                                << "";
        QTest::newRow("hidden parent") << "a\\..\\..\\b.txt"
                                       << "";
        QTest::newRow("absolute") << "/abs.txt"
                                  << "";
        QTest::newRow("drive") << "C:\\x.txt"
                               << "";
    }
    void archiveEntryNames() {
        QFETCH(QString, entry);
        QFETCH(QString, target);
        QCOMPARE(AssetPaths::archiveEntryTarget(entry), target);
    }

    // The pack counts as installed only when the marker is exactly "1.0" and the folder exists. A
    // QVariant column lets a row carry "no marker": an invalid variant becomes nullopt below.
    void installMarkerRules_data() {
        QTest::addColumn<QVariant>("marker");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("installed");
        QTest::newRow("marker and folder") << QVariant(QStringLiteral("1.0")) << true << true;
        QTest::newRow("folder deleted by hand") << QVariant(QStringLiteral("1.0")) << false << false;
        QTest::newRow("older version") << QVariant(QStringLiteral("0.9")) << true << false;
        QTest::newRow("no marker") << QVariant() << true << false;
        QTest::newRow("no marker, no folder") << QVariant() << false << false;
    }
    void installMarkerRules() {
        QFETCH(QVariant, marker);
        QFETCH(bool, folder);
        QFETCH(bool, installed);
        Fixture f(marker.isValid() ? std::optional<QString>(marker.toString()) : std::nullopt, folder);
        QCOMPARE(f.service->areAssetsInstalled(), installed);
    }

    // The key holds a double 1.0 rather than the string "1.0", and that does not count. restart()
    // is needed so a new service reads the changed store.
    void aMarkerOfAnotherKindIsNotInstalled() {
        // nullopt so the string marker is never written.
        Fixture f(std::nullopt);
        f.prefs->setDouble(kMarker, 1.0);
        f.restart();
        QVERIFY(!f.service->areAssetsInstalled());
    }

    // A preference file torn or garbled between two starts does not make the client forget the pack.
    void aDamagedPreferenceFileKeepsThePackInstalled_data() {
        QTest::addColumn<QByteArray>("damage");
        QTest::newRow("empty, as after a power cut") << QByteArray();
        QTest::newRow("cut off mid-value") << QByteArray("{\"uiScale\":1.25,\"quenlor_assets_inst");
        // The explicit length of 20 keeps the leading zero bytes, which a plain C string would end
        // at.
        QTest::newRow("garbage") << QByteArray("\x00\x00\xff\xfe not json at all", 20);
    }
    // The test expects the reloaded store to still return both values written before the damage.
    // Since the file itself was overwritten, they cannot come from it. The damaged bytes must also
    // be set aside, byte for byte, in a ".bad" file beside it.
    void aDamagedPreferenceFileKeepsThePackInstalled() {
        QFETCH(QByteArray, damage);
        Fixture f;
        // Written after the Fixture set the marker, so the store holds two keys before the damage.
        QVERIFY(f.prefs->setDouble(QStringLiteral("uiScale"), 1.25));
        const QString path = f.prefs->filePath();
        QFile file(path);
        // Truncate so none of the good contents survive in the main file.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(damage), damage.size());
        file.close();

        // The next start.
        f.prefs = std::make_unique<PreferenceStore>(path);
        // restart() reaches the replacement store through prefs.get().
        f.restart();
        QVERIFY(f.service->areAssetsInstalled());
        QCOMPARE(f.prefs->getDouble(QStringLiteral("uiScale")), std::optional<double>(1.25));
        QFile bad(path + QStringLiteral(".bad"));
        QVERIFY(bad.open(QIODevice::ReadOnly));
        QCOMPARE(bad.readAll(), damage);
    }

    // The first answer from areAssetsInstalled is kept for the life of the service: deleting the
    // folder changes nothing until restart() builds a new one.
    void theAnswerIsKeptForTheProcess() {
        Fixture f;
        QVERIFY(f.service->areAssetsInstalled());
        QVERIFY(QDir(f.installFolder).removeRecursively());
        QVERIFY(f.service->areAssetsInstalled());
        f.restart();
        QVERIFY(!f.service->areAssetsInstalled());
    }

    void syncLookupBeforeAndAfterEnsureCacheReady() {
        Fixture f;
        QVERIFY(writeFile(f.installed(QStringLiteral("assets/map_tiles/grass.png")), "png"));

        // Not yet known to be installed: nothing, and nothing remembered.
        QCOMPARE(f.service->resolvePathSync(QStringLiteral("map_tiles/grass.png")), std::nullopt);

        // This call is what lets resolvePathSync answer from here on.
        f.service->ensureCacheReady();
        QCOMPARE(f.service->resolvePathSync(QStringLiteral("map_tiles/grass.png")),
                 std::optional<QString>(f.installed(QStringLiteral("assets/map_tiles/grass.png"))));

        // A miss is remembered: the file appearing later in the run is not seen.
        QCOMPARE(f.service->resolvePathSync(QStringLiteral("map_tiles/water.png")), std::nullopt);
        QVERIFY(writeFile(f.installed(QStringLiteral("assets/map_tiles/water.png")), "png"));
        // Backslashes and the "assets/" prefix normalise to the same key as "map_tiles/water.png",
        // so the remembered miss still applies although the file now exists.
        QCOMPARE(f.service->resolvePathSync(QStringLiteral("assets\\map_tiles\\water.png")), std::nullopt);
        // A hit is remembered too: the file is tested once per path.
        QVERIFY(QFile::remove(f.installed(QStringLiteral("assets/map_tiles/grass.png"))));
        // "/map_tiles/grass.png" normalises to the remembered key, so the deleted file is still
        // reported.
        QVERIFY(f.service->resolvePathSync(QStringLiteral("/map_tiles/grass.png")).has_value());

        // The asynchronous lookup tests afresh every time.
        QVERIFY(f.service->resolvePath(QStringLiteral("map_tiles/water.png")).has_value());
        // resolvePath sees both changes: the new water.png is found and the deleted grass.png is
        // not.
        QCOMPARE(f.service->resolvePath(QStringLiteral("map_tiles/grass.png")), std::nullopt);
    }

    // Marker "0.9" means no pack. Even with the file on disk and ensureCacheReady() called, both
    // lookups return nothing.
    void syncLookupWithoutThePackCachesNothing() {
        Fixture f(QStringLiteral("0.9"));
        QVERIFY(writeFile(f.installed(QStringLiteral("assets/sfx/hit.wav")), "wav"));
        f.service->ensureCacheReady();
        QCOMPARE(f.service->resolvePathSync(QStringLiteral("sfx/hit.wav")), std::nullopt);
        QCOMPARE(f.service->resolvePath(QStringLiteral("sfx/hit.wav")), std::nullopt);
    }

    void builtInPathsAreNeverLookedUpInThePack() {
        Fixture f;
        f.service->ensureCacheReady();
        // Files are put where a pack lookup would find them, so a nullopt below shows the pack is
        // not consulted rather than simply empty.
        QVERIFY(writeFile(f.installed(QStringLiteral("assets/ui/wishlist.png")), "pack"));
        QVERIFY(writeFile(f.installed(QStringLiteral("ui/wishlist.png")), "pack"));
        QCOMPARE(f.service->resolvePath(QStringLiteral("assets/ui/wishlist.png")), std::nullopt);
        QCOMPARE(f.service->resolvePathSync(QStringLiteral("assets/ui/wishlist.png")), std::nullopt);
        // Without "assets/" it is an ordinary pack path, looked up as written.
        QCOMPARE(f.service->resolvePath(QStringLiteral("ui/wishlist.png")),
                 std::optional<QString>(f.installed(QStringLiteral("ui/wishlist.png"))));
    }

    // Each path escapes with "..". "sfx/../../outside.txt" gets "assets/" prepended, and once
    // cleaned it would land on the copy inside the install folder. The lookup must still refuse
    // it.
    void lookupsStayInsideTheInstallFolder_data() {
        QTest::addColumn<QString>("assetPath");
        QTest::newRow("parent") << "../outside.txt";
        QTest::newRow("parent after assets") << "assets/../../outside.txt";
        QTest::newRow("backslash parent") << "assets\\..\\..\\outside.txt";
        QTest::newRow("media parent") << "sfx/../../outside.txt";
    }
    void lookupsStayInsideTheInstallFolder() {
        QFETCH(QString, assetPath);
        Fixture f;
        f.service->ensureCacheReady();
        // Every candidate names a file that really exists outside the folder.
        QVERIFY(writeFile(f.support + QStringLiteral("/outside.txt"), "secret"));
        // Copies inside the folder as well, so a lookup that cleaned the path and then stayed in
        // the folder would also be caught.
        QVERIFY(writeFile(f.installFolder + QStringLiteral("/outside.txt"), "inside"));
        QVERIFY(writeFile(f.installFolder + QStringLiteral("/assets/outside.txt"), "inside"));
        QCOMPARE(f.service->resolvePath(assetPath), std::nullopt);
        QCOMPARE(f.service->resolvePathSync(assetPath), std::nullopt);
        QCOMPARE(f.service->resolveImageFilePath(assetPath), std::nullopt);
    }

    void absolutePathsDoNotResolve() {
        Fixture f;
        f.service->ensureCacheReady();
        const QString outside = f.root.filePath(QStringLiteral("outside.png"));
        QVERIFY(writeFile(outside, "secret"));
        // The loop depends on this path starting with "/".
        QVERIFY(outside.startsWith(QLatin1Char('/')));
        // One leading "/" is dropped by normalising, so a doubled one is still absolute.
        for (const QString& p : {QStringLiteral("/") + outside, outside}) {
            QCOMPARE(f.service->resolvePath(p), std::nullopt);
            QCOMPARE(f.service->resolvePathSync(p), std::nullopt);
        }
        // A drive-letter path must not resolve either.
        QCOMPARE(f.service->resolvePath(QStringLiteral("C:\\Windows\\win.ini")), std::nullopt);
    }

    // ensureCacheReady() is not called yet, so only the working-folder search answers. work is
    // a/b/c, and the files sit in its own assets folder, two levels up and three levels up. Bare
    // names are looked for under images/, while media paths keep their own folder after
    // normalising.
    void imageFallbackLooksNearTheWorkingFolder() {
        Fixture f;
        const QString before = QDir::currentPath();
        const QString work = f.root.filePath(QStringLiteral("a/b/c"));
        QVERIFY(QDir().mkpath(work));
        QVERIFY(writeFile(work + QStringLiteral("/assets/images/here.png"), "1"));
        QVERIFY(writeFile(f.root.filePath(QStringLiteral("a/assets/images/up2.png")), "2"));
        QVERIFY(writeFile(f.root.filePath(QStringLiteral("assets/images/up3.png")), "3"));
        QVERIFY(writeFile(f.root.filePath(QStringLiteral("a/assets/sfx/hit.wav")), "4"));
        // The working folder is process-wide. The guard restores it even when a failing QCOMPARE
        // returns early.
        QVERIFY(QDir::setCurrent(work));
        auto restore = qScopeGuard([&] { QDir::setCurrent(before); });

        // Results are compared as canonical paths, because the returned path may be relative or
        // contain "..". A miss becomes an empty string.
        const auto found = [&](const QString& p) {
            const auto r = f.service->resolveImageFilePath(p);
            return r ? QFileInfo(*r).canonicalFilePath() : QString();
        };
        QCOMPARE(found(QStringLiteral("here.png")),
                 QFileInfo(work + "/assets/images/here.png").canonicalFilePath());
        QCOMPARE(found(QStringLiteral("images/up2.png")),
                 QFileInfo(f.root.filePath("a/assets/images/up2.png")).canonicalFilePath());
        QCOMPARE(found(QStringLiteral("up3.png")),
                 QFileInfo(f.root.filePath("assets/images/up3.png")).canonicalFilePath());
        // Paths under assets/ keep their own folder.
        QCOMPARE(found(QStringLiteral("sfx/hit.wav")),
                 QFileInfo(f.root.filePath("a/assets/sfx/hit.wav")).canonicalFilePath());
        QCOMPARE(found(QStringLiteral("missing.png")), QString());

        // The installed pack comes first.
        f.service->ensureCacheReady();
        // The working-folder copy of here.png still exists, so the pack path returned below shows
        // the pack is tried first.
        QVERIFY(writeFile(f.installed(QStringLiteral("assets/images/here.png")), "pack"));
        QCOMPARE(f.service->resolveImageFilePath(QStringLiteral("images/here.png")),
                 std::optional<QString>(f.installed(QStringLiteral("assets/images/here.png"))));
    }

    // Builds a real binary resource bundle with rcc from Qt's executables folder and registers it
    // at the root. That makes ":/assets/..." paths exist for the test.
    void builtInAssetsComeFromResources() {
        // A resource bundle made by the real rcc tool, mounted where the client's own is.
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("assets/ui/frame.png")), "frame"));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("assets/sfx/hit.wav")), "resource"));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("test.qrc")),
                          "<RCC><qresource prefix=\"/\"><file>assets/ui/frame.png</file>"
                          "<file>assets/sfx/hit.wav</file></qresource></RCC>"));
        QProcess rcc;
        rcc.setWorkingDirectory(dir.path());
        rcc.start(QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + QStringLiteral("/rcc"),
                  {QStringLiteral("--binary"), QStringLiteral("test.qrc"), QStringLiteral("-o"),
                   QStringLiteral("test.rcc")});
        // Waits at most 30 seconds for rcc.
        QVERIFY(rcc.waitForFinished(30000));
        QCOMPARE(rcc.exitCode(), 0);
        const QString bundle = dir.filePath(QStringLiteral("test.rcc"));
        QVERIFY(QResource::registerResource(bundle));
        // Unregisters on every exit, including a failed check below.
        auto unregister = qScopeGuard([&] { QResource::unregisterResource(bundle); });

        Fixture f;
        f.service->ensureCacheReady();
        QCOMPARE(f.service->resolveFileOrResource(QStringLiteral("assets/ui/frame.png")),
                 std::optional<QString>(QStringLiteral(":/assets/ui/frame.png")));
        QCOMPARE(f.service->resolveFileOrResource(QStringLiteral("assets/ui/none.png")), std::nullopt);
        // The cleaned path names hit.wav, which is in the bundle. The ".." makes the lookup fail
        // anyway.
        QCOMPARE(f.service->resolveFileOrResource(QStringLiteral("assets/ui/../sfx/hit.wav")), std::nullopt);
        // Outside the built-in set the pack wins, the resource is the fallback.
        QCOMPARE(f.service->resolveFileOrResource(QStringLiteral("sfx/hit.wav")),
                 std::optional<QString>(QStringLiteral(":/assets/sfx/hit.wav")));
        // A fresh service, so nothing kept from the first lookup of sfx/hit.wav can decide the
        // second.
        f.restart();
        f.service->ensureCacheReady();
        QVERIFY(writeFile(f.installed(QStringLiteral("assets/sfx/hit.wav")), "pack"));
        QCOMPARE(f.service->resolveFileOrResource(QStringLiteral("sfx/hit.wav")),
                 std::optional<QString>(f.installed(QStringLiteral("assets/sfx/hit.wav"))));
    }

    // The service gets an empty URL. packUrl() then gives the environment variable if it is set,
    // or otherwise a built-in https address. The variable is read on each call, since setting it
    // after construction changes the answer.
    void packAddressComesFromTheEnvironmentOrTheBuild() {
        QTemporaryDir dir;
        PreferenceStore prefs(dir.filePath(QStringLiteral("p.json")));
        DownloadableAssetsService service({dir.path(), &prefs, {}});
        qunsetenv("QUENLOR_ASSET_PACK_URL");
        QVERIFY(service.packUrl().startsWith(QLatin1String("https://")));
        QVERIFY(service.packUrl().endsWith(QLatin1String("/asset_download/assets.zip")));
        qputenv("QUENLOR_ASSET_PACK_URL", "http://127.0.0.1:9000/asset_download/assets.zip");
        QCOMPARE(service.packUrl(), QStringLiteral("http://127.0.0.1:9000/asset_download/assets.zip"));
        // Unset so the variable cannot leak into later tests in the same process.
        qunsetenv("QUENLOR_ASSET_PACK_URL");
    }
};

// No widgets are involved, so a core application is enough.
QTEST_GUILESS_MAIN(DownloadableAssetsServiceTest)
#include "downloadable_assets_service_test.moc"
