#pragma once

#include "menus/menu_catalogue.h"

#include <QString>
#include <functional>

namespace quenlor {

namespace platform {
class UrlOpener;
}

// Opens the game's outside pages (web site, Discord channel, YouTube channel, store page) in the
// player's browser. An address the system cannot open gives one line in the main output instead.
class ExternalLinks {
  public:
    using Notice = std::function<void(const QString&)>;

    // The opener may be null (no browser): every link then gives its notice.
    ExternalLinks(platform::UrlOpener* opener, Notice notice);

    // The build's address of a page.
    static QString addressOf(ExternalLink link);
    // The line shown when a page cannot be opened.
    static QString failureNotice(ExternalLink link);

    // Asks the opener whether it can open the page and opens it; the open request's own result is
    // not checked. Returns whether the page was handed to the opener.
    bool launch(ExternalLink link) const;

  private:
    platform::UrlOpener* m_opener;
    Notice m_notice;
};

} // namespace quenlor
