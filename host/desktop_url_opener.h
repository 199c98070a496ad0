#pragma once

#include "platform/url_opener.h"

namespace quenlor::host {

// Web addresses open in the user's browser; nothing else is handed to the desktop.
class DesktopUrlOpener final : public platform::UrlOpener {
  public:
    bool canOpen(const QString& url) const override;
    bool open(const QString& url) override;
};

} // namespace quenlor::host
