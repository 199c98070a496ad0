// The HUD displays on the real game screen against a real WebSocket server on loopback: a target
// card writes its "target ..." line straight to the socket (no echo, no history), a finished quest's
// bar sends "quest complete N" through the command path, a cancelled press sends nothing, a click
// anywhere on the HUD leaves the keys with the command line, and a charged ultimate repaints only its
// own button while nothing else changes.
#include "hud/bottom_orb_hud.h"
#include "hud/buff_bar.h"
#include "hud/game_hud.h"
#include "hud/quest_log.h"
#include "hud/quick_cast_row.h"
#include "hud/targets_strip.h"
#include "input/command_line.h"
#include "layout/floating_panel.h"
#include "layout/panel_card.h"
#include "main_windows/mud_home_page.h"
#include "session/command_sender.h"
#include "support/game_screen_on_loopback.h"
#include "support/test_env.h"

#include <QPaintEvent>
#include <QTemporaryDir>
#include <QtTest>

using namespace quenlor;

namespace {

const char* kStats =
    R"(__STATS__ {"name":"Aria","race":"elf","sex":"female","level":12,"class":"ranger","hp":90,"max_hp":120,)"
    R"("mana":40,"max_mana":60,"ultimate_charge_pct":40,)"
    R"("targets":[{"name":"Goblin","level":3,"hp":20,"max_hp":40},{"name":"Orc","level":5,"hp":30,"max_hp":60}],)"
    R"("objective":"Objective: Slay the wolves (3/5).","map_level":2,"theme":"dark_woods",)"
    R"("active_quests":[{"title":"Wolves","progress":4,"target":4,"complete":true},)"
    R"({"title":"Rats","progress":1,"target":3}]})";

// Paint events of every widget of a window, with what each asked to paint in window coordinates.
class PaintRecorder : public QObject {
  public:
    explicit PaintRecorder(QWidget* window) : m_window(window) { qApp->installEventFilter(this); }
    ~PaintRecorder() override { qApp->removeEventFilter(this); }
    void clear() {
        painted = QRegion();
        events = 0;
        widgets.clear();
    }
    QRegion painted;
    int events = 0;
    QSet<QString> widgets;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            auto* w = qobject_cast<QWidget*>(watched);
            if (w && (w == m_window || m_window->isAncestorOf(w))) {
                const QRect r = static_cast<QPaintEvent*>(event)->rect();
                painted += QRect(w->mapTo(m_window, r.topLeft()), r.size());
                ++events;
                widgets << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                      : w->objectName());
            }
        }
        return false;
    }

  private:
    QWidget* m_window;
};

} // namespace

class GameHudOnScreenTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    struct Session {
        test::GameScreenOnLoopback screen;
        test::LoopbackServer& server;
        MudHomePage& page;
        explicit Session(const QString& prefs)
            : screen(prefs, QSize(1600, 1000)), server(screen.server()), page(screen.page()) {}
    };

    std::unique_ptr<Session> open(const QString& name) {
        return std::make_unique<Session>(m_dir.filePath(name));
    }

    static bool start(Session& s, const QString& statsLine) {
        if (!s.screen.start())
            return false;
        s.screen.send(statsLine + u'\n');
        return true;
    }

  private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        test::isolateUserFolders();
    }

    void targetCardWritesItsLineWithoutEchoOrHistory() {
        auto s = open(QStringLiteral("target.json"));
        QVERIFY(start(*s, QString::fromLatin1(kStats)));
        TargetsStrip* strip = s->page.hud()->targetsStrip();
        QTRY_COMPARE_WITH_TIMEOUT(strip->cards().size(), 2, 10000);
        // The strip is the targets panel's content.
        QVERIFY(s->page.panel(PanelId::Targets)->isAncestorOf(strip));
        QVERIFY(strip->isFocused(0));

        const int historyBefore = int(s->page.state().session().commands().history().size());
        QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, strip->cardRect(1).center().toPoint());
        QVERIFY(s->screen.waitForCommand(QStringLiteral("target Orc\n")));
        QTRY_VERIFY(strip->isFocused(1));
        QVERIFY(!test::mainOutputContains(s->page.state(), QStringLiteral("target Orc")));
        QCOMPARE(int(s->page.state().session().commands().history().size()), historyBefore);

        // A press on the Goblin that the window takes away sends nothing.
        QTest::mousePress(strip, Qt::LeftButton, Qt::NoModifier, strip->cardRect(0).center().toPoint());
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(strip, &deactivate);
        QTest::mouseRelease(strip, Qt::LeftButton, Qt::NoModifier, strip->cardRect(0).center().toPoint());
        QVERIFY(!s->screen.sentSoFar().contains(QStringLiteral("target Goblin\n")));
        QVERIFY(strip->isFocused(1));
    }

    void finishedQuestBarSendsQuestComplete() {
        auto s = open(QStringLiteral("quest.json"));
        QVERIFY(start(*s, QString::fromLatin1(kStats)));
        QuestLog* log = s->page.hud()->questLog();
        QTRY_COMPARE_WITH_TIMEOUT(log->quests().size(), 2, 10000);
        QVERIFY(log->isVisible());
        QVERIFY(!log->questBarRect(0).isEmpty());
        QVERIFY(log->rect().contains(log->questBarRect(0).center().toPoint()));

        // The unfinished quest's bar does nothing; the finished one is handed in, echoed as typed.
        QTest::mouseClick(log, Qt::LeftButton, Qt::NoModifier, log->questBarRect(1).center().toPoint());
        QTest::mouseClick(log, Qt::LeftButton, Qt::NoModifier, log->questBarRect(0).center().toPoint());
        QVERIFY(s->screen.waitForCommand(QStringLiteral("quest complete 1\n")));
        QVERIFY(!s->server.received().contains(QStringLiteral("quest complete 2\n")));
        QTRY_VERIFY(test::mainOutputContains(s->page.state(), QStringLiteral("> quest complete 1")));

        // A press that is hidden away before the release sends nothing. (The status report also asks
        // for the map after a short delay, so only the hand-ins are counted.)
        const auto handIns = [&](const QStringList& sent) {
            return int(sent.filter(QStringLiteral("quest complete")).size());
        };
        const int sent = handIns(s->server.received());
        QTest::mousePress(log, Qt::LeftButton, Qt::NoModifier, log->questBarRect(0).center().toPoint());
        log->hide();
        log->show();
        QTest::mouseRelease(log, Qt::LeftButton, Qt::NoModifier, log->questBarRect(0).center().toPoint());
        QCOMPARE(handIns(s->screen.sentSoFar()), sent);
    }

    void hudClicksLeaveTheKeysWithTheCommandLine() {
        auto s = open(QStringLiteral("keys.json"));
        QVERIFY(start(*s, QString::fromLatin1(kStats).replace(
                              QStringLiteral("\"ultimate_charge_pct\":40,"),
                              QStringLiteral("\"ultimate_charge_pct\":40,\"effects\":[\"warcry\"],"
                                             "\"abilities\":[{\"name\":\"Slash\",\"cmd\":\"slash\","
                                             "\"ability_type\":\"damage\",\"ready\":true}],"))));
        TargetsStrip* strip = s->page.hud()->targetsStrip();
        QuickCastRow* row = s->page.quickCastRow();
        QuestLog* quests = s->page.hud()->questLog();
        BottomOrbHud* orbs = s->page.orbHud();
        QTRY_COMPARE_WITH_TIMEOUT(strip->cards().size(), 2, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(row->orderedAbilities().size(), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(quests->quests().size(), 2, 10000);
        const auto buttonOf = [&](QuickCastSlot::Kind kind) {
            for (int i = 0; i < row->layout().buttons.size(); ++i)
                if (row->layout().buttons[i].kind == kind)
                    return row->buttonRect(i).center().toPoint();
            return QPoint(-1, -1);
        };
        auto* targetsCard = qobject_cast<PanelCard*>(s->page.panel(PanelId::Targets)->content());
        QVERIFY(targetsCard);
        QWidget* buffs = s->page.buffBar();

        struct Click {
            const char* what;
            QWidget* widget;
            QPoint at;
        };
        const QList<Click> clicks{
            {"target card", strip, strip->cardRect(1).center().toPoint()},
            {"ability button", row, buttonOf(QuickCastSlot::Kind::Ability)},
            {"empty ability socket", row, buttonOf(QuickCastSlot::Kind::EmptySocket)},
            {"return portal", row, buttonOf(QuickCastSlot::Kind::Portal)},
            {"health orb", orbs, orbs->healthOrbRect().center().toPoint()},
            {"mana orb", orbs, orbs->manaOrbRect().center().toPoint()},
            {"health potion", orbs, orbs->healthBottleRect().center().toPoint()},
            {"unfinished quest bar", quests, quests->questBarRect(1).center().toPoint()},
            {"targets panel surface", targetsCard, QPoint(3, targetsCard->height() / 2)},
            {"buffs panel", buffs, buffs->rect().center()},
        };
        CommandLine* line = s->page.commandLine();
        const auto looks = [&] { return int(s->server.received().count(QStringLiteral("look\n"))); };
        for (const Click& click : clicks) {
            QVERIFY2(click.widget->isVisible() && click.widget->rect().contains(click.at), click.what);
            line->setFocus(Qt::OtherFocusReason);
            QTRY_VERIFY(line->hasFocus());
            const int before = looks();
            QTest::mouseClick(click.widget, Qt::LeftButton, Qt::NoModifier, click.at);
            // Typed at once, as a player would, to whatever holds the keyboard now.
            QTest::keyClicks(nullptr, QStringLiteral("look"));
            QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
            QTRY_VERIFY2_WITH_TIMEOUT(looks() == before + 1, click.what, 10000);
        }
    }

    void chargedUltimateRepaintsOnlyItsButton() {
        auto s = open(QStringLiteral("pulse.json"));
        QVERIFY(
            start(*s, QString::fromLatin1(kStats).replace(QStringLiteral("\"ultimate_charge_pct\":40"),
                                                          QStringLiteral("\"ultimate_charge_pct\":100"))));
        QuickCastRow* row = s->page.quickCastRow();
        QTRY_VERIFY_WITH_TIMEOUT(row->isPulsing(), 10000);
        // Nothing else changes: the command line's caret does not blink (the screen holds the keys).
        s->page.setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(!s->page.commandLine()->hasFocus());
        // Let the screen settle: the status line's rebuild (pending for the next frame) is run now and
        // the repaints it and the focus change posted are delivered before recording starts.
        s->page.rebuildNow();
        QCoreApplication::processEvents();
        int ultimate = -1;
        for (int i = 0; i < row->layout().buttons.size(); ++i)
            if (row->layout().buttons[i].kind == QuickCastSlot::Kind::Ultimate)
                ultimate = i;
        QVERIFY(ultimate >= 0);
        const QRectF reach = row->paintReach(ultimate);
        const QRect allowed(row->mapTo(&s->page, reach.toAlignedRect().topLeft()),
                            reach.toAlignedRect().size());

        PaintRecorder recorder(&s->page);
        // Ten frames of pulse, each limited to the button and its glow.
        QTRY_VERIFY_WITH_TIMEOUT(recorder.events >= 10, 10000);
        const QRect bounds = recorder.painted.boundingRect();
        QVERIFY2(allowed.contains(bounds),
                 qPrintable(QStringLiteral("painted %1,%2 %3x%4 outside %5,%6 %7x%8 by %9")
                                .arg(bounds.x())
                                .arg(bounds.y())
                                .arg(bounds.width())
                                .arg(bounds.height())
                                .arg(allowed.x())
                                .arg(allowed.y())
                                .arg(allowed.width())
                                .arg(allowed.height())
                                .arg(QStringList(recorder.widgets.values()).join(u','))));
        // A small share of the screen.
        QVERIFY(bounds.width() * bounds.height() < s->page.width() * s->page.height() / 50);
    }
};

QTEST_MAIN(GameHudOnScreenTest)
#include "game_hud_on_screen_test.moc"
