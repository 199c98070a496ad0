/*
 * Exported C entry point that needs both the services and a running QApplication, and returns 0
 * only when start-up succeeds.
 */
#include "main_windows/client_entry.h"

#include <QApplication>

extern "C" int quenlor_client_main(quenlor::platform::PlatformServices* services) {
    if (!services || !QApplication::instance())
        return 1;
    auto* entry = new quenlor::ClientEntry(*services, QApplication::instance());
    return entry->start() ? 0 : 1;
}
