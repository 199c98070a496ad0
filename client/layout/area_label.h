#pragma once

#include <QString>
#include <optional>

namespace quenlor {

// The label above the minimap, from the map type of the last status: none without a map type; the
// map level label for portals ("Portal Area" while that is empty); fixed names for the open world,
// boss areas and camps; any other type with its first letter upper-cased.
std::optional<QString> areaLabelFor(const std::optional<QString>& mapType, const QString& mapLevelLabel);

} // namespace quenlor
