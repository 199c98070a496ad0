#pragma once

#include "layout/panel_handle.h"

#include <QPointF>
#include <QWidget>

namespace quenlor {

// One grip of a floating panel. The resize grips are invisible strips and corners that show their
// cursor; the drag grip is a small square with a dot icon. A press starts a gesture, moves update it
// and the release ends it, all reported with the pointer's screen position. An inactive grip (the
// drag grip of a locked panel) reacts to nothing.
class PanelGrip : public QWidget {
    Q_OBJECT
  public:
    PanelGrip(PanelHandle handle, QWidget* parent = nullptr);

    PanelHandle handle() const { return m_handle; }
    void setActive(bool active);
    bool isActive() const { return m_active; }
    // The drag grip's square and icon at this UI scale (resize grips draw nothing).
    void setUiScale(double uiScale);

    static Qt::CursorShape cursorFor(PanelHandle handle);

  signals:
    void gestureStarted(PanelHandle handle, QPointF screenPos);
    void gestureMoved(QPointF screenPos);
    void gestureEnded();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void finish();

    PanelHandle m_handle;
    bool m_active = true;
    bool m_pressed = false;
    double m_uiScale = 1.0;
};

} // namespace quenlor
