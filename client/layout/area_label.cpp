/*
 * Turns the last status's map type into the minimap label: none without a type, the level label
 * (or "Portal Area") for portals, fixed names for three types, and otherwise the type with its
 * first letter upper-cased.
 */
#include "layout/area_label.h"

namespace quenlor {

std::optional<QString> areaLabelFor(const std::optional<QString>& mapType, const QString& mapLevelLabel) {
    if (!mapType)
        return std::nullopt;
    const QString& t = *mapType;
    if (t == QLatin1String("portal"))
        return mapLevelLabel.isEmpty() ? QStringLiteral("Portal Area") : mapLevelLabel;
    if (t == QLatin1String("openworld"))
        return QStringLiteral("Open World");
    if (t == QLatin1String("boss"))
        return QStringLiteral("Boss Area");
    if (t == QLatin1String("camp"))
        return QStringLiteral("Camp");
    if (t.isEmpty())
        return t;
    // For example, "dungeon" becomes "Dungeon". The empty case above returns first, so at(0)
    // always has a character.
    return t.at(0).toUpper() + t.mid(1);
}

} // namespace quenlor
