// An arbitrary preferences file read by the preference store, then the panel layout records and the
// user settings read from it and laid out on a screen; the store writes only beside its own file.
#include "fuzz_support.h"
#include "layout/panel_layout.h"
#include "layout/panel_layout_prefs.h"
#include "menus/user_settings.h"
#include "platform/preference_store.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>

using namespace quenlor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUpOnce();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preferences.json"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    platform::PreferenceStore store(path);
    UserSettings::load(store);

    PanelLayout layout;
    PanelLayoutPrefs(store).load(layout);
    layout.initFloatingPanelsIfNeeded(QSizeF(1400, 900), 1.0);
    for (const PanelRect& rect : layout.rects())
        if (!std::isfinite(rect.left) || !std::isfinite(rect.top) || !std::isfinite(rect.right) ||
            !std::isfinite(rect.bottom))
            std::abort();
    return 0;
}
