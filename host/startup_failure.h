#pragma once

namespace quenlor::host {

// While it lives, a fatal error from Qt (no window system, no platform plug-in) ends the program
// with exit code 1 and one line on standard error instead of an abort.
class StartupFailureGuard {
  public:
    StartupFailureGuard();
    ~StartupFailureGuard();
    StartupFailureGuard(const StartupFailureGuard&) = delete;
    StartupFailureGuard& operator=(const StartupFailureGuard&) = delete;
};

} // namespace quenlor::host
