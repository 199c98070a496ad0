#pragma once

#include <QPointer>
#include <QWidget>

namespace quenlor {

// A layer laid over the whole of its host (the game screen) while a menu or dialog is open: it
// catches every click that misses its content, takes the keyboard while open and closes on Escape.
// Layers stack in the order they open; the topmost one is the one Escape and outside clicks close.
class ModalLayer : public QWidget {
    Q_OBJECT
  public:
    explicit ModalLayer(QWidget* host);
    ~ModalLayer() override;

    QWidget* host() const { return m_host; }

    // Shows the layer above everything in the host and gives it the keyboard.
    void open();
    bool isClosed() const { return m_closed; }

    // What Escape or a click outside the content does; closes the layer unless a subclass says
    // otherwise.
    virtual void dismiss();
    // Hides the layer for good, reports `closed` and deletes it later.
    void closeLayer();

    // The topmost open layer of a host, or null.
    static ModalLayer* topmost(const QWidget* host);
    static int openCount(const QWidget* host);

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

    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPointer<QWidget> m_host;
    bool m_closed = false;
};

} // namespace quenlor
