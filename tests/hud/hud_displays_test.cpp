// The HUD displays as a player meets them, on real widgets rendered offscreen: the targets strip
// (cards, focus, effect icons with the chip, taps and cancelled presses), the quest log (bars, the
// hand-in tap), the pets panel and the player banner with the group row; names too long for their
// boxes wrap and end in an ellipsis inside them.
#include "hud/game_hud.h"
#include "hud/hud_bounds.h"
#include "hud/hud_paint.h"
#include "hud/pets_panel.h"
#include "hud/quest_log.h"
#include "hud/story_header.h"
#include "hud/target_focus.h"
#include "hud/targets_strip.h"
#include "hud/under_minimap_panel.h"
#include "support/test_env.h"

#include <QFontMetricsF>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>
#include <algorithm>
#include <boost/json/array.hpp>
#include <boost/json/parse.hpp>

using namespace quenlor;

namespace {

// Parses the text as JSON and takes its top-level object; boost::json throws on invalid text or on
// a value that is not an object, which fails the test.
boost::json::object parsed(const QString& json) {
    return boost::json::parse(json.toStdString()).as_object();
}

// The shared report. Some values are deliberately irregular: the Orc's level and Mara's hp come as
// strings, sexes are spelt "f", "M" and "female", one pet has an icon and the other only a
// species, and the lich has nine effects, more than a portrait shows. Four quests are listed, of
// which the quest log shows three.
const char* kFight = R"({"name":"Aria","race":"elf","sex":"female","level":12,"class":"ranger",
  "targets":[
    {"name":"Goblin","level":3,"hp":20,"max_hp":40,"rarity":"common","effects":["bleeding"]},
    {"name":"Orc Warrior","level":"7","hp":55,"max_hp":70,"rarity":"rare","effects":["burning","warcry"]},
    {"name":"Ancient Crumbling Lich","level":12,"hp":90,"max_hp":120,"rarity":"legendary",
     "effects":["warcry","thorns","regrowth","fade","hone","envenom","frozen","stunned","backstab"]}],
  "group_members":[{"name":"Kira","race":"elf","sex":"f","hp":40,"max_hp":80},
                   {"name":"Borin","race":"Dwarf","sex":"M","hp":150,"max_hp":150},
                   {"name":"Mara","race":"Dark Elf","sex":"female","hp":"20","max_hp":80}],
  "pets":[{"name":"Rex the wolf","icon":"wolf","hp":30,"max_hp":60},{"name":"Hugin","species":"raven"}],
  "objective":"Objective: Slay the wolves (3/5).","map_level":3,"theme":"dark_woods",
  "active_quests":[{"title":"Rat Problem","size":"small","progress":1,"target":3,"objective":"Slay rats."},
                   {"title":"Wolves","progress":4,"target":4,"complete":true},
                   {"title":"Journal","size":"long","progress":2},
                   {"title":"Hidden Fourth","complete":true}]})";

// Hosts a display at a size, shown, so real mouse events reach it.
struct Host {
    // Declared first in the struct, so it exists before the constructor reparents the content into
    // it.
    QWidget window;
    // Puts the content at the window's top-left corner with exactly the given size, so widget
    // coordinates and window coordinates coincide.
    explicit Host(QWidget* content, QSize size) {
        content->setParent(&window);
        content->setGeometry(QRect(QPoint(0, 0), size));
        window.resize(size);
        // Shown so the window can be exposed and receive real mouse events; callers wait for the
        // exposure before clicking.
        window.show();
    }
};

// The header alone in a window of its own, 8 pixels in from the corner.
void showInWindow(QWidget* header, QWidget& window) {
    // 1000 by 200 is wide enough for the banner plus the group row at the default scale.
    window.resize(1000, 200);
    header->setParent(&window);
    // The 8-pixel offset is why the tests translate header rectangles by (8, 8) before sampling
    // the window's image.
    header->move(8, 8);
    window.show();
}

// Renders a widget onto a known dark fill, so transparent areas read as that colour and bright
// pixels can only come from what the widget drew.
QImage render(QWidget* w) {
    QImage shot(w->size(), QImage::Format_ARGB32);
    shot.fill(QColor(0x10, 0x14, 0x1E));
    w->render(&shot);
    return shot;
}

// Counts pixels brighter than gray level 120 inside a rectangle, the measure these tests use for
// "text or light is drawn here".
int brightPixels(const QImage& image, const QRectF& r) {
    int n = 0;
    // The rectangle is rounded outward to whole pixels and clipped to the image, so a box partly
    // off the image counts only its visible part.
    const QRect box = r.toAlignedRect().intersected(image.rect());
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            n += qGray(image.pixel(x, y)) > 120;
    return n;
}

// Bright pixels of `image` in the rows of `band` that lie outside every one of `boxes` (each grown
// by a pixel for the antialiased edge): text drawn past the box it belongs in.
int brightOutside(const QImage& image, const QRectF& band, const QList<QRectF>& boxes) {
    // Scans the full image width in the band's rows, so text spilling sideways past its box is
    // caught anywhere along the row.
    int n = 0;
    const QRect rows = band.toAlignedRect().intersected(image.rect());
    for (int y = rows.top(); y <= rows.bottom(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Each pixel is tested at its centre, x + 0.5 and y + 0.5, against every box grown by
            // one pixel; a pixel in any box is allowed.
            const bool inside = std::any_of(boxes.begin(), boxes.end(), [&](const QRectF& box) {
                return box.adjusted(-1, -1, 1, 1).contains(QPointF(x + 0.5, y + 0.5));
            });
            n += !inside && qGray(image.pixel(x, y)) > 120;
        }
    return n;
}

// A single word far wider than any name box, so the wrapping has to break inside a word rather
// than at a space.
const QString kLongName = QStringLiteral("Xyloquarthanimandrius the Unbowed");

} // namespace

// Each test builds its own GameHud and hosts only the display it checks.
class HudDisplaysTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs once before the first test.
    void initTestCase() { test::isolateUserFolders(); }

    // The first refresh fills the strip before it has a size; the second, after the window is
    // exposed, lays the cards out at the real height of 205, the height at which the card scale is
    // 1.
    void targetsStripShowsEveryCardWithItsFocusAndEffects() {
        GameHud hud;
        const boost::json::object stats = parsed(QString::fromLatin1(kFight));
        hud.refresh(&stats, 1.0);
        TargetsStrip* strip = hud.targetsStrip();
        Host host(strip, QSize(640, 205));
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        hud.refresh(&stats, 1.0);
        // Three targets give three cards, and the Orc's level, which came as the string "7", is
        // still shown in the label.
        QCOMPARE(strip->cards().size(), 3);
        QCOMPARE(strip->cards()[1].label, QStringLiteral("Orc Warrior (7)"));
        // With no card chosen the first card is focused.
        QVERIFY(strip->isFocused(0));
        QVERIFY(!strip->isFocused(1));
        // The focused card is 1.12 times the column plus its margin and border.
        QVERIFY(qAbs(strip->cardRect(0).width() - (112 * 1.12 + 2 * (2 + 2))) < 1e-6);
        QVERIFY(qAbs(strip->cardRect(1).width() - 112) < 1e-6);
        // The gap between neighbouring cards is 10 pixels.
        QVERIFY(qAbs(strip->cardRect(1).left() - strip->cardRect(0).right() - 10) < 1e-6);
        // Seven icons and a "+2" chip on the lich, inside its portrait and above its bottom edge.
        QCOMPARE(strip->cards()[2].effects.shown.size(), 7);
        QVERIFY(!strip->moreChipRect(2).isEmpty());
        QVERIFY(strip->moreChipRect(0).isEmpty());
        const QRectF frame = strip->portraitRect(2);
        for (int i = 0; i < 7; ++i) {
            const QRectF icon = strip->effectIconRect(2, i);
            QVERIFY(frame.contains(icon));
            // Icons keep at least 7 pixels clear of the portrait's bottom edge, with 1e-6 allowed
            // for rounding.
            QVERIFY(icon.bottom() <= frame.bottom() - 7 + 1e-6);
            // 18 pixels is the icon size at card scale 1.
            QCOMPARE(icon.width(), 18.0);
        }
        // The first icon shown on the lich is Frozen, although the report lists Warcry first, so
        // the shown order is not the report's order.
        QCOMPARE(strip->tooltipAt(strip->effectIconRect(2, 0).center()), QStringLiteral("Frozen"));
        QCOMPARE(strip->tooltipAt(strip->effectIconRect(1, 1).center()), QStringLiteral("Warcry"));

        const QImage shot = render(strip);
        QVERIFY(test::keepSnapshot(shot, QStringLiteral("targets_strip.png")));
        // The health bars: the Goblin half red, the lich three quarters.
        const QRectF bar = strip->healthBarRect(0);
        const QColor filled =
            shot.pixelColor(QPointF(bar.left() + bar.width() * 0.25, bar.center().y()).toPoint());
        const QColor empty =
            shot.pixelColor(QPointF(bar.left() + bar.width() * 0.75, bar.center().y()).toPoint());
        QVERIFY2(filled.red() > 200 && filled.green() < 120, qPrintable(filled.name()));
        QVERIFY(empty.red() < 100);
        // Names and numbers are drawn.
        QVERIFY(brightPixels(shot, strip->cardRect(1)) > 200);
    }

    // The data row picks how the press ends and whether a target line must be sent.
    void tappingACardTargetsItAndAPressThatEndsElsewhereDoesNot_data() {
        QTest::addColumn<int>("ending"); // 0 tap, 1 released on another card, 2 hidden, 3 deactivated, 4 gone
        QTest::addColumn<bool>("sent");
        QTest::newRow("tap") << 0 << true;
        QTest::newRow("released on another card") << 1 << false;
        QTest::newRow("hidden between press and release") << 2 << false;
        QTest::newRow("window deactivated") << 3 << false;
        QTest::newRow("creature gone before the release") << 4 << false;
    }
    // Presses on the Orc's card, disturbs the press in one of several ways, then releases.
    void tappingACardTargetsItAndAPressThatEndsElsewhereDoesNot() {
        QFETCH(int, ending);
        QFETCH(bool, sent);
        GameHud hud;
        boost::json::object stats = parsed(QString::fromLatin1(kFight));
        TargetsStrip* strip = hud.targetsStrip();
        Host host(strip, QSize(640, 205));
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        hud.refresh(&stats, 1.0);
        QSignalSpy lines(&hud, &GameHud::targetLineRequested);
        QSignalSpy rebuilds(&hud, &GameHud::rebuildRequested);
        const QPoint orc = strip->cardRect(1).center().toPoint();
        QTest::mousePress(strip, Qt::LeftButton, Qt::NoModifier, orc);
        // The press only records the card; nothing is sent until the release.
        QCOMPARE(strip->pressedCard(), 1);
        QPoint release = orc;
        switch (ending) {
        case 1:
            release = strip->cardRect(0).center().toPoint();
            break;
        case 2:
            // Hiding and showing again in between is enough to drop the press.
            strip->hide();
            strip->show();
            break;
        case 3: {
            QEvent deactivate(QEvent::WindowDeactivate);
            QApplication::sendEvent(strip, &deactivate);
            break;
        }
        case 4: {
            boost::json::object changed = parsed(QString::fromLatin1(kFight));
            // Removes the Orc, the pressed card, from a fresh copy of the report and refreshes
            // with it.
            changed["targets"].as_array().erase(changed["targets"].as_array().begin() + 1);
            stats = changed;
            hud.refresh(&stats, 1.0);
            break;
        }
        default:
            break;
        }
        // Hiding, deactivating and the creature leaving drop the press at once; a release
        // elsewhere still holds the press until the release itself.
        if (ending != 0 && ending != 1)
            QCOMPARE(strip->pressedCard(), -1);
        QTest::mouseRelease(strip, Qt::LeftButton, Qt::NoModifier, release);
        // Exactly one line for a plain tap and none for every other ending.
        QCOMPARE(lines.size(), sent ? 1 : 0);
        if (!sent)
            return;
        // The line is "target " followed by the creature's name and a newline.
        QCOMPARE(lines.at(0).at(0).toString(), QStringLiteral("target Orc Warrior\n"));
        // A tap also asks the HUD for exactly one rebuild.
        QCOMPARE(rebuilds.size(), 1);
        // The rebuild shows the Orc focused at once.
        hud.refresh(&stats, 1.0);
        QVERIFY(strip->isFocused(1));
        QVERIFY(!strip->isFocused(0));
    }

    // Wires the rebuild request straight to a refresh, so a click rebuilds immediately.
    void theFocusFallsBackWhenTheClickedCreatureLeaves() {
        GameHud hud;
        boost::json::object stats = parsed(QString::fromLatin1(kFight));
        TargetsStrip* strip = hud.targetsStrip();
        Host host(strip, QSize(640, 205));
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        hud.refresh(&stats, 1.0);
        QObject::connect(&hud, &GameHud::rebuildRequested, &hud, [&] { hud.refresh(&stats, 1.0); });
        QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, strip->cardRect(1).center().toPoint());
        QVERIFY(strip->isFocused(1));
        // The clicked Orc leaves the next report.
        stats["targets"].as_array().erase(stats["targets"].as_array().begin() + 1);
        hud.refresh(&stats, 1.0);
        // The frame without the Orc focuses nothing; right after it, the first card is focused again.
        QTRY_VERIFY(strip->isFocused(0));
        // The chosen target's name is cleared, not kept for a creature that is gone.
        QVERIFY(!hud.targetFocus().overrideName());
    }

    // An empty target list still yields one card, which is focused and sends nothing when clicked.
    void noTargetsShowOneFocusedPlaceholderThatSendsNothing() {
        GameHud hud;
        const boost::json::object stats = parsed(QStringLiteral(R"({"targets":[]})"));
        TargetsStrip* strip = hud.targetsStrip();
        Host host(strip, QSize(300, 205));
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        hud.refresh(&stats, 1.0);
        QCOMPARE(strip->cards().size(), 1);
        QCOMPARE(strip->cards().first().label, QStringLiteral("No Target"));
        // The placeholder reports zero of zero health rather than nothing.
        QCOMPARE(strip->cards().first().healthText(), QStringLiteral("0/0"));
        QVERIFY(strip->isFocused(0));
        // The generic creature icon stands in for the portrait.
        QCOMPARE(strip->portrait(0)->shownIndex(), -1);
        QSignalSpy lines(&hud, &GameHud::targetLineRequested);
        QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, strip->cardRect(0).center().toPoint());
        QCOMPARE(lines.size(), 0);
        QVERIFY(test::keepSnapshot(render(strip), QStringLiteral("targets_strip_empty.png")));
    }

    // The card scale follows the panel height against the base of 205.
    void cardsScaleWithThePanelHeight() {
        GameHud hud;
        const boost::json::object stats = parsed(QString::fromLatin1(kFight));
        TargetsStrip* strip = hud.targetsStrip();
        Host host(strip, QSize(900, 300));
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        hud.refresh(&stats, 1.0);
        // Worked: 300 / 205 ≈ 1.463, so a card is about 163.9 pixels wide and an icon about 26.3.
        const double x = 300.0 / 205.0;
        QVERIFY(qAbs(strip->metrics().cardScale - x) < 1e-9);
        QVERIFY(qAbs(strip->cardRect(1).width() - 112 * x) < 1e-6);
        QVERIFY(qAbs(strip->effectIconRect(1, 0).width() - 18 * x) < 1e-6);
    }

    // Nine cards do not fit in 400 pixels, so the strip scrolls sideways.
    void manyTargetsScrollSideways() {
        GameHud hud;
        QString targets;
        for (int i = 0; i < 9; ++i)
            targets += QStringLiteral(R"({"name":"Rat %1","hp":5,"max_hp":10},)").arg(i);
        targets.chop(1);
        const boost::json::object stats =
            parsed(QStringLiteral(R"({"targets":[)") + targets + QStringLiteral("]}"));
        TargetsStrip* strip = hud.targetsStrip();
        Host host(strip, QSize(400, 205));
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        hud.refresh(&stats, 1.0);
        QCOMPARE(strip->cards().size(), 9);
        QVERIFY(strip->cardRect(8).right() > strip->width());
        const double before = strip->cardRect(8).left();
        // An angle delta of (0, -360) is three wheel notches toward the user, with no pixel delta.
        QWheelEvent wheel(QPointF(100, 100), strip->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, -360),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(strip, &wheel);
        QVERIFY(strip->scrollOffset() > 0);
        // Scrolling moves each card left by exactly the scroll offset.
        QVERIFY(qAbs(strip->cardRect(8).left() - (before - strip->scrollOffset())) < 1e-9);
        // A click still reaches the card under the pointer after scrolling.
        QSignalSpy lines(&hud, &GameHud::targetLineRequested);
        const QPoint at = strip->cardRect(3).center().toPoint();
        QVERIFY(strip->rect().contains(at));
        // Hit-testing accounts for the scroll, so the card under the point is the fourth card.
        const int under = strip->cardAt(at);
        QCOMPARE(under, 3);
        QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(lines.size(), 1);
        // The card under the pointer sends its own name, Rat 3.
        QCOMPARE(lines.at(0).at(0).toString(), QStringLiteral("target Rat %1\n").arg(under));
        // It never scrolls past the last card.
        for (int i = 0; i < 10; ++i)
            QApplication::sendEvent(strip, &wheel);
        QVERIFY(qAbs(strip->cardRect(8).right() - strip->width()) < 1e-6);
    }

    // Which quest bar is pressed and how the press ends; an empty command means nothing may be
    // sent.
    void finishedQuestBarHandsTheQuestIn_data() {
        QTest::addColumn<int>("quest");
        QTest::addColumn<int>("ending"); // 0 tap, 1 hidden before the release, 2 released elsewhere
        QTest::addColumn<QString>("sent");
        // Pressing the second row sends "quest complete 2": the number is one more than the row's
        // index.
        QTest::newRow("finished quest, tap") << 1 << 0 << "quest complete 2";
        QTest::newRow("unfinished quest, tap") << 0 << 0 << "";
        QTest::newRow("finished quest, hidden") << 1 << 1 << "";
        QTest::newRow("finished quest, released elsewhere") << 1 << 2 << "";
    }
    void finishedQuestBarHandsTheQuestIn() {
        QFETCH(int, quest);
        QFETCH(int, ending);
        QFETCH(QString, sent);
        GameHud hud;
        const boost::json::object stats = parsed(QString::fromLatin1(kFight));
        UnderMinimapPanel* panel = hud.underMinimap();
        Host host(panel, QSize(260, 420));
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        hud.refresh(&stats, 1.0);
        QuestLog* log = hud.questLog();
        // Of the four quests in the report, the log shows three rows.
        QCOMPARE(log->quests().size(), 3);
        QSignalSpy commands(&hud, &GameHud::commandRequested);
        const QPoint bar = log->questBarRect(quest).center().toPoint();
        QTest::mousePress(log, Qt::LeftButton, Qt::NoModifier, bar);
        QPoint release = bar;
        // Hiding between press and release drops the press; releasing on the first title is a
        // release elsewhere.
        if (ending == 1) {
            log->hide();
            log->show();
        } else if (ending == 2) {
            release = log->questTitleRect(0).center().toPoint();
        }
        QTest::mouseRelease(log, Qt::LeftButton, Qt::NoModifier, release);
        // At most one command, and only when a finished quest's bar is pressed and released in
        // place.
        QCOMPARE(commands.size(), sent.isEmpty() ? 0 : 1);
        if (!sent.isEmpty())
            QCOMPARE(commands.at(0).at(0).toString(), sent);
    }

    void underTheMinimapObjectiveQuestsAndPets() {
        GameHud hud;
        const boost::json::object stats = parsed(QString::fromLatin1(kFight));
        UnderMinimapPanel* panel = hud.underMinimap();
        Host host(panel, QSize(260, 520));
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        hud.refresh(&stats, 1.0);
        QuestLog* log = hud.questLog();
        PetsPanel* pets = hud.petsPanel();
        // The heading joins the map level with the theme turned into capitalised words: 3 and
        // "dark_woods" give "Level 3 Dark Woods".
        QCOMPARE(log->objective().heading, QStringLiteral("Level 3 Dark Woods"));
        QVERIFY(!log->objectiveBarRect().isEmpty());
        // The heading, objective text, bronze bar and quest heading stack downward, with at least
        // 6 pixels before the bar and before the quest heading.
        QVERIFY(log->headingRect().bottom() <= log->objectiveTextRect().top());
        QVERIFY(log->objectiveBarRect().top() >= log->objectiveTextRect().bottom() + 6 - 1e-6);
        QVERIFY(log->questsHeadingRect().top() >= log->objectiveBarRect().bottom() + 6 - 1e-6);
        // The pets panel: 170 high at the bottom, 8 below the quests, two cards side by side.
        QVERIFY(pets->isVisible());
        // QRect's bottom() is height - 1, so the pets panel ends flush with the bottom of the
        // panel under the minimap.
        QCOMPARE(pets->height(), 170);
        QCOMPARE(pets->geometry().bottom(), panel->height() - 1);
        // One past the log's bottom plus an 8-pixel gap is the pets panel's top.
        QCOMPARE(log->geometry().bottom() + 1 + 8, pets->geometry().top());
        QCOMPARE(pets->pets().size(), 2);
        // Worked: (260 - 12) / 2 = 124 per card, with the two cards side by side at the same top.
        QVERIFY(qAbs(pets->cellWidth() - (260 - 12) / 2.0) < 1e-9);
        QCOMPARE(pets->cardRect(1).top(), pets->cardRect(0).top());
        // The wolf portrait is accepted, or the generic icon (index -1) when that asset cannot be
        // found.
        QVERIFY(pets->portrait(0)->shownAsset() == QStringLiteral("assets/ui/pets/wolf.png") ||
                pets->portrait(0)->shownIndex() == -1);

        const QImage shot = render(panel);
        QVERIFY(test::keepSnapshot(shot, QStringLiteral("under_minimap.png")));
        // The objective's bronze bar is filled to 3/5; the quest bars' green to 1/3, full, and full.
        const QRectF bronze = log->objectiveBarRect().translated(log->pos());
        // With 3/5 filled, 50 percent across lies in the fill and 70 percent beyond it, so the
        // fill must be far redder than the rest.
        const QColor fill =
            shot.pixelColor(QPointF(bronze.left() + bronze.width() * 0.5, bronze.top() + 2).toPoint());
        const QColor rest =
            shot.pixelColor(QPointF(bronze.left() + bronze.width() * 0.7, bronze.top() + 2).toPoint());
        QVERIFY2(fill.red() > rest.red() + 60, qPrintable(fill.name() + rest.name()));
        // The first quest is 1/3 done, so 20 percent across is inside its green fill.
        const QRectF third = log->questBarRect(0).translated(log->pos());
        const QColor green =
            shot.pixelColor(QPointF(third.left() + third.width() * 0.2, third.top() + 2).toPoint());
        QVERIFY2(green.green() > 150 && green.red() < 150, qPrintable(green.name()));

        // Without pets the quests take the whole height.
        boost::json::object noPets = stats;
        // Without pets the panel hides and the log takes the full height.
        noPets.erase("pets");
        hud.refresh(&noPets, 1.0);
        QVERIFY(!pets->isVisible());
        QCOMPARE(log->height(), panel->height());
    }

    // Panel height, whether pets are reported, and the expected pets height.
    void petsShareAShortPanel_data() {
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("pets");
        QTest::addColumn<int>("petsHeight");
        QTest::newRow("room for both") << 520 << true << 170;
        // At 348 the log gets 348 - 170 - 8 = 170, the same as the pets; at 200 the two share (200
        // - 8) / 2 = 96 each.
        QTest::newRow("just enough") << 348 << true << 170;
        QTest::newRow("short panel split") << 200 << true << 96;
        QTest::newRow("no pets") << 200 << false << 0;
    }
    void petsShareAShortPanel() {
        QFETCH(int, height);
        QFETCH(bool, pets);
        QFETCH(int, petsHeight);
        GameHud hud;
        boost::json::object stats = parsed(QString::fromLatin1(kFight));
        if (!pets)
            stats.erase("pets");
        UnderMinimapPanel* panel = hud.underMinimap();
        Host host(panel, QSize(260, height));
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        hud.refresh(&stats, 1.0);
        QCOMPARE(hud.petsPanel()->isVisible(), pets);
        if (pets)
            QCOMPARE(hud.petsPanel()->height(), petsHeight);
        // The log takes what is left after the pets and, when they are shown, the 8-pixel gap.
        QCOMPARE(hud.questLog()->height(), height - petsHeight - (pets ? 8 : 0));
    }

    // Banner geometry at UI scale 1, where the unit is 0.75.
    void bannerAndGroupRow() {
        GameHud hud;
        const boost::json::object stats = parsed(QString::fromLatin1(kFight));
        StoryHeader* header = hud.storyHeader();
        QWidget window;
        showInWindow(header, window);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        hud.refresh(&stats, 1.0);
        // The header lets mouse events pass through to whatever lies below it.
        QVERIFY(header->testAttribute(Qt::WA_TransparentForMouseEvents));
        // Level, race and class are upper-cased and separated by two spaces.
        QCOMPARE(header->banner().subtitle, QStringLiteral("LEVEL 12  ELF  RANGER"));
        const double u = 0.75;
        // Worked: the portrait is 1.02 × 110 × 0.75 = 84.15 wide; it starts at 21 + 3.366 =
        // 24.366, and the text column at 24.366 + 84.15 + 27 = 135.516.
        const double e = 1.02 * 110 * u;
        QVERIFY(qAbs(header->bannerRect().width() - 600 * u) < 1e-9);
        QVERIFY(qAbs(header->portraitRect().width() - e) < 1e-9);
        QVERIFY(qAbs(header->portraitRect().left() - (28 * u + 0.04 * e)) < 1e-9);
        QVERIFY(qAbs(header->textColumnRect().left() - (28 * u + 0.04 * e + e + 36 * u)) < 1e-9);
        // The group row: three cards 12 right of the banner, 9 lower, 10 apart.
        QCOMPARE(header->group().size(), 3);
        // The first group card starts at 450 + 12 = 462, and the third ends no lower than 9 +
        // 118.5 = 127.5.
        QVERIFY(qAbs(header->groupCardRect(0).left() - (600 * u + 12)) < 1e-9);
        QVERIFY(header->groupCardRect(0).top() >= 9);
        QVERIFY(qAbs(header->groupCardRect(1).left() - header->groupCardRect(0).right() - 10) < 1e-9);
        QVERIFY(header->groupCardRect(2).bottom() <= 9 + 158 * u + 1e-6);
        // The header widens to take in the whole group row.
        QVERIFY(header->width() >= int(header->groupCardRect(2).right()));
        // Mara's health came as text: a quarter-full bar.
        QCOMPARE(header->group()[2].hp, 20);
        QVERIFY(qAbs(header->group()[2].healthFraction() - 0.25) < 1e-9);

        QImage shot(window.size(), QImage::Format_ARGB32);
        shot.fill(QColor(0x18, 0x1C, 0x26));
        window.render(&shot);
        QVERIFY(test::keepSnapshot(shot, QStringLiteral("player_banner.png")));
        // The text column is moved by the header's (8, 8) offset before sampling the window's
        // image.
        QVERIFY(brightPixels(shot, header->textColumnRect().translated(8, 8)) > 100);

        // No name: neither banner nor group.
        const boost::json::object nameless = parsed(QStringLiteral(R"({"group_members":[{"name":"Kira"}]})"));
        hud.refresh(&nameless, 1.0);
        QVERIFY(header->bannerRect().isEmpty());
        QVERIFY(header->group().isEmpty());
        QCOMPARE(header->size(), QSize(0, 0));
    }

    // The header keeps its drawing between paints: a change of what it shows must reach the screen.
    void bannerRedrawsWhatChanged_data() {
        // Each row swaps one JSON fragment of the report for another and names the area that must
        // change.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("card"); // -1: the banner's text column
        QTest::newRow("member health")
            << QStringLiteral("\"hp\":\"20\"") << QStringLiteral("\"hp\":\"75\"") << 2;
        QTest::newRow("member name") << QStringLiteral("\"Kira\"") << QStringLiteral("\"Wyn\"") << 0;
        QTest::newRow("player level")
            << QStringLiteral("\"level\":12") << QStringLiteral("\"level\":47") << -1;
    }
    // Renders the area, changes one value, checks the area changed, then restores the value and
    // checks the area returns to the first picture, so a kept drawing is replaced both ways.
    void bannerRedrawsWhatChanged() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, card);
        GameHud hud;
        StoryHeader* header = hud.storyHeader();
        QWidget window;
        showInWindow(header, window);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString before = QString::fromLatin1(kFight);
        // Guards that the replacement really alters the report text.
        QVERIFY(before.contains(from));
        const boost::json::object first = parsed(before);
        hud.refresh(&first, 1.0);
        // Group card rectangles are header coordinates, moved by (8, 8) into the window and
        // rounded out to whole pixels.
        const QRect area = (card < 0 ? header->textColumnRect() : header->groupCardRect(card))
                               .translated(8, 8)
                               .toAlignedRect();
        const QImage shown = render(&window).copy(area);
        const boost::json::object second = parsed(QString(before).replace(from, to));
        hud.refresh(&second, 1.0);
        QVERIFY(render(&window).copy(area) != shown);
        hud.refresh(&first, 1.0);
        QCOMPARE(render(&window).copy(area), shown);
    }

    // Text, box width and line limit for the wrapping routine.
    void wrappedLinesStayWithinTheirWidth_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("maxLines");
        // An empty expectation leaves only the general rules below to check.
        QTest::addColumn<QStringList>("expected"); // empty: only the rules below are checked
        QTest::newRow("fits on one line") << "Goblin (3)" << 104.0 << 2 << QStringList{"Goblin (3)"};
        QTest::newRow("words wrap at spaces") << "Rex the wolf" << 50.0 << 3 << QStringList{};
        QTest::newRow("long name, two lines") << kLongName + " (9)" << 104.0 << 2 << QStringList{};
        QTest::newRow("long name, pet box") << kLongName << 88.0 << 2 << QStringList{};
        QTest::newRow("long word alone") << "Xyloquarthanimandrius" << 60.0 << 2 << QStringList{};
        QTest::newRow("long word, one line") << kLongName << 104.0 << 1 << QStringList{};
        QTest::newRow("scaled down") << kLongName << 78.0 << 2 << QStringList{};
        // A box narrower than one letter, where little beyond the line limit can be required.
        QTest::newRow("narrower than a letter") << "Xyloquarthanimandrius" << 4.0 << 2 << QStringList{};
    }
    void wrappedLinesStayWithinTheirWidth() {
        QFETCH(QString, text);
        QFETCH(double, width);
        QFETCH(int, maxLines);
        QFETCH(QStringList, expected);
        // Measured with the same font the routine wraps with, so the widths agree.
        const QFont font = hudpaint::font(10.5, QFont::DemiBold);
        const QFontMetricsF fm(font);
        const QStringList lines = hudpaint::wrapLines(text, font, width, maxLines);
        if (!expected.isEmpty())
            QCOMPARE(lines, expected);
        QVERIFY(lines.size() <= maxLines);
        // Every line, with its ellipsis, must fit within the width.
        for (const QString& line : lines)
            QVERIFY2(fm.horizontalAdvance(line) <= width, qPrintable(QStringLiteral("\"%1\" is %2 wide in %3")
                                                                         .arg(line)
                                                                         .arg(fm.horizontalAdvance(line))
                                                                         .arg(width)));
        // What is shown is the text's beginning, in order, cut only at the end.
        const QString ellipsis(QChar(0x2026));
        // Spaces are removed on both sides before comparing, since breaks at spaces drop them.
        QString shown = lines.join(QString());
        const bool cut = shown.endsWith(ellipsis);
        if (cut)
            shown.chop(1);
        QString whole = text;
        whole.remove(u' ');
        shown.remove(u' ');
        QVERIFY2(whole.startsWith(shown), qPrintable(lines.join(u'|')));
        // Whatever is left out is marked, once a box holds more than a letter.
        if (width >= 50)
            QCOMPARE(cut, shown != whole);
        // Wide enough for every word: the words stay whole.
        if (text == QStringLiteral("Rex the wolf"))
            QCOMPARE(lines.join(u' '), text);
        // Wide enough for a few letters: something is shown, and the long word is broken, not dropped.
        if (width >= 50)
            QVERIFY(!lines.isEmpty() && lines.first().startsWith(text.left(3)));
    }

    void longNamesStayInsideTheirBoxes() {
        GameHud hud;
        boost::json::object stats = parsed(QString::fromLatin1(kFight));
        // The long name goes on the middle card, which is not focused, so its band is an ordinary
        // card's.
        stats["targets"] =
            boost::json::parse(QStringLiteral(R"([{"name":"Goblin","level":3,"hp":20,"max_hp":40},
            {"name":"%1","level":9,"hp":50,"max_hp":90,"rarity":"epic"},
            {"name":"Orc","level":5,"hp":30,"max_hp":60}])")
                                   .arg(kLongName)
                                   .toStdString());
        stats["pets"] = boost::json::parse(
            QStringLiteral(
                R"([{"name":"%1","icon":"wolf","hp":30,"max_hp":60},{"name":"Hugin","species":"raven"}])")
                .arg(kLongName)
                .toStdString());

        TargetsStrip* strip = hud.targetsStrip();
        Host targets(strip, QSize(460, 205));
        QVERIFY(QTest::qWaitForWindowExposed(&targets.window));
        hud.refresh(&stats, 1.0);
        QCOMPARE(strip->cards().size(), 3);
        const QImage cards = render(strip);
        QVERIFY(test::keepSnapshot(cards, QStringLiteral("targets_long_name.png")));
        // The name keeps to its box, clear of the box's 4-pixel side padding.
        QList<QRectF> nameBoxes;
        // Each name box is inset 3 pixels a side; with the one pixel brightOutside adds back, text
        // must keep 2 pixels clear of the box's sides.
        for (int i = 0; i < 3; ++i)
            nameBoxes << strip->nameBoxRect(i).adjusted(3, 0, -3, 0);
        // In the rows of the long name's box, every bright pixel lies in some card's name box.
        QCOMPARE(brightOutside(cards, nameBoxes[1], nameBoxes), 0);
        // The name is drawn: its box is lit.
        QVERIFY(brightPixels(cards, nameBoxes[1]) > 40);

        UnderMinimapPanel* panel = hud.underMinimap();
        // The panel gets its own window, and the HUD is refreshed again once it is exposed so the
        // pets are laid out at that size.
        Host under(panel, QSize(260, 520));
        QVERIFY(QTest::qWaitForWindowExposed(&under.window));
        hud.refresh(&stats, 1.0);
        PetsPanel* pets = hud.petsPanel();
        QCOMPARE(pets->pets().size(), 2);
        const QImage petShot = render(pets);
        QVERIFY(test::keepSnapshot(petShot, QStringLiteral("pets_long_name.png")));
        // Pet name boxes are inset by 2 pixels a side.
        const QList<QRectF> petBoxes{pets->nameBoxRect(0).adjusted(2, 0, -2, 0),
                                     pets->nameBoxRect(1).adjusted(2, 0, -2, 0)};
        QCOMPARE(brightOutside(petShot, petBoxes[0], petBoxes), 0);
        QVERIFY(brightPixels(petShot, petBoxes[0]) > 40);
    }

    // 10,000 creatures, each new, the first with names far past the text cap: the strip holds the
    // capped number of cards, only those ask for portraits, and the long names end in an ellipsis
    // inside their boxes.
    void aFloodOfTargetsDrawsTheCappedNumber() {
        GameHud hud;
        TargetsStrip* strip = hud.targetsStrip();
        QStringList asked;
        // Records every asset path the strip asks for and resolves none, so each portrait falls
        // back to the generic icon.
        strip->setAssetResolver([&asked](const QString& path) -> std::optional<QString> {
            asked << path;
            return std::nullopt;
        });
        boost::json::object stats;
        boost::json::array targets;
        for (int i = 0; i < 10000; ++i) {
            boost::json::object t;
            // The first three names carry 100,000 letters; the trailing 'G' lies far past any cap.
            const QString name = i < 3 ? QStringLiteral("Gnash%1 ").arg(i) + QString(100000, u'g') + u'G'
                                       : QStringLiteral("Rat %1").arg(i);
            t["name"] = name.toStdString();
            t["icon"] = QStringLiteral("beast%1x").arg(i).toStdString();
            t["hp"] = 5;
            t["max_hp"] = 10;
            t["level"] = 4;
            targets.push_back(t);
        }
        stats["targets"] = targets;
        Host host(strip, QSize(460, 205));
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        hud.refresh(&stats, 1.0);

        QCOMPARE(strip->cards().size(), kMaxTargets);
        // The trailing 'x' keeps, say, "beast1x" from matching inside "beast10x": the last card's
        // icon is asked for and the next one's is not.
        QVERIFY(asked.join(u' ').contains(QStringLiteral("beast%1x").arg(kMaxTargets - 1)));
        QVERIFY(!asked.join(u' ').contains(QStringLiteral("beast%1x").arg(kMaxTargets)));
        for (const TargetCardModel& card : strip->cards())
            QVERIFY(card.label.size() <= HudBounds::kMaxTextChars + 4);
        // A long name is cut to exactly the cap, its last character the ellipsis.
        QCOMPARE(strip->cards().first().name.size(), HudBounds::kMaxTextChars);
        QVERIFY(strip->cards().first().name.endsWith(QChar(0x2026)));

        const QImage shot = render(strip);
        QVERIFY(test::keepSnapshot(shot, QStringLiteral("targets_flood_capped_names.png")));
        QList<QRectF> nameBoxes;
        for (int i = 0; i < 4; ++i)
            nameBoxes << strip->nameBoxRect(i).adjusted(3, 0, -3, 0);
        // An unfocused card's band: the focused one is taller and reaches the neighbours' frames.
        QCOMPARE(brightOutside(shot, nameBoxes[1], nameBoxes), 0);
        QVERIFY(brightPixels(shot, nameBoxes[0]) > 40);
        QVERIFY(brightPixels(shot, nameBoxes[1]) > 40);

        // The next report with the same flood asks for no portrait again.
        asked.clear();
        // Refreshing with the same flood asks for no portrait again.
        hud.refresh(&stats, 1.0);
        QVERIFY(asked.isEmpty());
    }

    // A report flooded with group members and pets, every name, title and objective far past the text
    // cap: the banner, the group row and the panel under the minimap draw the capped lists, each text
    // cut with an ellipsis.
    void floodedPanelsDrawCappedTexts() {
        GameHud hud;
        boost::json::object stats = parsed(QString::fromLatin1(kFight));
        // 100,000 letters, far past the text cap, reused for every long text.
        const std::string lengthy(100000, 'n');
        boost::json::array members, pets;
        for (int i = 0; i < 10000; ++i) {
            // The first few far past the cap, the rest short: the flood is in the count.
            const std::string tail = i < 3 ? " " + lengthy : std::string();
            members.push_back({{"name", "Kin" + std::to_string(i) + tail}, {"hp", 5}, {"max_hp", 10}});
            pets.push_back({{"name", "Rex" + std::to_string(i) + tail}, {"hp", 5}, {"max_hp", 10}});
        }
        stats["group_members"] = members;
        stats["pets"] = pets;
        stats["name"] = "Aria " + lengthy;
        stats["class"] = lengthy;
        stats["objective"] = "Slay 1/4 wolves " + lengthy;
        // One quest whose title and objective are both far past the cap.
        stats["active_quests"] = boost::json::array{{{"title", "Rats " + lengthy}, {"objective", lengthy}}};

        StoryHeader* header = hud.storyHeader();
        QWidget window;
        showInWindow(header, window);
        UnderMinimapPanel* panel = hud.underMinimap();
        Host under(panel, QSize(260, 520));
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(QTest::qWaitForWindowExposed(&under.window));
        hud.refresh(&stats, 1.0);

        // The group, pets and quests are capped to their maximum counts, and each long text is cut
        // to at most the cap.
        QCOMPARE(header->group().size(), kMaxGroupMembers);
        QCOMPARE(header->banner().name.size(), HudBounds::kMaxTextChars);
        QCOMPARE(hud.petsPanel()->pets().size(), kMaxPets);
        QVERIFY(hud.petsPanel()->pets().first().name.endsWith(QChar(0x2026)));
        QCOMPARE(hud.questLog()->quests().first().title.size(), HudBounds::kMaxTextChars);
        QVERIFY(hud.questLog()->objective().objective.size() <= HudBounds::kMaxTextChars);

        QImage shot(window.size(), QImage::Format_ARGB32);
        shot.fill(QColor(0x18, 0x1C, 0x26));
        window.render(&shot);
        QVERIFY(test::keepSnapshot(shot, QStringLiteral("player_banner_flooded.png")));
        QVERIFY(brightPixels(shot, header->textColumnRect().translated(8, 8)) > 100);
        const QImage underShot = render(panel);
        QVERIFY(test::keepSnapshot(underShot, QStringLiteral("under_minimap_flooded.png")));
        // The pet's name box is moved by the pets panel's position into the panel shot's
        // coordinates.
        const QRectF petName = hud.petsPanel()->nameBoxRect(0).translated(hud.petsPanel()->pos());
        QVERIFY(brightPixels(underShot, petName) > 20);
    }

    // UI scales below and above 1.
    void displaysFollowTheUiScale_data() {
        QTest::addColumn<double>("scale");
        QTest::newRow("0.75") << 0.75;
        QTest::newRow("1.75") << 1.75;
    }
    void displaysFollowTheUiScale() {
        QFETCH(double, scale);
        GameHud hud;
        const boost::json::object stats = parsed(QString::fromLatin1(kFight));
        // The banner's width follows the scale even before any window is shown: at 1.75 it is 600
        // × 0.75 × 1.75 = 787.5.
        hud.refresh(&stats, scale);
        QVERIFY(qAbs(hud.storyHeader()->bannerRect().width() - 600 * 0.75 * scale) < 1e-9);
        UnderMinimapPanel* panel = hud.underMinimap();
        // The host grows with the scale, 455 by 910 at 1.75, and the HUD is refreshed once more at
        // that size.
        Host host(panel, QSize(int(260 * scale), int(520 * scale)));
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        hud.refresh(&stats, scale);
        // Worked: 170 × 1.75 = 297.5, which qRound makes 298; a quest bar is 12 × 1.75 = 21 high.
        QCOMPARE(hud.petsPanel()->height(), qRound(170 * scale));
        QVERIFY(qAbs(hud.questLog()->questBarRect(0).height() - 12 * scale) < 1e-9);
    }
};

QTEST_MAIN(HudDisplaysTest)
#include "hud_displays_test.moc"
