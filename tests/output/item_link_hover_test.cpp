/*
 * Tests ItemLinkHoverController, which turns hover and click events on item links into examine
 * __POPUP__ requests sent through a callback, and signals hideRequested when the card should go. A
 * request goes out after the pointer rests 80 ms on a named link, and a hide comes 140 ms after
 * the pointer is off both link and card. A click sends at once and pins, and hover is ignored
 * while pinned until close. Each test gets a fresh controller from init on ManualTimers, so time
 * moves only on advance and exact millisecond edges can be checked; the last test uses the event
 * loop's own timers.
 */
#include "output/item_link_hover.h"
#include "support/manual_timers.h"

#include <QSignalSpy>
#include <QtTest>

using namespace quenlor;

namespace {

using test::ManualTimers;

// Only non-null arguments become attributes, so a default QString() leaves the attribute out,
// while an empty non-null string would still add it. itemLink("Sword") gives  name="Sword".
ItemLink itemLink(const QString& name, const QString& uid = {}, const QString& loc = {}) {
    QString attrs;
    if (!name.isNull())
        attrs += QStringLiteral(" name=\"%1\"").arg(name);
    if (!uid.isNull())
        attrs += QStringLiteral(" uid=\"%1\"").arg(uid);
    if (!loc.isNull())
        attrs += QStringLiteral(" loc=\"%1\"").arg(loc);
    return ItemLink::fromAttributes(attrs);
}

// The request expected for the sword link with uid 7, which goes out as a JSON number; the message
// ends with a newline.
const QString kSwordRequest =
    QStringLiteral("examine __POPUP__ {\"name\":\"Sword\",\"uid\":7,\"loc\":\"room\"}\n");

} // namespace

class ItemLinkHoverTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ManualTimers> m_timers;
    // Declared after m_timers; cleanup resets it first, so the controller is gone before the
    // timers it was given.
    std::unique_ptr<ItemLinkHoverController> m_hover;
    QStringList m_sent;
    // Answer for the screen-shown check; goneScreenStopsTimers sets it false.
    bool m_shown = true;

  private slots:
    // Rebuilt for every test, with the send callback appending to m_sent and timers taken from the
    // manual factory.
    void init() {
        m_sent.clear();
        m_shown = true;
        m_timers = std::make_unique<ManualTimers>();
        m_hover = std::make_unique<ItemLinkHoverController>([this](const QString& m) { m_sent << m; },
                                                            m_timers->factory());
        m_hover->setScreenShownCheck([this] { return m_shown; });
    }
    void cleanup() {
        m_hover.reset();
        m_timers.reset();
    }

    void restingSendsOneRequest() {
        const ItemLink sword = itemLink("Sword", "7", "room");
        m_hover->linkEntered(sword);
        // Nothing is sent at 79 ms. The 80th ms fires the request and records the link's
        // attributes as popupAttrs.
        m_timers->advance(79);
        QVERIFY(m_sent.isEmpty());
        m_timers->advance(1);
        QCOMPARE(m_sent, QStringList{kSwordRequest});
        QCOMPARE(m_hover->popupAttrs(), std::optional<QString>(sword.attributes));
        // Resting longer sends nothing more.
        m_timers->advance(1000);
        QCOMPARE(m_sent.size(), 1);
        // A later move and rest asks again.
        m_hover->linkMoved(sword);
        m_timers->advance(80);
        QCOMPARE(m_sent.size(), 2);
    }

    // Moves every 50 ms, shorter than the 80 ms wait, keep restarting the same timer. Twenty of
    // them (1000 ms) send nothing and leave only one timer active.
    void movingRestartsTheWait() {
        const ItemLink sword = itemLink("Sword", "7", "room");
        m_hover->linkEntered(sword);
        for (int i = 0; i < 20; ++i) {
            m_timers->advance(50);
            m_hover->linkMoved(sword);
        }
        QVERIFY(m_sent.isEmpty());
        // Never more than the one request timer.
        QCOMPARE(m_timers->activeCount(), 1);
        m_timers->advance(80);
        QCOMPARE(m_sent.size(), 1);
    }

    // Each pass stays 60 ms, under the wait, and leaving drops the pending request, so ten passes
    // and a long wait send nothing.
    void passingOverQuicklySendsNothing() {
        for (int i = 0; i < 10; ++i) {
            m_hover->linkEntered(itemLink("Sword"));
            m_timers->advance(60);
            m_hover->linkLeft();
            m_timers->advance(30);
        }
        m_timers->advance(1000);
        QVERIFY(m_sent.isEmpty());
        QVERIFY(!m_hover->pendingRequest());
    }

    // A link without a name does not count as hovered. Moving onto it 40 ms into Sword's wait
    // cancels Sword's request, and clicking it neither sends nor pins.
    void linkWithoutNameNeverAsks() {
        const ItemLink nameless = itemLink(QString(), "5");
        m_hover->linkEntered(nameless);
        m_timers->advance(200);
        QVERIFY(!m_hover->isHoveringItemLink());
        // Moving over it only cancels what was pending.
        m_hover->linkEntered(itemLink("Sword"));
        m_timers->advance(40);
        m_hover->linkMoved(nameless);
        m_timers->advance(200);
        QVERIFY(m_sent.isEmpty());
        m_hover->linkClicked(nameless);
        QVERIFY(m_sent.isEmpty());
        QVERIFY(!m_hover->isPinned());
    }

    // A click sends at once and pins.
    void pinnedCardBlocksHover() {
        QSignalSpy hides(m_hover.get(), &ItemLinkHoverController::hideRequested);
        m_hover->linkClicked(itemLink("Sword", "7", "room"));
        QCOMPARE(m_sent, QStringList{kSwordRequest});
        QVERIFY(m_hover->isPinned());

        // Hovering other links asks for nothing and leaving hides nothing.
        m_hover->linkEntered(itemLink("Shield"));
        m_hover->linkMoved(itemLink("Shield"));
        m_timers->advance(500);
        m_hover->linkLeft();
        m_hover->popupEntered();
        m_hover->popupLeft();
        m_timers->advance(500);
        QCOMPARE(m_sent.size(), 1);
        QCOMPARE(hides.count(), 0);
        QVERIFY(!m_hover->isHidePending());

        // Clicking another link asks at once and stays pinned.
        m_hover->linkClicked(itemLink("Shield", "abc"));
        // A non-numeric uid such as abc is sent as a JSON string, unlike 7 above.
        QCOMPARE(m_sent.last(), QStringLiteral("examine __POPUP__ {\"name\":\"Shield\",\"uid\":\"abc\"}\n"));
        QVERIFY(m_hover->isPinned());
        QCOMPARE(m_hover->popupAttrs(), std::optional<QString>(" name=\"Shield\" uid=\"abc\""));

        // Closing ends the pin; hover works again.
        m_hover->close();
        QVERIFY(!m_hover->isPinned());
        QVERIFY(!m_hover->popupAttrs());
        m_hover->linkEntered(itemLink("Shield"));
        m_timers->advance(80);
        QCOMPARE(m_sent.size(), 3);
    }

    // The click 50 ms into the wait sends its own request and the pending hover timer is dropped,
    // so one request is sent in all.
    void clickCancelsAPendingRequest() {
        m_hover->linkEntered(itemLink("Sword", "7", "room"));
        m_timers->advance(50);
        m_hover->linkClicked(itemLink("Sword", "7", "room"));
        m_timers->advance(500);
        QCOMPARE(m_sent, QStringList{kSwordRequest});
    }

    // After leaving, the hide fires at exactly 140 ms, not at 139, and clears popupAttrs.
    void hidesAfterLeavingLinkAndCard() {
        QSignalSpy hides(m_hover.get(), &ItemLinkHoverController::hideRequested);
        m_hover->linkEntered(itemLink("Sword"));
        m_timers->advance(80);
        m_hover->linkLeft();
        m_timers->advance(139);
        QCOMPARE(hides.count(), 0);
        m_timers->advance(1);
        QCOMPARE(hides.count(), 1);
        QVERIFY(!m_hover->popupAttrs());
    }

    // Reaching the card 100 ms after leaving the link, inside the 140 ms, cancels the hide for as
    // long as the pointer stays on the card.
    void travellingToTheCardKeepsIt() {
        QSignalSpy hides(m_hover.get(), &ItemLinkHoverController::hideRequested);
        m_hover->linkEntered(itemLink("Sword"));
        m_timers->advance(80);
        m_hover->linkLeft();
        m_timers->advance(100);
        m_hover->popupEntered();
        m_timers->advance(1000);
        QCOMPARE(hides.count(), 0);
        QVERIFY(m_hover->isHoveringItemPopup());
        // Back to a link and off again within the wait: still one hide timer, then one hide.
        m_hover->popupLeft();
        m_timers->advance(50);
        // Entering a link cancels the hide started by popupLeft 50 ms earlier. Leaving again
        // starts a fresh 140 ms wait, so one timer is active and one hide comes.
        m_hover->linkEntered(itemLink("Sword"));
        QVERIFY(!m_hover->isHidePending());
        m_hover->linkLeft();
        QCOMPARE(m_timers->activeCount(), 1);
        m_timers->advance(140);
        QCOMPARE(hides.count(), 1);
    }

    // Called directly, the hide is refused while a link is hovered and allowed once it is left,
    // with no timer involved.
    void hoverFlagsBlockTheHide() {
        QSignalSpy hides(m_hover.get(), &ItemLinkHoverController::hideRequested);
        m_hover->linkEntered(itemLink("Sword"));
        m_hover->hideItemPopupIfAllowed();
        QCOMPARE(hides.count(), 0);
        m_hover->linkLeft();
        m_hover->hideItemPopupIfAllowed();
        QCOMPARE(hides.count(), 1);
    }

    // While the screen is reported not shown, the rest timer sends nothing and the hide timer
    // emits nothing.
    void goneScreenStopsTimers() {
        QSignalSpy hides(m_hover.get(), &ItemLinkHoverController::hideRequested);
        m_hover->linkEntered(itemLink("Sword"));
        m_shown = false;
        m_timers->advance(80);
        QVERIFY(m_sent.isEmpty());
        m_hover->linkLeft();
        m_timers->advance(140);
        QCOMPARE(hides.count(), 0);
    }

    // close clears pending show and hide, both hover flags, the pin and any pending request. The
    // one message is the click's, and the Shield hover entered afterwards never sends.
    void resetClearsEverything() {
        m_hover->linkEntered(itemLink("Sword"));
        m_hover->popupEntered();
        m_hover->linkClicked(itemLink("Sword"));
        m_hover->linkEntered(itemLink("Shield"));
        m_hover->close();
        QVERIFY(!m_hover->isShowPending());
        QVERIFY(!m_hover->isHidePending());
        QVERIFY(!m_hover->isHoveringItemLink());
        QVERIFY(!m_hover->isHoveringItemPopup());
        QVERIFY(!m_hover->isPinned());
        QVERIFY(!m_hover->pendingRequest());
        m_timers->advance(1000);
        QCOMPARE(m_sent.size(), 1);
    }

    // A uid of 77 is written as a number; an empty uid is left out, and loc is included when
    // given.
    void sendsPopupExamineDirectly() {
        m_hover->sendPopupExamine("Iron Sword", QStringLiteral("77"));
        m_hover->sendPopupExamine("Iron Sword", QString(), QStringLiteral("inventory"));
        QCOMPARE(m_sent,
                 QStringList({"examine __POPUP__ {\"name\":\"Iron Sword\",\"uid\":77}\n",
                              "examine __POPUP__ {\"name\":\"Iron Sword\",\"loc\":\"inventory\"}\n"}));
    }

    // The event loop's timers give the same behaviour in real time.
    void realTimersRestThenSend() {
        // Built without a factory, the controller uses the event loop's timers, and QTRY waits up
        // to 2000 ms for each result.
        QStringList sent;
        ItemLinkHoverController hover([&](const QString& m) { sent << m; });
        hover.linkEntered(itemLink("Shield", "8", "room"));
        hover.linkLeft();
        QVERIFY(sent.isEmpty());
        QSignalSpy hides(&hover, &ItemLinkHoverController::hideRequested);
        QCOMPARE(hides.count(), 0); // the hide came before the spy; it is the next one we wait for
        // The next rest sends the sword alone: the shield, left before its rest, was never asked for.
        hover.linkEntered(itemLink("Sword", "7", "room"));
        QTRY_VERIFY_WITH_TIMEOUT(!sent.isEmpty(), 2000);
        QCOMPARE(sent, QStringList{kSwordRequest});
        hover.linkLeft();
        QTRY_COMPARE_WITH_TIMEOUT(hides.count(), 1, 2000);
        QCOMPARE(sent.size(), 1);
    }
};

// QTEST_MAIN provides main; the moc include is needed for the Q_OBJECT class declared in this
// file.
QTEST_MAIN(ItemLinkHoverTest)
#include "item_link_hover_test.moc"
