// The settings dialog and the server menu on a real host window, driven by real clicks and keys:
// the tabs, the working copy (Close drops it, Save reports it), the switches that act at once, the
// layout reset behind its confirmation, the session buttons and links, and the server choice.
#include "menus/confirm_dialog.h"
#include "menus/dialog_buttons.h"
#include "menus/dialog_inputs.h"
#include "menus/server_selection_dialog.h"
#include "menus/settings_dialog.h"
#include "menus/tab_strip.h"
#include "platform/builtin_fonts.h"
#include "session/server_environment.h"
#include "support/test_env.h"
#include "support/widget_click.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

using namespace quenlor;

namespace {

// Searches the whole subtree under parent for a widget of type T with that object name and returns
// null if there is none, so every caller here relies on the name existing before it uses the
// result.
template <typename T> T* child(QWidget* parent, const char* name) {
    return parent->findChild<T*>(QString::fromLatin1(name));
}

} // namespace

// Each slot runs on a fresh host window that init builds and cleanup destroys, and every dialog a
// test opens is parented to it.
class SettingsDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> m_host;
    // The stored settings handed to each dialog this fixture opens; init resets them to defaults,
    // so fields a test sets before openDialog reach only that test's dialog.
    UserSettings m_settings;

    // Lets the layout the shown widgets asked for run; its requests are already posted.
    static void settle() { QCoreApplication::processEvents(); }
    // Switches the page, requires its scroll area to be visible at once, and then lets the queued
    // layout run, so sizes, pixel grabs and clicks see the new page laid out.
    static void showTab(SettingsDialog* d, int tab) {
        d->setCurrentTab(tab);
        QVERIFY(d->pageScroller(tab)->isVisible());
        settle();
    }

    // Builds the dialog from m_settings with the given server id and scale and opens it before
    // returning it; because the host owns it, callers never delete it.
    SettingsDialog* openDialog(double scale = 1.0, const QString& env = kDefaultEnvironmentId) {
        auto* d = new SettingsDialog(m_host.get(), m_settings, env, scale);
        d->open();
        return d;
    }

  private slots:
    // Registers the bundled fonts once for the whole run, before any dialog lays out text.
    void initTestCase() { registerBuiltinFonts(); }

    // A visible 1400x900 host is the size that the layout checks and snapshots below assume unless
    // a row resizes it.
    void init() {
        m_host = std::make_unique<QWidget>();
        m_host->setStyleSheet(QStringLiteral("background: #1c2130;"));
        m_host->resize(1400, 900);
        m_host->show();
        // Grabs and synthetic clicks need a window that is mapped on screen, so each test waits
        // here until the host is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
        m_settings = UserSettings();
    }
    // Destroying the host also deletes every dialog, confirm box and extra widget that the test
    // left parented to it.
    void cleanup() { m_host.reset(); }

    void layoutTitleAndTabs() {
        SettingsDialog* d = openDialog();
        QCOMPARE(child<QLabel>(d, "dialogTitle")->text(), QStringLiteral("Menu"));
        QCOMPARE(d->tabStrip()->tabs(), (QStringList{"Settings", "Shortcuts", "Audio", "UI", "Servers"}));
        QCOMPARE(d->closeCross()->toolTip(), QStringLiteral("Close"));
        // At scale 1.0 the card is 760 wide and a page's scroll area 460 high; a page may be at
        // most 720 wide, which leaves room inside the card.
        QCOMPARE(d->cardRect().width(), 760);
        QCOMPARE(d->pageScroller(0)->height(), 460);
        // The card keeps a 32-pixel margin on every side: in the 1400x900 host it must lie inside
        // the 1336x836 rectangle that starts at (32, 32).
        QVERIFY(QRect(32, 32, 1400 - 64, 900 - 64).contains(d->cardRect()));
        QVERIFY(d->page(0)->width() <= 720);
        // Focus may reach the tab strip through queued events after open, so QTRY polls instead of
        // checking once.
        QTRY_VERIFY(d->tabStrip()->hasFocus());
        // Tabs switch by click and by the arrow keys.
        QTest::mouseClick(d->tabStrip(), Qt::LeftButton, {}, d->tabStrip()->tabRect(3).center().toPoint());
        QCOMPARE(d->currentTab(), int(SettingsDialog::UiTab));
        QTest::keyClick(d->tabStrip(), Qt::Key_Right);
        QCOMPARE(d->currentTab(), int(SettingsDialog::ServersTab));
    }

    // A bright green screen behind must not show through any part of the card's pages.
    void nothingBehindShowsThrough() {
        // Created before the dialog, so the dialog, a later child of the same host, is stacked
        // above this green fill.
        auto* bright = new QLabel(m_host.get());
        bright->setAutoFillBackground(true);
        bright->setStyleSheet(QStringLiteral("background: #00ff00;"));
        bright->setGeometry(m_host->rect());
        bright->show();
        SettingsDialog* d = openDialog();
        for (int tab = 0; tab < 5; ++tab) {
            showTab(d, tab);
            // The grab of the host renders its child widgets too, so the pixels are what the user
            // would see through the card.
            const QImage shot = m_host->grab().toImage();
            // The page's scroll area mapped into host coordinates, which the grabbed image also
            // uses.
            const QRect page(d->pageScroller(tab)->mapTo(m_host.get(), QPoint(0, 0)),
                             d->pageScroller(tab)->size());
            int greens = 0;
            // Every third pixel in both directions is sampled; for a scroll area 460 high that is
            // about 153 rows.
            for (int y = page.top(); y < page.bottom(); y += 3)
                for (int x = page.left(); x < page.right(); x += 3) {
                    const QColor c = shot.pixelColor(x, y);
                    // A pixel counts as green only when green is above 150 while red and blue are
                    // both below 100, which the dark host background never meets.
                    greens += c.green() > 150 && c.red() < 100 && c.blue() < 100;
                }
            // One green sample anywhere on any of the five pages fails the test.
            QCOMPARE(greens, 0);
        }
    }

    // One row per tab; the name only builds that tab's snapshot file name.
    void everyTabOnScreen_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("name");
        QTest::newRow("settings") << int(SettingsDialog::SettingsTab) << "settings";
        QTest::newRow("shortcuts") << int(SettingsDialog::ShortcutsTab) << "shortcuts";
        QTest::newRow("audio") << int(SettingsDialog::AudioTab) << "audio";
        QTest::newRow("ui") << int(SettingsDialog::UiTab) << "ui";
        QTest::newRow("servers") << int(SettingsDialog::ServersTab) << "servers";
    }
    void everyTabOnScreen() {
        QFETCH(int, tab);
        QFETCH(QString, name);
        SettingsDialog* d = openDialog();
        showTab(d, tab);
        // The store banner closes every tab.
        QVERIFY(d->page(tab)->findChild<BannerButton*>(QStringLiteral("wishlistBanner")));
        // The grab goes to keepSnapshot under settings_tab_<name>.png, and the test requires it to
        // report success.
        QVERIFY(test::keepSnapshot(m_host->grab(), QStringLiteral("settings_tab_%1.png").arg(name)));
    }

    void shortcutsListTheFixedKeys() {
        SettingsDialog* d = openDialog();
        // Each label is found by an object name made from its key; the texts start with a
        // non-ASCII arrow, which is why they are converted with fromUtf8.
        const QList<std::pair<const char*, const char*>> rows = {{"shortcut_Tab", "→ Map"},
                                                                 {"shortcut_Esc", "→ Menu / Settings"},
                                                                 {"shortcut_F8", "→ Return to portal"},
                                                                 {"shortcut_F1", "→ Heal"},
                                                                 {"shortcut_F2", "→ Mana"},
                                                                 {"shortcut_F3", "→ Inventory"},
                                                                 {"shortcut_F4", "→ Backpack"},
                                                                 {"shortcut_F5", "→ Score"},
                                                                 {"shortcut_F6", "→ Skills"},
                                                                 {"shortcut_F12", "→ Look"}};
        for (const auto& [name, text] : rows)
            QCOMPARE(child<QLabel>(d, name)->text(), QString::fromUtf8(text));
    }

    void closeDropsTheWorkingCopyAndSaveReportsIt() {
        SettingsDialog* d = openDialog();
        QSignalSpy saved(d, &SettingsDialog::saved);
        showTab(d, SettingsDialog::AudioTab);
        // The music slider is on the Audio page, which showTab has just shown and laid out, so the
        // click lands on real geometry.
        StepSlider* music = d->musicSlider();
        // A click at 80 % of the track sets the music to 0.8.
        QTest::mouseClick(music, Qt::LeftButton, {}, music->knobCentre(16).toPoint());
        QCOMPARE(d->workingCopy().musicVolume, 0.8);
        // The guard clears once the dialog object is deleted; deletion can come after isClosed is
        // already true, hence the QTRY poll below.
        QPointer<SettingsDialog> guard(d);
        // Close must end the dialog without emitting saved, and the 0.8 set above must be lost.
        test::clickInView(d->closeButton());
        QVERIFY(d->isClosed());
        QCOMPARE(saved.size(), 0);
        QTRY_VERIFY(!guard);

        // Opened again it shows the stored values, not the dropped copy.
        d = openDialog();
        // 0.5 is the stored default for music, which is step 10 of the 20 volume steps.
        QCOMPARE(d->workingCopy().musicVolume, 0.5);
        QCOMPARE(d->musicSlider()->step(), 10);
        QSignalSpy saved2(d, &SettingsDialog::saved);
        d->setCurrentTab(SettingsDialog::AudioTab);
        d->sfxSlider()->setFocus();
        // Two Right presses move the effects volume from 0.35 (step 7) to 0.45 (step 9).
        QTest::keyClick(d->sfxSlider(), Qt::Key_Right);
        QTest::keyClick(d->sfxSlider(), Qt::Key_Right);
        // All audio defaults to on, so this click turns it off in the working copy.
        test::clickInView(d->audioSwitch());
        showTab(d, SettingsDialog::UiTab);
        d->uiScaleSlider()->setFocus();
        // End jumps the scale slider to the top of its range, 1.75.
        QTest::keyClick(d->uiScaleSlider(), Qt::Key_End);
        // Save emits saved exactly once with the working copy and closes the dialog; music was
        // left alone, so it is still 0.5.
        test::clickInView(d->saveButton());
        QCOMPARE(saved2.size(), 1);
        // The saved signal carries the SettingsWorkingCopy as its first argument, taken back out
        // of the spy's QVariant.
        const auto copy = saved2.first().first().value<SettingsWorkingCopy>();
        QCOMPARE(copy.sfxVolume, 0.45);
        QCOMPARE(copy.allAudioEnabled, false);
        QCOMPARE(copy.uiScale, 1.75);
        QCOMPARE(copy.musicVolume, 0.5);
        QVERIFY(d->isClosed());
    }

    void tabStaysInsideTheDialog() {
        // A focus target on the host but outside the dialog, which the Tab key must never reach
        // while the dialog is open.
        auto* outside = new QLineEdit(m_host.get());
        outside->setGeometry(10, 10, 200, 30);
        outside->show();
        SettingsDialog* d = openDialog();
        d->setCurrentTab(SettingsDialog::UiTab);
        QTRY_VERIFY(d->tabStrip()->hasFocus());
        QSet<QWidget*> visited;
        // Each of the 30 presses must leave focus on a descendant of the dialog; the set records
        // which widgets got it along the way.
        for (int i = 0; i < 30; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* f = QApplication::focusWidget();
            QVERIFY(f && d->isAncestorOf(f));
            visited << f;
        }
        // The UI tab's controls and the buttons all take their turn.
        QVERIFY(visited.contains(d->uiScaleSlider()));
        QVERIFY(visited.contains(d->fullscreenSwitch()));
        QVERIFY(visited.contains(d->saveButton()));
        // Shift+Tab, the reverse direction, must also keep focus inside the dialog.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(d->isAncestorOf(QApplication::focusWidget()));
    }

    void escapeClosesWithoutSaving() {
        SettingsDialog* d = openDialog();
        QSignalSpy saved(d, &SettingsDialog::saved);
        QSignalSpy closed(d, &ModalLayer::closed);
        d->setCurrentTab(SettingsDialog::UiTab);
        d->uiScaleSlider()->setFocus();
        // Left changes the UI scale in the working copy before Escape, so the test shows that an
        // edited copy is dropped and not saved.
        QTest::keyClick(d->uiScaleSlider(), Qt::Key_Left);
        QTest::keyClick(d->uiScaleSlider(), Qt::Key_Escape);
        QCOMPARE(closed.size(), 1);
        QCOMPARE(saved.size(), 0);
    }

    // The UI tab starts at scale 1.0, shown with two decimals, which is how the value label is
    // found by its text.
    void sliderLabelsShowTheirValues() {
        SettingsDialog* d = openDialog();
        d->setCurrentTab(SettingsDialog::UiTab);
        // Every label in the dialog is scanned, and the last one whose text is 1.00 becomes the
        // scale's value label.
        QLabel* scaleValue = nullptr;
        for (QLabel* l : d->findChildren<QLabel*>())
            if (l->text() == QLatin1String("1.00"))
                scaleValue = l;
        QVERIFY(scaleValue);
        d->uiScaleSlider()->setFocus();
        // Home goes to the bottom of the scale range, 0.75, and the label and the working copy
        // change together.
        QTest::keyClick(d->uiScaleSlider(), Qt::Key_Home);
        QCOMPARE(scaleValue->text(), QStringLiteral("0.75"));
        QCOMPARE(d->workingCopy().uiScale, 0.75);
        // One step right adds 0.05, so the label reads 0.80.
        QTest::keyClick(d->uiScaleSlider(), Qt::Key_Right);
        QCOMPARE(scaleValue->text(), QStringLiteral("0.80"));
        d->setCurrentTab(SettingsDialog::AudioTab);
        // Volumes show as whole percents, so the effects default of 0.35 must appear as a label
        // reading 35 somewhere in the dialog.
        bool found = false;
        for (QLabel* l : d->findChildren<QLabel*>())
            found = found || l->text() == QLatin1String("35"); // effects at 0.35
        QVERIFY(found);
    }

    void fontSizeFromTheList() {
        SettingsDialog* d = openDialog();
        d->setCurrentTab(SettingsDialog::UiTab);
        ChoiceBox* box = d->fontSizeBox();
        // Thirteen choices, one per whole size from 6 to 18; the default 13 is selected.
        QCOMPARE(box->choices().size(), 13);
        QCOMPARE(box->choices().first(), QStringLiteral("6"));
        QCOMPARE(box->choices().last(), QStringLiteral("18"));
        QCOMPARE(box->currentText(), QStringLiteral("13"));
        // The posted layout has to run first, so the click below hits the box where it is shown.
        settle();
        test::clickInView(box);
        QVERIFY(box->isListOpen());
        QVERIFY(test::keepSnapshot(m_host->grab(), QStringLiteral("settings_font_list.png")));
        // The row of "16" is the eleventh (index 10).
        QWidget* list = box->list();
        // List rows are 26 pixels high below a 4-pixel top gap, so row 10 is centred at 4 + 10 ×
        // 26 + 13 = 277; its text is 6 + 10 = 16.
        const int rowH = qRound(26.0);
        QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(list->width() / 2, 4 + 10 * rowH + rowH / 2));
        QVERIFY(!box->isListOpen());
        QCOMPARE(d->workingCopy().fontSize, 16.0);
        // The keys change it without opening the list.
        box->setFocus();
        // Down steps to the next choice, 16 to 17, and changes the working copy without opening
        // the list.
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(d->workingCopy().fontSize, 17.0);
        QVERIFY(!box->isListOpen());
        // Escape closes an open list and leaves the dialog; the next one closes the dialog.
        test::clickInView(box);
        QVERIFY(box->isListOpen());
        // The first Escape goes to the open list and only closes it.
        QTest::keyClick(box->list(), Qt::Key_Escape);
        QVERIFY(!box->isListOpen());
        QVERIFY(!d->isClosed());
        // With the list closed, the second Escape goes to whatever holds focus and closes the
        // dialog.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(d->isClosed());
    }

    void switchesActAtOnce() {
        // Both switches are on in the stored settings, so each click below turns one off.
        m_settings.fullscreen = true;
        m_settings.combineMainCombat = true;
        SettingsDialog* d = openDialog();
        QSignalSpy fullscreen(d, &SettingsDialog::fullscreenChanged);
        QSignalSpy combine(d, &SettingsDialog::combineMainCombatChanged);
        QSignalSpy saved(d, &SettingsDialog::saved);
        showTab(d, SettingsDialog::UiTab);
        QVERIFY(d->fullscreenSwitch()->isChecked());
        // The separate-combat switch shows the inverse of combineMainCombat, so a stored true
        // appears as unchecked with the word Off.
        QCOMPARE(d->separateCombatSwitch()->isChecked(), false);
        QCOMPARE(d->separateCombatSwitch()->stateWord(), QStringLiteral("Off"));
        // A click emits fullscreenChanged right away, carrying the new state false, and does not
        // wait for Save.
        test::clickInView(d->fullscreenSwitch());
        QCOMPARE(fullscreen.size(), 1);
        QCOMPARE(fullscreen.first().first().toBool(), false);
        // Checking separate combat reports combineMainCombat as false, and the switch's word turns
        // to On.
        test::clickInView(d->separateCombatSwitch());
        QCOMPARE(combine.size(), 1);
        QCOMPARE(combine.first().first().toBool(), false); // separate: not combined
        QCOMPARE(d->separateCombatSwitch()->stateWord(), QStringLiteral("On"));
        // Told from outside, the switch follows without reporting back.
        d->setFullscreen(true);
        QVERIFY(d->fullscreenSwitch()->isChecked());
        QCOMPARE(fullscreen.size(), 1);
        test::clickInView(d->closeButton());
        // Switch changes never pass through saved, so closing after them emits nothing.
        QCOMPARE(saved.size(), 0);
    }

    void resetAsksFirst() {
        SettingsDialog* d = openDialog();
        QSignalSpy reset(d, &SettingsDialog::resetLayoutRequested);
        showTab(d, SettingsDialog::UiTab);
        // The reset button only opens a confirm dialog on the host; resetLayoutRequested waits for
        // the answer.
        test::clickInView(child<PillButton>(d, "resetLayoutButton"));
        auto* confirm = m_host->findChild<ConfirmDialog*>();
        QVERIFY(confirm);
        QVERIFY(confirm->isVisible());
        // The confirm dialog sits above the settings dialog on the host's modal stack.
        QCOMPARE(ModalLayer::topmost(m_host.get()), confirm);
        bool titled = false;
        bool asked = false;
        for (QLabel* l : confirm->findChildren<QLabel*>()) {
            titled = titled || l->text() == QLatin1String("Reset UI Layout");
            asked = asked ||
                    l->text() == QLatin1String("This will reset panel positions and locks to the default "
                                               "layout. Continue?");
        }
        QVERIFY(titled && asked);
        QCOMPARE(confirm->cancelButton()->text(), QStringLiteral("Cancel"));
        QCOMPARE(confirm->confirmButton()->text(), QStringLiteral("Reset"));
        QVERIFY(test::keepSnapshot(m_host->grab(), QStringLiteral("settings_reset_confirm.png")));
        // Cancel drops the request without a signal and hands the top of the stack back to the
        // settings dialog.
        test::clickInView(confirm->cancelButton());
        QCOMPARE(reset.size(), 0);
        QCOMPARE(ModalLayer::topmost(m_host.get()), d);

        // The confirm dialog may open through queued events, so the test polls until the settings
        // dialog is no longer topmost.
        test::clickInView(child<PillButton>(d, "resetLayoutButton"));
        QTRY_VERIFY(ModalLayer::topmost(m_host.get()) != d);
        // Taken from the top of the modal stack instead of by findChild, which could return the
        // cancelled dialog if it still exists.
        confirm = qobject_cast<ConfirmDialog*>(ModalLayer::topmost(m_host.get()));
        QVERIFY(confirm);
        // Confirm emits resetLayoutRequested once and closes only the confirm dialog.
        test::clickInView(confirm->confirmButton());
        QCOMPARE(reset.size(), 1);
        // The settings dialog stays open.
        QVERIFY(!d->isClosed());
        QCOMPARE(ModalLayer::topmost(m_host.get()), d);
    }

    void sessionButtonsAndLinks() {
        SettingsDialog* d = openDialog();
        QSignalSpy links(d, &SettingsDialog::linkRequested);
        QSignalSpy quit(d, &SettingsDialog::quitRequested);
        // The first page must be laid out before the link rows are clicked by position.
        settle();
        test::clickInView(child<LinkRow>(d, "websiteLink"));
        test::clickInView(child<LinkRow>(d, "discordLink"));
        test::clickInView(child<LinkRow>(d, "youtubeLink"));
        QCOMPARE(child<LinkRow>(d, "discordLink")->subtitle(), QStringLiteral("Server channel"));
        auto* banner =
            d->page(SettingsDialog::SettingsTab)->findChild<BannerButton*>(QStringLiteral("wishlistBanner"));
        // The banner is at the end of the page, so the scroll area scrolls it into view before the
        // click.
        d->pageScroller(0)->ensureWidgetVisible(banner);
        // The click lands on the centre of the banner's picture.
        QTest::mouseClick(banner, Qt::LeftButton, {}, banner->pictureRect().center().toPoint());
        // Each of the three link rows and the banner emits linkRequested once, in click order,
        // with its own ExternalLink value.
        QCOMPARE(links.size(), 4);
        QCOMPARE(links[0].first().value<ExternalLink>(), ExternalLink::Website);
        QCOMPARE(links[1].first().value<ExternalLink>(), ExternalLink::Discord);
        QCOMPARE(links[2].first().value<ExternalLink>(), ExternalLink::YouTube);
        QCOMPARE(links[3].first().value<ExternalLink>(), ExternalLink::SteamWishlist);
        // Quit emits quitRequested once.
        test::clickInView(child<PillButton>(d, "quitButton"));
        QCOMPARE(quit.size(), 1);

        QSignalSpy reconnect(d, &SettingsDialog::reconnectRequested);
        QSignalSpy closed(d, &ModalLayer::closed);
        // Scrolls the first page back to the top, undoing the scroll to the banner, before the
        // reconnect button is clicked.
        d->pageScroller(0)->verticalScrollBar()->setValue(0);
        test::clickInView(child<PillButton>(d, "reconnectButton"));
        QCOMPARE(reconnect.size(), 1);
        // Closed before the new connection is asked for.
        QCOMPARE(closed.size(), 1);
    }

    void changeServerAndTheServerMenu() {
        // The dialog is opened with a server id that is not the default, so the label below must
        // show the id it was given.
        SettingsDialog* d = openDialog(1.0, QStringLiteral("InHouse_9999_DevIP"));
        QSignalSpy change(d, &SettingsDialog::changeServerRequested);
        showTab(d, SettingsDialog::ServersTab);
        // The label reads Current: followed by the id.
        QCOMPARE(child<QLabel>(d, "currentServer")->text(), QStringLiteral("Current: InHouse_9999_DevIP"));
        // The button only emits changeServerRequested; the server menu is built separately below,
        // the way the owner of that signal would.
        test::clickInView(child<PillButton>(d, "changeServerButton"));
        QCOMPARE(change.size(), 1);

        // Given the same current id, the menu opens above the settings dialog.
        auto* menu = new ServerSelectionDialog(m_host.get(), QStringLiteral("InHouse_9999_DevIP"), 1.0);
        menu->open();
        QCOMPARE(ModalLayer::topmost(m_host.get()), menu);
        QStringList labels;
        for (RadioOption* o : menu->options())
            labels << o->text();
        QCOMPARE(labels, (QStringList{"Live on port 9999 - Live IP", "In House on port 9999 - Dev IP",
                                      "Dev on port 9998 - Live IP", "In House on port 9998 - Dev IP"}));
        // The option that matches the current id, the second one, starts checked.
        QVERIFY(menu->options()[1]->isChecked());
        QVERIFY(menu->cardRect().width() <= 420);
        QVERIFY(test::keepSnapshot(m_host->grab(), QStringLiteral("server_menu.png")));
        QSignalSpy chosen(menu, &ServerSelectionDialog::chosen);
        QSignalSpy cancelled(menu, &ServerSelectionDialog::cancelled);
        // Picking the third option only changes the menu's choice to that option's id.
        test::clickInView(menu->options()[2]);
        QCOMPARE(menu->choice(), QStringLiteral("Dev_9998_LiveIP"));
        QCOMPARE(chosen.size(), 0); // picking only changes the choice
        // Connect emits chosen once, carrying the picked id.
        test::clickInView(menu->connectButton());
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().first().toString(), QStringLiteral("Dev_9998_LiveIP"));
        QCOMPARE(cancelled.size(), 0);
        // The settings dialog learns the new server from outside, and the label follows.
        d->setSelectedEnvironment(QStringLiteral("Dev_9998_LiveIP"));
        QCOMPARE(child<QLabel>(d, "currentServer")->text(), QStringLiteral("Current: Dev_9998_LiveIP"));
        // With the menu gone, the settings dialog is the topmost modal layer again.
        QCOMPARE(ModalLayer::topmost(m_host.get()), d);
    }

    void serverMenuCancelAndUnknownCurrent() {
        // An id that matches no option leaves every radio option unchecked.
        auto* menu = new ServerSelectionDialog(m_host.get(), QStringLiteral("Somewhere_Else"), 1.0);
        menu->open();
        for (RadioOption* o : menu->options())
            QVERIFY(!o->isChecked());
        QSignalSpy chosen(menu, &ServerSelectionDialog::chosen);
        QSignalSpy cancelled(menu, &ServerSelectionDialog::cancelled);
        // Cancel emits cancelled and never chosen.
        test::clickInView(menu->cancelButton());
        QCOMPARE(chosen.size(), 0);
        QCOMPARE(cancelled.size(), 1);

        // A second menu opened with the default id; Escape must cancel it just as the button does.
        menu = new ServerSelectionDialog(m_host.get(), kDefaultEnvironmentId, 1.0);
        menu->open();
        QSignalSpy cancelled2(menu, &ServerSelectionDialog::cancelled);
        QTest::keyClick(menu, Qt::Key_Escape);
        QCOMPARE(cancelled2.size(), 1);
    }

    void aPlaceForTheVoiceControls() {
        SettingsDialog* d = openDialog();
        auto* voice = new QLabel(QStringLiteral("Voice controls"));
        // The caller builds the voice widget; the dialog places it on the Audio page.
        d->setVoiceSection(voice);
        QCOMPARE(d->voiceSection(), voice);
        // The widget is put into a container named voiceSlot, and that container becomes its
        // parent.
        QCOMPARE(voice->parentWidget()->objectName(), QStringLiteral("voiceSlot"));
        QVERIFY(d->page(SettingsDialog::AudioTab)->isAncestorOf(voice));
    }

    // Fifteen rows, three window sizes times five scales, named for example "1024x640 at 1.25".
    void fitsTheWindowAtEveryScale_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<double>("scale");
        for (const QSize size : {QSize(1400, 900), QSize(1920, 1080), QSize(1024, 640)})
            for (double s : {0.75, 1.0, 1.25, 1.5, 1.75})
                QTest::addRow("%dx%d at %.2f", size.width(), size.height(), s) << size << s;
    }
    void fitsTheWindowAtEveryScale() {
        QFETCH(QSize, window);
        QFETCH(double, scale);
        m_host->resize(window);
        SettingsDialog* d = openDialog(scale);
        // The 32-pixel margin holds for every size and scale.
        QVERIFY(QRect(32, 32, window.width() - 64, window.height() - 64).contains(d->cardRect()));
        // The card grows with the scale but no further than 760 × scale, for example 950 at 1.25;
        // a narrow window may make it smaller still.
        QVERIFY(d->cardRect().width() <= qRound(760 * scale));
        for (int tab = 0; tab < 5; ++tab)
            QVERIFY(d->pageScroller(tab)->height() >= qMin(qRound(80 * scale), 460));
        // Snapshots only for the two end scales in the 1400x900 window; arg(scale) names them
        // settings_ui_at_0.75.png and settings_ui_at_1.75.png.
        if (window == QSize(1400, 900) && (scale == 0.75 || scale == 1.75)) {
            showTab(d, SettingsDialog::UiTab);
            QVERIFY(test::keepSnapshot(m_host->grab(), QStringLiteral("settings_ui_at_%1.png").arg(scale)));
        }
        // A resized window keeps the card inside.
        m_host->resize(window.width() - 200, window.height() - 100);
        QVERIFY(QRect(32, 32, m_host->width() - 64, m_host->height() - 64).contains(d->cardRect()));
    }
};

QTEST_MAIN(SettingsDialogTest)
#include "settings_dialog_test.moc"
