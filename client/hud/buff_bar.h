#pragma once

#include "hud/scaled_picture_cache.h"

#include <QStringList>
#include <QWidget>

namespace quenlor {

// The effects the buff bar shows: auras ("..._aura") first, then every other effect except the six
// negative ones of the bottom band, each group in the list's order.
QStringList shownBuffs(const QStringList& effects);

// The grid of the buff bar for an inner area of W x H at scale s.
struct BuffGrid {
    int columns = 1;
    double spacing = 6;
    double icon = 28;
    double radius = 7;
    static BuffGrid compute(double width, double height, double s, int count);
};

// The content of the "buffs" panel: a grid of effect icons with their names as tooltips.
class BuffBar : public QWidget {
    Q_OBJECT
  public:
    explicit BuffBar(QWidget* parent = nullptr);
    // The snapshot's "effects" as received (names are matched exactly).
    void setEffects(const QStringList& effects);
    void setUiScale(double uiScale);

    const QStringList& shown() const { return m_shown; }
    BuffGrid grid() const;
    // The square cell of an effect and its icon centred in it, in widget coordinates.
    QRectF cellRect(int index) const;
    QRectF iconRect(int index) const;
    QString tooltipAt(const QPointF& pos) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

  private:
    QStringList m_shown;
    double m_uiScale = 1.0;
    mutable ScaledPictureCache m_pictures;
};

} // namespace quenlor
