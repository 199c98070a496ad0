#pragma once

#include "menus/menu_catalogue.h"
#include "menus/modal_layer.h"

#include <QImage>

namespace quenlor {

// One open menu: a transparent layer over the host holding a rounded frosted panel with one pill per
// entry in a column. A click outside the panel closes this menu only. The entries answer the mouse
// and the keys (Up, Down, Home, End, Enter, Space; Left closes a submenu, Escape any menu); a panel too
// short for its entries scrolls with the wheel.
class MenuPanel : public ModalLayer {
    Q_OBJECT
  public:
    MenuPanel(QWidget* host, MenuId menu, double uiScale);

    ScreenLayer screenLayer() const override { return ScreenLayer::Menu; }

    MenuId menu() const { return m_menu; }
    const QList<MenuEntry>& entries() const { return m_entries; }
    double uiScale() const { return m_s; }

    // Where the panel goes, in host coordinates; the height is cut to fit and the rest scrolls.
    void placeAt(const QRectF& panel);
    QRectF panelRect() const { return m_panel; }
    // The full height the entries need, margins included.
    double contentHeight() const;

    // An entry's pill in host coordinates (scrolling applied), or an empty rectangle.
    QRectF entryRect(int index) const;
    int entryAt(const QPointF& pos) const;
    int keyboardIndex() const { return m_keyIndex; }
    double scrollOffset() const { return m_scroll; }
    double maxScroll() const;

  signals:
    // An entry was pressed; the rectangle is its pill in host coordinates (the anchor of a submenu).
    void entryActivated(int index, const QRectF& entryRect);

  protected:
    // A menu is placed for the window it opened in; when the window changes size it closes.
    void hostResized() override { dismiss(); }
    bool contentContains(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    double entryHeight() const;
    double entrySlot() const { return entryHeight() + m_s; }
    void activate(int index);
    void setKeyboardIndex(int index);
    void scrollTo(double offset);

    MenuId m_menu;
    QList<MenuEntry> m_entries;
    double m_s;
    QRectF m_panel;
    QImage m_frost;
    double m_scroll = 0;
    int m_hovered = -1;
    int m_pressed = -1;
    int m_keyIndex = -1;
};

} // namespace quenlor
