#pragma once

#include "hud/hud_controls.h"
#include "hud/quest_rules.h"
#include "hud/wheel_scroller.h"

#include <QList>
#include <QWidget>

namespace quenlor {

class HoverScaleLight;

// Under the minimap: the mini objective (area heading, the cleaned objective and its bronze X/Y bar,
// or the travel or memory sentence) and the active quests with their green bars. It scrolls when
// taller than its room. A finished quest's bar is a button: a tap asks for "quest complete N".
class QuestLog : public QWidget {
    Q_OBJECT
  public:
    explicit QuestLog(QWidget* parent = nullptr);
    ~QuestLog() override;

    void setState(const MiniObjectiveModel& objective, const QList<QuestBarModel>& quests, double uiScale);

    const MiniObjectiveModel& objective() const { return m_objective; }
    const QList<QuestBarModel>& quests() const { return m_quests; }
    // The height everything needs (unscrolled).
    double contentHeight() const { return m_contentHeight; }
    double scrollOffset() const { return m_scroller.offset(); }

    // Geometry of the painted parts, in widget coordinates (scrolling applied); empty when not shown.
    QRectF headingRect() const;
    QRectF objectiveTextRect() const;
    QRectF objectiveBarRect() const;
    QRectF questsHeadingRect() const;
    QRectF questTitleRect(int index) const;
    QRectF questBarRect(int index) const;
    int questBarAt(const QPointF& pos) const;
    int pressedQuest() const { return m_pressed; }
    double hoverAmount(int index) const;

  signals:
    // A finished quest's bar was tapped: the command to send ("quest complete 2").
    void commandRequested(const QString& command);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    struct QuestGeometry {
        QRectF title;
        QStringList objectiveLines;
        QRectF objective;
        QRectF bar;
    };

    double s() const { return m_uiScale; }
    void relayout();
    void rebuildLights();
    void setHovered(int index);
    void cancelPress();
    QRectF scrolled(const QRectF& r) const;

    MiniObjectiveModel m_objective;
    QList<QuestBarModel> m_quests;
    double m_uiScale = 1.0;

    QRectF m_heading;
    QStringList m_objectiveLines;
    QRectF m_objectiveText;
    QRectF m_objectiveBar;
    QRectF m_questsHeading;
    QList<QuestGeometry> m_questGeometry;
    double m_contentHeight = 0;
    WheelScroller m_scroller;

    QList<HoverScaleLight*> m_lights; // one per quest bar; only finished ones light up
    int m_hovered = -1;
    int m_pressed = -1;
    // Last, so it stops listening first.
    PressCanceller m_canceller{this, [this] { cancelPress(); }};
};

} // namespace quenlor
