#pragma once

// The Windows-only parts of the host, written against the plain Win32 API. The Qt side sees only
// this small interface, so none of these files needs a Qt header.

// Qt's name for the platform, for the files here that include no Qt header.
#if defined(_WIN32) && !defined(Q_OS_WIN)
#define Q_OS_WIN
#endif

#include <cstdint>

namespace quenlor::host::windows {

// Attaches to the console of the process that started the program; failing that, opens a console
// of its own when a debugger is attached. Standard output and error then go to that console, so
// the debug log shows. A stream already redirected (to a file or pipe) is left alone.
void attachDebugConsole();

// The single-threaded COM apartment of the main thread, for as long as the object lives.
class ComApartment {
  public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

  private:
    bool m_initialized = false;
};

// Sets the window's dark title bar from the user's "AppsUseLightTheme" choice. Returns false and
// changes nothing when that value cannot be read.
bool applyTitleBarTheme(std::uintptr_t window);

// Whether a native message (an MSG) announces a change of the light or dark colour scheme.
bool isColourSchemeChange(const void* message);

} // namespace quenlor::host::windows
