#pragma once

#include <QMainWindow>

namespace quenlor::host {

// The desktop window. Created hidden; the client gives it size, title and content and shows it.
class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    MainWindow();
};

} // namespace quenlor::host
