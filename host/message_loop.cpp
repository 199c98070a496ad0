#include "message_loop.h"

#include "main_window.h"
#include "termination_signals.h"

#include <QApplication>
#include <QPointer>

namespace quenlor::host {

int runMainWindow(std::unique_ptr<MainWindow> window) {
    // Closing the window ends the message loop, whatever other windows are open.
    QObject::connect(window.get(), &MainWindow::closed, QCoreApplication::instance(), &QCoreApplication::quit,
                     Qt::QueuedConnection);
    window->showAtFirstFrame();

    QPointer<MainWindow> closable(window.get());
    TerminationSignals terminate([closable] {
        if (closable)
            closable->close();
    });
    const int rc = QApplication::exec();
    window.reset();
    return rc;
}

} // namespace quenlor::host
