#pragma once

#include <QIcon>

namespace quenlor::host {

// The program's icon, drawn for each of its sizes (16 to 256 pixels) rather than scaled from one.
QIcon programIcon();

// The sizes the icon is drawn in, smallest first.
inline constexpr int kProgramIconSizes[] = {16, 24, 32, 48, 64, 256};

} // namespace quenlor::host
