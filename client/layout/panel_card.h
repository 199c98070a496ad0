#pragma once

#include "layout/glass_backdrop.h"

#include <QPointer>
#include <QWidget>

namespace quenlor {

// A panel's card: rounded frosted glass with a faint border, an optional title at the top, and the
// content widget inside the padding. The log panels draw their own title; the card's title serves
// the panels whose content has none of its own.
class PanelCard : public QWidget {
    Q_OBJECT
  public:
    PanelCard(const GlassBackdrop* backdrop, QWidget* parent = nullptr);

    // The widget shown inside; the card takes it as a child. Null clears it.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

    void setTitle(const QString& title);
    const QString& title() const { return m_title; }

    // Corner radius `corner` (16 unless set) x scale; inner padding `padding` (logical pixels, already
    // scaled by the caller).
    void setUiScale(double uiScale);
    void setPadding(double padding);
    void setCorner(double corner);
    double cornerRadius() const { return m_corner * m_uiScale; }
    QRect contentRect() const;

    // The opaque middle of the glass is a widget of its own below the content, so that a repaint
    // there (a new line in a log) copies the card's glass once and paints neither the screen behind
    // nor the card. It is shown only where that is exact: on the backdrop's glass and under no
    // graphics effect (the fade-in blends the card with what is behind it). The card follows a change
    // of either by itself at its next paint.
    QWidget* glassInside() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    class GlassInside;

    void layoutContent();
    double titleHeight() const;
    bool coveredByGlass() const;
    QRegion glassInsideArea() const;
    void syncGlassInside();
    void paintCard(QPainter& p, const QRegion& exposed);

    const GlassBackdrop* m_backdrop;
    QPointer<QWidget> m_content;
    QString m_title;
    double m_uiScale = 1.0;
    double m_padding = 10.0;
    double m_corner = 16.0;
    GlassCardCache m_glass;
    GlassInside* m_inside;
};

} // namespace quenlor
