#pragma once

#include "map/tile_rules.h"

#include <QPointer>
#include <QWidget>
#include <optional>

namespace quenlor {

class MinimapView;

// The content of the minimap panel: the area label, when there is one, above the minimap, both
// centred in the column, and under them (14 x scale lower) a footer that other displays fill and
// that takes the rest of the height.
class MinimapCard : public QWidget {
    Q_OBJECT
  public:
    explicit MinimapCard(QWidget* parent = nullptr);

    void setAreaLabel(const std::optional<QString>& label);
    const std::optional<QString>& areaLabel() const { return m_label; }
    void setUiScale(double uiScale);
    // The minimap's map; its height follows the inputs (tile size), so the column is laid out again.
    void setMap(const TileMapInputs& inputs, const boost::json::object* stats);
    MinimapView* minimap() const { return m_minimap; }
    // The widget under the minimap; the card takes it as a child. Null clears it.
    void setFooter(QWidget* footer);
    QWidget* footer() const { return m_footer; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void layoutChildren();
    QFont labelFont() const;
    double labelHeight() const;

    MinimapView* m_minimap;
    QPointer<QWidget> m_footer;
    std::optional<QString> m_label;
    double m_uiScale = 1.0;
};

} // namespace quenlor
