/*
 * Reads the current user's AppsUseLightTheme registry value and turns it into a title bar choice
 * through darkTitleBarFor. It hands that choice to the desktop window manager as one window's
 * immersive dark mode attribute. isColourSchemeChange lets the caller spot the native messages
 * after which the choice may have changed, so it can call applyTitleBarTheme again. The registry
 * is read afresh on every call and nothing is kept between calls.
 */
#include "title_bar_theme.h"

#include "windows_host.h"

#ifdef Q_OS_WIN
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <cwchar>
#include <dwmapi.h>
#include <windows.h>

// Older SDK headers lack the attribute; its value is fixed by the system.
#ifndef DWMWA_USE_IMMERSIVE_DARK_MODE
#define DWMWA_USE_IMMERSIVE_DARK_MODE 20
#endif

namespace quenlor::host::windows {

namespace {

constexpr wchar_t kPersonalizeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr wchar_t kLightThemeValue[] = L"AppsUseLightTheme";

std::optional<std::uint32_t> readAppsUseLightTheme() {
    DWORD value = 0;
    DWORD size = sizeof(value);
    // RRF_RT_REG_DWORD accepts only a 32-bit value, so a missing key, a missing value or a value
    // of another type all give a status other than ERROR_SUCCESS.
    const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, kPersonalizeKey, kLightThemeValue,
                                        RRF_RT_REG_DWORD, nullptr, &value, &size);
    if (status != ERROR_SUCCESS)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

} // namespace

bool applyTitleBarTheme(std::uintptr_t window) {
    const std::optional<bool> dark = darkTitleBarFor(readAppsUseLightTheme());
    if (!dark)
        return false;
    const BOOL enable = *dark ? TRUE : FALSE;
    DwmSetWindowAttribute(reinterpret_cast<HWND>(window), DWMWA_USE_IMMERSIVE_DARK_MODE, &enable,
                          sizeof(enable));
    return true;
}

bool isColourSchemeChange(const void* message) {
    const MSG* msg = static_cast<const MSG*>(message);
    if (!msg)
        return false;
    if (msg->message == WM_DWMCOLORIZATIONCOLORCHANGED)
        return true;
    // The light / dark switch in the system settings arrives as this setting change.
    if (msg->message == WM_SETTINGCHANGE && msg->lParam) {
        // For WM_SETTINGCHANGE the lParam, when set, points at a wide string naming the area that
        // changed.
        const auto* area = reinterpret_cast<const wchar_t*>(msg->lParam);
        return std::wcscmp(area, L"ImmersiveColorSet") == 0;
    }
    return false;
}

} // namespace quenlor::host::windows
#endif
