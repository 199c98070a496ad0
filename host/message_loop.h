#pragma once

#include <memory>

namespace quenlor::host {

class MainWindow;

// Shows the main window at its first frame and runs the message loop until the window has been
// closed for good (by its close button, the client's Quit, or the desktop session's request to
// end), then deletes the window, the client's widgets in it with it, while the client library is
// still loaded. This is the window's one owner: the window manager only closes it. Returns the
// loop's exit code.
int runMainWindow(std::unique_ptr<MainWindow> window);

} // namespace quenlor::host
