// The whole game screen in a fight in the demo world, over a real WebSocket on loopback: raiders at the
// North Gate fill the targets strip, the banner, group row, pets, objective and quests are there, a
// tapped card turns the fight, and a finished quest is handed in. Screens at two window sizes and two
// UI scales are kept as PNGs to look at (QUENLOR_SNAPSHOT_DIR).
#include "demo_server.h"
#include "hud/game_hud.h"
#include "hud/pets_panel.h"
#include "hud/quest_log.h"
#include "hud/story_header.h"
#include "hud/targets_strip.h"
#include "layout/glass_backdrop.h"
#include "main_windows/game_root.h"
#include "main_windows/mud_home_page.h"
#include "output/item_card_view.h"
#include "output/item_link_hover.h"
#include "platform/preference_store.h"
#include "support/game_screen_on_loopback.h"
#include "support/test_env.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace quenlor;

namespace {

QImage render(GameRoot& root) {
    // After the game screen's fade-in, with the logo gone.
    if (!QTest::qWaitFor([&root] { return root.logoOpacity() <= 0.0 && root.screenOpacity() >= 1.0; }, 10000))
        qWarning("the fade-in did not finish");
    // The screen update still waiting for its frame, now.
    root.page()->rebuildNow();
    return root.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// Sends a command as the player would type it and waits for the status report after it.
bool play(MudHomePage& page, const QString& command, const std::function<bool()>& until) {
    page.state().session().sendCommand(command);
    return QTest::qWaitFor(until, 10000);
}

// The game screen in its root on the demo world, shown; the fade-in is skipped.
struct DemoScreen {
    demo::DemoServer server;
    std::unique_ptr<test::GameScreenOnLoopback> screen;

    DemoScreen(const QString& prefsPath, QSize size, double scale = 0.0) {
        server.setLogSink([](const QString&) {});
        if (!server.listen(QHostAddress::LocalHost, 0))
            return;
        test::GameScreenOnLoopback::Options options;
        options.size = size;
        options.inGameRoot = true;
        options.otherServer = server.url();
        if (scale > 0.0)
            options.prefs = [scale](platform::PreferenceStore& store) {
                store.setDouble(QStringLiteral("uiScale"), scale);
            };
        screen = std::make_unique<test::GameScreenOnLoopback>(prefsPath, options);
    }
    bool start() {
        if (!screen || !screen->start())
            return false;
        screen->root()->setProgress(1.0);
        return true;
    }
    GameRoot& root() { return *screen->root(); }
    MudHomePage& page() { return screen->page(); }
};

} // namespace

class DemoFightScreensTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

  private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        test::isolateUserFolders();
    }

    void fightAtTheGate_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("scale");
        QTest::newRow("1400x900 at 0.75") << QSize(1400, 900) << 0.75;
        QTest::newRow("1400x900 at 1.75") << QSize(1400, 900) << 1.75;
        QTest::newRow("1920x1080 at 0.75") << QSize(1920, 1080) << 0.75;
        QTest::newRow("1920x1080 at 1.75") << QSize(1920, 1080) << 1.75;
    }
    void fightAtTheGate() {
        QFETCH(QSize, size);
        QFETCH(double, scale);
        const QString tag = QStringLiteral("%1x%2_%3").arg(size.width()).arg(size.height()).arg(scale);
        DemoScreen demo(m_dir.filePath(QStringLiteral("prefs_%1.json").arg(tag)), size, scale);
        QVERIFY(demo.start());
        GameRoot& root = demo.root();
        MudHomePage& page = demo.page();
        GameHud* hud = page.hud();
        QTRY_VERIFY_WITH_TIMEOUT(hud->storyHeader()->banner().shown(), 8000);

        // West to the shrine (the errand is done), back, north into the raiders.
        QVERIFY(play(page, QStringLiteral("w"), [&] {
            return !hud->questLog()->quests().isEmpty() && hud->questLog()->quests().first().finished;
        }));
        QVERIFY(play(page, QStringLiteral("e"),
                     [&] { return hud->targetsStrip()->cards().first().placeholder; }));
        QVERIFY(play(page, QStringLiteral("n"), [&] { return hud->targetsStrip()->cards().size() == 4; }));
        TargetsStrip* strip = hud->targetsStrip();
        QCOMPARE(strip->cards()[0].label, QStringLiteral("Crumbling Lich (12)"));
        QCOMPARE(rarityTierName(strip->cards()[0].rarity), QStringLiteral("legendary"));
        QCOMPARE(strip->cards()[0].effects.hidden, 2);
        QCOMPARE(strip->cards()[1].label, QStringLiteral("Orc Warrior (7)"));

        // Tap the spider's card: the line goes to the server, which turns the fight to it.
        QTRY_VERIFY(!strip->cardRect(2).isEmpty());
        QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, strip->cardRect(2).center().toPoint());
        QTRY_VERIFY(strip->isFocused(2));
        QVERIFY(play(page, QStringLiteral("slash"), [&] {
            return !strip->cards()[2].effects.shown.isEmpty() &&
                   strip->cards()[2].effects.shown.contains(QStringLiteral("bleeding"));
        }));
        QVERIFY(strip->cards()[2].hp < strip->cards()[2].maxHp);
        QVERIFY(play(page, QStringLiteral("firebolt"),
                     [&] { return strip->cards()[2].effects.shown.contains(QStringLiteral("burning")); }));

        // Everything else a player looks at in a fight.
        QCOMPARE(hud->storyHeader()->group().size(), 3);
        QCOMPARE(hud->petsPanel()->pets().size(), 2);
        QVERIFY(hud->petsPanel()->isVisible());
        QCOMPARE(hud->questLog()->quests().size(), 3);
        QCOMPARE(hud->questLog()->objective().objective,
                 QStringLiteral("Break the raiders at the gate (0/4)"));
        QVERIFY(hud->questLog()->objectiveBarRect().height() > 0);

        QVERIFY(test::keepSnapshot(render(root), QStringLiteral("demo_fight_%1.png").arg(tag)));
    }

    // The item card is the log panels' glass: the blurred screen under the dark fill, corners of 16.
    void theItemCardIsGlass() {
        DemoScreen demo(m_dir.filePath(QStringLiteral("prefs_card.json")), QSize(1400, 900));
        QVERIFY(demo.start());
        GameRoot& root = demo.root();
        MudHomePage& page = demo.page();
        QTRY_VERIFY_WITH_TIMEOUT(page.hud()->storyHeader()->banner().shown(), 8000);
        page.state().itemCards().hover().sendPopupExamine(QStringLiteral("Weathered Notice"));
        ItemCardView* card = page.itemCardView();
        QTRY_VERIFY_WITH_TIMEOUT(card->isVisible() && card->shouldShow(), 10000);
        QCOMPARE(card->cornerRadius(), 16.0);
        const QImage shot = render(root);
        QVERIFY(test::keepSnapshot(shot, QStringLiteral("demo_item_card.png")));

        // Inside the padding, left of the picture: the fill over the blurred background.
        const QRect box = card->geometry();
        const QPoint probe = box.topLeft() + QPoint(4, box.height() / 2);
        const QColor under = page.glassBackdrop().blurred().toImage().pixelColor(probe);
        const QColor fill = QColor::fromRgba(GlassBackdrop::kFill);
        const double a = fill.alphaF();
        const QColor got = shot.pixelColor(probe);
        QVERIFY2(std::abs(got.red() - (fill.red() * a + under.red() * (1 - a))) <= 4 &&
                     std::abs(got.blue() - (fill.blue() * a + under.blue() * (1 - a))) <= 4,
                 qPrintable(QStringLiteral("%1 over %2").arg(got.name(), under.name())));
        // The rounded corner leaves the screen under it as it was.
        const QPoint corner = box.topLeft() + QPoint(1, 1);
        card->hide();
        const QImage without = render(root);
        QCOMPARE(shot.pixelColor(corner), without.pixelColor(corner));
    }

    void aFinishedQuestIsHandedIn() {
        DemoScreen demo(m_dir.filePath(QStringLiteral("prefs_handin.json")), QSize(1400, 900));
        QVERIFY(demo.start());
        MudHomePage& page = demo.page();
        QuestLog* log = page.hud()->questLog();
        QTRY_VERIFY_WITH_TIMEOUT(!log->quests().isEmpty(), 8000);
        QCOMPARE(log->quests().first().title, QStringLiteral("Pilgrim's Errand"));
        QVERIFY(play(page, QStringLiteral("w"), [&] { return log->quests().first().finished; }));
        QCOMPARE(log->quests().first().barText(), QStringLiteral("Quest Completed"));

        QTest::mouseClick(log, Qt::LeftButton, Qt::NoModifier, log->questBarRect(0).center().toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(log->quests().first().title == QStringLiteral("Rat Problem"), 10000);
        QTRY_VERIFY(
            test::mainOutputContains(page.state(), QStringLiteral("Quest complete: Pilgrim's Errand")));
        // The fourth quest of the log moved up into view.
        QCOMPARE(log->quests().last().title, QStringLiteral("Wanderer's Journal"));
    }
};

QTEST_MAIN(DemoFightScreensTest)
#include "demo_fight_screens_test.moc"
