#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace quenlor {

class ModalLayer;

// The layers of the game screen, bottom first. What the screen holds without a layer (the panels, the
// experience strip and the bottom band) lies below all of them.
enum class ScreenLayer {
    BossVideo,
    MapOverlay,
    ItemCard,
    Menu,
    Dialog,
    // The server menu opens over the settings dialog.
    ServerMenu,
};

// The one stacking order of a host's layers, and the one handler of Escape on that host.
//
// Widgets keep the order of their layers whatever raises them; within a layer the one placed last lies
// on top. The open menus and dialogs are tracked here as they open and close, so the topmost one is
// known without looking at the order of the host's children. Escape pressed anywhere on the host closes
// exactly the topmost open layer, or runs the nothing-open handler (the settings dialog) when none is;
// the key goes no further either way. When a layer closes, the keyboard goes to the layer now on top,
// or `allClosed` tells the host to take it back.
class LayerStack : public QObject {
    Q_OBJECT
  public:
    // The stack of a host, made on first use; it lives as long as the host.
    static LayerStack* of(QWidget* host);
    ~LayerStack() override;

    QWidget* host() const { return m_host; }

    // Puts a child of the host into a layer (or moves it to another) and stacks it there at once.
    void place(QWidget* widget, ScreenLayer layer);
    void remove(QWidget* widget);
    // Puts the placed widgets back in order when something raised one out of it. A stack in order is
    // left alone, so this is cheap enough for every frame and repaints nothing.
    void restack();
    // The placed widgets, bottom first.
    QList<QWidget*> order() const;

    // A menu or dialog opened; it is placed in its layer and becomes the topmost of it.
    void layerOpened(ModalLayer* layer);
    // It closed: out of the stack, and the keyboard moves on.
    void layerClosed(ModalLayer* layer);
    ModalLayer* topmost() const;
    int openCount() const;

    // What Escape does: closes the topmost open layer, or with none open runs the handler.
    void pressEscape();
    void setNothingOpenHandler(std::function<void()> handler) { m_nothingOpen = std::move(handler); }

  signals:
    // The last open menu or dialog closed.
    void allClosed();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit LayerStack(QWidget* host);
    struct Entry {
        QPointer<QWidget> widget;
        ScreenLayer layer;
    };
    void prune();
    bool inOrder() const;
    void settleFocus();

    QPointer<QWidget> m_host;
    // Bottom first, sorted by layer.
    QList<Entry> m_entries;
    std::function<void()> m_nothingOpen;
};

} // namespace quenlor
