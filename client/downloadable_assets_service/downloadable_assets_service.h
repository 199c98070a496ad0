#pragma once

#include "downloadable_assets_service/asset_pack_extractor.h"

#include <QFutureWatcher>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QString>
#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace quenlor {

namespace platform {
class PreferenceStore;
}

class AssetPackDownload;

// The downloadable asset pack: whether it is installed, downloading and unpacking it, and turning an
// asset path into the path of an installed file. Built-in assets (icon, background, ui/, fonts/) live
// in the client's Qt resources under ":/assets/..." and are never looked up here.
class DownloadableAssetsService : public QObject {
    Q_OBJECT
  public:
    static constexpr const char* kMarkerKey = "quenlor_assets_installed_version";
    static constexpr const char* kInstalledVersion = "1.0";
    static constexpr const char* kInstallFolderName = "quenlor_assets";

    struct Settings {
        // Parent of the install folder; empty: the platform's per-user application folder, asked on
        // first need.
        QString appSupportFolder;
        // Holds the installed-version marker; null: the process's store.
        platform::PreferenceStore* preferences = nullptr;
        // Empty: QUENLOR_ASSET_PACK_URL when set, otherwise the build's address (read per download).
        QString packUrl;
    };

    using ProgressFn = std::function<void(double fraction, const QString& status)>;
    // An empty optional means installed.
    using DoneFn = std::function<void(const std::optional<QString>& error)>;

    explicit DownloadableAssetsService(Settings settings, QObject* parent = nullptr);
    ~DownloadableAssetsService() override;

    // The process's service, created on first use.
    static DownloadableAssetsService& instance();

    // The address a download would use now.
    QString packUrl() const;
    // Replaces the system TLS settings for downloads (tests trust their own CA only).
    void setTlsConfiguration(const QSslConfiguration& configuration);

    static QString normalizeAssetPath(const QString& assetPath);
    static bool isBundledAsset(const QString& assetPath);

    // Answered once per process (from the marker and the folder); only an installation changes it.
    bool areAssetsInstalled();
    // When installed, makes sure the install folder is known so resolvePathSync can answer.
    void ensureCacheReady();

    // The installed file for an asset path, tested afresh on every call.
    std::optional<QString> resolvePath(const QString& assetPath);
    // The same for drawing code: tests the file once per path and answers from a cache afterwards,
    // misses included. Caches nothing until the pack is known to be installed.
    std::optional<QString> resolvePathSync(const QString& assetPath);
    // resolvePathSync, then the picture under assets/images/ near the working folder.
    std::optional<QString> resolveImageFilePath(const QString& assetPath);
    // The installed file, else the built-in resource (":/assets/..."), else nothing.
    std::optional<QString> resolveFileOrResource(const QString& assetPath);

    // Empties the install folder, downloads the pack and unpacks it (off the GUI thread). Progress
    // and the outcome arrive on the GUI thread, and only while context is alive. A call while an
    // installation runs fails at once.
    void downloadAndInstallAssets(QObject* context, ProgressFn progress, DoneFn done);
    bool isInstalling() const { return m_installing; }

  private:
    std::optional<QString> installFolder();
    std::optional<QString> fileUnderInstallFolder(const QString& normalized) const;
    platform::PreferenceStore& preferences() const;
    void report(double fraction, const QString& status);
    void finishInstall(const std::optional<QString>& error);
    void startExtraction(const QByteArray& archive);
    void onExtracted();

    Settings m_settings;
    std::optional<QString> m_assetsDir;
    bool m_checked = false;
    bool m_installed = false;
    QHash<QString, std::optional<QString>> m_syncCache;
    std::optional<QSslConfiguration> m_tls;

    // The running installation.
    bool m_installing = false;
    QPointer<QObject> m_context;
    bool m_hadContext = false;
    ProgressFn m_progress;
    DoneFn m_done;
    QNetworkAccessManager* m_network = nullptr;
    AssetPackDownload* m_download = nullptr;
    QFutureWatcher<AssetPackExtraction> m_extraction;
};

} // namespace quenlor
