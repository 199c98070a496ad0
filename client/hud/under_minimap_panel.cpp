#include "hud/under_minimap_panel.h"

#include "hud/pets_panel.h"
#include "hud/quest_log.h"

#include <algorithm>
#include <cmath>

namespace quenlor {

UnderMinimapPanel::UnderMinimapPanel(QWidget* parent)
    : QWidget(parent), m_quests(new QuestLog(this)), m_pets(new PetsPanel(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    m_quests->setObjectName(QStringLiteral("questLog"));
    m_pets->setObjectName(QStringLiteral("petsPanel"));
    m_pets->hide();
}

void UnderMinimapPanel::setUiScale(double uiScale) {
    uiScale = uiScale > 0 ? uiScale : 1.0;
    if (uiScale == m_uiScale)
        return;
    m_uiScale = uiScale;
    relayout();
}

void UnderMinimapPanel::relayout() {
    const bool pets = !m_pets->pets().isEmpty();
    const int gap = pets ? int(std::lround(8 * m_uiScale)) : 0;
    // 170·s when there is room for it; a short panel gives the quests at least half, and the pets
    // scroll in what is left, rather than covering the objective.
    const double full = PetsPanel::panelHeight(m_uiScale);
    const int petsHeight = pets ? int(std::lround(std::min(full, std::max(0.0, (height() - gap) / 2.0)))) : 0;
    const int questsHeight = std::max(0, height() - petsHeight - gap);
    m_quests->setGeometry(0, 0, width(), questsHeight);
    m_pets->setGeometry(0, questsHeight + gap, width(), petsHeight);
    m_pets->setVisible(pets);
}

void UnderMinimapPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

} // namespace quenlor
