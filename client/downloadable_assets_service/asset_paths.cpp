/*
 * Free functions that bring game asset paths into one form and test them. normalize maps loose
 * spellings onto the assets/ layout, and isBundled and resourcePath deal with assets compiled into
 * the client. isContained and archiveEntryTarget refuse paths that could leave the folder they are
 * joined to.
 */
#include "downloadable_assets_service/asset_paths.h"

#include <QStringList>

namespace quenlor::AssetPaths {

namespace {
const QString kAssetsPrefix = QStringLiteral("assets/");
} // namespace

QString normalize(const QString& assetPath) {
    QString p = assetPath;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    p = p.trimmed();
    if (p.startsWith(QLatin1Char('/')))
        p.remove(0, 1);
    // A path that already holds assets/ anywhere is returned unchanged. music/x.mp3 becomes
    // assets/music/x.mp3, while foo/assets/x stays as it is.
    if (p.contains(kAssetsPrefix))
        return p;
    static const QStringList mediaFolders = {QStringLiteral("music/"), QStringLiteral("sfx/"),
                                             QStringLiteral("map_tiles/"), QStringLiteral("videos/"),
                                             QStringLiteral("images/")};
    for (const QString& folder : mediaFolders) {
        if (p.startsWith(folder))
            return kAssetsPrefix + p;
    }
    return p;
}

bool isBundled(const QString& assetPath) {
    const QString p = normalize(assetPath);
    return p == QLatin1String("assets/icon.png") || p == QLatin1String("assets/background_img.jpg") ||
           p.startsWith(QLatin1String("assets/ui/")) || p.startsWith(QLatin1String("assets/fonts/"));
}

bool isContained(const QString& relativePath) {
    if (relativePath.isEmpty() || relativePath.startsWith(QLatin1Char('/')) ||
        relativePath.contains(QLatin1Char('\\')) || relativePath.contains(QLatin1Char(':')))
        return false;
    // Only whole segments are compared, so a name like a..b is allowed while a/../b is refused.
    for (QStringView segment : QStringView(relativePath).split(QLatin1Char('/'))) {
        if (segment == QLatin1String(".."))
            return false;
    }
    return true;
}

QString resourcePath(const QString& assetPath) {
    return QStringLiteral(":/") + normalize(assetPath);
}

QString archiveEntryTarget(const QString& entryName) {
    QString name = entryName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A trailing slash marks a directory entry, which is skipped instead of written.
    if (name.isEmpty() || name.endsWith(QLatin1Char('/')))
        return {};
    if (!isContained(name))
        return {};
    return name;
}

} // namespace quenlor::AssetPaths
