#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QWidget>

namespace quenlor {

class BossVideoController;

// The white cross in the boss overlay's corner.
class VideoCloseButton : public QAbstractButton {
    Q_OBJECT
  public:
    explicit VideoCloseButton(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    bool m_hovered = false;
};

// The boss clip over the whole screen: a black veil at 85 %, the clip centred in a box of at most
// 675 x 450 (times the UI scale) at its own aspect ratio with rounded corners, the title across its
// top and a close button in its top right corner. It takes every click, so the screen below waits.
class BossVideoOverlay : public QWidget {
    Q_OBJECT
  public:
    explicit BossVideoOverlay(const BossVideoController& controller, QWidget* parent = nullptr);

    void setUiScale(double uiScale);
    // Shown while the controller says so; call after every state change. The screen keeps it in its
    // layer (below the map overlay and the item card).
    void refresh();

    // The clip's box in widget coordinates.
    QRectF videoBox() const;
    VideoCloseButton* closeButton() const { return m_close; }
    int paintCount() const { return m_paintCount; }

  signals:
    void closeRequested();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    void layoutButton();
    QFont titleFont() const;
    const QImage& titleShadow(const QString& title, const QRectF& area);

    const BossVideoController& m_controller;
    VideoCloseButton* m_close;
    double m_uiScale = 1.0;
    int m_paintCount = 0;
    // The title's blurred shadow, made once per title and size.
    QImage m_shadow;
    QString m_shadowKey;
};

} // namespace quenlor
