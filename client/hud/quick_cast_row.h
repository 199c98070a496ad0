#pragma once

#include "hud/hud_controls.h"
#include "hud/quick_cast_faces.h"
#include "hud/quick_cast_model.h"
#include "hud/scaled_picture_cache.h"
#include "hud/wheel_scroller.h"

#include <QPixmap>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <boost/json/object.hpp>
#include <optional>

namespace quenlor {

class CommandIconButton;
class HoverScaleLight;
class PulseGlow;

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
    bool isPulsing() const;
    // The ultimate's pulse, so a test can put it on its own clock and timer.
    PulseGlow* pulse() const { return m_pulse; }
    // Everything a button can paint (scaled, glowing, pulsing), in widget coordinates.
    QRectF paintReach(int index) const;
    // What the ultimate's pulse paints now: its button and glow as they are at this point of the
    // breath, or a lit hover light's reach. A breath repaints this and the last breath's.
    QRectF pulseReach(int index) const;
    // The button a press went down on, while it lasts (-1 otherwise).
    int pressedButton() const;
    // Hover and press looks, for tests: the light's amount and the command button's scale.
    double hoverAmount(int index) const;
    double pressScale(int index) const;
    double scrollOffset() const { return m_scroller.offset(); }
    // The height the row wants: one button.
    int rowHeight() const;
    // The buttons' faces at rest, drawn once and copied; a test turns them off to compare.
    QuickCastFaces& faces() { return m_faces; }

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
    // What a press went down on. An ability is remembered by its command key, so a status update
    // that re-sorts the row before the release cannot turn the press into another ability's cast.
    struct Press {
        int index = -1;
        QuickCastSlot::Kind kind = QuickCastSlot::Kind::EmptySocket;
        QString abilityKey;
    };

    double s() const { return m_state.uiScale > 0 ? m_state.uiScale : 1.0; }
    void relayout();
    void rebuildControls();
    void activate(int index);
    void setHovered(int index);
    void updatePulse();
    void cancelPress();
    int indexOfAbilityKey(const QString& key) const;
    void paintButton(QPainter& p, int index) const;
    void paintAbility(QPainter& p, const QRectF& box, const boost::json::object& ability) const;
    const QPixmap& picture(const QString& resourcePath, QSize size) const;
    // The picture fitted into `box` as the painter's scaling lands it, put down on whole pixels.
    void drawOnWholePixels(QPainter& painter, const QString& assetPath, const QRectF& box) const;

    State m_state;
    QList<boost::json::object> m_ordered;
    QuickCastLayout m_layout;
    QList<QuickCastSlot::Kind> m_controlKinds;
    int m_layoutWidth = -1;
    WheelScroller m_scroller{Qt::Horizontal};
    int m_hovered = -1;
    std::optional<Press> m_press;
    QList<HoverScaleLight*> m_lights;      // per button; null for command buttons and empty sockets
    QList<CommandIconButton*> m_commands;  // per button; null for all but the four command buttons
    PulseGlow* m_pulse = nullptr;
    QTimer m_tooltipTimer;
    QPointF m_lastPointer;
    mutable ScaledPictureCache m_pictures;
    mutable QuickCastFaces m_faces;
    QRect m_lastBreath;
    // Last, so it stops listening first.
    PressCanceller m_canceller{this, [this] { cancelPress(); }};
};

} // namespace quenlor
