// Item links and the item card on the real game screen, against a real WebSocket server on loopback:
// resting the pointer on an item link asks for the card, the reply shows it above the panels, an
// action tab sends its command through the command path, the close cross hides it, and a reconnect
// clears a pinned card. Command links in the output send their command as if typed.
#include "input/command_line.h"
#include "main_windows/mud_home_page.h"
#include "output/item_card_view.h"
#include "output/item_link_hover.h"
#include "output/log_view.h"
#include "support/game_screen_on_loopback.h"
#include "support/test_env.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace quenlor;

namespace {

// A pointer move with no button held, delivered as the window system delivers it.
void moveTo(QWidget* widget, QPoint pos) {
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// Sweeps the pointer over the view until it shows the hand cursor of a link, and leaves it there.
std::optional<QPoint> findLink(LogView* view) {
    for (int y = 2; y < view->height(); y += 4)
        for (int x = 2; x < view->width(); x += 6) {
            moveTo(view, QPoint(x, y));
            if (view->cursor().shape() == Qt::PointingHandCursor)
                return QPoint(x, y);
        }
    return std::nullopt;
}

bool hasLine(MudHomePage& page, const QString& piece) {
    return test::mainOutputContains(page.state(), piece);
}

} // namespace

class ItemCardOnScreenTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<test::GameScreenOnLoopback> m_screen;
    test::LoopbackServer* m_server = nullptr;
    MudHomePage* m_page = nullptr;

    bool openScreen() {
        m_screen = std::make_unique<test::GameScreenOnLoopback>(m_dir.filePath(QStringLiteral("prefs.json")));
        m_server = &m_screen->server();
        m_page = &m_screen->page();
        return m_screen->start();
    }

    // The server sends one line and the test waits until the main output shows it.
    bool serverSays(const QString& line, const QString& shown) {
        m_server->sendToLast(line + QLatin1Char('\n'));
        if (!QTest::qWaitFor([&] { return hasLine(*m_page, shown); }, 5000))
            return false;
        m_page->rebuildNow();
        return true;
    }

    QStringList examineRequests() const {
        return m_server->received().filter(QStringLiteral("examine __POPUP__ "));
    }

  private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        test::isolateUserFolders();
    }
    void cleanup() {
        m_page = nullptr;
        m_server = nullptr;
        m_screen.reset();
    }

    void restingOnAnItemLinkShowsItsCardAndATabSendsItsCommand() {
        QVERIFY(openScreen());
        QVERIFY(serverSays(QStringLiteral("You see <item name=\"Rusty Sword\" uid=\"0042\" loc=\"room\">"
                                          "a rusty sword</item> here."),
                           QStringLiteral("a rusty sword here.")));
        const auto link = findLink(m_page->mainOutputView());
        QVERIFY(link);
        // One rest, one request, straight to the socket: nothing echoed.
        QTRY_COMPARE_WITH_TIMEOUT(examineRequests().size(), 1, 10000);
        QCOMPARE(examineRequests().first(),
                 QStringLiteral("examine __POPUP__ {\"name\":\"Rusty Sword\",\"uid\":42,\"loc\":\"room\"}\n"));
        QVERIFY(!hasLine(*m_page, QStringLiteral("examine")));

        ItemCardView* card = m_page->itemCardView();
        QVERIFY(!card->isVisible());
        m_server->sendToLast(QStringLiteral("__ITEMCARD__ {\"name\":\"Rusty Sword\",\"name_tagged\":"
                                            "\"<yellow>Rusty Sword</yellow>\",\"text\":\"A pitted old blade.\\n"
                                            "Damage 3-5\",\"loc\":\"room\",\"uid\":42}\n"));
        QTRY_VERIFY_WITH_TIMEOUT(card->isVisible(), 10000);
        QCOMPARE(card->card().name, QStringLiteral("Rusty Sword"));
        QVERIFY(card->bodyPlainText().contains(QStringLiteral("Damage 3-5")));
        // Above every panel: the topmost of the screen's shown widgets.
        QWidget* top = nullptr;
        for (QObject* child : m_page->children())
            if (auto* w = qobject_cast<QWidget*>(child); w && w->isVisible())
                top = w;
        QCOMPARE(top, card);

        const QList<ItemActionTab> tabs = card->model().tabs;
        QVERIFY(!tabs.isEmpty());
        const ItemActionTab tab = tabs.first();
        QVERIFY(!tab.command.isEmpty());
        QTest::mouseClick(card, Qt::LeftButton, Qt::NoModifier, card->tabRect(0).center().toPoint());
        QVERIFY(m_screen->waitForCommand(tab.command + QLatin1Char('\n')));
        // The ordinary command path: the echo shows in the main output.
        QTRY_VERIFY_WITH_TIMEOUT(hasLine(*m_page, QStringLiteral("> ") + tab.displayCmd.value_or(tab.command)),
                                 10000);
    }

    void leavingTheLinkHidesTheCardAndTheCrossClosesAPinnedOne() {
        QVERIFY(openScreen());
        QVERIFY(serverSays(QStringLiteral("A <item name=\"Lantern\" loc=\"inventory\">lantern</item>."),
                           QStringLiteral("A lantern.")));
        LogView* view = m_page->mainOutputView();
        const auto link = findLink(view);
        QVERIFY(link);
        QTRY_COMPARE_WITH_TIMEOUT(examineRequests().size(), 1, 10000);
        const QString cardLine = QStringLiteral("__ITEMCARD__ {\"name\":\"Lantern\",\"text\":\"A brass lantern.\","
                                                "\"loc\":\"inventory\"}\n");
        m_server->sendToLast(cardLine);
        ItemCardView* card = m_page->itemCardView();
        QTRY_VERIFY_WITH_TIMEOUT(card->isVisible(), 10000);

        // Hover only: leaving the link (and never entering the card) hides it.
        moveTo(view, QPoint(view->width() - 3, view->height() - 3));
        QTRY_VERIFY_WITH_TIMEOUT(!card->isVisible(), 10000);
        QVERIFY(m_page->state().itemCards().card().text.isEmpty());

        // A click pins: leaving no longer hides it; the cross does.
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, *link);
        QTRY_COMPARE_WITH_TIMEOUT(examineRequests().size(), 2, 10000);
        QVERIFY(m_page->state().itemCards().hover().isPinned());
        m_server->sendToLast(cardLine);
        QTRY_VERIFY_WITH_TIMEOUT(card->isVisible(), 10000);
        moveTo(view, QPoint(view->width() - 3, view->height() - 3));
        QVERIFY(!m_page->state().itemCards().hover().isHoveringItemLink());
        // No hide is on its way, and one falling due now would leave the pinned card.
        QVERIFY(!m_page->state().itemCards().hover().isHidePending());
        m_page->state().itemCards().hover().hideItemPopupIfAllowed();
        m_page->rebuildNow();
        QVERIFY(card->isVisible());
        QTest::mouseClick(card, Qt::LeftButton, Qt::NoModifier, card->closeButtonRect().center().toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(!card->isVisible(), 10000);
        QVERIFY(!m_page->state().itemCards().hover().isPinned());
        QVERIFY(m_page->state().itemCards().card().name.isEmpty());
    }

    void commandLinkSendsItsCommandAsIfTyped() {
        QVERIFY(openScreen());
        QVERIFY(serverSays(QStringLiteral("Exits: <cmd cmd=\"north\">north</cmd>"), QStringLiteral("Exits:")));
        const auto link = findLink(m_page->mainOutputView());
        QVERIFY(link);
        QTest::mouseClick(m_page->mainOutputView(), Qt::LeftButton, Qt::NoModifier, *link);
        QVERIFY(m_screen->waitForCommand(QStringLiteral("north\n")));
        QTRY_VERIFY_WITH_TIMEOUT(hasLine(*m_page, QStringLiteral("> north")), 10000);
        QVERIFY(examineRequests().isEmpty());
    }
};

QTEST_MAIN(ItemCardOnScreenTest)
#include "item_card_on_screen_test.moc"
