/*
 * Owns the target focus and the three HUD widgets and feeds them from the status snapshot. The
 * constructor makes the focus a child QObject, creates the widgets without parents, names them and
 * forwards their signals through GameHud's own. refresh rebuilds every display from the snapshot
 * each call, keeping only the focus between calls.
 */
#include "hud/game_hud.h"

#include "hud/party_rules.h"
#include "hud/pets_panel.h"
#include "hud/quest_log.h"
#include "hud/quest_rules.h"
#include "hud/story_header.h"
#include "hud/target_focus.h"
#include "hud/target_rules.h"
#include "hud/targets_strip.h"
#include "hud/under_minimap_panel.h"

namespace quenlor {

GameHud::GameHud(QObject* parent)
    : QObject(parent), m_focus(new TargetFocus(this)), m_targets(new TargetsStrip()),
      m_header(new StoryHeader()), m_underMinimap(new UnderMinimapPanel()) {
    m_targets->setObjectName(QStringLiteral("targetsStrip"));
    m_header->setObjectName(QStringLiteral("playerBanner"));
    m_underMinimap->setObjectName(QStringLiteral("underMinimap"));
    // A tapped card goes to the focus, whose signals then surface as rebuildRequested and
    // targetLineRequested.
    connect(m_targets, &TargetsStrip::cardTapped, m_focus, &TargetFocus::sendTargetOverrideCommand);
    connect(m_focus, &TargetFocus::changed, this, &GameHud::rebuildRequested);
    connect(m_focus, &TargetFocus::targetLineRequested, this, &GameHud::targetLineRequested);
    connect(m_underMinimap->questLog(), &QuestLog::commandRequested, this, &GameHud::commandRequested);
}

// QPointer reads null once a widget is destroyed, so one already freed is skipped; one with a
// parent is left to that parent.
GameHud::~GameHud() {
    // Widgets the screen never took in are ours to free.
    for (QWidget* w : {static_cast<QWidget*>(m_targets), static_cast<QWidget*>(m_header),
                       static_cast<QWidget*>(m_underMinimap)})
        if (w && !w->parent())
            delete w;
}

TargetsStrip* GameHud::targetsStrip() const {
    return m_targets;
}

StoryHeader* GameHud::storyHeader() const {
    return m_header;
}

UnderMinimapPanel* GameHud::underMinimap() const {
    return m_underMinimap;
}

QuestLog* GameHud::questLog() const {
    // Null rather than dangling once the panel is gone.
    return m_underMinimap ? m_underMinimap->questLog() : nullptr;
}

PetsPanel* GameHud::petsPanel() const {
    return m_underMinimap ? m_underMinimap->petsPanel() : nullptr;
}

void GameHud::refresh(const boost::json::object* stats, double uiScale) {
    if (m_targets) {
        const QList<TargetCardModel> cards = targetCardModels(stats);
        QList<bool> focused;
        // Otherwise the focus gets the card names in order and returns one flag per card.
        if (cards.size() == 1 && cards.first().placeholder) {
            // The placeholder is always focused and never tests the clicked name.
            focused << true;
        } else {
            QStringList names;
            for (const TargetCardModel& card : cards)
                names << card.name;
            focused = m_focus->focusOf(names);
        }
        m_targets->setCards(cards, focused, uiScale);
    }
    if (m_header)
        m_header->setState(PlayerBannerModel::fromSnapshot(stats), readGroupMembers(stats), uiScale);
    if (m_underMinimap) {
        m_underMinimap->questLog()->setState(MiniObjectiveModel::fromSnapshot(stats), readActiveQuests(stats),
                                             uiScale);
        const QList<PetModel> pets = readPets(stats);
        // Read before setState replaces the old list; only a change between empty and non-empty
        // triggers relayout, so going from two pets to three does not.
        const bool petsChanged = pets.isEmpty() != m_underMinimap->petsPanel()->pets().isEmpty();
        m_underMinimap->petsPanel()->setState(pets, uiScale);
        m_underMinimap->setUiScale(uiScale);
        if (petsChanged)
            m_underMinimap->relayout();
    }
}

} // namespace quenlor
