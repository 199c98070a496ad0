#pragma once

#include <QString>

class QImage;
class QPixmap;
#include <QtGlobal>

namespace quenlor {
class MudHomePageState;
}

namespace quenlor::test {

// Points the per-user folders (config and data) at a fresh temporary place for this test process.
void isolateUserFolders();
// Isolated user folders, and a game server address where nothing listens: for screens tested without
// a server, whose connection attempt fails at once.
void isolateOffline();

QString binDir();

// Marks the asset pack as installed in the isolated folders, as a finished download would, with the
// twelve background tracks in it (tiny stand-ins).
void seedInstalledAssetPack();

// Saves a rendered screen as a PNG to look at, into the folder named by QUENLOR_SNAPSHOT_DIR
// (default: "quenlor-snapshots" in the temporary folder). False when it could not be written.
bool keepSnapshot(const QImage& image, const QString& name);
bool keepSnapshot(const QPixmap& pixmap, const QString& name);

// Whether a line of the main output holds `piece`.
bool mainOutputContains(const MudHomePageState& state, const QString& piece);

// A loopback TCP port that nothing listens on at the moment of the call.
quint16 unusedPort();

} // namespace quenlor::test
