#pragma once

#include <QWidget>

namespace quenlor {

class PetsPanel;
class QuestLog;

// What the minimap panel shows under the minimap: the objective and quests, taking the room that is
// left, and the pets panel below them (170·s high, 8·s above it) only while the player has pets. A
// panel too short for both splits its height between them.
class UnderMinimapPanel : public QWidget {
    Q_OBJECT
  public:
    explicit UnderMinimapPanel(QWidget* parent = nullptr);

    QuestLog* questLog() const { return m_quests; }
    PetsPanel* petsPanel() const { return m_pets; }

    // Lays the two parts out again for the UI scale (after the pets came or went).
    void setUiScale(double uiScale);
    void relayout();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QuestLog* m_quests;
    PetsPanel* m_pets;
    double m_uiScale = 1.0;
};

} // namespace quenlor
