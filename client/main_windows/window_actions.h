#pragma once

#include <functional>

namespace quenlor {

namespace platform {
class ScreenInfo;
class WindowManager;
} // namespace platform

// Full screen on or off through the window manager. Leaving it also makes the window a normal one
// again: resizable, in the task bar, 1400 x 900 or as much of it as the screen's free area holds,
// centred, shown and focused. Every step may fail on some platform; a failure is ignored and the
// next step still runs. No window manager: nothing.
void applyFullscreenMode(platform::WindowManager* windowManager, bool on,
                         const platform::ScreenInfo* screen = nullptr);

// Quit Game: asks the window manager to close the window, then to destroy it, then ends the program
// with exit code 0 through `exit`, whatever the first two did.
void quitGame(platform::WindowManager* windowManager, const std::function<void(int)>& exit);

} // namespace quenlor
