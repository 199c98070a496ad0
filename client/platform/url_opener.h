#pragma once

#include <QString>

namespace quenlor::platform {

// Opens outside pages in the user's browser.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool canOpen(const QString& url) const = 0;
    virtual bool open(const QString& url) = 0;
};

} // namespace quenlor::platform
