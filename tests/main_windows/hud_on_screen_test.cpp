// The bottom band on the real game screen against a real WebSocket server on loopback: a status line
// fills the orbs, bottles and quick-cast row; clicking a bottle or an ability sends its command through
// the command path (echo and all), and the cast shows its hourglass until the server reports it used.
#include "hud/bottom_orb_hud.h"
#include "hud/quick_cast_row.h"
#include "input/command_line.h"
#include "main_windows/mud_home_page.h"
#include "support/game_screen_on_loopback.h"
#include "support/test_env.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace quenlor;

namespace {


int abilityButton(const QuickCastRow& row, int nth) {
    for (int i = 0; i < row.layout().buttons.size(); ++i)
        if (row.layout().buttons[i].kind == QuickCastSlot::Kind::Ability && nth-- == 0)
            return i;
    return -1;
}

const char* kStats = R"(__STATS__ {"hp":30,"max_hp":120,"mana":50,"max_mana":60,"heal_charges":2,)"
                     R"("ultimate_charge_pct":40,"exp":10,"exp_required":100,"abilities":[)"
                     R"({"name":"Mend","cmd":"mend","ability_type":"heal","ready":true,"cooldown":12,)"
                     R"("cooldown_remaining":0},{"name":"Slash","cmd":"slash","ability_type":"damage",)"
                     R"("ready":true,"cooldown":4,"cooldown_remaining":0}]})";

} // namespace

class HudOnScreenTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

  private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        test::isolateUserFolders();
    }

    void bottlesAndAbilitiesSendTheirCommands() {
        test::GameScreenOnLoopback screen(m_dir.filePath(QStringLiteral("prefs.json")), QSize(1600, 1000));
        QVERIFY(screen.start());
        test::LoopbackServer& server = screen.server();
        MudHomePage& page = screen.page();

        server.sendToLast(QString::fromLatin1(kStats) + u'\n');
        BottomOrbHud* hud = page.orbHud();
        QTRY_COMPARE_WITH_TIMEOUT(hud->state().orbs.hpText, QStringLiteral("30/120"), 10000);
        QCOMPARE(hud->state().health.charges, 2);
        QuickCastRow* row = page.quickCastRow();
        QTRY_COMPARE(row->orderedAbilities().size(), 2);
        // Damage first: Slash before Mend.
        QCOMPARE(row->tooltipFor(abilityButton(*row, 0)), QStringLiteral("Slash"));
        // The row sits in the band, above the command line.
        QVERIFY(row->geometry().bottom() < page.commandLine()->geometry().top());

        QTest::mouseClick(hud, Qt::LeftButton, Qt::NoModifier, hud->healthBottleRect().center().toPoint());
        QVERIFY(screen.waitForCommand(QStringLiteral("heal\n")));
        QTRY_VERIFY(test::mainOutputContains(page.state(), QStringLiteral("> heal")));

        QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, row->buttonRect(abilityButton(*row, 0)).center().toPoint());
        QVERIFY(screen.waitForCommand(QStringLiteral("slash\n")));
        QCOMPARE(page.state().session().queuedAbilities().keys(), QStringList{QStringLiteral("slash")});
        // The server reports the ability used: the hourglass goes.
        server.sendToLast(QString::fromLatin1(kStats)
                              .replace(QStringLiteral("\"cooldown\":4,\"cooldown_remaining\":0"),
                                       QStringLiteral("\"cooldown\":4,\"cooldown_remaining\":4")) +
                          u'\n');
        QTRY_VERIFY_WITH_TIMEOUT(page.state().session().queuedAbilities().keys().isEmpty(), 10000);
    }
};

QTEST_MAIN(HudOnScreenTest)
#include "hud_on_screen_test.moc"
