#pragma once

#include <QSize>

namespace quenlor::platform {

// The smallest main window in which the game screen stays usable at UI scale 1 with the default
// layout: the panels side by side at least at their minimum sizes without overlapping, and the
// command line and the whole quick-cast row clear of the orbs and potions. The height is what the
// communication and targets panels need stacked under the strip and above the band; the width is
// what the command line needs once the orbs have grown to their full size (windows 648 pixels
// high and taller), so every window at least this large in both directions is usable.
inline constexpr QSize kMinimumWindowSize{1339, 529};

} // namespace quenlor::platform
