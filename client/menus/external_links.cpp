/*
 * Maps each link kind to the address built into the program and to its failure line, and launches
 * a link through the platform opener. Both the check and the open are wrapped, so an exception
 * from the opener never leaves launch. A failed check gives the notice, and a failed open is
 * ignored.
 */
#include "menus/external_links.h"

#include "build_config.h"
#include "platform/url_opener.h"

namespace quenlor {

ExternalLinks::ExternalLinks(platform::UrlOpener* opener, Notice notice)
    : m_opener(opener), m_notice(std::move(notice)) {}

QString ExternalLinks::addressOf(ExternalLink link) {
    switch (link) {
    case ExternalLink::Website:
        return QString::fromUtf8(build::kWebsiteUrl);
    case ExternalLink::Discord:
        return QString::fromUtf8(build::kDiscordUrl);
    case ExternalLink::YouTube:
        return QString::fromUtf8(build::kYouTubeUrl);
    case ExternalLink::SteamWishlist:
        return QString::fromUtf8(build::kSteamUrl);
    }
    // Reached only for a value outside the four enumerators, such as a cast integer; the opener is
    // then asked about the empty address like any other.
    return QString();
}

QString ExternalLinks::failureNotice(ExternalLink link) {
    switch (link) {
    case ExternalLink::Website:
        return QStringLiteral("Could not launch help URL.");
    case ExternalLink::Discord:
        return QStringLiteral("Could not launch Discord URL.");
    case ExternalLink::YouTube:
        return QStringLiteral("Could not launch YouTube URL.");
    case ExternalLink::SteamWishlist:
        return QStringLiteral("Could not launch Steam wishlist URL.");
    }
    return QString();
}

bool ExternalLinks::launch(ExternalLink link) const {
    const QString address = addressOf(link);
    bool canOpen = false;
    try {
        // The short-circuit gives false for a null opener without calling canOpen.
        canOpen = m_opener && m_opener->canOpen(address);
    } catch (...) {
        canOpen = false;
    }
    if (!canOpen) {
        // An empty Notice is allowed; the failure is then reported only by the false return.
        if (m_notice)
            m_notice(failureNotice(link));
        return false;
    }
    try {
        m_opener->open(address);
    } catch (...) {
        // The browser's own answer is not ours to report.
    }
    // True means the address passed the check, not that a browser showed it.
    return true;
}

} // namespace quenlor
