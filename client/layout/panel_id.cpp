/*
 * Maps panel identifiers to their stored-key names and back. The reverse lookup tests each name in
 * panel order.
 */
#include "layout/panel_id.h"

namespace quenlor {

QString panelIdName(PanelId id) {
    switch (id) {
    case PanelId::Main:
        return QStringLiteral("main");
    case PanelId::Combat:
        return QStringLiteral("combat");
    case PanelId::Targets:
        return QStringLiteral("targets");
    case PanelId::Communication:
        return QStringLiteral("communication");
    case PanelId::Minimap:
        return QStringLiteral("minimap");
    case PanelId::Buffs:
        return QStringLiteral("buffs");
    }
    // Reached only for values outside the enumeration, which yields an empty name.
    return {};
}

std::optional<PanelId> panelIdFromName(QStringView name) {
    for (PanelId id : kPanelOrder)
        if (name == panelIdName(id))
            return id;
    // Unknown, empty or differently cased names give no panel, because the comparison is exact.
    return std::nullopt;
}

} // namespace quenlor
