/*
 * Holds pure helpers for choosing music and locating audio assets. They cover the background track
 * list with a pick that avoids repeats, asset path and MIME rules, and lookup of a sound in the
 * downloaded pack before the built-in resources. They also read the music and combat fields of
 * server payloads.
 */
#include "audio/music_rules.h"

#include "downloadable_assets_service/asset_paths.h"
#include "downloadable_assets_service/downloadable_assets_service.h"
#include "platform/json_text.h"

#include <QFile>
#include <QFileInfo>

namespace quenlor {

QStringList backgroundTracks() {
    QStringList tracks;
    // Numbered 1 to 12 inclusive.
    for (int i = 1; i <= 12; ++i)
        tracks << QStringLiteral("music/background%1.mp3").arg(i);
    return tracks;
}

QString pickNonRepeating(const QStringList& tracks, const std::optional<QString>& last, QRandomGenerator& random) {
    if (tracks.isEmpty())
        return {};
    QStringList pool = tracks;
    if (last) {
        // Every copy of last is removed; if it was the only choice, the full list is used again,
        // so ["a"] with last "a" still gives "a".
        pool.removeAll(*last);
        if (pool.isEmpty())
            pool = tracks;
    }
    // bounded(n) yields 0 to n-1, so each remaining entry is equally likely.
    return pool.at(int(random.bounded(quint32(pool.size()))));
}

QString withAssetsPrefix(const QString& path) {
    return path.startsWith(QLatin1String("assets/")) ? path : QStringLiteral("assets/") + path;
}

QString audioMimeType(const QString& path) {
    const qsizetype dot = path.lastIndexOf(u'.');
    // Only the text after the last dot counts, lower-cased: "Theme.OGG" gives ogg, and a name
    // without a dot falls through to mpeg.
    const QString ext = dot < 0 ? QString() : path.mid(dot + 1).toLower();
    if (ext == QLatin1String("ogg"))
        return QStringLiteral("audio/ogg");
    if (ext == QLatin1String("wav"))
        return QStringLiteral("audio/wav");
    return QStringLiteral("audio/mpeg");
}

std::optional<QString> audioFileForAsset(const QString& path, QString* error) {
    const QString assetPath = withAssetsPrefix(path);
    // The downloaded pack wins over a built-in file of the same path.
    if (const auto file = DownloadableAssetsService::instance().resolvePath(assetPath))
        return file;
    // The built-in assets under the same path. The name rules keep it inside the resources.
    if (AssetPaths::isContained(assetPath)) {
        const QString builtIn = AssetPaths::resourcePath(assetPath);
        // Only a regular file counts; a directory of that name does not.
        if (QFileInfo(builtIn).isFile())
            return builtIn;
    }
    if (error)
        *error = QStringLiteral("asset not found: ") + assetPath;
    return std::nullopt;
}

std::optional<AudioSource> audioSourceForAsset(const QString& path, QString* error) {
    const auto file = audioFileForAsset(path, error);
    if (!file)
        return std::nullopt;
    QFile f(*file);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("asset not readable: ") + withAssetsPrefix(path);
        return std::nullopt;
    }
    // The MIME type comes from the prefixed path, whose extension is the same as the request's.
    return AudioSource{f.readAll(), audioMimeType(withAssetsPrefix(path))};
}

std::optional<QString> oneOffTrackOf(const boost::json::object& event) {
    const auto* track = event.if_contains("track");
    // Only a JSON string is accepted; numbers and other types give nullopt.
    if (!track || !track->is_string())
        return std::nullopt;
    const QString name = json::toText(*track).trimmed();
    if (name.isEmpty())
        return std::nullopt;
    const auto* mode = json::field(event, "mode");
    // A missing mode means once; the mode is lower-cased but not trimmed, so " once" is refused.
    const QString m = mode ? json::toText(*mode).toLower() : QStringLiteral("once");
    if (m != QLatin1String("once") && m != QLatin1String("one_shot") && m != QLatin1String("oneshot"))
        return std::nullopt;
    return name;
}

bool isInCombat(const boost::json::object& update) {
    const auto* inCombat = update.if_contains("in_combat");
    // An explicit boolean in_combat wins, even false with targets present.
    if (inCombat && inCombat->is_bool())
        return inCombat->get_bool();
    const auto* targets = update.if_contains("targets");
    return targets && targets->is_array() && !targets->get_array().empty();
}

} // namespace quenlor
