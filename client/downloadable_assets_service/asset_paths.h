#pragma once

#include <QString>

namespace quenlor {

// Asset paths as the game names them ("assets/music/x.mp3", "sfx/hit.wav", ...): normalising, the
// built-in set, and the rules that keep a path inside the folder it is resolved against.
namespace AssetPaths {

// "\" becomes "/", white space is trimmed, one leading "/" is dropped, and the five media folders
// get their "assets/" prefix.
QString normalize(const QString& assetPath);

// Compiled into the client (icon, background, ui/, fonts/); never looked up in the pack.
bool isBundled(const QString& assetPath);

// A relative path that cannot leave the folder it is joined to: not empty, not absolute, no drive
// letter or other ":" (Windows reads "C:x" and "x:stream" specially), no ".." segment. Expects "/".
bool isContained(const QString& relativePath);

// The Qt resource path of a built-in asset (":/assets/icon.png").
QString resourcePath(const QString& assetPath);

// An archive entry name made safe to join to the install folder, or an empty string when the
// entry must not be written (directory, absolute, drive letter, ".." segment).
QString archiveEntryTarget(const QString& entryName);

} // namespace AssetPaths

} // namespace quenlor
