#include "main_window.h"

#include "platform/window_limits.h"
#include "program_icon.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEvent>
#include <QScreen>
#include <QTimer>

#ifdef Q_OS_WIN
#include "windows/windows_host.h"
#endif

namespace quenlor::host {

MainWindow::MainWindow() {
    setWindowTitle(QStringLiteral("Quenlor Zerode"));
    setWindowIcon(programIcon());
    setAttribute(Qt::WA_QuitOnClose, true);
    // The screen nearest the first origin decides the scale; Qt applies it to logical pixels. The
    // window starts inside that screen's free area, however small the screen or large its scale.
    QScreen* screen = QGuiApplication::screenAt(kInitialGeometry.topLeft());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        setScreen(screen);
    const QRect available = screen ? screen->availableGeometry() : QRect();
    setMinimumSize(platform::minimumWindowSizeWithin(available.size()));
    setGeometry(platform::windowGeometryWithin(kInitialGeometry, available));
    setStyleSheet(QStringLiteral("QMainWindow { background: black; }"));
}

bool MainWindow::createNativeWindow() {
    const WId id = winId();
    if (!id || !windowHandle())
        return false;
#ifdef Q_OS_WIN
    windows::applyTitleBarTheme(static_cast<std::uintptr_t>(id));
#endif
    return true;
}

void MainWindow::setContent(QWidget* content) {
    if (m_content)
        m_content->removeEventFilter(this);
    m_content = content;
    setCentralWidget(content);
    if (!content)
        return;
    content->installEventFilter(this);
    content->setFocus();
    // A show asked for before the content came can now be served.
    if (m_showPending && !m_firstFrame)
        showAtFirstFrame();
}

void MainWindow::showAtFirstFrame() {
    m_showPending = true;
    if (m_firstFrame) {
        QMainWindow::setVisible(true);
        return;
    }
    // Queued, so that what the client set up in the same turn (size, full screen) is in the frame.
    if (!m_renderScheduled) {
        m_renderScheduled = true;
        QTimer::singleShot(0, this, [this] {
            m_renderScheduled = false;
            renderFirstFrame();
        });
    }
}

void MainWindow::renderFirstFrame() {
    if (m_firstFrame || !m_content)
        return;
    // A hidden window gets no paint events, so the frame is drawn off screen: the content is
    // polished, laid out and painted once, and the window can then show it straight away.
    const qreal dpr = devicePixelRatio();
    QImage frame((QSizeF(size()) * dpr).toSize().expandedTo(QSize(1, 1)),
                 QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(dpr);
    render(&frame);
}

void MainWindow::onFirstFrame() {
    if (m_firstFrame)
        return;
    m_firstFrame = true;
    emit firstFramePainted();
    if (m_showPending)
        QMainWindow::setVisible(true);
}

void MainWindow::setVisible(bool visible) {
    if (visible && !m_firstFrame) {
        // Held until the content has drawn itself; the state asked for (full screen, normal) stays
        // on the window and applies when it shows.
        showAtFirstFrame();
        return;
    }
    if (!visible)
        m_showPending = false;
    QMainWindow::setVisible(visible);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_content && event->type() == QEvent::Paint && !m_firstFrame) {
        // Shown once this paint has run to its end.
        QTimer::singleShot(0, this, &MainWindow::onFirstFrame);
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::dismiss() {
    setVisible(false);
    announceEnd();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        announceEnd();
}

void MainWindow::announceEnd() {
    if (m_closed)
        return;
    m_closed = true;
    emit closed();
}

#ifdef Q_OS_WIN
bool MainWindow::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    if (eventType == "windows_generic_MSG" && windows::isColourSchemeChange(message))
        windows::applyTitleBarTheme(static_cast<std::uintptr_t>(winId()));
    return QMainWindow::nativeEvent(eventType, message, result);
}
#endif

} // namespace quenlor::host
