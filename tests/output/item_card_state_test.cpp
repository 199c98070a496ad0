// The item pop-up's state alone, on hand-moved timers: when a card shows, when it goes away again, and
// what closing, acting and reconnecting leave of it.
#include "output/item_card_state.h"
#include "support/manual_timers.h"

#include <QSignalSpy>
#include <QtTest>

using namespace quenlor;
using test::ManualTimers;

namespace {

ItemCard card(const QString& name) {
    ItemCard c;
    c.name = name;
    c.nameTagged = QStringLiteral("<yellow>") + name + QStringLiteral("</yellow>");
    c.text = QStringLiteral("A fine ") + name;
    c.uid = QStringLiteral("7");
    c.rarity = QStringLiteral("rare");
    return c;
}

ItemLink sword() { return ItemLink::fromAttributes(QStringLiteral(" name=\"Sword\" uid=\"7\" loc=\"room\"")); }
ItemLink crier() { return ItemLink::fromAttributes(QStringLiteral(" kind=\"npc\" name=\"Town Crier\"")); }

} // namespace

class ItemCardStateTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ManualTimers> m_timers;
    std::unique_ptr<ItemCardState> m_state;
    QStringList m_sent;

  private slots:
    void init() {
        m_sent.clear();
        m_timers = std::make_unique<ManualTimers>();
        m_state = std::make_unique<ItemCardState>([this](const QString& m) { m_sent << m; }, [] { return true; },
                                                  m_timers->factory());
    }
    void cleanup() {
        m_state.reset();
        m_timers.reset();
    }

    void aCardForTheHoveredLinkStaysUntilThePointerLeaves() {
        QSignalSpy changed(m_state.get(), &ItemCardState::changed);
        m_state->hover().linkEntered(sword());
        m_timers->advance(80);
        QCOMPARE(m_sent.size(), 1);
        const quint64 before = m_state->revision();
        m_state->setCard(card(QStringLiteral("Sword")));
        QVERIFY(m_state->popupVisible());
        QVERIFY(m_state->revision() > before);
        QVERIFY(!changed.isEmpty());
        m_timers->advance(1000);
        QVERIFY(m_state->popupVisible());
        m_state->hover().linkLeft();
        m_timers->advance(140);
        QVERIFY(!m_state->popupVisible());
        QVERIFY(m_state->card().name.isEmpty());
        QVERIFY(!m_state->card().uid);
    }

    // The pointer left before the answer came: nothing would ever hide the card.
    void aLateCardForALinkLeftBehindWaitsWhileThePointerRestsOnTheNext() {
        // What the window system does when the card appears under the resting pointer: the pointer is
        // over the card now, no longer over the link beneath it.
        bool underPointer = false;
        connect(m_state.get(), &ItemCardState::changed, this, [&] {
            if (m_state->popupVisible() && !underPointer) {
                underPointer = true;
                m_state->hover().linkLeft();
                m_state->hover().popupEntered();
            }
        });
        m_state->hover().linkEntered(sword());
        m_timers->advance(80);
        QCOMPARE(m_sent.size(), 1);
        // A new line moves the text; the pointer glides onto the next link and rests there.
        m_state->hover().linkLeft();
        m_state->hover().linkEntered(crier());
        m_timers->advance(30);
        // The first link's card arrives late: it waits, hidden, and the resting pointer asks for its own.
        m_state->setCard(card(QStringLiteral("Sword")));
        m_timers->advance(50);
        QCOMPARE(m_sent.size(), 2);
        QVERIFY(m_sent.last().contains(QStringLiteral("Town Crier")));
        QVERIFY(!m_state->popupVisible());
        m_state->setCard(card(QStringLiteral("Town Crier")));
        QVERIFY(m_state->popupVisible());
        QCOMPARE(m_state->card().name, QStringLiteral("Town Crier"));
    }

    void aCardForTheLinkStillUnderThePointerShowsAtOnce() {
        // The pointer moves on over the link it asked for: its card shows while the wait restarts.
        m_state->hover().linkEntered(sword());
        m_timers->advance(80);
        m_state->hover().linkMoved(sword());
        QVERIFY(m_state->hover().isShowPending());
        m_state->setCard(card(QStringLiteral("Sword")));
        QVERIFY(m_state->popupVisible());
    }

    void aLateCardWithNothingHoveredGoesAwayAgain() {
        m_state->hover().linkEntered(sword());
        m_timers->advance(80);
        m_state->hover().linkLeft();
        m_timers->advance(140);
        m_state->setCard(card(QStringLiteral("Sword")));
        QVERIFY(m_state->popupVisible());
        QVERIFY(m_state->hover().isHidePending());
        m_timers->advance(140);
        QVERIFY(!m_state->popupVisible());
        QVERIFY(m_state->card().text.isEmpty());
    }

    void aPinnedCardStaysWithNothingHovered() {
        m_state->hover().linkClicked(sword());
        QCOMPARE(m_sent.size(), 1);
        m_state->setCard(card(QStringLiteral("Sword")));
        m_timers->advance(5000);
        QVERIFY(m_state->popupVisible());
        // An action ends it and unpins; the rarity stays for the next card's frame.
        m_state->closeAfterAction();
        QVERIFY(!m_state->popupVisible());
        QVERIFY(!m_state->hover().isPinned());
        QVERIFY(m_state->card().name.isEmpty());
        QCOMPARE(m_state->card().rarity, std::optional<QString>(QStringLiteral("rare")));
    }

    void closeAndReconnectLeaveNothingPending() {
        m_state->hover().linkClicked(sword());
        m_state->setCard(card(QStringLiteral("Sword")));
        m_state->close();
        QVERIFY(!m_state->popupVisible());
        QVERIFY(!m_state->hover().isPinned());
        QVERIFY(!m_state->card().rarity);
        QCOMPARE(m_timers->activeCount(), 0);

        m_state->hover().linkEntered(sword());
        m_state->setCard(card(QStringLiteral("Sword")));
        m_state->resetForReconnect();
        QVERIFY(!m_state->popupVisible());
        QCOMPARE(m_timers->activeCount(), 0);
        m_timers->advance(1000);
        QCOMPARE(m_sent.size(), 1); // the pending request of the old session was dropped
    }
};

QTEST_GUILESS_MAIN(ItemCardStateTest)
#include "item_card_state_test.moc"
