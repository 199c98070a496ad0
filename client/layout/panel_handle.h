#pragma once

namespace quenlor {

// The grips of a floating panel: the drag grip moves it, the others move the edges they name.
enum class PanelHandle { Drag, Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

inline constexpr bool handleMovesLeft(PanelHandle h) {
    return h == PanelHandle::Left || h == PanelHandle::TopLeft || h == PanelHandle::BottomLeft;
}
inline constexpr bool handleMovesRight(PanelHandle h) {
    return h == PanelHandle::Right || h == PanelHandle::TopRight || h == PanelHandle::BottomRight;
}
inline constexpr bool handleMovesTop(PanelHandle h) {
    return h == PanelHandle::Top || h == PanelHandle::TopLeft || h == PanelHandle::TopRight;
}
inline constexpr bool handleMovesBottom(PanelHandle h) {
    return h == PanelHandle::Bottom || h == PanelHandle::BottomLeft || h == PanelHandle::BottomRight;
}

} // namespace quenlor
