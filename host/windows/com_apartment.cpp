#include "windows_host.h"

#ifdef Q_OS_WIN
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
