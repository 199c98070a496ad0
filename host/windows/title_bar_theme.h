#pragma once

#include <cstdint>
#include <optional>

namespace quenlor::host::windows {

// The immersive dark mode a window's title bar takes for the registry value "AppsUseLightTheme":
// on for 0, off for any other value, and no change at all when the value could not be read.
inline std::optional<bool> darkTitleBarFor(std::optional<std::uint32_t> appsUseLightTheme) {
    if (!appsUseLightTheme)
        return std::nullopt;
    return *appsUseLightTheme == 0;
}

} // namespace quenlor::host::windows
