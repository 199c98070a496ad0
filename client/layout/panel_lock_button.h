#pragma once

#include <QWidget>

namespace quenlor {

// The lock button of a floating panel: a small square with a padlock, closed while the panel is
// locked and open while it is not. A click asks for the toggle.
class PanelLockButton : public QWidget {
    Q_OBJECT
  public:
    explicit PanelLockButton(QWidget* parent = nullptr);

    void setLocked(bool locked);
    bool isLocked() const { return m_locked; }
    void setUiScale(double uiScale);

  signals:
    void clicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    bool m_locked = true;
    bool m_pressed = false;
    double m_uiScale = 1.0;
};

} // namespace quenlor
