#include "platform/platform_services.h"

#include <QLabel>

// Placeholder entry while the start-up path is being built.
extern "C" int quenlor_client_main(quenlor::platform::PlatformServices* services) {
    if (!services || !services->windowManager)
        return 1;
    return 0;
}
