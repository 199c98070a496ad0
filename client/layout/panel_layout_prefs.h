#pragma once

#include "layout/panel_id.h"
#include "layout/panel_rect.h"

#include <QSizeF>
#include <QString>

namespace quenlor {

namespace platform {
class PreferenceStore;
}

class PanelLayout;

// The panel layout in the preference store: a format version, and per panel the rectangle as host
// fractions, the rectangle in pixels with its host size, and the lock. Every store call is guarded;
// a failing one leaves the layout in memory as it is.
class PanelLayoutPrefs {
  public:
    static constexpr int kLayoutVersion = 5;
    static QString versionKey() { return QStringLiteral("ui_panel_layout_version"); }
    static QString panelRectKey(PanelId id) { return QStringLiteral("ui_panel_rect_") + panelIdName(id); }
    static QString panelRectPxKey(PanelId id) {
        return QStringLiteral("ui_panel_rect_px_") + panelIdName(id);
    }
    static QString panelLockKey(PanelId id) { return QStringLiteral("ui_panel_lock_") + panelIdName(id); }

    explicit PanelLayoutPrefs(platform::PreferenceStore& store) : m_store(store) {}

    // Reads the saved rectangles and locks into the layout. A store of another version is ignored
    // once: every panel comes up locked and the version is updated. The first unreadable value ends
    // the reading; what was read before it is kept and the version is left alone.
    void load(PanelLayout& layout);

    // Both rectangle keys of one panel, for the given host size (nothing without a positive host).
    void persistPanelRect(PanelId id, const PanelRect& r, const std::optional<QSizeF>& host);
    void persistPanelLock(PanelId id, bool locked);
    // All locks, then, with a positive host, all rectangles.
    void persistAll(const PanelLayout& layout);
    // Removes every panel key and writes the current version.
    void removeAll();

  private:
    platform::PreferenceStore& m_store;
};

} // namespace quenlor
