#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <optional>

namespace quenlor {

// The six floating panels of the game screen, in the order every loop over panels uses.
enum class PanelId { Main, Combat, Targets, Communication, Minimap, Buffs };

inline constexpr int kPanelCount = 6;
inline constexpr std::array<PanelId, kPanelCount> kPanelOrder = {PanelId::Main,    PanelId::Combat,
                                                                 PanelId::Targets, PanelId::Communication,
                                                                 PanelId::Minimap, PanelId::Buffs};

inline constexpr int panelIndex(PanelId id) {
    return static_cast<int>(id);
}

// "main", "combat", "targets", "communication", "minimap", "buffs": the names used in stored keys.
QString panelIdName(PanelId id);
std::optional<PanelId> panelIdFromName(QStringView name);

// Panels whose control row sits at the bottom edge instead of the top.
inline constexpr bool isBottomAnchored(PanelId id) {
    return id == PanelId::Minimap || id == PanelId::Buffs;
}

// Per-panel values, indexed by PanelId.
template <typename T> using PerPanel = std::array<T, kPanelCount>;

} // namespace quenlor
