/*
 * The host's view of the screen: its free area and device pixel ratio.
 */
#pragma once

#include <QRect>

namespace quenlor::platform {

class ScreenInfo {
public:
    virtual ~ScreenInfo() = default;
    virtual QRect availableGeometry() const = 0;
    virtual double devicePixelRatio() const = 0;
};

} // namespace quenlor::platform
