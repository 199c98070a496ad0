// The main menu as a player uses it: real clicks and keys on the real panels over a host window.
// Commands close every menu, submenus open beside their entry, a click outside closes only the
// topmost menu, Escape closes it too, and the web pages open through the URL opener or leave a notice.
#include "menus/external_links.h"
#include "menus/main_menu.h"
#include "menus/menu_panel.h"
#include "platform/builtin_fonts.h"
#include "platform/url_opener.h"
#include "support/menu_host.h"
#include "support/test_env.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

using namespace quenlor;
using quenlor::test::entryIndex;

namespace {

// Stands in for the platform URL opener: canOpen records every address it is asked about and
// answers with allowed, while open records the address and always reports success, so a test can
// check what was asked, what was opened and in which case.
class FakeUrlOpener final : public platform::UrlOpener {
  public:
    bool allowed = true;
    QStringList asked;
    QStringList opened;
    bool canOpen(const QString& url) const override {
        // canOpen is const in the interface, so the const_cast is the only way to log the address
        // from inside it.
        const_cast<FakeUrlOpener*>(this)->asked << url;
        return allowed;
    }
    bool open(const QString& url) override {
        opened << url;
        return true;
    }
};

QPoint centreOf(const QRectF& r) {
    return r.center().toPoint();
}

} // namespace

class MainMenuTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> m_host;
    QLineEdit* m_line = nullptr;
    std::unique_ptr<MainMenu> m_menu;
    // Where the Menu button would sit: the right end of the quick-cast row.
    const QRectF m_button{1180, 790, 56, 56};

    // Clicks the centre of the labelled entry on the topmost panel and returns whatever topPanel
    // reports afterwards, which is the new submenu when the entry opens one; returns null without
    // clicking when no menu is open or the label is not on the top panel.
    MenuPanel* clickEntry(const QString& label) {
        MenuPanel* top = m_menu->topPanel();
        if (!top)
            return nullptr;
        const int i = entryIndex(top, label);
        if (i < 0)
            return nullptr;
        QTest::mouseClick(top, Qt::LeftButton, {}, centreOf(top->entryRect(i)));
        return m_menu->topPanel();
    }

  private slots:
    void initTestCase() { registerBuiltinFonts(); }

    // showMenuHost fills in both the host window and its command line; each test then gets a fresh
    // MainMenu on that host, so no open panels carry over from one test to the next.
    void init() {
        QVERIFY(test::showMenuHost(m_host, m_line));
        m_menu = std::make_unique<MainMenu>(m_host.get());
        // The game screen hands focus back to its command line when the last menu closes.
        connect(m_menu.get(), &MainMenu::allClosed, m_line, [this] { m_line->setFocus(); });
    }

    // The menu is destroyed before the host it was built on, so it never outlives that window.
    void cleanup() {
        m_menu.reset();
        m_host.reset();
    }

    // At scale 1 the main menu is 160 wide, its left edge matches the button's at 1180, and its
    // bottom sits 4 above the button's top, 790 - 4 = 786.
    void opensAboveTheButtonAndTakesTheKeyboard() {
        QVERIFY(m_menu->openMainMenu(m_button));
        MenuPanel* panel = m_menu->topPanel();
        QVERIFY(panel);
        QCOMPARE(panel->menu(), MenuId::Main);
        QCOMPARE(panel->panelRect().left(), 1180.0);
        QCOMPARE(panel->panelRect().bottom(), 786.0);
        QCOMPARE(panel->panelRect().width(), 160.0);
        QTRY_VERIFY(panel->hasFocus());
        QVERIFY(!m_line->hasFocus());
        // Each entry is at least 32 high, full width less the side margins.
        for (int i = 0; i < panel->entries().size(); ++i) {
            QVERIFY(panel->entryRect(i).height() >= 32);
            QCOMPARE(panel->entryRect(i).width(), 160.0 - 12);
        }
        // Saves a picture of the host for inspection; the test fails only if the image cannot be
        // kept.
        QVERIFY(test::keepSnapshot(m_host->grab(), QStringLiteral("menu_main.png")));
    }

    // The command must arrive exactly once and only after every panel has closed, which allClosed
    // confirms, and the focus handler wired in init must then return the keyboard to the command
    // line.
    void aCommandEntryClosesEveryMenuThenSends() {
        QSignalSpy sent(m_menu.get(), &MainMenu::commandChosen);
        QSignalSpy closed(m_menu.get(), &MainMenu::allClosed);
        m_menu->openMainMenu(m_button);
        MenuPanel* camp = clickEntry(QStringLiteral("Camp"));
        QVERIFY(camp);
        QCOMPARE(camp->menu(), MenuId::Camp);
        // Depth counts open panels: the main menu plus Camp makes 2.
        QCOMPARE(m_menu->depth(), 2);
        // The submenu opens beside the Camp entry: its right side, or its left when there is no room.
        MenuPanel* main = m_menu->openPanels().first();
        const QRectF anchor = main->entryRect(entryIndex(main, QStringLiteral("Camp")));
        // The 0.01 allows for floating-point rounding on the left-side case, where the submenu's
        // right edge is meant to sit 4 to the left of the entry.
        QVERIFY(camp->panelRect().right() <= anchor.left() - 4 + 0.01 ||
                camp->panelRect().left() >= anchor.right());
        // The submenu's bottom is 8 below the middle of its entry, so for a 32-high entry it
        // reaches 24 below the entry's top.
        QCOMPARE(camp->panelRect().bottom(), anchor.center().y() + 8);
        clickEntry(QStringLiteral("Spin 500"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().first().toString(), QStringLiteral("spin 500"));
        QCOMPARE(m_menu->depth(), 0);
        QCOMPARE(closed.size(), 1);
        QTRY_VERIFY(m_line->hasFocus());
    }

    // Every command entry of every submenu, reached by real clicks, sends its command and closes all.
    void everySubmenuEntryByClicks_data() {
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QString>("command");
        QTest::newRow("equipment") << QStringList{"Equipment", "Backpack"} << "backpack";
        QTest::newRow("player") << QStringList{"Player", "Follow Player"} << "follow";
        QTest::newRow("ladders") << QStringList{"Player", "Ladders", "Damage Done"} << "ladders Damage";
        QTest::newRow("travel") << QStringList{"Travel", "Enter Portal"} << "enter portal";
        QTest::newRow("actions") << QStringList{"Actions", "Request Follow"}
                                 << "say Follow me I will get you to safety.";
        QTest::newRow("quests") << QStringList{"Quests", "Offered Quests"} << "quest offers";
        QTest::newRow("accept 2") << QStringList{"Quests", "Accept Quests", "Accept Quest 2"}
                                  << "quest accept 2";
        QTest::newRow("abandon 3") << QStringList{"Quests", "Abandon Quests", "Abandon Quest 3"}
                                   << "quest abandon 3";
        QTest::newRow("shop list") << QStringList{"Shop", "List", "List Trinkets"} << "list jewellery";
        QTest::newRow("camp") << QStringList{"Camp", "Healing"} << "say please heal me.";
        QTest::newRow("help") << QStringList{"Help", "Syntax Helper"} << "syntax";
    }
    // Follows the path one label at a time; before the last click the depth must be i + 2, the
    // main menu plus one panel for each submenu opened so far, and the last click must send the
    // row's command and close everything.
    void everySubmenuEntryByClicks() {
        QFETCH(QStringList, path);
        QFETCH(QString, command);
        QSignalSpy sent(m_menu.get(), &MainMenu::commandChosen);
        m_menu->openMainMenu(m_button);
        for (int i = 0; i < path.size(); ++i) {
            // Stops with the failing label in the message if a step left no menu open to click on.
            QVERIFY2(m_menu->topPanel(), qPrintable(path[i]));
            clickEntry(path[i]);
            if (i + 1 < path.size())
                QCOMPARE(m_menu->depth(), i + 2);
        }
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().first().toString(), command);
        QCOMPARE(m_menu->depth(), 0);
    }

    void eachSubmenuOnScreen_data() {
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QString>("name");
        for (const char* m : {"Help", "Camp", "Shop", "Quests", "Actions", "Travel", "Player", "Equipment"})
            QTest::newRow(m) << QStringList{QString::fromLatin1(m)} << QString::fromLatin1(m).toLower();
        QTest::newRow("ladders") << QStringList{"Player", "Ladders"} << "ladders";
        QTest::newRow("shop list") << QStringList{"Shop", "List"} << "shoplist";
        QTest::newRow("quest numbers") << QStringList{"Quests", "Complete Quests"} << "questnumbers";
    }
    // Opens the path, then checks every open panel against the 1400 by 900 host less an 8 margin
    // on each side, and checks that the newest panel does not cover the entry that opened it.
    void eachSubmenuOnScreen() {
        QFETCH(QStringList, path);
        QFETCH(QString, name);
        m_menu->openMainMenu(m_button);
        for (const QString& step : path)
            clickEntry(step);
        // One panel per path step plus the main menu.
        QCOMPARE(m_menu->depth(), path.size() + 1);
        const QRectF window(8, 8, 1400 - 16, 900 - 16);
        for (MenuPanel* p : m_menu->openPanels())
            QVERIFY(window.contains(p->panelRect()));
        // A submenu sits beside the entry it came from, never over it.
        const QList<MenuPanel*> open = m_menu->openPanels();
        // The second-to-last open panel is the one whose entry opened the top panel.
        MenuPanel* parent = open[open.size() - 2];
        const QRectF entry = parent->entryRect(entryIndex(parent, path.last()));
        QVERIFY(!open.last()->panelRect().intersects(entry));
        QVERIFY(test::keepSnapshot(m_host->grab(), QStringLiteral("menu_%1.png").arg(name)));
    }

    // The point 100,100 is in the top panel's own coordinates and away from the entries, so each
    // such click closes one panel: Abandon Quests first, then Quests and Main on the next two,
    // with no command sent.
    void aClickOutsideClosesOnlyTheTopmostMenu() {
        QSignalSpy sent(m_menu.get(), &MainMenu::commandChosen);
        m_menu->openMainMenu(m_button);
        clickEntry(QStringLiteral("Quests"));
        clickEntry(QStringLiteral("Abandon Quests"));
        QCOMPARE(m_menu->depth(), 3);
        QTest::mouseClick(m_menu->topPanel(), Qt::LeftButton, {}, QPoint(100, 100));
        QCOMPARE(m_menu->depth(), 2);
        QCOMPARE(m_menu->topPanel()->menu(), MenuId::Quests);
        QCOMPARE(sent.size(), 0);
        // Closing a panel hands the keyboard to the panel below it, and only the last close
        // returns it to the command line.
        QTRY_VERIFY(m_menu->topPanel()->hasFocus());
        QTest::mouseClick(m_menu->topPanel(), Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseClick(m_menu->topPanel(), Qt::LeftButton, {}, QPoint(100, 100));
        QCOMPARE(m_menu->depth(), 0);
        QTRY_VERIFY(m_line->hasFocus());
    }

    // Travel is seventh in the main table and one Down later selects its first entry, Activate
    // Waystone, so a fresh panel starts with nothing selected and each Down moves one entry.
    void escapeClosesTheTopmostMenuAndKeysWork() {
        QSignalSpy sent(m_menu.get(), &MainMenu::commandChosen);
        m_menu->openMainMenu(m_button);
        MenuPanel* main = m_menu->topPanel();
        QTRY_VERIFY(main->hasFocus());
        // Down to "Travel" (the seventh entry), Enter opens it, Down then Enter sends its first command.
        for (int i = 0; i < 7; ++i)
            QTest::keyClick(main, Qt::Key_Down);
        QCOMPARE(main->entries()[main->keyboardIndex()].label, QStringLiteral("Travel"));
        QTest::keyClick(main, Qt::Key_Return);
        QCOMPARE(m_menu->depth(), 2);
        MenuPanel* travel = m_menu->topPanel();
        QTRY_VERIFY(travel->hasFocus());
        QTest::keyClick(travel, Qt::Key_Escape);
        QCOMPARE(m_menu->depth(), 1);
        QTRY_VERIFY(main->hasFocus());
        // The main panel kept Travel as its keyboard choice after Escape, so Return reopens the
        // same submenu.
        QTest::keyClick(main, Qt::Key_Return);
        travel = m_menu->topPanel();
        QTest::keyClick(travel, Qt::Key_Down);
        QTest::keyClick(travel, Qt::Key_Return);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().first().toString(), QStringLiteral("activate"));
        QCOMPARE(m_menu->depth(), 0);
        m_menu->openMainMenu(m_button);
        // Escape on the main menu alone empties the stack and gives the focus back to the command
        // line.
        QTest::keyClick(m_menu->topPanel(), Qt::Key_Escape);
        QCOMPARE(m_menu->depth(), 0);
        QTRY_VERIFY(m_line->hasFocus());
    }

    // Settings and web-page entries both close every menu before they emit, unlike submenu
    // entries, which only add a panel.
    void settingsAndLinksCloseEverythingFirst() {
        QSignalSpy settings(m_menu.get(), &MainMenu::settingsRequested);
        QSignalSpy links(m_menu.get(), &MainMenu::linkRequested);
        m_menu->openMainMenu(m_button);
        clickEntry(QStringLiteral("Settings"));
        QCOMPARE(settings.size(), 1);
        QCOMPARE(m_menu->depth(), 0);
        m_menu->openMainMenu(m_button);
        clickEntry(QStringLiteral("Help"));
        // Connected after the first spy, so it runs when linkRequested is emitted and fails the
        // test if any panel is still open at that moment.
        connect(m_menu.get(), &MainMenu::linkRequested, this,
                [this] { QCOMPARE(m_menu->depth(), 0); }); // closed before the page is asked for
        clickEntry(QStringLiteral("Discord"));
        QCOMPARE(links.size(), 1);
        // The signal carries an ExternalLink in its QVariant argument, read back with value.
        QCOMPARE(links.first().first().value<ExternalLink>(), ExternalLink::Discord);
    }

    // With the button at 1074 the main menu spans 1074 to 1234 at scale 1; the Player panel starts
    // 4 right of its entry and must end exactly at 1392, the 8 margin of the 1400-wide host.
    void laddersOpenOnTheLeftNearTheRightEdge() {
        // The Player submenu just fits on the right of the main menu, against the window's edge; the
        // Ladders submenu has no room there and opens on the left of the Ladders entry.
        m_menu->openMainMenu(QRectF(1074, 790, 56, 56));
        MenuPanel* main = m_menu->topPanel();
        const QRectF playerEntry = main->entryRect(entryIndex(main, QStringLiteral("Player")));
        MenuPanel* player = clickEntry(QStringLiteral("Player"));
        QCOMPARE(player->panelRect().left(), playerEntry.right() + 4);
        QCOMPARE(player->panelRect().right(), 1400.0 - 8);
        const QRectF laddersEntry = player->entryRect(entryIndex(player, QStringLiteral("Ladders")));
        MenuPanel* ladders = clickEntry(QStringLiteral("Ladders"));
        QCOMPARE(ladders->menu(), MenuId::Ladders);
        // Ladders goes on the left, its right edge 4 short of the entry's left edge.
        QCOMPARE(ladders->panelRect().right(), laddersEntry.left() - 4);
        // And from a Menu button at the very edge, the main menu keeps 8 inside the window.
        m_menu->closeAllMenus();
        m_menu->openMainMenu(QRectF(1390, 790, 56, 56));
        // A button at 1390 would put a left-aligned menu past the edge, so the panel is shifted to
        // end at 1400 - 8 = 1392.
        QCOMPARE(m_menu->topPanel()->panelRect().right(), 1400.0 - 8);
    }

    // At scale 1.75 the main menu is 160 x 1.75 = 280 wide and its height is cut to half of the
    // 420-high window, 210, so its entries overflow and it must scroll.
    void bigScaleOnASmallWindowScrolls() {
        m_host->resize(700, 420);
        m_menu->setUiScale(1.75);
        m_menu->openMainMenu(QRectF(300, 380, 40, 40));
        MenuPanel* main = m_menu->topPanel();
        QCOMPARE(main->panelRect().width(), 280.0);
        QCOMPARE(main->panelRect().height(), 210.0); // half the window
        QVERIFY(main->maxScroll() > 0);
        // The last entry is out of sight until the wheel brings it in.
        const int last = int(main->entries().size()) - 1;
        QVERIFY(!main->panelRect().contains(main->entryRect(last)));
        // Twelve notches of -120 each scroll downwards; the offset must stop at maxScroll rather
        // than run past it.
        for (int i = 0; i < 12; ++i) {
            QWheelEvent wheel(main->panelRect().center(), main->mapToGlobal(main->panelRect().center()), {},
                              QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
            QApplication::sendEvent(main, &wheel);
        }
        QCOMPARE(main->scrollOffset(), main->maxScroll());
        // The one-unit allowance on the bottom covers rounding between the scrolled entry's bottom
        // and the panel's.
        QVERIFY(main->panelRect().adjusted(0, 0, 0, 1).contains(main->entryRect(last)));
        QSignalSpy closed(m_menu.get(), &MainMenu::allClosed);
        clickEntry(QStringLiteral("Equipment"));
        QCOMPARE(m_menu->depth(), 2);
        // The Equipment submenu opened from the scrolled panel must still fit inside the 700 by
        // 420 window less the 8 margin.
        QVERIFY(QRectF(8, 8, 700 - 16, 420 - 16).contains(m_menu->topPanel()->panelRect()));
        QVERIFY(test::keepSnapshot(m_host->grab(), QStringLiteral("menu_scaled_small_window.png")));
    }

    // Resizing the host closes every panel and emits allClosed once; QTRY waits because the resize
    // reaches the menu through the event loop.
    void aResizedWindowClosesTheMenus() {
        QSignalSpy closed(m_menu.get(), &MainMenu::allClosed);
        m_menu->openMainMenu(m_button);
        clickEntry(QStringLiteral("Shop"));
        QCOMPARE(m_menu->depth(), 2);
        m_host->resize(900, 600);
        QTRY_COMPARE(m_menu->depth(), 0);
        QCOMPARE(closed.size(), 1);
    }

    // An empty button rectangle and a menu built without a host both make openMainMenu return
    // false and leave no panel open.
    void openingWithoutAButtonOpensNothing() {
        QVERIFY(!m_menu->openMainMenu(QRectF()));
        QCOMPARE(m_menu->depth(), 0);
        MainMenu orphan(nullptr);
        QVERIFY(!orphan.openMainMenu(m_button));
    }

    // The link is stored as an int and cast back in the test; the blocked rows give the notice
    // text expected for each page, and the allowed rows expect no notice.
    void webPagesOpenOrLeaveANotice_data() {
        QTest::addColumn<int>("link");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("notice");
        QTest::newRow("website") << int(ExternalLink::Website) << true << QString();
        QTest::newRow("website blocked")
            << int(ExternalLink::Website) << false << "Could not launch help URL.";
        QTest::newRow("discord blocked")
            << int(ExternalLink::Discord) << false << "Could not launch Discord URL.";
        QTest::newRow("youtube blocked")
            << int(ExternalLink::YouTube) << false << "Could not launch YouTube URL.";
        QTest::newRow("store blocked")
            << int(ExternalLink::SteamWishlist) << false << "Could not launch Steam wishlist URL.";
        QTest::newRow("store") << int(ExternalLink::SteamWishlist) << true << QString();
    }
    void webPagesOpenOrLeaveANotice() {
        QFETCH(int, link);
        QFETCH(bool, allowed);
        QFETCH(QString, notice);
        FakeUrlOpener opener;
        opener.allowed = allowed;
        QStringList notices;
        ExternalLinks links(&opener, [&](const QString& n) { notices << n; });
        const ExternalLink which = ExternalLink(link);
        // launch returns what the opener's canOpen answered.
        QCOMPARE(links.launch(which), allowed);
        // The opener is asked exactly once, about that page's address, whether or not it then
        // opens it.
        QCOMPARE(opener.asked, QStringList{ExternalLinks::addressOf(which)});
        // open is called only when canOpen allowed it.
        QCOMPARE(opener.opened, allowed ? QStringList{ExternalLinks::addressOf(which)} : QStringList());
        QCOMPARE(notices, notice.isEmpty() ? QStringList() : QStringList{notice});
        QVERIFY(ExternalLinks::addressOf(which).startsWith(QLatin1String("https://")));
        // Without any opener there is only the notice.
        ExternalLinks none(nullptr, [&](const QString& n) { notices << n; });
        QVERIFY(!none.launch(which));
        QCOMPARE(notices.last(), ExternalLinks::failureNotice(which));
    }
};

QTEST_MAIN(MainMenuTest)
#include "main_menu_test.moc"
