// The game screen's menus as one unit over a host window: Escape opens and closes the settings
// dialog, the main menu's Settings entry opens it, the web pages leave a notice when they cannot be
// opened, the server menu opens over the dialog, and the keyboard comes back once all is closed.
#include "menus/dialog_buttons.h"
#include "menus/game_menus.h"
#include "menus/layer_stack.h"
#include "menus/menu_panel.h"
#include "menus/server_selection_dialog.h"
#include "menus/settings_dialog.h"
#include "platform/builtin_fonts.h"
#include "platform/url_opener.h"
#include "support/menu_host.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

using namespace quenlor;
using quenlor::test::entryIndex;

namespace {

// Refuses every URL, so each web link in the menus takes its failure path and reports through the
// notice callback.
class BlockedUrlOpener final : public platform::UrlOpener {
  public:
    bool canOpen(const QString&) const override { return false; }
    bool open(const QString&) override { return false; }
};

} // namespace

class GameMenusTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> m_host;
    // Filled in by showMenuHost; it is the widget that the allLayersClosed connection in init
    // gives focus back to.
    QLineEdit* m_line = nullptr;
    BlockedUrlOpener m_opener;
    // Every notice line GameMenus reports, in order; it is cleared for each test.
    QStringList m_notices;
    std::unique_ptr<GameMenus> m_menus;
    // Returned by the provider lambda whenever the menus ask, so a test must edit it before the
    // call that should see the change.
    GameMenus::Context m_context;

    // Clicks the centre of the labelled entry in the topmost main-menu panel. A failed QVERIFY
    // here returns only from this helper, so the calling test carries on to its next check.
    void clickEntry(const QString& label) {
        MenuPanel* top = m_menus->mainMenu().topPanel();
        QVERIFY(top);
        const int i = entryIndex(top, label);
        QVERIFY(i >= 0);
        QTest::mouseClick(top, Qt::LeftButton, {}, top->entryRect(i).center().toPoint());
    }

  private slots:
    // Registers the bundled fonts once, before any menu is built.
    void initTestCase() { registerBuiltinFonts(); }

    // Each test gets a new host and a new GameMenus. m_context is reset before the provider is
    // installed, so no test sees another test's values.
    void init() {
        QVERIFY(test::showMenuHost(m_host, m_line));
        m_notices.clear();
        m_context = {};
        m_menus = std::make_unique<GameMenus>(m_host.get(), &m_opener,
                                              [this](const QString& line) { m_notices << line; });
        m_menus->setContextProvider([this] { return m_context; });
        // The focus checks in the tests depend on this connection, because GameMenus only signals
        // that the last layer closed.
        connect(m_menus.get(), &GameMenus::allLayersClosed, m_line, [this] { m_line->setFocus(); });
    }
    void cleanup() {
        // The menus are destroyed first, while the host they were built over still exists.
        m_menus.reset();
        m_host.reset();
    }

    // Setting musicVolume before Escape shows that the dialog's working copy is taken from the
    // context when the dialog opens. The QTRY macros keep polling the event loop, because focus
    // can change only after it runs.
    void escapeOpensAndClosesTheDialog() {
        QSignalSpy closed(m_menus.get(), &GameMenus::allLayersClosed);
        m_context.settings.audio.musicVolume = 0.25;
        m_menus->escapePressed();
        QVERIFY(m_menus->menuOpen());
        SettingsDialog* dialog = m_menus->settingsDialog();
        QCOMPARE(dialog->workingCopy().musicVolume, 0.25);
        QTRY_VERIFY(m_menus->ownsWidget(QApplication::focusWidget()));
        m_menus->escapePressed();
        QVERIFY(!m_menus->menuOpen());
        QTRY_COMPARE(closed.size(), 1);
        QTRY_VERIFY(m_line->hasFocus());
        // The same through the settings entry point: it toggles.
        m_menus->showSettingsMenu();
        QVERIFY(m_menus->menuOpen());
        m_menus->showSettingsMenu();
        QVERIFY(!m_menus->menuOpen());
    }

    // The menu is anchored to a 56 by 56 rect at host point (1180, 790), and its panel's left edge
    // follows that x. Escape pops one panel level at a time, and menuOpen stays false throughout,
    // so it does not count main-menu panels.
    void escapeClosesAMenuBeforeAnything() {
        QVERIFY(m_menus->openMainMenu(QRect(m_host->mapToGlobal(QPoint(1180, 790)), QSize(56, 56))));
        QCOMPARE(m_menus->mainMenu().topPanel()->panelRect().left(), 1180.0);
        clickEntry(QStringLiteral("Camp"));
        QCOMPARE(m_menus->mainMenu().depth(), 2);
        m_menus->escapePressed();
        QCOMPARE(m_menus->mainMenu().depth(), 1);
        QVERIFY(!m_menus->menuOpen());
        m_menus->escapePressed();
        QCOMPARE(m_menus->mainMenu().depth(), 0);
        QVERIFY(!m_menus->menuOpen());
        QTRY_VERIFY(m_line->hasFocus());
    }

    // Choosing Settings closes the whole main menu and opens the dialog with the context's uiScale
    // of 1.25 as the topmost modal layer.
    void settingsEntryOpensTheDialog() {
        m_context.uiScale = 1.25;
        m_menus->openMainMenu(QRect(m_host->mapToGlobal(QPoint(1180, 790)), QSize(56, 56)));
        QCOMPARE(m_menus->mainMenu().topPanel()->panelRect().width(), 200.0);
        clickEntry(QStringLiteral("Settings"));
        QCOMPARE(m_menus->mainMenu().depth(), 0);
        QVERIFY(m_menus->menuOpen());
        QCOMPARE(m_menus->settingsDialog()->uiScale(), 1.25);
        QCOMPARE(ModalLayer::topmost(m_host.get()), m_menus->settingsDialog());
    }

    // With the blocked opener, Website closes the menu, leaves one notice and emits no
    // commandChosen. The YouTube link row in the settings dialog then leaves its own notice the
    // same way.
    void aPageThatCannotOpenLeavesANotice() {
        QSignalSpy sent(m_menus.get(), &GameMenus::commandChosen);
        m_menus->openMainMenu(QRect(m_host->mapToGlobal(QPoint(1180, 790)), QSize(56, 56)));
        clickEntry(QStringLiteral("Help"));
        clickEntry(QStringLiteral("Website"));
        QCOMPARE(m_menus->mainMenu().depth(), 0);
        QCOMPARE(m_notices, QStringList{QStringLiteral("Could not launch help URL.")});
        QCOMPARE(sent.size(), 0);
        m_menus->showSettingsMenu();
        auto* youtube = m_menus->settingsDialog()->findChild<LinkRow*>(QStringLiteral("youtubeLink"));
        QTest::mouseClick(youtube, Qt::LeftButton, {}, youtube->rect().center());
        QCOMPARE(m_notices.last(), QStringLiteral("Could not launch YouTube URL."));
    }

    // QTRY waits for the Servers tab's button to exist and show. Raising the settings dialog
    // leaves the server dialog topmost, and restack puts it after the settings dialog among the
    // host's children. Picking the second option and connecting emits serverChosen once.
    void changeServerOverTheDialog() {
        m_context.environment = QStringLiteral("Live_9999_LiveIP");
        QSignalSpy chosen(m_menus.get(), &GameMenus::serverChosen);
        m_menus->showSettingsMenu();
        SettingsDialog* dialog = m_menus->settingsDialog();
        dialog->setCurrentTab(SettingsDialog::ServersTab);
        PillButton* change = nullptr;
        QTRY_VERIFY((change = dialog->findChild<PillButton*>(QStringLiteral("changeServerButton"))) &&
                    change->isVisible());
        QTest::mouseClick(change, Qt::LeftButton, {}, change->rect().center());
        ServerSelectionDialog* menu = m_menus->serverDialog();
        QVERIFY(menu);
        QCOMPARE(ModalLayer::topmost(m_host.get()), menu);
        // Raising the dialog underneath changes neither which is on top nor, after a restack, the order.
        dialog->raise();
        QCOMPARE(ModalLayer::topmost(m_host.get()), menu);
        LayerStack::of(m_host.get())->restack();
        QVERIFY(m_host->children().indexOf(menu) > m_host->children().indexOf(dialog));
        QTest::mouseClick(menu->options()[1], Qt::LeftButton, {}, menu->options()[1]->rect().center());
        QTest::mouseClick(menu->connectButton(), Qt::LeftButton, {}, menu->connectButton()->rect().center());
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().first().toString(), QStringLiteral("InHouse_9999_DevIP"));
        // The game screen switched; the dialog follows.
        m_context.environment = QStringLiteral("InHouse_9999_DevIP");
        // Re-reads the context, so the label shows the new environment and the settings dialog is
        // topmost again.
        m_menus->refreshDialog();
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("currentServer"))->text(),
                 QStringLiteral("Current: InHouse_9999_DevIP"));
        QCOMPARE(ModalLayer::topmost(m_host.get()), dialog);
        // Escape now closes the dialog itself.
        m_menus->escapePressed();
        QVERIFY(!m_menus->menuOpen());
    }

    // The factory runs once per dialog built: the first call opens a dialog, the second closes it,
    // and the third builds a new one, giving 2.
    void theVoiceControlsGoIntoEveryNewDialog() {
        int made = 0;
        m_menus->setVoiceSectionFactory([&](SettingsDialog& d) {
            ++made;
            auto* w = new QLabel(QStringLiteral("Voice"));
            w->setObjectName(QStringLiteral("voiceControls"));
            Q_UNUSED(d);
            return w;
        });
        m_menus->showSettingsMenu();
        QVERIFY(m_menus->settingsDialog()->findChild<QLabel*>(QStringLiteral("voiceControls")));
        m_menus->showSettingsMenu();
        m_menus->showSettingsMenu();
        QCOMPARE(made, 2);
    }
};

// Creates the QApplication that the widgets need.
QTEST_MAIN(GameMenusTest)
#include "game_menus_test.moc"
