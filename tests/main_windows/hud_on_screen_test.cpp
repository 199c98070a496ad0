// The bottom band on the real game screen against a real WebSocket server on loopback: a status line
// fills the orbs, bottles and quick-cast row; clicking a bottle or an ability sends its command through
// the command path (echo and all), and the cast shows its hourglass until the server reports it used.
#include "hud/bottom_orb_hud.h"
#include "hud/quick_cast_row.h"
#include "input/command_line.h"
#include "main_windows/mud_home_page.h"
#include "platform/preference_store.h"
#include "support/loopback_server.h"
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
        test::LoopbackServer server;
        qputenv("QUENLOR_SERVER_URL", server.url().toString().toUtf8());
        platform::PreferenceStore store(m_dir.filePath(QStringLiteral("prefs.json")));
        MudHomePage page(store, nullptr);
        page.resize(1600, 1000);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTRY_VERIFY_WITH_TIMEOUT(server.received().contains(QStringLiteral("__CLIENT__ WINDOWS")), 5000);

        server.sendToLast(QString::fromLatin1(kStats) + u'\n');
        BottomOrbHud* hud = page.orbHud();
        QTRY_COMPARE_WITH_TIMEOUT(hud->state().orbs.hpText, QStringLiteral("30/120"), 3000);
        QCOMPARE(hud->state().health.charges, 2);
        QuickCastRow* row = page.quickCastRow();
        QTRY_COMPARE(row->orderedAbilities().size(), 2);
        // Damage first: Slash before Mend.
        QCOMPARE(row->tooltipFor(abilityButton(*row, 0)), QStringLiteral("Slash"));
        // The row sits in the band, above the command line.
        QVERIFY(row->geometry().bottom() < page.commandLine()->geometry().top());

        QTest::mouseClick(hud, Qt::LeftButton, Qt::NoModifier, hud->healthBottleRect().center().toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(server.received().contains(QStringLiteral("heal\n")), 3000);
        QTRY_VERIFY(test::mainOutputContains(page.state(), QStringLiteral("> heal")));

        QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, row->buttonRect(abilityButton(*row, 0)).center().toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(server.received().contains(QStringLiteral("slash\n")), 3000);
        QCOMPARE(page.state().session().queuedAbilities().keys(), QStringList{QStringLiteral("slash")});
        // The server reports the ability used: the hourglass goes.
        server.sendToLast(QString::fromLatin1(kStats)
                              .replace(QStringLiteral("\"cooldown\":4,\"cooldown_remaining\":0"),
                                       QStringLiteral("\"cooldown\":4,\"cooldown_remaining\":4")) +
                          u'\n');
        QTRY_VERIFY_WITH_TIMEOUT(page.state().session().queuedAbilities().keys().isEmpty(), 3000);
    }
};

QTEST_MAIN(HudOnScreenTest)
#include "hud_on_screen_test.moc"
