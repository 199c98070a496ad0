#pragma once

#include "output/log_image_row.h"
#include "output/log_layout_cache.h"
#include "output/log_style.h"
#include "output/output_find.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <optional>
#include <vector>

class QMenu;
class QPainter;
class QScrollBar;

namespace quenlor {

class OutputBuffer;

class ItemLinkHoverController;

// The scrolling text of one output buffer: newest line at the bottom, pinned there while lines arrive
// unless the player has scrolled up, in which case the same lines stay in view. Only the lines on
// screen are laid out. Text can be selected across lines and copied, except lines with inline links:
// those take the pointer for their links, which show the hand cursor and light up under it.
class LogView : public QWidget {
    Q_OBJECT
  public:
    explicit LogView(QWidget* parent = nullptr);
    ~LogView() override;

    // The buffer shown; not owned, and it must outlive the view or be replaced first.
    void setBuffer(const OutputBuffer* buffer);
    // Font family and size (logical pixels) of the output text, and the UI scale.
    void setTextStyle(const QString& fontFamily, double fontSize, double uiScale);
    // The heading drawn above the lines; empty for none.
    void setTitle(const QString& title);
    // Room kept free above the lines (below the title) for something laid over the view's top, such
    // as the player banner: no line is drawn there at any scroll position.
    void setTopInset(qreal inset);
    qreal topInset() const { return m_topInset; }
    // Where the line with this buffer index is drawn, in view coordinates; empty when it is not on
    // screen.
    QRectF lineRect(int index) const;
    // Where pictures not among the built-in assets are looked for.
    void setImageFileResolver(ImageFileResolver resolver);
    // Follows the buffer after a change; does nothing when the buffer is unchanged.
    void refresh();

    // The search whose matches are lit in the shown lines (the current one stronger); not owned, null
    // for none.
    void setFind(const OutputFind* find);
    const OutputFind* find() const { return m_find; }
    // Scrolls so that the line with this absolute number is on screen, a third down the view, unless
    // it is already wholly on screen.
    void scrollLineIntoView(quint64 line);
    // Whether the pointer is over the view.
    bool pointerInside() const { return m_pointer.has_value(); }

    bool isPinnedToBottom() const { return m_pinned; }
    void scrollToBottom();
    // Positive values bring older lines into view.
    void scrollByPixels(qreal dy);

    // The buffer index of the line drawn at a point, or -1.
    int lineIndexAt(const QPoint& pos) const;

    bool hasSelection() const;
    QString selectedText() const;
    void selectAll();
    void clearSelection();
    void copy() const;
    // The copy menu: "Copy" and "Select All". The caller owns it.
    QMenu* createContextMenu(QWidget* parent = nullptr);

    // Rows laid out so far.
    int layoutsBuiltForTest() const { return m_cache.rowsBuilt(); }
    // Pictures decoded so far.
    int pictureDecodesForTest() const { return m_cache.pictures().decodesStarted(); }

    QSize sizeHint() const override;

  signals:
    // A click on a command link whose command is not empty; the owner sends it as a typed command.
    void commandLinkActivated(const QString& command);
    // The pointer and item links: it entered one, moved over the same one, left it. Every item link
    // is reported, also one without a name; the hover logic decides what a name-less link does.
    void itemLinkEntered(const quenlor::ItemLink& link);
    void itemLinkMoved(const quenlor::ItemLink& link);
    void itemLinkLeft();
    // A click (press and release on the same link) on an item link.
    void itemLinkClicked(const quenlor::ItemLink& link);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    // A place in the text: absolute line number and offset in the line's shown text.
    struct TextPos {
        quint64 line = 0;
        int offset = 0;
        friend auto operator<=>(const TextPos&, const TextPos&) = default;
    };
    struct VisibleRow {
        quint64 line = 0; // absolute line number
        qreal y = 0;      // top, relative to the list area
        qreal height = 0;
    };

    const OutputLine* lineAt(quint64 abs) const;
    quint64 firstLine() const;
    quint64 lastLine() const;
    qreal rowHeight(quint64 abs);
    qreal titleHeight() const;
    QRectF listRect() const;
    qreal scrollBarWidth() const;

    void followBuffer();
    void layoutChildren();
    void relayout();
    void updateRows();
    void syncScrollBar();
    void onScrollBarMoved(int value);

    // The inline link drawn at a point, with its row.
    struct LinkHit {
        quint64 line = 0;
        std::shared_ptr<const InlineLink> link;
    };
    std::optional<LinkHit> linkAt(const QPointF& pos) const;
    void setHoveredLink(std::optional<LinkHit> hit);
    void updateHover();
    void updateCursor(const QPointF& pos);
    void paintLinkHover(QPainter& painter, const LogRow& row, const QPointF& topLeft) const;

    std::optional<TextPos> hitTest(const QPointF& pos) const;
    int shownLength(quint64 abs) const;
    bool isSelectable(const OutputLine& line) const;
    std::pair<TextPos, TextPos> orderedSelection() const;
    void dragTo(const QPointF& pos);
    void autoScrollTick();

    void addFindHighlights(quint64 line, int length, QList<QTextLayout::FormatRange>& out) const;

    const OutputBuffer* m_buffer = nullptr;
    QPointer<const OutputFind> m_find;
    quint64 m_seenRevision = ~quint64(0);
    quint64 m_seenRemoved = ~quint64(0);
    LogStyle m_style;
    QString m_title;
    qreal m_topInset = 0;
    LogLayoutCache m_cache;

    // Scroll state: pinned to the newest line, or the top line on screen and how far it is scrolled out.
    bool m_pinned = true;
    quint64 m_anchor = 0;
    qreal m_anchorOffset = 0;
    std::vector<VisibleRow> m_rows;

    QScrollBar* m_scrollBar = nullptr;
    bool m_movingFromScrollBar = false;

    std::optional<TextPos> m_selAnchor;
    std::optional<TextPos> m_selCursor;
    bool m_dragging = false;
    QPointF m_lastDragPos;
    QTimer m_autoScroll;

    std::optional<QPointF> m_pointer; // where the pointer is while it is over the view
    std::optional<LinkHit> m_hoveredLink;
    std::optional<LinkHit> m_pressedLink;
};

// Wires a view's item links to the hover logic of the item card.
void connectItemLinkHover(LogView* view, ItemLinkHoverController* controller);

} // namespace quenlor
