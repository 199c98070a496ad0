#pragma once

#include <QStringList>
#include <QWidget>

namespace quenlor {

// A row of tabs; the current one is underlined in gold. Left and Right move between them.
class TabStrip : public QWidget {
    Q_OBJECT
  public:
    TabStrip(const QStringList& tabs, double uiScale, QWidget* parent = nullptr);
    int currentIndex() const { return m_index; }
    void setCurrentIndex(int index);
    QRectF tabRect(int index) const;
    const QStringList& tabs() const { return m_tabs; }
    QSize sizeHint() const override;

  signals:
    void currentChanged(int index);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QStringList m_tabs;
    int m_index = 0;
    int m_hovered = -1;
    double m_s;
};

} // namespace quenlor
