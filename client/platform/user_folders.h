#pragma once

#include <QString>

namespace quenlor::platform {

// The platform's per-user places (XDG on Linux, %APPDATA% on Windows). Created on first use.
struct UserFolders {
    static QString configFolder();     // preferences
    static QString appSupportFolder(); // the installed asset pack
    static QString dataFolder();       // what the player leaves behind: command history, session logs
};

} // namespace quenlor::platform
