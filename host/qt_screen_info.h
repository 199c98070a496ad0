#pragma once

#include "platform/screen_info.h"

namespace quenlor::host {

// The primary screen as Qt sees it.
class QtScreenInfo final : public platform::ScreenInfo {
  public:
    QRect availableGeometry() const override;
    double devicePixelRatio() const override;
};

} // namespace quenlor::host
