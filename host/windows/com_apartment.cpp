#include "windows_host.h"

#ifdef Q_OS_WIN
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <objbase.h>

namespace quenlor::host::windows {

ComApartment::ComApartment() {
    const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // S_FALSE: already initialised on this thread, which still needs its matching uninitialise.
    m_initialized = SUCCEEDED(hr);
}

ComApartment::~ComApartment() {
    if (m_initialized)
        CoUninitialize();
}

} // namespace quenlor::host::windows
#endif
