#pragma once

#include "output/item_link_hover.h"
#include "session/item_card.h"

#include <QObject>
#include <functional>

namespace quenlor {

// The item pop-up: the card the server sent last, whether it shows, and the hover timing and pin of
// the links that ask for it. Every change bumps the revision, so a view redraws the card only when it
// changed, and emits changed().
class ItemCardState : public QObject {
    Q_OBJECT
  public:
    // sendRequest writes a card request straight to the connection (the owner drops it when there is
    // no session); isShown tells whether the game screen is still up when a timer fires.
    ItemCardState(ItemLinkHoverController::SendRaw sendRequest, std::function<bool()> isShown,
                  OneShotTimerFactory timers = qtOneShotTimers(), QObject* parent = nullptr);

    const ItemCard& card() const { return m_card; }
    bool popupVisible() const { return m_visible; }
    quint64 revision() const { return m_revision; }
    ItemLinkHoverController& hover() { return *m_hover; }
    const ItemLinkHoverController& hover() const { return *m_hover; }

    // A card from the server: shown when its text is not empty. A hover card that arrives when the
    // pointer has already left the link and the card goes away again after the usual delay; one that
    // arrives while the pointer rests on another link waits hidden for that link's card.
    void setCard(const ItemCard& card);
    // The card's close cross: timers, hover flags, pin, attributes and the card's fields go.
    void close();
    // An action tab that ends the card: hidden, unpinned, name and text cleared.
    void closeAfterAction();
    // A new session: nothing of the old card's timing survives, and the card is hidden.
    void resetForReconnect();

  signals:
    void changed();

  private:
    void markChanged();
    void clearShownFields();

    ItemLinkHoverController* m_hover;
    ItemCard m_card;
    bool m_visible = false;
    quint64 m_revision = 0;
};

} // namespace quenlor
