#pragma once

#include "menus/layer_stack.h"

#include <QPointer>
#include <QWidget>

namespace quenlor {

// A layer laid over the whole of its host (the game screen) while a menu or dialog is open: it
// catches every click that misses its content and takes the keyboard while open. Its host's LayerStack
// puts it in its layer (menus under dialogs), knows the topmost open layer and sends it Escape.
class ModalLayer : public QWidget {
    Q_OBJECT
  public:
    explicit ModalLayer(QWidget* host);
    ~ModalLayer() override;

    QWidget* host() const { return m_host; }

    // Shows the layer in its place of the host's stack and, when it is the topmost, gives it the
    // keyboard.
    void open();
    bool isClosed() const { return m_closed; }

    // Where the layer lies among the host's layers.
    virtual ScreenLayer screenLayer() const { return ScreenLayer::Dialog; }

    // What a click outside the content does; closes the layer unless a subclass says otherwise.
    virtual void dismiss();
    // What Escape does when this is the topmost layer: the same as a click outside, unless a
    // subclass has something of its own open to close first.
    virtual void escape() { dismiss(); }
    // Hides the layer for good, reports `closed` and deletes it later.
    void closeLayer();
    // Gives the keyboard back to the control that last had it, or to the one the layer opens with.
    void takeKeyboard();

    // The topmost open layer of a host, or null.
    static ModalLayer* topmost(QWidget* host);
    static int openCount(QWidget* host);

  signals:
    void closed();

  protected:
    // The host changed size: the layer already covers it again.
    virtual void hostResized() {}
    // Where clicks count as inside (host coordinates of the layer, which covers the host).
    virtual bool contentContains(const QPoint& pos) const;
    // The widget that takes the keyboard when the layer opens.
    virtual QWidget* initialFocus() { return this; }
    // Runs just before the layer first shows (the host can still be captured without it).
    virtual void aboutToOpen() {}

    void mousePressEvent(QMouseEvent* event) override;
    // Tab and Shift+Tab go round the layer's own controls and never leave it while it is open.
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPointer<QWidget> m_host;
    bool m_closed = false;
};

} // namespace quenlor
