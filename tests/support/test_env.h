#pragma once

#include <QString>
#include <QtGlobal>

namespace quenlor::test {

// Points the per-user folders at a fresh temporary place for this test process.
void isolateUserFolders();

QString binDir();

// Marks the asset pack as installed in the isolated folders, as a finished download would.
void seedInstalledAssetPack();

// A loopback TCP port that nothing listens on at the moment of the call.
quint16 unusedPort();

} // namespace quenlor::test
