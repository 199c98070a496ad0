/*
 * Declares the window service the client drives. It holds the main window through a QPointer
 * without owning it, so calls made after the window is deleted find null and do nothing.
 * ensureInitialized has nothing to do, as the window exists before the manager.
 */
#pragma once

#include "platform/window_manager.h"

#include <QPointer>

namespace quenlor::host {

class MainWindow;

class QtWindowManager final : public platform::WindowManager {
  public:
    explicit QtWindowManager(MainWindow* window);

    void ensureInitialized() override {}
    void readyToShow(const platform::WindowOptions& options) override;
    void setResizable(bool resizable) override;
    void setSkipTaskbar(bool skip) override;
    void show() override;
    void focus() override;
    void setFullScreen(bool on) override;
    bool isFullScreen() const override;
    void restore() override;
    void center() override;
    void setSize(QSize logicalSize) override;
    void setTitle(const QString& title) override;
    void close() override;
    void destroy() override;
    void setContent(QWidget* content) override;

  private:
    QPointer<MainWindow> m_window;
};

} // namespace quenlor::host
