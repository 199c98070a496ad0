#pragma once

#include "layout/panel_handle.h"
#include "layout/panel_id.h"

#include <QPointF>
#include <QWidget>
#include <array>

namespace quenlor {

class PanelGrip;
class PanelLockButton;

// The frame of one floating panel: its content filling it, the control row (lock button and drag
// grip) near the top-right corner (bottom-right for the minimap and buffs), and, while unlocked,
// the eight resize grips on its edges and corners. It reports clicks and gestures; the layout
// controller decides what they do.
class FloatingPanel : public QWidget {
    Q_OBJECT
  public:
    FloatingPanel(PanelId id, QWidget* content, QWidget* parent = nullptr);

    PanelId id() const { return m_id; }
    QWidget* content() const { return m_content; }

    void setLocked(bool locked);
    bool isLocked() const { return m_locked; }
    void setUiScale(double uiScale);

    // Any grip, the drag grip included.
    PanelGrip* grip(PanelHandle handle) const;
    PanelLockButton* lockButton() const { return m_lockButton; }

  signals:
    void lockToggleRequested(PanelId id);
    void gestureStarted(PanelId id, PanelHandle handle, QPointF screenPos);
    void gestureMoved(QPointF screenPos);
    void gestureEnded();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void layoutChrome();

    PanelId m_id;
    QWidget* m_content;
    PanelLockButton* m_lockButton;
    std::array<PanelGrip*, 9> m_grips{}; // indexed by PanelHandle
    bool m_locked = true;
    double m_uiScale = 1.0;
};

} // namespace quenlor
