/*
 * Finds game assets on disk and installs the downloadable pack that holds them. Lookups normalise
 * a path, refuse bundled or escaping paths, and look under the install folder; the synchronous
 * form caches each answer once the pack is known to be installed. An install runs in order:
 * downloadAndInstallAssets clears the marker and the folder, and an AssetPackDownload fetches the
 * archive. Then startExtraction unpacks it on a worker behind a QFutureWatcher, and onExtracted
 * stores the marker. Each ending passes through finishInstall, which hands the done callback its
 * result. m_checked and m_installed carry the installed state between these steps.
 */
#include "downloadable_assets_service/downloadable_assets_service.h"

#include "build_config.h"
#include "downloadable_assets_service/asset_pack_download.h"
#include "downloadable_assets_service/asset_paths.h"
#include "platform/debug_log.h"
#include "platform/preference_store.h"
#include "platform/user_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

namespace quenlor {

namespace {
const QString kInstallBusy = QStringLiteral("An asset pack installation is already running.");
// Download progress is reported over 0 to 1 while it runs; extraction then covers 0.95 to 1.0.
constexpr double kExtractStart = 0.95;
} // namespace

DownloadableAssetsService::DownloadableAssetsService(Settings settings, QObject* parent)
    : QObject(parent), m_settings(std::move(settings)) {
    connect(
        &m_extraction, &QFutureWatcher<AssetPackExtraction>::progressValueChanged, this, [this](int done) {
            // The worker sets the range to the entry count on its first progress call. With 400
            // entries, done 100 reports 0.95 + 0.05 × 100 / 400 = 0.9625. The ends are left to
            // startExtraction and onExtracted, which report 0.95 and 1.0 themselves, and the
            // bounds also keep total from being 0 here.
            const int total = m_extraction.progressMaximum();
            if (m_installing && done > 0 && done < total)
                report(kExtractStart + (1.0 - kExtractStart) * done / total, QStringLiteral("Extracting..."));
        });
    connect(&m_extraction, &QFutureWatcher<AssetPackExtraction>::finished, this,
            &DownloadableAssetsService::onExtracted);
}

DownloadableAssetsService::~DownloadableAssetsService() {
    // The worker writes into the install folder; let it stop before the folder may be reused.
    m_extraction.disconnect(this);
    if (m_extraction.isRunning()) {
        // cancel makes promise.isCanceled() true, which the extractor polls between entries and
        // chunks.
        m_extraction.cancel();
        m_extraction.waitForFinished();
    }
}

DownloadableAssetsService& DownloadableAssetsService::instance() {
    // A QPointer, so if the application object has deleted the service, the next call builds a new
    // one instead of returning a dangling reference.
    static QPointer<DownloadableAssetsService> service;
    if (!service)
        service = new DownloadableAssetsService(Settings{}, QCoreApplication::instance());
    return *service;
}

QString DownloadableAssetsService::packUrl() const {
    // Explicit settings win over the environment variable, which wins over the built-in address.
    if (!m_settings.packUrl.isEmpty())
        return m_settings.packUrl;
    const QString fromEnv = qEnvironmentVariable("QUENLOR_ASSET_PACK_URL").trimmed();
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QString::fromUtf8(build::kAssetPackUrl);
}

void DownloadableAssetsService::setTlsConfiguration(const QSslConfiguration& configuration) {
    m_tls = configuration;
}

QString DownloadableAssetsService::normalizeAssetPath(const QString& assetPath) {
    return AssetPaths::normalize(assetPath);
}

bool DownloadableAssetsService::isBundledAsset(const QString& assetPath) {
    return AssetPaths::isBundled(assetPath);
}

platform::PreferenceStore& DownloadableAssetsService::preferences() const {
    // Settings may inject a store; otherwise the shared instance is used.
    return m_settings.preferences ? *m_settings.preferences : platform::PreferenceStore::instance();
}

std::optional<QString> DownloadableAssetsService::installFolder() {
    // Computed once and then kept for the object's lifetime.
    if (m_assetsDir)
        return m_assetsDir;
    const QString base = m_settings.appSupportFolder.isEmpty() ? platform::UserFolders::appSupportFolder()
                                                               : m_settings.appSupportFolder;
    // Without a per-user folder the name alone would land at the file system's root.
    if (base.isEmpty())
        return std::nullopt;
    // Joined and cleaned once, so every lookup and the extraction build their paths from the same
    // absolute string.
    m_assetsDir = QDir::cleanPath(QDir(base).absoluteFilePath(QString::fromLatin1(kInstallFolderName)));
    return m_assetsDir;
}

bool DownloadableAssetsService::areAssetsInstalled() {
    // Cached after the first check; downloadAndInstallAssets and onExtracted also set it directly.
    if (m_checked)
        return m_installed;
    m_checked = true;
    m_installed = false;
    // The marker must equal kInstalledVersion, so a pack recorded under any other value counts as
    // missing.
    if (preferences().getString(QString::fromLatin1(kMarkerKey)) != QString::fromLatin1(kInstalledVersion))
        return false;
    const std::optional<QString> folder = installFolder();
    m_installed = folder && QFileInfo(*folder).isDir();
    return m_installed;
}

void DownloadableAssetsService::ensureCacheReady() {
    // m_assetsDir matters because resolvePathSync only reads the cached folder and never computes
    // it.
    if (areAssetsInstalled() && !m_assetsDir)
        installFolder();
}

std::optional<QString> DownloadableAssetsService::fileUnderInstallFolder(const QString& normalized) const {
    if (!m_assetsDir)
        return std::nullopt;
    // Callers pass a path that has already passed isContained, so the join stays under the folder.
    const QString file = *m_assetsDir + QLatin1Char('/') + normalized;
    if (QFileInfo(file).isFile())
        return file;
    return std::nullopt;
}

std::optional<QString> DownloadableAssetsService::resolvePath(const QString& assetPath) {
    const QString path = AssetPaths::normalize(assetPath);
    // Bundled assets are never looked up in the pack, and a path that could leave the install
    // folder is refused before it is joined.
    if (AssetPaths::isBundled(path) || !AssetPaths::isContained(path))
        return std::nullopt;
    if (!areAssetsInstalled() || !installFolder())
        return std::nullopt;
    return fileUnderInstallFolder(path);
}

// Unlike resolvePath, it reads only m_installed and m_assetsDir and never the preferences, so it
// finds nothing until areAssetsInstalled or ensureCacheReady has run.
std::optional<QString> DownloadableAssetsService::resolvePathSync(const QString& assetPath) {
    const QString path = AssetPaths::normalize(assetPath);
    if (AssetPaths::isBundled(path) || !AssetPaths::isContained(path))
        return std::nullopt;
    // Misses are cached too, as an empty optional, so each path costs at most one disk check until
    // a new install clears the cache.
    const auto cached = m_syncCache.constFind(path);
    if (cached != m_syncCache.constEnd())
        return *cached;
    // Before the pack is known, answer nothing and remember nothing: the file may be found later.
    if (!m_installed || !m_assetsDir)
        return std::nullopt;
    std::optional<QString> found = fileUnderInstallFolder(path);
    m_syncCache.insert(path, found);
    return found;
}

std::optional<QString> DownloadableAssetsService::resolveImageFilePath(const QString& assetPath) {
    if (std::optional<QString> found = resolvePathSync(assetPath))
        return found;
    QString path = AssetPaths::normalize(assetPath);
    // A bare name is taken as an image: logo.png is looked for as assets/images/logo.png.
    if (!path.startsWith(QLatin1String("assets/")))
        path = QStringLiteral("assets/images/") + path;
    // The candidates climb out of the working folder on purpose; the name itself may not.
    if (!AssetPaths::isContained(path))
        return std::nullopt;
    const QString cwd = QDir::currentPath();
    // Tried in order, first relative to the working folder and then up to three parents; the first
    // file found is returned cleaned and absolute.
    const QStringList candidates = {
        path,
        cwd + QLatin1Char('/') + path,
        cwd + QStringLiteral("/../") + path,
        cwd + QStringLiteral("/../../") + path,
        cwd + QStringLiteral("/../../../") + path,
    };
    for (const QString& candidate : candidates) {
        if (QFileInfo(candidate).isFile())
            return QDir::cleanPath(QFileInfo(candidate).absoluteFilePath());
    }
    return std::nullopt;
}

std::optional<QString> DownloadableAssetsService::resolveFileOrResource(const QString& assetPath) {
    // Pack files come first. Otherwise the compiled-in Qt resource of the same path is used, which
    // covers the bundled assets that resolvePathSync refuses.
    if (std::optional<QString> found = resolvePathSync(assetPath))
        return found;
    const QString path = AssetPaths::normalize(assetPath);
    if (!AssetPaths::isContained(path))
        return std::nullopt;
    const QString resource = AssetPaths::resourcePath(path);
    if (QFileInfo(resource).isFile())
        return resource;
    return std::nullopt;
}

void DownloadableAssetsService::report(double fraction, const QString& status) {
    // With a context given, progress is delivered only while m_context is still non-null; without
    // one, whenever a callback is set.
    if (m_progress && (!m_hadContext || m_context))
        m_progress(fraction, status);
}

void DownloadableAssetsService::downloadAndInstallAssets(QObject* context, ProgressFn progress, DoneFn done) {
    // A second call while one runs gets the busy error at once and leaves the running install
    // untouched.
    if (m_installing) {
        if (done)
            done(kInstallBusy);
        return;
    }
    m_installing = true;
    m_context = context;
    m_hadContext = context != nullptr;
    m_progress = std::move(progress);
    m_done = std::move(done);

    // A pack that is being replaced is not installed, and must not count as installed at the next
    // start should this attempt fail: the marker goes first and returns only when all is unpacked.
    m_checked = true;
    m_installed = false;
    m_syncCache.clear();
    preferences().remove(QString::fromLatin1(kMarkerKey));

    const std::optional<QString> folder = installFolder();
    if (!folder) {
        finishInstall(QStringLiteral("No per-user application folder is available"));
        return;
    }
    QDir existing(*folder);
    if (existing.exists())
        existing.removeRecursively(); // what cannot be deleted is overwritten below
    if (!QDir().mkpath(*folder)) {
        finishInstall(QStringLiteral("Cannot create folder ") + *folder);
        return;
    }

    report(0.0, QStringLiteral("Downloading assets..."));

    const QString address = packUrl();
    // The address is checked after the folder is emptied and the marker removed, so a refused
    // address still leaves no pack counted as installed.
    const QString refused = AssetPackDownload::checkAddress(address);
    if (!refused.isEmpty()) {
        finishInstall(refused);
        return;
    }
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    m_download = new AssetPackDownload(*m_network, this);
    connect(m_download, &AssetPackDownload::progress, this, [this](qint64 received, qint64 total) {
        // Without a Content-Length the bar does not move, since no fraction can be formed. For
        // example, 512 KiB of 2 MiB reports 0.25 and "Downloading... 512 KB".
        if (total < 1)
            return;
        const double share = std::clamp(static_cast<double>(received) / static_cast<double>(total), 0.0, 1.0);
        report(share, QStringLiteral("Downloading... %1 KB").arg(received / 1024));
    });
    connect(m_download, &AssetPackDownload::failed, this,
            [this](const QString& error) { finishInstall(error); });
    connect(m_download, &AssetPackDownload::finished, this,
            [this](const QByteArray& body) { startExtraction(body); });
    // Parsed with the same strict mode checkAddress used, so the fetched URL is the one that was
    // checked.
    m_download->start(QUrl(address, QUrl::StrictMode), m_tls);
}

void DownloadableAssetsService::startExtraction(const QByteArray& archive) {
    report(kExtractStart, QStringLiteral("Extracting..."));
    // Set, since installFolder succeeded earlier in this install.
    const QString folder = *m_assetsDir;
    // The archive and folder are captured by value, so the worker reads no member of the service.
    m_extraction.setFuture(QtConcurrent::run([archive, folder](QPromise<AssetPackExtraction>& promise) {
        bool rangeSet = false;
        AssetPackExtraction result = AssetPackExtractor::extract(
            archive, folder,
            [&promise, &rangeSet](qint64 done, qint64 total) {
                // The range comes from the first call's total, the entry count, which is the same
                // on every call.
                if (!rangeSet) {
                    promise.setProgressRange(0, static_cast<int>(total));
                    rangeSet = true;
                }
                promise.setProgressValue(static_cast<int>(done));
            },
            [&promise] { return promise.isCanceled(); });
        promise.addResult(std::move(result));
    }));
}

void DownloadableAssetsService::onExtracted() {
    // A finish arriving after finishInstall has already ended the install is ignored.
    if (!m_installing)
        return;
    const QFuture<AssetPackExtraction> future = m_extraction.future();
    // No result means the future was cancelled before the worker reported one.
    if (future.resultCount() < 1) {
        finishInstall(QStringLiteral("Extraction cancelled"));
        return;
    }
    const AssetPackExtraction result = future.result();
    if (!result.ok) {
        finishInstall(result.error);
        return;
    }
    // The marker is written only after a successful unpacking. If storing it fails, the pack is
    // used now but counts as missing at the next start.
    if (!preferences().setString(QString::fromLatin1(kMarkerKey), QString::fromLatin1(kInstalledVersion)))
        debugLog(QStringLiteral("[ASSETS] Could not store the installed-version marker"));
    m_checked = true;
    m_installed = true;
    report(1.0, QStringLiteral("Done"));
    finishInstall(std::nullopt);
}

void DownloadableAssetsService::finishInstall(const std::optional<QString>& error) {
    // Cleared before the callback, so a done callback may start a new install at once.
    m_installing = false;
    if (m_download) {
        // deleteLater instead of delete, since this often runs inside one of the download's own
        // signals.
        m_download->disconnect(this);
        m_download->deleteLater();
        m_download = nullptr;
    }
    const bool deliver = !m_hadContext || m_context;
    // Taken out with std::exchange so the callback runs at most once and an install started from
    // inside it sets fresh callbacks.
    DoneFn done = std::exchange(m_done, {});
    m_progress = {};
    m_context = nullptr;
    if (done && deliver)
        done(error);
}

} // namespace quenlor
