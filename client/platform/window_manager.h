#pragma once

#include <QSize>
#include <QString>

class QWidget;

namespace quenlor::platform {

// What the client asks of the window before showing it.
struct WindowOptions {
    QSize size{1400, 900};
    bool centred = true;
    bool skipTaskbar = false;
    QString title = QStringLiteral("Quenlor Zerode");
};

// The main window as the host owns it. Every call may fail on some platforms; callers guard them.
class WindowManager {
public:
    virtual ~WindowManager() = default;

    virtual void ensureInitialized() = 0;
    // Leaves full screen / maximised / minimised, applies size, centring, task bar and title.
    virtual void readyToShow(const WindowOptions& options) = 0;
    virtual void setResizable(bool resizable) = 0;
    virtual void setSkipTaskbar(bool skip) = 0;
    virtual void show() = 0;
    virtual void focus() = 0;
    virtual void setFullScreen(bool on) = 0;
    virtual bool isFullScreen() const = 0;
    virtual void restore() = 0;
    virtual void center() = 0;
    virtual void setSize(QSize logicalSize) = 0;
    virtual void setTitle(const QString& title) = 0;
    virtual void close() = 0;
    virtual void destroy() = 0;
    // The client's root view; the window takes ownership.
    virtual void setContent(QWidget* content) = 0;
};

} // namespace quenlor::platform
