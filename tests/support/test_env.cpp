#include "support/test_env.h"

#include "downloadable_assets_service/downloadable_assets_service.h"
#include "main_windows/mud_home_page_state.h"
#include "platform/preference_store.h"
#include "platform/user_folders.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>

namespace quenlor::test {

void isolateUserFolders() {
    static QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", QDir(dir.path()).filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", QDir(dir.path()).filePath(QStringLiteral("data")).toUtf8());
    // Test mode would send both to ~/.qttest, which outlives the process: what one run writes there
    // (the installed pack, the command history) would reach the next. Only where the variables are
    // not read does it keep the tests away from the user's own folders.
#if !defined(Q_OS_UNIX) || defined(Q_OS_MACOS)
    QStandardPaths::setTestModeEnabled(true);
#endif
}

void isolateOffline() {
    isolateUserFolders();
    qputenv("QUENLOR_SERVER_URL", "ws://127.0.0.1:9/");
}

QString binDir() { return QStringLiteral(QUENLOR_BIN_DIR); }

void seedInstalledAssetPack() {
    const QString folder = QDir(platform::UserFolders::appSupportFolder())
                               .filePath(QString::fromLatin1(DownloadableAssetsService::kInstallFolderName));
    QDir().mkpath(folder);
    // The background tracks the game screen starts with; their content is never decoded here.
    QDir().mkpath(QDir(folder).filePath(QStringLiteral("assets/music")));
    for (int i = 1; i <= 12; ++i) {
        QFile track(QDir(folder).filePath(QStringLiteral("assets/music/background%1.mp3").arg(i)));
        if (track.open(QIODevice::WriteOnly))
            track.write("ID3");
    }
    platform::PreferenceStore::instance().setString(QString::fromLatin1(DownloadableAssetsService::kMarkerKey),
                                                    QString::fromLatin1(DownloadableAssetsService::kInstalledVersion));
}

bool keepSnapshot(const QImage& image, const QString& name) {
    const QByteArray env = qgetenv("QUENLOR_SNAPSHOT_DIR");
    const QString dir = env.isEmpty() ? QDir::temp().filePath(QStringLiteral("quenlor-snapshots"))
                                      : QString::fromLocal8Bit(env);
    return QDir().mkpath(dir) && image.save(QDir(dir).filePath(name));
}

bool keepSnapshot(const QPixmap& pixmap, const QString& name) {
    return keepSnapshot(pixmap.toImage(), name);
}

bool mainOutputContains(const MudHomePageState& state, const QString& piece) {
    const auto& lines = state.buffers().main.lines();
    return std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l->text.contains(piece); });
}

quint16 unusedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace quenlor::test
