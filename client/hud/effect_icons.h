#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace quenlor {

// Effect and aura names as the server spells them, mapped to their icon file under
// "assets/ui/icons/". Names are matched exactly (the named auras are capitalised with a space).
const QHash<QString, QString>& effectIconAssets();

// "assets/ui/icons/<file>" for a known effect name; nullopt for any other name.
std::optional<QString> effectIconAsset(const QString& effectName);

// The tooltip of an effect icon: "_" as spaces, empty words dropped, each word's first letter
// upper-cased ("crit_chance_aura" -> "Crit Chance Aura").
QString effectTooltip(const QString& effectName);

} // namespace quenlor
