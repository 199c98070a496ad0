#pragma once

#include <QString>

namespace quenlor::test {

// Points the per-user folders at a fresh temporary place for this test process.
void isolateUserFolders();

QString binDir();

} // namespace quenlor::test
