#pragma once

#include "hud/portraits_image.h"
#include "output/item_card_model.h"
#include "session/item_card.h"

#include <QPointF>
#include <QRectF>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QScrollArea;

namespace quenlor {

class ItemCardPicture;

// The floating item card: title with the tagged name and a close cross, the picture and the card text
// (selectable, scrolls when long), and a row of action tabs. It shows the card it is given and owns
// only what is its own: the drag offset and the tab under the pointer. Everything else (the card,
// whether it is visible, the pin, the hover timing) belongs to the game screen, which hears of the
// player's actions through the signals.
//
// The widget places itself inside its parent: 525 x UI scale wide, at most 70 % of the parent's
// height, centred with 16 x UI scale of margin and moved by the drag offset; it follows the parent's
// resizes on its own. Its place above the panels, and under any menu or dialog, is the parent's to keep.
class ItemCardView : public QWidget {
    Q_OBJECT
  public:
    // Paints the card's glass (the screen's blurred backdrop under a translucent dark fill and a faint
    // white border) over a rounded rectangle in `widget`'s coordinates.
    using GlassPainter = std::function<void(QPainter& painter, const QWidget* widget, const QRectF& rect,
                                            double radius)>;

    explicit ItemCardView(QWidget* parent = nullptr);
    ~ItemCardView() override;

    // A fresh card replaces the shown one; the position and the pin stay.
    void setCard(const ItemCard& card);
    // Whether the game screen wants the card shown; a card without text or tagged name never is.
    void setPopupVisible(bool visible);
    // The attribute text of the item link that asked for the card (none when not from a link).
    void setPopupAttrs(const std::optional<QString>& attrs);
    // The snapshot values the card reads (room, map type, group); null before the first status line.
    void setSnapshot(const boost::json::object* stats);
    void setContext(const ItemCardContext& context);
    // A pinned card ignores hover and can be dragged by its title row.
    void setPinned(bool pinned);
    // The selected font, its size in logical pixels and the UI scale.
    void setTextStyle(const QString& family, double fontSize, double uiScale);
    // Where pictures come from; defaults to the process's asset service.
    void setAssetResolver(AssetFileResolver resolver);
    // The screen's glass; without one the card is the same dark fill and border over nothing blurred.
    void setGlassPainter(GlassPainter painter);
    // Corner radius of the card: 16 x UI scale, as the log panels.
    double cornerRadius() const;

    const ItemCard& card() const { return m_card; }
    const ItemCardModel& model() const { return m_model; }
    bool isPinned() const { return m_pinned; }
    bool popupVisible() const { return m_popupVisible; }
    // Whether anything is drawn: the game screen wants it and the card has text and a tagged name.
    bool shouldShow() const;
    QPointF offset() const { return m_offset; }
    void resetOffset();
    std::optional<QString> hoveredTab() const { return m_hoveredTab; }

    // Geometry of the painted parts, in widget coordinates (tests press on them).
    QRectF titleRect() const { return m_titleRect; }
    QRectF closeButtonRect() const { return m_closeRect; }
    QRectF tabRect(int index) const;
    QRect bodyRect() const;
    const AssetImageWithFallbacks& picture() const;
    // The card text as the label holds it (rich text) and as plain text.
    QString bodyPlainText() const;

    // Re-places the card inside its parent (after the parent's size or the offset changed).
    void updatePlacement();

  signals:
    // An action tab: send `command` through the ordinary command path, echoing `displayCmd` in its
    // place when not empty.
    void commandRequested(const QString& command, const QString& displayCmd);
    // After an action: ask the server for the card again (straight to the socket, no echo). Empty uid
    // or location means none.
    void popupExamineRequested(const QString& name, const QString& uid, const QString& location);
    // The close cross: cancel the hover timers, clear the pending request, both hover flags, the pin,
    // the card's fields and the link attributes. The view has already hidden itself and reset the
    // offset.
    void closeRequested();
    // An action that ends the card: hide it, clear the pin and the card's name, tagged name and text.
    void closedAfterAction();
    // The pointer entered or left the card, told only while the card is not pinned (the hover
    // controller keeps the card up while the pointer travels from the link to the card).
    void pointerEntered();
    void pointerLeft();
    void offsetChanged(QPointF offset);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    double s() const { return m_uiScale; }
    void rebuild();
    void reloadPictures();
    void refreshVisibility();
    void layoutParts();
    int preferredHeight(int width) const;
    int titleHeight() const;
    int actionRowHeight() const;
    void updateBodyText();
    void activateTab(int index);
    void closeFromButton();
    // Unpins and hides the card and forgets any drag, hovered tab and offset.
    void putAway();
    int tabAt(const QPointF& pos) const;
    void setHoveredTab(std::optional<QString> label);
    void watchParent();

    ItemCard m_card;
    ItemCardContext m_context;
    ItemCardModel m_model;
    bool m_popupVisible = false;
    bool m_pinned = false;
    QString m_family = QStringLiteral("JetBrains Mono");
    double m_fontSize = 13.0;
    double m_uiScale = 1.0;
    AssetFileResolver m_resolver;
    GlassPainter m_glass;

    QPointF m_offset;
    std::optional<QPointF> m_dragStart; // global pointer position where the drag began
    QPointF m_offsetAtDragStart;
    std::optional<QString> m_hoveredTab;
    bool m_closeHovered = false;
    QWidget* m_watchedParent = nullptr;

    QRectF m_titleRect;
    QRectF m_closeRect;
    QRectF m_actionRect;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_body = nullptr;
    ItemCardPicture* m_picture = nullptr;
    QLabel* m_text = nullptr;
};

} // namespace quenlor
