#include "main_windows/client_entry.h"

#include "main_windows/quenlor_mud_app.h"
#include "platform/builtin_fonts.h"
#include "platform/debug_log.h"
#include "platform/frame_stats.h"
#include "platform/preference_store.h"
#include "platform/screen_info.h"
#include "platform/window_limits.h"
#include "platform/window_manager.h"

#include <QApplication>
#include <QTimer>

namespace quenlor {

namespace {
template <typename F> void swallow(F&& f) {
    try {
        f();
    } catch (...) {
    }
}
} // namespace

ClientEntry::ClientEntry(platform::PlatformServices services, QObject* parent)
    : QObject(parent), m_services(std::move(services)) {}

bool ClientEntry::start() {
    platform::WindowManager* wm = m_services.windowManager;
    if (!wm)
        return false;
    // The end of the message loop writes out what the log still gathers, before the teardown.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [] { flushDebugLog(); });
    // Frame timing for measurements from outside, when asked for.
    platform::FrameStats::installFromEnvironment(this);
    QuenlorMudApp::applyDarkScheme();
    // The game's own faces resolve by name from here on, installed on the machine or not.
    registerBuiltinFonts();
    swallow([&] { wm->ensureInitialized(); });

    const bool fullscreen =
        platform::PreferenceStore::instance().getBool(QStringLiteral("ui_fullscreen")).value_or(true);

    swallow([&] {
        // The first size never reaches past the screen's free area (a small laptop screen, or a large
        // system scale).
        platform::WindowOptions options;
        if (m_services.screenInfo)
            options.size =
                platform::windowSizeWithin(options.size, m_services.screenInfo->availableGeometry().size());
        wm->readyToShow(options);
    });
    // The show sequence runs beside the root application's first frames.
    QTimer::singleShot(0, this, [this, fullscreen] { runShowSequence(fullscreen); });

    m_app = new QuenlorMudApp(platform::PreferenceStore::instance(), m_services);
    swallow([&] { wm->setContent(m_app); });
    return true;
}

void ClientEntry::runShowSequence(bool fullscreen) {
    platform::WindowManager* wm = m_services.windowManager;
    try {
        wm->setResizable(true);
        wm->setSkipTaskbar(false);
        wm->show();
        wm->focus();
        if (fullscreen) {
            wm->setFullScreen(true);
            wm->show();
        } else {
            wm->setFullScreen(false);
            wm->restore();
            wm->center();
            wm->show();
        }
        wm->focus();
    } catch (...) {
        // The window may stay hidden or in its old mode; start-up goes on.
    }
}

} // namespace quenlor
