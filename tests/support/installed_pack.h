#pragma once

// Files of an installed asset pack, written straight into the isolated user folders (after
// isolateUserFolders() and seedInstalledAssetPack()), for tests that need particular sounds in it.
#include "downloadable_assets_service/downloadable_assets_service.h"
#include "platform/user_folders.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace quenlor::test {

// The folder the asset pack is installed in.
inline QString installedPackFolder() {
    return QDir(platform::UserFolders::appSupportFolder())
        .filePath(QString::fromLatin1(DownloadableAssetsService::kInstallFolderName));
}

// Writes one file of the installed pack, `path` taken from the install folder ("assets/sfx/hit.ogg").
// Without `bytes` the file holds its own path, so a test can tell which one was played. False when
// it could not be written.
inline bool writeInstalledPackFile(const QString& path, const QByteArray& bytes = {}) {
    const QString file = QDir(installedPackFolder()).filePath(path);
    QDir().mkpath(QFileInfo(file).path());
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(bytes.isNull() ? path.toUtf8() : bytes) >= 0;
}

} // namespace quenlor::test
