#pragma once

#include "output/inline_link.h"
#include "platform/one_shot_timer.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace quenlor {

// When an item card is asked for and when it goes away again. Resting the pointer on an item link for
// 80 ms asks the server for its card; leaving the link (and the card) hides the card 140 ms later, so
// the pointer can travel from the link to the card. A click asks at once and pins the card: hover then
// neither asks for other cards nor hides this one, until the card is closed. At most one request timer
// and one hide timer exist; every restart replaces the pending one.
//
// The request "examine __POPUP__ {json}\n" goes straight to the socket through `sendRaw`: no echo, no
// history. The owner's sendRaw drops it when there is no connection.
class ItemLinkHoverController : public QObject {
    Q_OBJECT
  public:
    static constexpr int kShowDelayMs = 80;
    static constexpr int kHideDelayMs = 140;

    using SendRaw = std::function<void(const QString& message)>;

    struct PendingRequest {
        QString name;
        std::optional<QString> uid;
        std::optional<QString> location;
        friend bool operator==(const PendingRequest&, const PendingRequest&) = default;
    };

    explicit ItemLinkHoverController(SendRaw sendRaw, OneShotTimerFactory timers = qtOneShotTimers(),
                                     QObject* parent = nullptr);
    ~ItemLinkHoverController() override;

    // Whether the game screen is still shown; timers that fire after it is gone do nothing.
    void setScreenShownCheck(std::function<bool()> isShown);

    // The pointer and item links (wired to the log views).
    void linkEntered(const ItemLink& link);
    void linkMoved(const ItemLink& link);
    void linkLeft();
    void linkClicked(const ItemLink& link);

    // The pointer and the card (wired to the pop-up); ignored while the card is pinned.
    void popupEntered();
    void popupLeft();

    // The card's close control and the reconnect reset: both timers and the pending request go, the
    // hover flags, the pin and the attribute text are cleared. The owner clears the card itself.
    void close();
    // Closing after an action: the card is no longer pinned; the rest stays.
    void unpin();

    void scheduleItemPopupShow(const std::optional<QString>& location, const QString& name,
                               const QString& attributes, const std::optional<QString>& uid);
    void scheduleItemPopupHide();
    void cancelItemPopupHideTimer();
    void hideItemPopupIfAllowed();
    // Sends the card request for a name, with the uid and location when present and not empty.
    void sendPopupExamine(const QString& name, const std::optional<QString>& uid = std::nullopt,
                          const std::optional<QString>& location = std::nullopt);

    bool isPinned() const { return m_pinned; }
    bool isHoveringItemLink() const { return m_hoveringLink; }
    bool isHoveringItemPopup() const { return m_hoveringPopup; }
    // The attribute text of the item link that asked for the card shown; the card reads it.
    const std::optional<QString>& popupAttrs() const { return m_attrs; }
    const std::optional<PendingRequest>& pendingRequest() const { return m_pending; }
    bool isShowPending() const;
    bool isHidePending() const;
    // The pointer waits on a link other than the one last asked about: a card arriving now answers a
    // link left behind.
    bool isWaitingOnAnotherLink() const;

  signals:
    // The attribute text or the pin changed: redraw the card.
    void popupStateChanged();
    // The card should go: hide it and clear its name, tagged name, text and uid (one redraw).
    void hideRequested();

  private:
    void setAttrs(std::optional<QString> attrs);
    void cancelShow();

    SendRaw m_sendRaw;
    std::unique_ptr<OneShotTimer> m_showTimer;
    std::unique_ptr<OneShotTimer> m_hideTimer;
    std::function<bool()> m_isShown;
    bool m_pinned = false;
    bool m_hoveringLink = false;
    bool m_hoveringPopup = false;
    std::optional<QString> m_attrs;
    std::optional<PendingRequest> m_pending;
    std::optional<PendingRequest> m_asked; // the last request sent
};

} // namespace quenlor
