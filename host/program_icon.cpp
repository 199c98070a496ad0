/*
 * Builds one icon from a resource PNG per listed size; for example, quenlor_48.png is registered
 * at 48×48.
 */
#include "program_icon.h"

namespace quenlor::host {

QIcon programIcon() {
    QIcon icon;
    for (int size : kProgramIconSizes)
        icon.addFile(QStringLiteral(":/quenlor/icons/quenlor_%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace quenlor::host
