// The menus on the real game screen against a real WebSocket server on loopback, with real clicks and
// keys: the Menu button and its entries, Escape, the settings dialog's Save, switches, Reconnect,
// Change Server, Reset UI Layout and Quit, and every UI scale on the default and a full-HD window
// without panels covering each other or the command line.
#include "hud/bottom_orb_hud.h"
#include "hud/quick_cast_row.h"
#include "input/command_line.h"
#include "input/voice_controls.h"
#include "input/voice_remap_dialog.h"
#include "input/voice_settings_section.h"
#include "layout/floating_panel.h"
#include "layout/panel_layout_controller.h"
#include "main_windows/game_root.h"
#include "main_windows/mud_home_page.h"
#include "menus/confirm_dialog.h"
#include "menus/dialog_buttons.h"
#include "menus/dialog_inputs.h"
#include "menus/game_menus.h"
#include "menus/menu_panel.h"
#include "menus/server_selection_dialog.h"
#include "menus/settings_dialog.h"
#include "platform/builtin_fonts.h"
#include "platform/preference_store.h"
#include "platform/url_opener.h"
#include "support/fake_window_manager.h"
#include "support/game_screen_on_loopback.h"
#include "support/manual_timers.h"
#include "support/recording_audio.h"
#include "support/test_env.h"
#include "support/widget_click.h"

#include <QLabel>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QtTest>

using namespace quenlor;

namespace {

// Stands in for the browser launcher: canOpen answers every URL with the allowed flag, and open
// records the URL and reports success, so a test chooses between the launch path and the notice
// path by setting allowed.
class FakeUrlOpener final : public platform::UrlOpener {
  public:
    // Reset to false in init before each test, so help links fail to open unless a test turns this
    // on.
    bool allowed = false;
    // Grows by one entry per open call, so its size counts the launches a test caused.
    QStringList opened;
    bool canOpen(const QString&) const override { return allowed; }
    bool open(const QString& url) override {
        opened << url;
        return true;
    }
};

// A short session as the server would send it: tagged text, an ANSI-coloured exit line, a comm
// line and a status line with one damage ability. startScreen waits for the hp 90 and max_hp 120
// here to show as "90/120" before any test acts, and reconnectAfterTheServerDropped looks for the
// square's name to prove the outputs were emptied.
const char* kScene = "<yellow>Welcome to Quenlor Zerode.</yellow>\n"
                     "<light teal>Greywick Village Square</light teal>\n"
                     "Cracked flagstones ring a dry fountain. Shuttered houses lean over the square, and a "
                     "weathered notice flaps on its nail.\n"
                     "\x1b[32mExits: north, east, south, west\x1b[0m\n"
                     "__COMM__ <light green>Old Maren</light green> says: Mind the woods after dark.\n"
                     "__STATS__ {\"hp\":90,\"max_hp\":120,\"mana\":40,\"max_mana\":60,\"exp\":120,"
                     "\"exp_required\":300,\"abilities\":[{\"name\":\"Slash\",\"cmd\":\"slash\","
                     "\"ability_type\":\"damage\",\"ready\":true}]}\n";

// Maps the widget's top-left corner into the page's coordinates and keeps its size, so a nested
// widget such as the command line can be compared with the panels' geometry.
QRect inPage(QWidget* w, MudHomePage* page) {
    return QRect(w->mapTo(page, QPoint(0, 0)), w->size());
}

// The orb band reports its orb and potion rectangles in its own coordinates; shifting them by the
// band's offset inside the page puts them in the same frame as the command line.
QRectF bandRect(const QRectF& r, MudHomePage* page) {
    return r.translated(page->orbHud()->mapTo(page, QPoint(0, 0)));
}

} // namespace

// Each test builds its own screen through startScreen, or through makeScreen then startScreen, and
// cleanup tears it down, while the fakes below live across tests and are reset in init.
class MenusOnScreenTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Outlives the screen: the focus keeper may run on one of its timers.
    test::ManualTimers m_keeperTimers;
    // Owns the screen; the four pointers after it borrow from it, are set in makeScreen and are
    // nulled in cleanup before the screen is destroyed.
    std::unique_ptr<test::GameScreenOnLoopback> m_screen;
    test::LoopbackServer* m_server = nullptr;
    platform::PreferenceStore* m_store = nullptr;
    // Borrowed view of m_audioOwner, handed to the screen as its audio service; cleanup destroys
    // the screen before the owner so the screen never holds a dead factory.
    test::RecordingFactory* m_audio = nullptr;
    std::unique_ptr<test::RecordingFactory> m_audioOwner;
    // Records each window-manager request as a string such as "fullscreen:0" or "close", checked
    // in order by switchesActAtOnce and quitClosesTheWindowAndEnds.
    test::FakeWindowManager m_windows;
    FakeUrlOpener m_urls;
    GameRoot* m_root = nullptr;
    MudHomePage* m_page = nullptr;
    // Exit codes passed to the page's exit handler; makeScreen routes Quit here so the test
    // process keeps running.
    QList<int> m_exits;

    // Everything the server received, minus sentinel lines and the map_ui request; the client's
    // "__CLIENT__ WINDOWS" greeting stays, so a count of it tells how many times the client
    // connected.
    QStringList sent() const {
        QStringList out = m_server->received();
        out.removeIf(&test::GameScreenOnLoopback::isSentinel);
        out.removeAll(QStringLiteral("map_ui\n"));
        return out;
    }
    GameMenus& menus() { return m_page->menus(); }

    // The game root with the screen, its loopback server and a fresh preference file; not yet shown.
    void makeScreen(QSize size = QSize(1400, 900)) {
        // A fresh recording audio factory per screen, so volume checks see only this screen's
        // calls.
        m_audioOwner = std::make_unique<test::RecordingFactory>();
        m_audio = m_audioOwner.get();
        test::GameScreenOnLoopback::Options options;
        options.size = size;
        options.inGameRoot = true;
        options.services.audio = m_audio;
        options.services.windowManager = &m_windows;
        options.services.urlOpener = &m_urls;
        // Deleting the preference file first makes each screen start from defaults, which the
        // volume test relies on when it reads sfxVolume as 0.35 and finds musicVolume absent
        // before Save.
        QFile::remove(m_dir.filePath(QStringLiteral("prefs.json")));
        m_screen = std::make_unique<test::GameScreenOnLoopback>(m_dir.filePath(QStringLiteral("prefs.json")),
                                                                options);
        m_server = &m_screen->server();
        m_store = &m_screen->store();
        m_root = m_screen->root();
        m_page = &m_screen->page();
        // Quit would otherwise end the process; the handler only records the code.
        m_page->setExitHandler([this](int code) { m_exits << code; });
    }

    // Builds the screen only when none exists, so a test that called makeScreen to set up its
    // environment first keeps that screen; the size argument is then ignored. After start it sends
    // the scene and waits for connection, the hp text, the fade and the keyboard on the command
    // line, in that order, before the test acts.
    void startScreen(QSize size = QSize(1400, 900)) {
        if (!m_screen)
            makeScreen(size);
        QVERIFY(m_screen->start());
        m_server->sendToLast(QString::fromLatin1(kScene));
        QTRY_VERIFY(m_page->state().session().connected());
        QTRY_COMPARE_WITH_TIMEOUT(m_page->orbHud()->state().orbs.hpText, QStringLiteral("90/120"), 10000);
        // The screen has faded in over the logo.
        QTRY_COMPARE_WITH_TIMEOUT(m_root->screenOpacity(), 1.0, 10000);
        QTRY_VERIFY(m_page->commandLine()->hasFocus());
    }

    // Scans the quick-cast layout for the button of Menu kind; if several matched, the last would
    // be clicked, and none fails the test.
    void clickMenuButton() {
        QuickCastRow* row = m_page->quickCastRow();
        int menu = -1;
        for (int i = 0; i < row->layout().buttons.size(); ++i)
            if (row->layout().buttons[i].kind == QuickCastSlot::Kind::Menu)
                menu = i;
        QVERIFY(menu >= 0);
        QTest::mouseClick(row, Qt::LeftButton, {}, row->buttonRect(menu).center().toPoint());
    }

    // Searches only the topmost open menu panel by exact label, so an entry in a submenu needs its
    // parent entry clicked first, as Help before Website.
    void clickEntry(const QString& label) {
        MenuPanel* top = menus().mainMenu().topPanel();
        QVERIFY(top);
        for (int i = 0; i < top->entries().size(); ++i)
            if (top->entries()[i].label == label) {
                QTest::mouseClick(top, Qt::LeftButton, {}, top->entryRect(i).center().toPoint());
                return;
            }
        QFAIL(qPrintable(QStringLiteral("no entry ") + label));
    }

    // Escape is pressed with the command line focused, which opens the settings; the result is
    // null if no dialog opened, so callers verify it before use.
    SettingsDialog* openSettingsWithEscape() {
        m_page->commandLine()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        return menus().settingsDialog();
    }

    // Sets the UI scale through the dialog, as the player does, and waits for the new screen.
    void setScaleByDialog(double scale) {
        SettingsDialog* d = openSettingsWithEscape();
        QVERIFY(d);
        d->setCurrentTab(SettingsDialog::UiTab);
        StepSlider* slider = d->uiScaleSlider();
        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_Home);
        const int steps = int(std::lround((scale - 0.75) / 0.05));
        for (int i = 0; i < steps; ++i)
            QTest::keyClick(slider, Qt::Key_Right);
        QCOMPARE(d->workingCopy().uiScale, scale);
        test::clickInView(d->saveButton());
        QCOMPARE(m_page->state().settings().uiScale, scale);
        // Forces the layout to settle at the new scale before any geometry is measured.
        m_page->rebuildNow();
    }

    // Fails with a message naming the place and the two parts when any visible panels overlap each
    // other, a panel overlaps the command line, the orbs or potions overlap it, or the main output
    // or command line shrink below their minimum sizes.
    void checkNothingCovers(const QString& where) {
        QList<std::pair<QString, QRect>> panels;
        for (PanelId id : kPanelOrder)
            if (m_page->panel(id)->isVisible())
                panels.append({panelIdName(id), m_page->panel(id)->geometry()});
        const QRect line = inPage(m_page->commandLine(), m_page);
        for (int i = 0; i < panels.size(); ++i) {
            // Starting j after i checks each unordered pair of panels once.
            for (int j = i + 1; j < panels.size(); ++j)
                QVERIFY2(
                    !panels[i].second.intersects(panels[j].second),
                    qPrintable(
                        QStringLiteral("%1: %2 covers %3").arg(where, panels[i].first, panels[j].first)));
            QVERIFY2(
                !panels[i].second.intersects(line),
                qPrintable(QStringLiteral("%1: %2 covers the command line").arg(where, panels[i].first)));
        }
        BottomOrbHud* band = m_page->orbHud();
        const QRectF lineF(line);
        // The band rectangles are fractional and the command line's integer; shrinking each band
        // rectangle by half a pixel on every side lets rounding at a shared edge pass while any
        // real overlap still fails.
        for (const auto& [name, r] : {std::pair{QStringLiteral("health orb"), band->healthOrbRect()},
                                      std::pair{QStringLiteral("mana orb"), band->manaOrbRect()},
                                      std::pair{QStringLiteral("potions"), band->potionPanelRect()}})
            QVERIFY2(!bandRect(r, m_page).adjusted(0.5, 0.5, -0.5, -0.5).intersects(lineF),
                     qPrintable(QStringLiteral("%1: the %2 covers the command line").arg(where, name)));
        // The main output keeps room to read: a third of the window or more, and at least 260 high.
        const QRect main = m_page->panel(PanelId::Main)->geometry();
        // For the default 1400-wide window this asks at least 420 pixels for the main output and
        // 466 for the command line.
        QVERIFY2(main.width() >= m_page->width() * 0.3, qPrintable(where));
        QVERIFY(main.height() >= 260);
        QVERIFY(line.width() >= m_page->width() / 3);
    }

  private slots:
    // Runs once: user folders are redirected away from the real ones and an asset pack is seeded
    // before any screen is made.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        test::isolateUserFolders();
        test::seedInstalledAssetPack();
        // The game's own faces, as the client's entry registers them.
        registerBuiltinFonts();
    }

    // The fakes are members shared by every test, so their records and the URL permission are
    // cleared before each one.
    void init() {
        m_windows.calls.clear();
        m_urls.allowed = false;
        m_urls.opened.clear();
        m_exits.clear();
    }

    // Order matters: pointers into the screen are dropped, then the screen, then the audio factory
    // it used. The two server URL variables set by the change-server test are removed so they
    // cannot steer later screens.
    void cleanup() {
        m_root = nullptr;
        m_page = nullptr;
        m_store = nullptr;
        m_server = nullptr;
        m_screen.reset();
        m_audioOwner.reset();
        qunsetenv("QUENLOR_SERVER_URL_Live_9999_LiveIP");
        qunsetenv("QUENLOR_SERVER_URL_Dev_9998_LiveIP");
    }

    void theMenuButtonOpensTheMenuAndAnEntrySends() {
        startScreen();
        clickMenuButton();
        QCOMPARE(menus().mainMenu().depth(), 1);
        MenuPanel* main = menus().mainMenu().topPanel();
        // It rises above the Menu button and lies inside the window.
        QVERIFY(QRectF(8, 8, 1400 - 16, 900 - 16).contains(main->panelRect()));
        QVERIFY(main->panelRect().bottom() < inPage(m_page->quickCastRow(), m_page).bottom());
        QTRY_VERIFY(main->hasFocus());
        QVERIFY(test::keepSnapshot(m_root->grab(), QStringLiteral("screen_menu_main.png")));
        clickEntry(QStringLiteral("Camp"));
        QVERIFY(test::keepSnapshot(m_root->grab(), QStringLiteral("screen_menu_camp.png")));
        // An entry inside the Camp submenu; choosing it closes every menu level and sends its
        // command.
        clickEntry(QStringLiteral("Spin 500"));
        QCOMPARE(menus().mainMenu().depth(), 0);
        QTRY_VERIFY(sent().contains(QStringLiteral("spin 500\n")));
        // Sent as a typed command is: echoed in the main output and remembered.
        QVERIFY(test::mainOutputContains(m_page->state(), QStringLiteral("> spin 500")));
        QTRY_VERIFY(m_page->commandLine()->hasFocus());
        // A click outside closes the menu and sends nothing.
        clickMenuButton();
        QTest::mouseClick(menus().mainMenu().topPanel(), Qt::LeftButton, {}, QPoint(300, 300));
        QCOMPARE(menus().mainMenu().depth(), 0);
        QTRY_VERIFY(m_page->commandLine()->hasFocus());
    }

    // With opening refused the Website entry leaves a notice in the main output; once allowed, the
    // Discord entry results in exactly one open call.
    void helpPagesOpenInTheBrowserOrLeaveANotice() {
        startScreen();
        clickMenuButton();
        clickEntry(QStringLiteral("Help"));
        clickEntry(QStringLiteral("Website"));
        QCOMPARE(menus().mainMenu().depth(), 0);
        QTRY_VERIFY(test::mainOutputContains(m_page->state(), QStringLiteral("Could not launch help URL.")));
        m_urls.allowed = true;
        clickMenuButton();
        clickEntry(QStringLiteral("Help"));
        clickEntry(QStringLiteral("Discord"));
        QCOMPARE(m_urls.opened.size(), 1);
    }

    void escapeOpensAndClosesTheSettings() {
        startScreen();
        SettingsDialog* d = openSettingsWithEscape();
        QVERIFY(d);
        QVERIFY(menus().menuOpen());
        QTRY_VERIFY(menus().ownsWidget(QApplication::focusWidget()));
        // Five tabs, numbered 0 to 4, are each shown and kept as a snapshot.
        for (int tab = 0; tab < 5; ++tab) {
            d->setCurrentTab(tab);
            QTRY_VERIFY(d->pageScroller(tab)->isVisible());
            QVERIFY(test::keepSnapshot(m_root->grab(), QStringLiteral("screen_settings_tab%1.png").arg(tab)));
        }
        // The newest lines of the main output lie under the Servers tab's empty lower part: none of
        // their text may show through the card there.
        d->setCurrentTab(SettingsDialog::ServersTab);
        QTRY_VERIFY(d->pageScroller(SettingsDialog::ServersTab)->isVisible());
        const QImage shot = m_root->grab().toImage();
        const QRect page = inPage(d->pageScroller(SettingsDialog::ServersTab), m_page);
        const QRect main = m_page->panel(PanelId::Main)->geometry();
        // The bottom 80 pixels of the main output, where its newest lines are, clipped to the
        // Servers page; the size check makes sure the test samples a real area rather than passing
        // on an empty one.
        const QRect under = page.intersected(QRect(main.left(), main.bottom() - 80, main.width(), 80));
        QVERIFY(under.width() > 100 && under.height() > 40);
        int bright = 0;
        for (int y = under.top(); y <= under.bottom(); ++y)
            for (int x = under.left(); x <= under.right(); ++x)
                bright += qGray(shot.pixel(x, y)) > 150;
        QCOMPARE(bright, 0);
        // The focus keeper leaves the keyboard with the dialog: its 3 s brought forward.
        m_page->state().setCommandRefocusTimer(m_keeperTimers.factory()());
        m_page->state().restartCommandRefocusTimer();
        m_keeperTimers.advance(MudHomePageState::kCommandRefocusMs);
        QVERIFY(menus().ownsWidget(QApplication::focusWidget()));
        // Keys typed in the dialog stay there: F5 sends nothing.
        const int before = int(sent().size());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
        // sentSoFar is proven complete by a sentinel, so this absence check cannot pass merely
        // because the server had not yet received the line.
        QVERIFY(!m_screen->sentSoFar().contains(QStringLiteral("score\n")));
        QCOMPARE(int(sent().size()), before);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!menus().menuOpen());
        QTRY_VERIFY(m_page->commandLine()->hasFocus());
        // And the menu closes on Escape too, without opening the settings.
        clickMenuButton();
        QTRY_VERIFY(menus().mainMenu().topPanel()->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(menus().mainMenu().depth(), 0);
        QVERIFY(!menus().menuOpen());
    }

    // One Escape closes exactly the topmost layer, wherever the keyboard is, and the same stroke never
    // opens the settings again; the keyboard goes to the layer now on top, or to the command line.
    void escapeClosesOneLayerWhereverTheKeyboardIs() {
        startScreen();
        QWindow* window = m_root->windowHandle();
        // Keys go to the window rather than a widget, so Escape reaches whatever currently has the
        // keyboard, as a real key press would.
        const auto escape = [window] { QTest::keyClick(window, Qt::Key_Escape); };
        CommandLine* line = m_page->commandLine();

        // The dialog open, the keyboard on the command line under it.
        escape();
        QVERIFY(menus().menuOpen());
        line->setFocus();
        escape();
        QVERIFY(!menus().anyLayerOpen());
        QTRY_VERIFY(line->hasFocus());

        // Two menus, the keyboard outside them: the submenu closes, the main menu takes the keys.
        clickMenuButton();
        clickEntry(QStringLiteral("Camp"));
        QCOMPARE(menus().mainMenu().depth(), 2);
        // The first open panel is the main menu, kept to check that it takes the keyboard once the
        // submenu closes.
        MenuPanel* main = menus().mainMenu().openPanels().first();
        line->setFocus();
        escape();
        QCOMPARE(menus().mainMenu().depth(), 1);
        // menuOpen is false here though the main menu still shows, so anyLayerOpen is the check
        // that every layer is gone.
        QVERIFY(!menus().menuOpen());
        QTRY_VERIFY(main->hasFocus());
        escape();
        QCOMPARE(menus().mainMenu().depth(), 0);
        QVERIFY(!menus().anyLayerOpen());
        QTRY_VERIFY(line->hasFocus());

        // The push-key capture: Escape cancels it and the dialog has the keyboard again.
        escape();
        SettingsDialog* d = menus().settingsDialog();
        QVERIFY(d);
        d->setCurrentTab(SettingsDialog::AudioTab);
        auto* voice = d->findChild<VoiceSettingsSection*>();
        QVERIFY(voice);
        test::clickInView(voice->remapButton());
        QVERIFY(voice->remapDialog());
        QTRY_VERIFY(voice->remapDialog()->listening());
        escape();
        QTRY_VERIFY(!voice->remapDialog());
        QVERIFY(menus().menuOpen());
        QVERIFY(menus().ownsWidget(QApplication::focusWidget()));
        escape();
        QVERIFY(!menus().anyLayerOpen());
        QTRY_VERIFY(line->hasFocus());
    }

    // A settings change is tried twice: Save stores it, writes it to the preference file and sets
    // the music player; a change followed by Close is discarded.
    void savingAVolumeStoresItAndSetsThePlayers() {
        startScreen();
        clickMenuButton();
        clickEntry(QStringLiteral("Settings"));
        SettingsDialog* d = menus().settingsDialog();
        QVERIFY(d);
        QCOMPARE(menus().mainMenu().depth(), 0);
        d->setCurrentTab(SettingsDialog::AudioTab);
        QTRY_VERIFY(d->pageScroller(SettingsDialog::AudioTab)->isVisible());
        StepSlider* music = d->musicSlider();
        // The knob at step 16 is expected to give a music volume of 0.8.
        QTest::mouseClick(music, Qt::LeftButton, {}, music->knobCentre(16).toPoint());
        // Nothing changes before Save.
        QVERIFY(!m_store->contains(QStringLiteral("musicVolume")));
        test::clickInView(d->saveButton());
        QCOMPARE(m_store->getDouble(QStringLiteral("musicVolume")), std::optional<double>(0.8));
        QCOMPARE(m_page->state().settings().audio.musicVolume, 0.8);
        QVERIFY(!m_audio->music().volumes.isEmpty());
        QCOMPARE(m_audio->music().volumes.last(), 0.8);
        // Every other key is written with it; the two that store themselves are not.
        QCOMPARE(m_store->getDouble(QStringLiteral("sfxVolume")), std::optional<double>(0.35));
        QVERIFY(!m_store->contains(QStringLiteral("selectedEnvironment")));
        QTRY_VERIFY(m_page->commandLine()->hasFocus());
        // Moving it and pressing Close leaves it.
        d = openSettingsWithEscape();
        d->setCurrentTab(SettingsDialog::AudioTab);
        QTRY_VERIFY(d->pageScroller(SettingsDialog::AudioTab)->isVisible());
        QTest::mouseClick(d->musicSlider(), Qt::LeftButton, {}, d->musicSlider()->knobCentre(2).toPoint());
        test::clickInView(d->closeButton());
        QCOMPARE(m_page->state().settings().audio.musicVolume, 0.8);
        QCOMPARE(m_audio->music().volumes.last(), 0.8);
    }

    // After the server drops the connection, the greeting count is taken before Reconnect so the
    // test can demand exactly one new greeting and a second connection.
    void reconnectAfterTheServerDropped() {
        startScreen();
        m_server->closeLast();
        QTRY_VERIFY(!m_page->state().session().connected());
        SettingsDialog* d = openSettingsWithEscape();
        QVERIFY(d);
        const int hellos = int(m_server->received().count(QStringLiteral("__CLIENT__ WINDOWS")));
        test::clickInView(d->findChild<PillButton*>(QStringLiteral("reconnectButton")));
        QVERIFY(!menus().menuOpen());
        QTRY_COMPARE(m_server->connectionCount(), 2);
        QTRY_COMPARE(int(m_server->received().count(QStringLiteral("__CLIENT__ WINDOWS"))), hellos + 1);
        // A reconnect starts with empty outputs.
        QVERIFY(!test::mainOutputContains(m_page->state(), QStringLiteral("Greywick Village Square")));
        m_server->sendToLast(QString::fromLatin1(kScene));
        QTRY_VERIFY(m_page->state().session().connected());
    }

    // A second loopback server plays the Dev environment. The screen is made first, the
    // environment URLs are pointed at the two servers, then it is started, and cleanup removes
    // those variables.
    void changeServerDialsTheOtherEnvironment() {
        test::LoopbackServer dev;
        makeScreen();
        qunsetenv("QUENLOR_SERVER_URL");
        qputenv("QUENLOR_SERVER_URL_Live_9999_LiveIP", m_server->url().toString().toUtf8());
        qputenv("QUENLOR_SERVER_URL_Dev_9998_LiveIP", dev.url().toString().toUtf8());
        startScreen();
        SettingsDialog* d = openSettingsWithEscape();
        d->setCurrentTab(SettingsDialog::ServersTab);
        QTRY_VERIFY(d->pageScroller(SettingsDialog::ServersTab)->isVisible());
        test::clickInView(d->findChild<PillButton*>(QStringLiteral("changeServerButton")));
        ServerSelectionDialog* choose = menus().serverDialog();
        QVERIFY(choose);
        // Option 0, the environment in use, is preselected when the dialog opens.
        QVERIFY(choose->options()[0]->isChecked());
        QVERIFY(test::keepSnapshot(m_root->grab(), QStringLiteral("screen_server_menu.png")));
        test::clickInView(choose->options()[2]); // "Dev on port 9998 - Live IP"
        test::clickInView(choose->connectButton());
        QTRY_VERIFY_WITH_TIMEOUT(dev.received().contains(QStringLiteral("__CLIENT__ WINDOWS")), 10000);
        QCOMPARE(m_page->state().session().selectedEnvironment(), QStringLiteral("Dev_9998_LiveIP"));
        QCOMPARE(m_store->getString(QStringLiteral("selectedEnvironment")),
                 std::optional<QString>(QStringLiteral("Dev_9998_LiveIP")));
        QCOMPARE(d->findChild<QLabel*>(QStringLiteral("currentServer"))->text(),
                 QStringLiteral("Current: Dev_9998_LiveIP"));
        // The same environment again does not reconnect.
        test::clickInView(d->findChild<PillButton*>(QStringLiteral("changeServerButton")));
        test::clickInView(menus().serverDialog()->connectButton());
        // A line sent after the click arrives on the connection that was there.
        const QString sentinel = QStringLiteral("after the same server\n");
        // The sentinel line reaching dev while dev still counts one connection and one greeting
        // shows that choosing the same environment again left the connection alone.
        QVERIFY(m_page->state().session().sendRawLine(sentinel));
        QTRY_VERIFY(dev.received().contains(sentinel));
        QCOMPARE(dev.connectionCount(), 1);
        QCOMPARE(int(dev.received().count(QStringLiteral("__CLIENT__ WINDOWS"))), 1);
    }

    // The switches take effect and are stored at once, without Save. The first fullscreen click
    // stores false and the window manager gets the windowed sequence in exactly this order; the
    // second stores true.
    void switchesActAtOnce() {
        startScreen();
        SettingsDialog* d = openSettingsWithEscape();
        d->setCurrentTab(SettingsDialog::UiTab);
        QTRY_VERIFY(d->pageScroller(SettingsDialog::UiTab)->isVisible());
        m_windows.calls.clear();
        test::clickInView(d->fullscreenSwitch());
        QCOMPARE(m_store->getBool(QStringLiteral("ui_fullscreen")), std::optional<bool>(false));
        QCOMPARE(m_windows.calls, (QStringList{"fullscreen:0", "resizable:1", "skipTaskbar:0",
                                               "size:1400x900", "center", "show", "focus"}));
        test::clickInView(d->fullscreenSwitch());
        QCOMPARE(m_windows.calls.last(), QStringLiteral("fullscreen:1"));
        QCOMPARE(m_store->getBool(QStringLiteral("ui_fullscreen")), std::optional<bool>(true));

        // The combat panel starts hidden; the switch stores combining as false and the panel
        // appears, then the layout is checked for overlaps with the extra panel.
        QVERIFY(!m_page->panel(PanelId::Combat)->isVisible());
        test::clickInView(d->separateCombatSwitch());
        QCOMPARE(m_store->getBool(QStringLiteral("ui_combine_main_combat")), std::optional<bool>(false));
        // Kept even though the dialog is closed without Save.
        test::clickInView(d->closeButton());
        QTRY_VERIFY(m_page->panel(PanelId::Combat)->isVisible());
        m_page->rebuildNow();
        checkNothingCovers(QStringLiteral("combat apart"));
        QVERIFY(test::keepSnapshot(m_root->grab(), QStringLiteral("screen_combat_apart.png")));
    }

    // Locking the communication panel writes a preference key; after confirming the reset, the key
    // is gone, the layout itself reports the panel locked, the layout version stored is 5, and the
    // settings dialog stays open.
    void resetLayoutAfterAConfirmation() {
        startScreen();
        m_page->panelLayout().toggleLock(PanelId::Communication);
        QVERIFY(m_store->contains(QStringLiteral("ui_panel_lock_communication")));
        SettingsDialog* d = openSettingsWithEscape();
        d->setCurrentTab(SettingsDialog::UiTab);
        QTRY_VERIFY(d->pageScroller(SettingsDialog::UiTab)->isVisible());
        test::clickInView(d->findChild<PillButton*>(QStringLiteral("resetLayoutButton")));
        // The confirmation is the topmost modal layer on the page; a cast to ConfirmDialog that
        // fails gives null and fails the check.
        auto* confirm = qobject_cast<ConfirmDialog*>(ModalLayer::topmost(m_page));
        QVERIFY(confirm);
        test::clickInView(confirm->confirmButton());
        QVERIFY(!m_store->contains(QStringLiteral("ui_panel_lock_communication")));
        QVERIFY(m_page->panelLayout().layout().isLocked(PanelId::Communication));
        QCOMPARE(m_store->getInt(QStringLiteral("ui_panel_layout_version")), std::optional<qint64>(5));
        QVERIFY(menus().menuOpen());
    }

    // Quit asks the window manager to close then destroy the window and hands exit code 0 to the
    // handler, once.
    void quitClosesTheWindowAndEnds() {
        startScreen();
        SettingsDialog* d = openSettingsWithEscape();
        m_windows.calls.clear();
        test::clickInView(d->findChild<PillButton*>(QStringLiteral("quitButton")));
        QCOMPARE(m_windows.calls, (QStringList{"close", "destroy"}));
        QCOMPARE(m_exits, QList<int>{0});
    }

    void everyScaleKeepsPanelsApart_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1400x900") << QSize(1400, 900);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }
    // All five scales run in sequence on one screen, each checked for overlaps; snapshots are kept
    // only for three scales on the default size. Returning to 1.0 after 1.75 checks that a scale
    // gives the same clean layout however it was reached.
    void everyScaleKeepsPanelsApart() {
        QFETCH(QSize, size);
        startScreen(size);
        for (double scale : {0.75, 1.0, 1.25, 1.5, 1.75}) {
            setScaleByDialog(scale);
            const QString where =
                QStringLiteral("%1x%2 at %3").arg(size.width()).arg(size.height()).arg(scale);
            checkNothingCovers(where);
            if (size == QSize(1400, 900) && (scale == 0.75 || scale == 1.0 || scale == 1.75))
                QVERIFY(test::keepSnapshot(m_root->grab(), QStringLiteral("screen_scale_%1.png").arg(scale)));
        }
        // Back and forth: the same result for the same scale.
        setScaleByDialog(1.0);
        checkNothingCovers(QStringLiteral("back to 1"));
    }
};

// Creates the application object the widgets need and runs every private slot as a test; the moc
// include follows because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(MenusOnScreenTest)
#include "menus_on_screen_test.moc"
