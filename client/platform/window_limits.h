#pragma once

#include <QSize>

namespace quenlor::platform {

// The smallest main window in which the game screen stays usable at UI scale 1: the panels side by
// side at their minimum sizes without overlapping, and the command line and the quick-cast row in
// the bottom band clear of the orbs.
inline constexpr QSize kMinimumWindowSize{1000, 600};

} // namespace quenlor::platform
