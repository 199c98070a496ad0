#pragma once

#include "hud/scaled_picture_cache.h"
#include "hud/quick_cast_model.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPixmap>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <boost/json/object.hpp>

namespace quenlor {

// The row of square buttons in the centre of the bottom band: return portal, ultimate, one socket per
// ability (damage first, at least three), then Pickup, Attack, Look and Menu. It draws every button
// itself and tells the game screen what the player pressed; it sends nothing on its own.
class QuickCastRow : public QWidget {
    Q_OBJECT
  public:
    explicit QuickCastRow(QWidget* parent = nullptr);
    ~QuickCastRow() override;

    struct State {
        QList<boost::json::object> abilities; // the snapshot's list, in its own order
        QStringList queuedKeys;               // command keys waiting for their cast
        int ultimatePct = 0;
        double uiScale = 1.0;
        bool sameAs(const State& other) const;
    };
    void setState(const State& state);

    const QuickCastLayout& layout() const { return m_layout; }
    const QList<boost::json::object>& orderedAbilities() const { return m_ordered; }
    // A button's rectangle in widget coordinates (scrolling applied).
    QRectF buttonRect(int index) const;
    int buttonAt(const QPointF& pos) const;
    QString tooltipFor(int index) const;
    bool ultimateReady() const;
    bool isPulsing() const { return m_pulseTimer.isActive(); }
    double scrollOffset() const { return m_scroll; }
    // The height the row wants: one button.
    int rowHeight() const;

  signals:
    // A fixed command: "return", "ultimate", "get all", "kill" or "look".
    void commandRequested(const QString& command);
    // A castable ability was pressed: the key is queued (hourglass) and then sent by the game screen.
    void abilityCastRequested(const QString& commandKey);
    // The Menu button: the main menu opens next to this rectangle (global coordinates).
    void menuRequested(const QRect& anchor);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

  private:
    double s() const { return m_state.uiScale > 0 ? m_state.uiScale : 1.0; }
    void relayout();
    void activate(int index);
    void setHovered(int index);
    void updatePulse();
    void tick();
    void paintButton(QPainter& p, int index) const;
    const QPixmap& picture(const QString& resourcePath, QSize size) const;

    State m_state;
    QList<boost::json::object> m_ordered;
    QuickCastLayout m_layout;
    int m_layoutWidth = -1;
    double m_scroll = 0;
    int m_hovered = -1;
    int m_pressed = -1;
    QHash<int, double> m_hoverAmount; // 0..1 per button, eased
    double m_pressAmount = 0;         // 0..1 for the pressed command button
    QTimer m_animation;
    QElapsedTimer m_clock;
    qint64 m_lastTick = 0;
    QTimer m_pulseTimer;
    QElapsedTimer m_pulseClock;
    QTimer m_tooltipTimer;
    QPointF m_lastPointer;
    mutable ScaledPictureCache m_pictures;
};

} // namespace quenlor
