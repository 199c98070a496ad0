#pragma once

#include "platform/platform_services.h"

#include <QObject>

namespace quenlor {

class QuenlorMudApp;

// Start-up: prepare the window through the window manager, start the root application, and run the
// show sequence beside it. Failures of the window manager are swallowed.
class ClientEntry : public QObject {
    Q_OBJECT
public:
    explicit ClientEntry(platform::PlatformServices services, QObject* parent = nullptr);

    // Returns false only when there is no window manager to show anything in.
    bool start();
    QuenlorMudApp* app() const { return m_app; }

private:
    void runShowSequence(bool fullscreen);

    platform::PlatformServices m_services;
    QuenlorMudApp* m_app = nullptr;
};

} // namespace quenlor
