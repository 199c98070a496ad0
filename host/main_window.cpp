#include "main_window.h"

#include <QGuiApplication>
#include <QScreen>

namespace quenlor::host {

MainWindow::MainWindow() {
    setWindowTitle(QStringLiteral("Quenlor Zerode"));
    setAttribute(Qt::WA_QuitOnClose, true);
    // Initial place and size before the client sets its own.
    setGeometry(10, 10, 1280, 720);
    setStyleSheet(QStringLiteral("QMainWindow { background: black; }"));
}

} // namespace quenlor::host
