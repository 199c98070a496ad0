#include "layout/panel_layout_prefs.h"

#include "layout/panel_geometry.h"
#include "layout/panel_layout.h"
#include "platform/json_text.h"
#include "platform/preference_store.h"

#include <boost/json.hpp>
#include <cmath>

namespace quenlor {

namespace {

// Stored pixel values past this lie far outside any screen; host fractions past this are as far out.
constexpr double kMaxStoredPx = 100000;
constexpr double kMaxStoredFraction = 100;

// A member that is present and a number.
std::optional<double> numberMember(const boost::json::object& o, std::string_view key) {
    const boost::json::value* v = o.if_contains(key);
    if (!v || !v->is_number())
        return std::nullopt;
    return v->to_number<double>();
}

bool within(const std::optional<double>& v, double lo, double hi) {
    return std::isfinite(*v) && *v >= lo && *v <= hi;
}

// A record no screen could have produced: a damaged store, not a layout to restore. Fractions out of
// 0..1 by a little are clamped as usual; these are the values that clamping would turn into
// rectangles of no size, of no finite size, or nowhere.
bool isAbsurd(const PanelFractions& f) {
    const double m = kMaxStoredFraction;
    return !within(f.l, -m, m) || !within(f.t, -m, m) || !within(f.w, -m, m) || !within(f.h, -m, m);
}

bool isAbsurd(const SavedPanelPx& px) {
    const double m = kMaxStoredPx;
    return !within(px.l, -m, m) || !within(px.t, -m, m) || !within(px.w, 0, m) || !within(px.h, 0, m) ||
           !(*px.w > 0) || !(*px.h > 0) || !within(px.hw, 1, m) || !within(px.hh, 1, m);
}

struct ReadFailure {};

template <typename F> void guarded(F&& f) {
    try {
        f();
    } catch (...) {
        // The store is best effort; the layout in memory stays as it is.
    }
}

} // namespace

void PanelLayoutPrefs::load(PanelLayout& layout) {
    bool failed = false;
    bool current = false;
    try {
        current = m_store.getInt(versionKey()).value_or(0) == kLayoutVersion;
        for (PanelId id : kPanelOrder) {
            if (!current) {
                layout.setLocked(id, true);
                continue;
            }
            // An absurd record of either kind gives this panel its default place; the reading goes on.
            bool absurd = false;
            if (const auto text = m_store.getString(panelRectKey(id)); text && !text->isEmpty()) {
                const auto obj = json::parseObject(*text);
                if (!obj)
                    throw ReadFailure{};
                PanelFractions f{numberMember(*obj, "l"), numberMember(*obj, "t"), numberMember(*obj, "w"),
                                 numberMember(*obj, "h")};
                if (!f.l || !f.t || !f.w || !f.h)
                    throw ReadFailure{};
                absurd = isAbsurd(f);
                if (!absurd)
                    layout.setSavedFracs(id, f);
            }
            if (const auto text = m_store.getString(panelRectPxKey(id)); text && !text->isEmpty()) {
                const auto obj = json::parseObject(*text);
                if (!obj)
                    throw ReadFailure{};
                SavedPanelPx px{numberMember(*obj, "l"), numberMember(*obj, "t"),  numberMember(*obj, "w"),
                                numberMember(*obj, "h"), numberMember(*obj, "hw"), numberMember(*obj, "hh")};
                if (!px.l || !px.t || !px.w || !px.h || !px.hw || !px.hh)
                    throw ReadFailure{};
                if (isAbsurd(px)) {
                    absurd = true;
                    layout.clearSaved(id);
                } else if (!absurd) {
                    layout.setSavedPx(id, px);
                }
            }
            if (m_store.contains(panelLockKey(id))) {
                const auto locked = m_store.getBool(panelLockKey(id));
                if (!locked)
                    throw ReadFailure{};
                layout.setLocked(id, *locked);
            }
        }
    } catch (...) {
        failed = true;
    }
    if (!current && !failed)
        guarded([&] { m_store.setInt(versionKey(), kLayoutVersion); });
    layout.invalidate();
    layout.clearRestoredFromPx();
}

void PanelLayoutPrefs::persistPanelRect(PanelId id, const PanelRect& r, const std::optional<QSizeF>& host) {
    if (!host || !(host->width() > 0) || !(host->height() > 0))
        return;
    const double W = host->width();
    const double H = host->height();
    // Both forms of the rectangle go to disk together.
    const platform::PreferenceStore::Batch batch(m_store);
    guarded([&] {
        boost::json::object fr;
        fr["l"] = boundedClamp(r.left / W, 0, 1);
        fr["t"] = boundedClamp(r.top / H, 0, 1);
        fr["w"] = boundedClamp(r.width() / W, 0.01, 1);
        fr["h"] = boundedClamp(r.height() / H, 0.01, 1);
        m_store.setString(panelRectKey(id), QString::fromStdString(json::toJson(fr)));
    });
    guarded([&] {
        boost::json::object px;
        px["l"] = r.left;
        px["t"] = r.top;
        px["w"] = r.width();
        px["h"] = r.height();
        px["hw"] = W;
        px["hh"] = H;
        m_store.setString(panelRectPxKey(id), QString::fromStdString(json::toJson(px)));
    });
}

void PanelLayoutPrefs::persistPanelLock(PanelId id, bool locked) {
    guarded([&] { m_store.setBool(panelLockKey(id), locked); });
}

void PanelLayoutPrefs::persistAll(const PanelLayout& layout) {
    // One write for the whole layout: a crash mid-save leaves the old layout or the new one.
    const platform::PreferenceStore::Batch batch(m_store);
    for (PanelId id : kPanelOrder)
        persistPanelLock(id, layout.isLocked(id));
    for (PanelId id : kPanelOrder)
        persistPanelRect(id, layout.rect(id), layout.lastHostSize());
}

void PanelLayoutPrefs::removeAll() {
    const platform::PreferenceStore::Batch batch(m_store);
    for (PanelId id : kPanelOrder) {
        guarded([&] { m_store.remove(panelRectKey(id)); });
        guarded([&] { m_store.remove(panelRectPxKey(id)); });
        guarded([&] { m_store.remove(panelLockKey(id)); });
    }
    guarded([&] { m_store.setInt(versionKey(), kLayoutVersion); });
}

} // namespace quenlor
