/*
 * Turns pointer and click events on item links and on the card into timed card requests and hide
 * requests. Link movement keeps one show timer restarted until the pointer rests; leaving the link
 * or card starts the hide timer, which entering either again cancels. A click cancels any pending
 * show, pins, and sends the request at once. Each timer callback rechecks the screen check, the
 * pin and the hover flags when it fires, because state may have changed since it was started.
 */
#include "output/item_link_hover.h"

#include <exception>

namespace quenlor {

// Both timers come from the same factory, and the screen check starts as always true, so the
// controller works before an owner sets one.
ItemLinkHoverController::ItemLinkHoverController(SendRaw sendRaw, OneShotTimerFactory timers, QObject* parent)
    : QObject(parent), m_sendRaw(std::move(sendRaw)), m_showTimer(timers()), m_hideTimer(timers()),
      m_isShown([] { return true; }) {}

ItemLinkHoverController::~ItemLinkHoverController() = default;

void ItemLinkHoverController::setScreenShownCheck(std::function<bool()> isShown) {
    // A null function puts back the always-true check, so callers never test m_isShown for null.
    m_isShown = isShown ? std::move(isShown) : [] { return true; };
}

bool ItemLinkHoverController::isShowPending() const {
    return m_showTimer->isActive();
}

bool ItemLinkHoverController::isHidePending() const {
    return m_hideTimer->isActive();
}

bool ItemLinkHoverController::isWaitingOnAnotherLink() const {
    // True only when a request is waiting and it differs from the one last sent: for example, last
    // sent for A while the pointer rests on B.
    return !m_pinned && m_showTimer->isActive() && m_pending && m_pending != m_asked;
}

void ItemLinkHoverController::linkEntered(const ItemLink& link) {
    // A link without a name never starts a request; an entry is otherwise handled as a movement.
    if (link.name.isEmpty())
        return;
    linkMoved(link);
}

void ItemLinkHoverController::linkMoved(const ItemLink& link) {
    if (m_pinned)
        return;
    m_hoveringLink = true;
    // Going back onto a link stops a pending hide, so the card stays while the pointer moves
    // between link and card.
    cancelItemPopupHideTimer();
    // Every movement restarts the wait, so the request goes out once the pointer rests.
    scheduleItemPopupShow(link.location, link.name, link.attributes, link.uid);
}

void ItemLinkHoverController::linkLeft() {
    m_hoveringLink = false;
    // Clearing the pending request as well as stopping the timer means a callback already queued
    // fails its m_pending check.
    cancelShow();
    scheduleItemPopupHide();
}

void ItemLinkHoverController::linkClicked(const ItemLink& link) {
    if (link.name.isEmpty())
        return;
    // The pending hover request is dropped first, and the pin is set before sending, so no show
    // timer can replace the clicked card.
    cancelShow();
    m_pinned = true;
    setAttrs(link.attributes);
    sendPopupExamine(link.name, link.uid, link.location);
}

void ItemLinkHoverController::popupEntered() {
    if (m_pinned)
        return;
    m_hoveringPopup = true;
    cancelItemPopupHideTimer();
}

void ItemLinkHoverController::popupLeft() {
    if (m_pinned)
        return;
    m_hoveringPopup = false;
    scheduleItemPopupHide();
}

void ItemLinkHoverController::close() {
    cancelShow();
    // Forgetting the last request makes isWaitingOnAnotherLink compare against nothing after a
    // close.
    m_asked.reset();
    cancelItemPopupHideTimer();
    m_hoveringLink = false;
    m_hoveringPopup = false;
    m_pinned = false;
    m_attrs.reset();
    emit popupStateChanged();
}

void ItemLinkHoverController::unpin() {
    // Emits only when the pin actually changes.
    if (!m_pinned)
        return;
    m_pinned = false;
    emit popupStateChanged();
}

void ItemLinkHoverController::cancelShow() {
    m_showTimer->stop();
    m_pending.reset();
}

void ItemLinkHoverController::scheduleItemPopupShow(const std::optional<QString>& location,
                                                    const QString& name, const QString& attributes,
                                                    const std::optional<QString>& uid) {
    // The old timer stops even when the new name is empty, so an empty name still cancels an
    // earlier wait.
    m_showTimer->stop();
    if (name.isEmpty())
        return;
    const PendingRequest request{name, uid, location};
    m_pending = request;
    // The callback holds its own copy of the request; if the pointer has since moved to another
    // link, m_pending differs and nothing is sent.
    m_showTimer->start(kShowDelayMs, [this, request, attributes] {
        if (!m_isShown() || m_pinned || m_pending != request)
            return;
        setAttrs(attributes);
        sendPopupExamine(request.name, request.uid, request.location);
    });
}

void ItemLinkHoverController::scheduleItemPopupHide() {
    m_hideTimer->stop();
    // Stopping before the pin check means a pinned card also loses any hide that was still
    // pending.
    if (m_pinned)
        return;
    m_hideTimer->start(kHideDelayMs, [this] {
        if (m_isShown())
            hideItemPopupIfAllowed();
    });
}

void ItemLinkHoverController::cancelItemPopupHideTimer() {
    m_hideTimer->stop();
}

void ItemLinkHoverController::hideItemPopupIfAllowed() {
    // Any hover flag still set keeps the card; only when both are clear and the card is unpinned
    // do the hide signals go out.
    if (m_pinned || m_hoveringLink || m_hoveringPopup)
        return;
    m_attrs.reset();
    emit hideRequested();
    emit popupStateChanged();
}

void ItemLinkHoverController::sendPopupExamine(const QString& name, const std::optional<QString>& uid,
                                               const std::optional<QString>& location) {
    if (!m_sendRaw)
        return;
    // Recorded before the send, so isWaitingOnAnotherLink compares later links against this
    // request.
    m_asked = PendingRequest{name, uid, location};
    try {
        m_sendRaw(QStringLiteral("examine __POPUP__ ") + itemRequestJson(name, uid, location) +
                  QLatin1Char('\n'));
    } catch (const std::exception&) {
        // A request that cannot be sent is dropped; no card appears.
    }
}

void ItemLinkHoverController::setAttrs(std::optional<QString> attrs) {
    // Emits even when the text is unchanged.
    m_attrs = std::move(attrs);
    emit popupStateChanged();
}

} // namespace quenlor
