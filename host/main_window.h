#pragma once

#include <QMainWindow>
#include <QPointer>

namespace quenlor::host {

// The desktop window. Created hidden at its first place and size; the client gives it size, title
// and content. It becomes visible only once the content has painted its first frame, so no empty
// frame ever reaches the screen: a show asked for before then waits for that frame.
class MainWindow final : public QMainWindow {
    Q_OBJECT
  public:
    // First place and size in logical pixels; the screen's scale factor turns them into device pixels.
    // On a screen whose free area cannot hold it the window starts smaller, inside that area.
    static constexpr QRect kInitialGeometry{10, 10, 1280, 720};

    MainWindow();

    // Creates the native window, still hidden. False when the window system gave none.
    bool createNativeWindow();
    void setContent(QWidget* content);
    // Shows the window at the content's first frame, and asks for that frame now even though
    // nothing on screen needs one yet.
    void showAtFirstFrame();
    bool hasFirstFrame() const { return m_firstFrame; }
    // Takes the window off the screen for good and announces its end (once), even where no close
    // came before. The window object stays: its owner deletes it after the message loop.
    void dismiss();

    void setVisible(bool visible) override;

  signals:
    void firstFramePainted();
    // The window was closed for good: the program ends.
    void closed();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
#ifdef Q_OS_WIN
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
#endif

  private:
    void announceEnd();
    void renderFirstFrame();
    void onFirstFrame();

    QPointer<QWidget> m_content;
    bool m_firstFrame = false;
    bool m_showPending = false;
    bool m_renderScheduled = false;
    bool m_closed = false;
};

} // namespace quenlor::host
