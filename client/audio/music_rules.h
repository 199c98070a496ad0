#pragma once

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <boost/json/object.hpp>
#include <optional>

namespace quenlor {

// "music/background1.mp3" ... "music/background12.mp3".
QStringList backgroundTracks();

// A uniform pick that avoids `last` when anything else is left; "" for an empty list.
QString pickNonRepeating(const QStringList& tracks, const std::optional<QString>& last, QRandomGenerator& random);

// "assets/" in front when missing.
QString withAssetsPrefix(const QString& path);
// From the extension, in lower case: mp3, ogg and wav; anything else is taken for mp3.
QString audioMimeType(const QString& path);

// The sound of an asset path, read whole into memory.
struct AudioSource {
    QByteArray data;
    QString mimeType;
};
// The file (or built-in resource) of an asset's sound: the installed pack first, then the built-in
// assets. nullopt with `error` set when neither holds it. Only looks, reads nothing.
std::optional<QString> audioFileForAsset(const QString& path, QString* error = nullptr);
// The same, read whole; for callers off the interface thread and for tools.
std::optional<AudioSource> audioSourceForAsset(const QString& path, QString* error = nullptr);

// The track of a "__MUSIC__" payload when it asks for a one-off track: "track" a text that is not
// blank (trimmed), "mode" absent or exactly "once", "one_shot" or "oneshot" after lower-casing.
std::optional<QString> oneOffTrackOf(const boost::json::object& event);

// "in_combat" when it is a boolean; otherwise a non-empty "targets" list.
bool isInCombat(const boost::json::object& update);

} // namespace quenlor
