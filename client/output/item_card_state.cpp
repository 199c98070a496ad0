#include "output/item_card_state.h"

namespace quenlor {

ItemCardState::ItemCardState(ItemLinkHoverController::SendRaw sendRequest, std::function<bool()> isShown,
                             OneShotTimerFactory timers, QObject* parent)
    : QObject(parent), m_hover(new ItemLinkHoverController(std::move(sendRequest), std::move(timers), this)) {
    m_hover->setScreenShownCheck(std::move(isShown));
    connect(m_hover, &ItemLinkHoverController::popupStateChanged, this, [this] { markChanged(); });
    connect(m_hover, &ItemLinkHoverController::hideRequested, this, [this] {
        m_visible = false;
        clearShownFields();
        m_card.uid.reset();
        markChanged();
    });
}

void ItemCardState::markChanged() {
    ++m_revision;
    emit changed();
}

void ItemCardState::clearShownFields() {
    m_card.nameTagged.clear();
    m_card.name.clear();
    m_card.text.clear();
}

void ItemCardState::setCard(const ItemCard& card) {
    m_card = card;
    // A hover card for a link the pointer has left, arriving while it rests on another link: shown
    // now, it could pop up under the pointer, take it from that link and cancel that link's request.
    // It waits hidden; the resting link's own card follows.
    m_visible = !card.text.isEmpty() && !m_hover->isWaitingOnAnotherLink();
    markChanged();
    // Nothing is hovered and nothing pins it: without a hide on its way the card would stay for good.
    if (m_visible && !m_hover->isPinned() && !m_hover->isHoveringItemLink() &&
        !m_hover->isHoveringItemPopup() && !m_hover->isHidePending())
        m_hover->scheduleItemPopupHide();
}

void ItemCardState::close() {
    m_hover->close();
    m_visible = false;
    clearShownFields();
    m_card.kind.reset();
    m_card.isCampNpc = false;
    m_card.sex.reset();
    m_card.race.reset();
    m_card.rarity.reset();
    markChanged();
}

void ItemCardState::closeAfterAction() {
    m_hover->unpin();
    m_visible = false;
    clearShownFields();
    markChanged();
}

void ItemCardState::resetForReconnect() {
    // Timers, hover flags and the pin go; a pinned card does not survive a reconnect.
    m_hover->close();
    m_visible = false;
    markChanged();
}

} // namespace quenlor
