/*
 * Sends window-manager requests for leaving or entering full screen and for quitting, each wrapped
 * so that a thrown exception is swallowed and the next request still runs.
 */
#include "main_windows/window_actions.h"

#include "platform/screen_info.h"
#include "platform/window_limits.h"
#include "platform/window_manager.h"

namespace quenlor {

namespace {
template <typename F> void guarded(F&& f) {
    try {
        f();
    } catch (...) {
        // The window may stay as it was; the following steps still run.
    }
}
} // namespace

void applyFullscreenMode(platform::WindowManager* wm, bool on, const platform::ScreenInfo* screen) {
    if (!wm)
        return;
    guarded([&] { wm->setFullScreen(on); });
    if (on)
        return;
    guarded([&] { wm->setResizable(true); });
    guarded([&] { wm->setSkipTaskbar(false); });
    guarded([&] {
        // With no screen info an empty QSize is passed as the available area.
        const QSize available = screen ? screen->availableGeometry().size() : QSize();
        wm->setSize(platform::windowSizeWithin(QSize(1400, 900), available));
    });
    guarded([&] { wm->center(); });
    guarded([&] { wm->show(); });
    guarded([&] { wm->focus(); });
}

void quitGame(platform::WindowManager* wm, const std::function<void(int)>& exit) {
    if (wm) {
        guarded([&] { wm->close(); });
        guarded([&] { wm->destroy(); });
    }
    // An empty exit function leaves the program running after the window requests.
    if (exit)
        exit(0);
}

} // namespace quenlor
