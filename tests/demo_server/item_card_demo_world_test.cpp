// The item card against the demo world: links as the client reads them, the cards the world sends
// back, the card drawn, and its tabs pressed with what they send fed back to the world.

#include "demo_world.h"
#include "output/inline_link.h"
#include "output/item_card_view.h"
#include "output/message_spans.h"
#include "session/item_card.h"
#include "support/manual_clock.h"
#include "support/test_env.h"

#include <QSignalSpy>
#include <QtTest>

using namespace quenlor;
using quenlor::demo::DemoWorld;

namespace {

// The item link of the lines whose name is `name`, read the way the log reads it.
std::optional<ItemLink> findLink(const QStringList& lines, const QString& name) {
    // Scans the lines in order and returns the first item link whose name matches exactly, so a
    // name that appears twice resolves to its earliest occurrence.
    for (const QString& line : lines) {
        QString text = line;
        // Room lines begin with the nine-character "__ROOM__ " marker, which is cut off before
        // spans are built so the links are read from the text the log shows.
        if (text.startsWith(QLatin1String("__ROOM__ ")))
            text = text.mid(9);
        for (const MessageSpan& span : buildMessageSpans(text).spans) {
            // Links that are not item links, and item links with any other name, are skipped; if
            // nothing matches after every line, the result is nullopt.
            if (span.link && span.link->isItem() && span.link->item.name == name)
                return span.link->item;
        }
    }
    return std::nullopt;
}

// Member order matters. The clock is built before the world that takes it, and the screen before
// the view it parents, which makes the screen owner of the view.
struct Session {
    test::ManualClock clock{5'000'000};
    DemoWorld world{clock, 4};
    QWidget screen;
    ItemCardView* view = new ItemCardView(&screen);
    // Holds the world's latest answer. hover looks for links only here, so the link must be in the
    // most recent reply.
    QStringList lastReply;

    Session() {
        screen.resize(760, 520);
        screen.setStyleSheet(QStringLiteral("background: #141820;"));
        // The built-in pictures when this build has them, else the painted fallbacks.
        view->setAssetResolver(defaultAssetFileResolver());
        // Seeds lastReply with the greeting so a link in it can be hovered before any command is
        // sent.
        lastReply = world.greeting();
        screen.show();
    }
    QStringList send(const QString& command) {
        lastReply = world.handleCommand(command);
        return lastReply;
    }
    // Rests on a link: the request goes out, the reply fills the card.
    bool hover(const QString& name) {
        // Only the link's name, uid and location go into the request; its attributes stay here and
        // reach the view together with the reply.
        const std::optional<ItemLink> link = findLink(lastReply, name);
        if (!link)
            return false;
        return showReply(world.handleCommand(QStringLiteral("examine __POPUP__ ") +
                                             itemRequestJson(link->name, link->uid, link->location)),
                         link->attributes);
    }
    bool showReply(const QStringList& reply, const std::optional<QString>& attrs) {
        // A reply counts only when it is exactly one line starting with the item-card marker; an
        // empty or multi-line reply returns false and leaves the view as it was.
        if (reply.size() != 1 || !reply.first().startsWith(QLatin1String("__ITEMCARD__ ")))
            return false;
        const std::optional<ItemCard> card = parseItemCard(reply.first().mid(12));
        if (!card)
            return false;
        view->setPopupAttrs(attrs);
        view->setCard(*card);
        // The snapshot is cleared each time a card is shown, so nothing from an earlier card
        // carries over.
        view->setSnapshot(nullptr);
        // The popup is shown only when the card has text, so a card with empty text is set but
        // stays hidden.
        view->setPopupVisible(!card->text.isEmpty());
        return true;
    }
    int tabIndex(const QString& label) const {
        // Returns the index of the first tab whose label matches, or -1 when none does, which
        // press turns into an empty reply.
        for (int i = 0; i < view->model().tabs.size(); ++i) {
            if (view->model().tabs.at(i).label == label)
                return i;
        }
        return -1;
    }
    // Presses a tab; what it asks to send goes to the world.
    QString press(const QString& label) {
        // The spy exists before the click, so the emission the click causes is recorded.
        QSignalSpy commands(view, &ItemCardView::commandRequested);
        const int index = tabIndex(label);
        if (index < 0)
            return {};
        // Clicks the centre of the tab's rectangle, so the press goes through the view's own mouse
        // handling.
        QTest::mouseClick(view, Qt::LeftButton, {}, view->tabRect(index).center().toPoint());
        // No command and several commands both give an empty string, which then fails the caller's
        // contains check.
        if (commands.size() != 1)
            return {};
        // The signal's first argument is the command text. The world's reply replaces lastReply
        // and comes back as one newline-joined string.
        return send(commands.first().at(0).toString()).join(QLatin1Char('\n'));
    }
};

} // namespace

class ItemCardDemoWorldTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { quenlor::test::isolateUserFolders(); }

    // Per row: walk is the commands sent before hovering, name the link to rest on, tab the label
    // to press, answer text the reply must contain, and shot the snapshot suffix, left empty for
    // no snapshot.
    void tabsDoWhatTheyShow_data() {
        QTest::addColumn<QStringList>("walk");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("shot");
        QTest::newRow("notice") << QStringList{} << "Weathered Notice"
                                << "Read"
                                << "By order of the Reeve"
                                << "readable";
        QTest::newRow("player") << QStringList{} << "Kira"
                                << "Follow"
                                << "You start following"
                                << "player";
        QTest::newRow("invite") << QStringList{} << "Kira"
                                << "Invite"
                                << "You invite"
                                << "";
        QTest::newRow("shop") << QStringList{"e"} << "Iron Sword"
                              << "Purchase"
                              << "You buy the"
                              << "shop";
        QTest::newRow("chest") << QStringList{"w"} << "Offering Chest"
                               << "Open"
                               << "Inside you see"
                               << "container";
        QTest::newRow("creature") << QStringList{"s"} << "giant rat"
                                  << "Attack"
                                  << "__MELEE__"
                                  << "npc";
        QTest::newRow("carried") << QStringList{"i"} << "Travel-stained Cloak"
                                 << "Equip"
                                 << "You equip the"
                                 << "item";
        QTest::newRow("worn") << QStringList{"i"} << "Notched Short Sword"
                              << "Unequip"
                              << "You stop using"
                              << "";
        QTest::newRow("waystone") << QStringList{"n", "i"} << "Greywick Waystone"
                                  << "Activate"
                                  << "The waystone hums"
                                  << "";
    }
    void tabsDoWhatTheyShow() {
        QFETCH(QStringList, walk);
        QFETCH(QString, name);
        QFETCH(QString, tab);
        QFETCH(QString, answer);
        QFETCH(QString, shot);
        Session s;
        for (const QString& step : walk)
            s.send(step);
        // On failure the message shows the reply in which the link was sought.
        QVERIFY2(s.hover(name), qPrintable(s.lastReply.join(QLatin1Char('\n'))));
        QVERIFY(s.view->isVisible());
        if (!shot.isEmpty())
            QVERIFY(test::keepSnapshot(s.screen.grab(), QStringLiteral("demo_card_%1.png").arg(shot)));
        const QString reply = s.press(tab);
        QVERIFY2(reply.contains(answer), qPrintable(reply));
    }

    void refreshAndReopenAskForTheCardAgain() {
        Session s;
        s.send(QStringLiteral("i"));
        QVERIFY(s.hover(QStringLiteral("Travel-stained Cloak")));
        // The signal's arguments are read as name first and uid second, the order in which they
        // are passed to itemRequestJson below.
        QSignalSpy again(s.view, &ItemCardView::popupExamineRequested);
        QVERIFY(s.press(QStringLiteral("Compare")).contains(QLatin1String("You compare the")));
        QCOMPARE(again.size(), 1);
        const auto request = again.first();
        QCOMPARE(request.at(1).toString(), QStringLiteral("802"));
        // The request goes back to the world with no location and no attributes, and the card that
        // returns must still be the cloak.
        QVERIFY(s.showReply(s.world.handleCommand(QStringLiteral("examine __POPUP__ ") +
                                                  itemRequestJson(request.at(0).toString(),
                                                                  request.at(1).toString(), std::nullopt)),
                            std::nullopt));
        QCOMPARE(s.view->card().name, QStringLiteral("Travel-stained Cloak"));

        // Open asks by the name shown, which the world finds again.
        s.send(QStringLiteral("w"));
        QVERIFY(s.hover(QStringLiteral("Offering Chest")));
        // Clearing the spy makes the next count cover only the Open press.
        again.clear();
        s.press(QStringLiteral("Open"));
        QCOMPARE(again.size(), 1);
        // Only the name is sent, with no uid or location, so the world must find the chest by its
        // name alone.
        QVERIFY(s.showReply(s.world.handleCommand(
                                QStringLiteral("examine __POPUP__ ") +
                                itemRequestJson(again.first().at(0).toString(), std::nullopt, std::nullopt)),
                            std::nullopt));
        QCOMPARE(s.view->card().name, QStringLiteral("Offering Chest"));
        QVERIFY(s.view->isVisible());
    }

    void campNpcAndEssenceHaveNoActions() {
        Session s;
        QVERIFY(s.hover(QStringLiteral("Old Maren")));
        QVERIFY(s.view->isVisible());
        // The card still opens and shows, but its model has no action row, so there are no tabs to
        // press.
        QVERIFY(!s.view->model().hasActionRow);
        QVERIFY(test::keepSnapshot(s.screen.grab(), QStringLiteral("demo_card_camp.png")));
        s.send(QStringLiteral("i"));
        QVERIFY(s.hover(QStringLiteral("Greater Fire Essence")));
        QVERIFY(!s.view->model().hasActionRow);
        QCOMPARE(s.view->model().icon, QStringLiteral("assets/ui/essence/greater_fire_essence.png"));
    }
};

// QTEST_MAIN supplies main(), which runs each private slot as a test; a slot ending in _data
// supplies the rows for the test of the same name.
QTEST_MAIN(ItemCardDemoWorldTest)
#include "item_card_demo_world_test.moc"
