/*
 * Carries the client's window requests to the main window through a guarded pointer, so every
 * method does nothing once the window is gone. readyToShow leaves any full-screen, maximized or
 * minimized state, then applies size, centring, taskbar flag and title in that order, so centring
 * works on the new size. Showing goes through MainWindow's own setVisible, which holds the window
 * back until its content's first frame.
 */
#include "qt_window_manager.h"

#include "main_window.h"
#include "platform/window_limits.h"

#include <QGuiApplication>
#include <QScreen>

namespace quenlor::host {

QtWindowManager::QtWindowManager(MainWindow* window) : m_window(window) {}

void QtWindowManager::readyToShow(const platform::WindowOptions& options) {
    if (!m_window)
        return;
    if (m_window->isFullScreen() || m_window->isMaximized() || m_window->isMinimized())
        m_window->showNormal();
    setSize(options.size);
    if (options.centred)
        center();
    setSkipTaskbar(options.skipTaskbar);
    setTitle(options.title);
}

void QtWindowManager::setResizable(bool resizable) {
    if (!m_window)
        return;
    if (resizable) {
        // Resizable down to the smallest size in which the game screen stays usable, or to the
        // screen's free area where that is smaller.
        const QScreen* screen = m_window->screen();
        m_window->setMinimumSize(
            platform::minimumWindowSizeWithin(screen ? screen->availableGeometry().size() : QSize()));
        m_window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        // Fixes the current size; for example, a 1280×720 window gets 1280×720 as both minimum and
        // maximum.
        m_window->setFixedSize(m_window->size());
    }
}

void QtWindowManager::setSkipTaskbar(bool skip) {
    if (!m_window)
        return;
    const bool visible = m_window->isVisible();
    // Changing a window flag hides a visible Qt window, so a window that was visible is shown
    // again afterwards.
    m_window->setWindowFlag(Qt::Tool, skip);
    if (visible)
        m_window->show();
}

void QtWindowManager::show() {
    if (m_window && !m_window->isVisible())
        m_window->show();
}

void QtWindowManager::focus() {
    if (!m_window)
        return;
    m_window->raise();
    m_window->activateWindow();
}

void QtWindowManager::setFullScreen(bool on) {
    if (!m_window)
        return;
    // Turning full screen off only acts on a full-screen window, so a maximized or minimized one
    // is left as it is.
    if (on)
        m_window->showFullScreen();
    else if (m_window->isFullScreen())
        m_window->showNormal();
}

bool QtWindowManager::isFullScreen() const {
    return m_window && m_window->isFullScreen();
}

void QtWindowManager::restore() {
    if (m_window && (m_window->isMinimized() || m_window->isMaximized()))
        m_window->showNormal();
}

void QtWindowManager::center() {
    if (!m_window)
        return;
    // Centres on the window's own screen, else the primary one; the frame geometry, title bar
    // included, is what gets centred.
    QScreen* screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = m_window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    m_window->move(frame.topLeft());
}

void QtWindowManager::setSize(QSize logicalSize) {
    if (m_window)
        m_window->resize(logicalSize);
}

void QtWindowManager::setTitle(const QString& title) {
    if (m_window)
        m_window->setWindowTitle(title);
}

// A close the window accepts also announces its end, which quits the message loop.
void QtWindowManager::close() {
    if (m_window)
        m_window->close();
}

void QtWindowManager::destroy() {
    // The window's owner deletes it once the message loop has ended, with the client's widgets in
    // it still backed by a loaded library; here it only goes away for good.
    if (m_window)
        m_window->dismiss();
}

void QtWindowManager::setContent(QWidget* content) {
    if (!m_window)
        return;
    m_window->setContent(content);
}

} // namespace quenlor::host
