#include "windows_host.h"

#ifdef Q_OS_WIN
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <cstdio>
#include <iostream>
#include <windows.h>

namespace quenlor::host::windows {

namespace {

// A handle that already leads somewhere (a file, a pipe) is kept; only an unconnected stream is
// pointed at the console.
bool hasOwnTarget(DWORD which) {
    const HANDLE h = GetStdHandle(which);
    return h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}

void redirect(FILE* stream, DWORD which, const char* mode) {
    if (hasOwnTarget(which) && _fileno(stream) >= 0)
        return;
    FILE* reopened = nullptr;
    if (freopen_s(&reopened, "CONOUT$", mode, stream) == 0)
        setvbuf(stream, nullptr, _IONBF, 0);
}

} // namespace

void attachDebugConsole() {
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (!IsDebuggerPresent() || !AllocConsole())
            return;
    }
    redirect(stdout, STD_OUTPUT_HANDLE, "w");
    redirect(stderr, STD_ERROR_HANDLE, "w");
    // The C++ streams follow the reopened C streams.
    std::ios::sync_with_stdio(true);
    std::cout.clear();
    std::cerr.clear();
    std::wcout.clear();
    std::wcerr.clear();
}

} // namespace quenlor::host::windows
#endif
