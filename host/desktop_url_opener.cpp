/*
 * Hands only valid http and https addresses to the desktop's browser.
 */
#include "desktop_url_opener.h"

#include <QDesktopServices>
#include <QUrl>

namespace quenlor::host {

bool DesktopUrlOpener::canOpen(const QString& url) const {
    const QUrl u(url);
    return u.isValid() && (u.scheme() == QLatin1String("https") || u.scheme() == QLatin1String("http"));
}

bool DesktopUrlOpener::open(const QString& url) {
    // canOpen runs first, so no other scheme ever reaches QDesktopServices.
    return canOpen(url) && QDesktopServices::openUrl(QUrl(url));
}

} // namespace quenlor::host
