// The quick-cast row: damage-first order, the name rules, the row sizing, and the real widget clicked
// and drawn offscreen (cooldown shade, queued hourglass, the ultimate's two states).
#include "hud/quick_cast_model.h"
#include "downloadable_assets_service/asset_paths.h"
#include "hud/hud_controls.h"
#include "hud/quick_cast_row.h"
#include "support/manual_timers.h"
#include "support/test_env.h"

#include <QPaintEvent>
#include <QSignalSpy>
#include <QtTest>
#include <boost/json/parse.hpp>

using namespace quenlor;

namespace {

// Parses a JSON array of ability objects into the list that the row's state takes; text that is
// not an array, or an element that is not an object, throws.
QList<boost::json::object> abilities(const char* jsonArray) {
    QList<boost::json::object> out;
    const boost::json::value parsed = boost::json::parse(jsonArray);
    for (const auto& v : parsed.as_array())
        out.append(v.as_object());
    return out;
}

// Reads each ability's name string, for comparing orders; an entry without a name throws.
QStringList names(const QList<boost::json::object>& list) {
    QStringList out;
    for (const auto& a : list)
        out << QString::fromUtf8(a.at("name").as_string().c_str());
    return out;
}

// Mean luma of a rectangle, weighting red, green and blue by 0.299, 0.587 and 0.114; the rectangle
// is widened to whole pixels and clipped to the image, and an area with no pixels gives 0.
double brightness(const QImage& image, const QRectF& r) {
    double sum = 0;
    int n = 0;
    const QRect box = r.toAlignedRect().intersected(image.rect());
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            sum += 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue();
            ++n;
        }
    return n ? sum / n : 0;
}

// Paints the row into a fresh image of its size over a fixed dark band colour, so shots of
// different states compare pixel for pixel.
QImage render(QuickCastRow& row) {
    QImage shot(row.size(), QImage::Format_ARGB32);
    shot.fill(QColor(16, 18, 26));
    row.render(&shot);
    return shot;
}

// Index of the nth button of a kind, counting from 0, or -1; nth counts down at each match, so nth
// 1 skips the first match and returns the second.
int indexOfKind(const QuickCastRow& row, QuickCastSlot::Kind kind, int nth = 0) {
    for (int i = 0; i < row.layout().buttons.size(); ++i)
        if (row.layout().buttons[i].kind == kind && nth-- == 0)
            return i;
    return -1;
}

// The row on screen, its pulse stepping on a hand-moved clock.
bool showWithPulseClock(QuickCastRow& row, test::ManualTimers& timers, test::ManualTimersClock& clock,
                        const QuickCastRow::State& state) {
    // Clock and timer go in before the state and the show, which is when a ready ultimate may
    // start its pulse.
    row.pulse()->setClock(&clock);
    row.pulse()->setTimer(timers.factory()());
    row.resize(1000, 90);
    row.setState(state);
    row.show();
    // Returns the exposure result so the caller can wrap the whole call in QVERIFY.
    return QTest::qWaitForWindowExposed(&row);
}

} // namespace

class QuickCastTest : public QObject {
    Q_OBJECT

  private slots:
    // The icon key lower-cases and turns each run of other characters into one underscore, trimmed
    // at the ends; the legacy key drops those characters; the title capitalises the first letter
    // after a blank or hyphen, lowers the rest, trims the ends and collapses blanks, while
    // underscores do not start a word, so Nova becomes nova.
    void nameRules_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("legacy");
        QTest::addColumn<QString>("title");
        QTest::newRow("punctuation") << "Shield Bash!" << "shield_bash" << "shieldbash" << "Shield Bash!";
        QTest::newRow("hyphens and spaces") << "fire-BALL  strike" << "fire_ball_strike" << "fireballstrike"
                                            << "Fire-Ball Strike";
        QTest::newRow("edges") << "  --Frost__Nova-- " << "frost_nova" << "frostnova" << "--Frost__nova--";
        // A blank name gives empty results from all three.
        QTest::newRow("empty") << "   " << "" << "" << "";
    }
    void nameRules() {
        QFETCH(QString, name);
        QFETCH(QString, key);
        QFETCH(QString, legacy);
        QFETCH(QString, title);
        QCOMPARE(iconKeyFromAbilityName(name), key);
        QCOMPARE(legacyIconKeyFromAbilityName(name), legacy);
        QCOMPARE(titleCaseAbilityName(name), title);
    }

    // A heal or defensive word in the type, category, ability_type or kind field settles not
    // damage before any figure is read; a damage type such as AoE settles damage; otherwise a
    // damage, min_damage, max_damage or dps figure counts, read from a number or from text, but
    // zeros and text that is no number do not.
    void damageTest_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("damage");
        QTest::newRow("heal word wins over damage number") << R"({"type":"healing","damage":5})" << false;
        QTest::newRow("defensive") << R"({"category":"Defensive"})" << false;
        QTest::newRow("aoe type") << R"({"ability_type":"AoE"})" << true;
        QTest::newRow("unknown type then number") << R"({"kind":"spell","dps":"2.5"})" << true;
        QTest::newRow("zero numbers") << R"({"damage":0,"min_damage":"0"})" << false;
        QTest::newRow("nothing") << R"({"name":"Shield Wall"})" << false;
        QTest::newRow("text that is no number") << R"({"max_damage":"lots"})" << false;
    }
    void damageTest() {
        QFETCH(QString, json);
        QFETCH(bool, damage);
        QCOMPARE(looksLikeDamageAbility(boost::json::parse(json.toStdString()).as_object()), damage);
    }

    void damageFirstKeepsOrderWithinEachGroup() {
        // Slash counts as damage through its melee ability_type, and each group keeps the input
        // order: Fireball and Slash before Heal and Shield Wall.
        const auto list = abilities(R"([{"name":"Heal","type":"healing"},{"name":"Fireball","damage":12},
            {"name":"Shield Wall"},{"name":"Slash","ability_type":"melee"}])");
        QCOMPARE(names(damageFirstOrder(list)), (QStringList{"Fireball", "Slash", "Heal", "Shield Wall"}));
    }

    void displayNameFromTheCastCommand() {
        // The display name is what follows a leading cast in cmd, trimmed; a cmd without cast, or
        // with nothing after it, leaves the name field.
        const auto list = abilities(R"([{"name":"FB","cmd":"cast  fire bolt"},{"name":"Mend","cmd":"mend"},
            {"name":"Zap","cmd":"cast   "}])");
        QCOMPARE(abilityDisplayName(list[0]), QStringLiteral("fire bolt"));
        QCOMPARE(iconKeyFromAbilityName(abilityDisplayName(list[0])), QStringLiteral("fire_bolt"));
        QCOMPARE(titleCaseAbilityName(abilityDisplayName(list[0])), QStringLiteral("Fire Bolt"));
        QCOMPARE(abilityDisplayName(list[1]), QStringLiteral("Mend"));
        QCOMPARE(abilityDisplayName(list[2]), QStringLiteral("Zap"));
    }

    void rowSizing_data() {
        QTest::addColumn<int>("abilities");
        QTest::addColumn<double>("share"); // of the natural width
        QTest::addColumn<double>("factor");
        QTest::addColumn<bool>("narrow");
        // The rows expect the factor to follow the share down to 0.8 and to stop at 0.6 when only
        // 40 % of the width is there, which also marks the row narrow.
        QTest::newRow("roomy") << 0 << 1.5 << 1.0 << false;
        QTest::newRow("a bit tight") << 4 << 0.8 << 0.8 << false;
        QTest::newRow("40 percent") << 5 << 0.4 << 0.6 << true;
    }
    void rowSizing() {
        QFETCH(int, abilities);
        QFETCH(double, share);
        QFETCH(double, factor);
        QFETCH(bool, narrow);
        // At least three sockets are laid out; the natural width counts n + 6 buttons of 66 px and
        // n + 5 gaps of 6 px at scale 1, so 4 abilities need 10 × 66 + 9 × 6 = 714 px and none
        // need 642.
        const int n = std::max(3, abilities);
        const double natural = (n + 6) * 66.0 + (n + 5) * 6.0;
        const QuickCastLayout l = QuickCastLayout::compute(abilities, natural * share, 1.0);
        QVERIFY(qAbs(l.factor - factor) < 1e-9);
        QCOMPARE(l.narrow, narrow);
        // The six fixed buttons join the n sockets, and each button's edge scales with the factor.
        QCOMPARE(l.buttons.size(), n + 6);
        QVERIFY(qAbs(l.button - 66.0 * factor) < 1e-9);
        // A narrow row starts at offset 0 for scrolling; a wider one is centred, its middle at
        // half the given width.
        if (narrow)
            QCOMPARE(l.offset, 0.0);
        else
            QVERIFY(qAbs(l.offset + l.contentWidth / 2 - natural * share / 2) < 1e-6);
    }

    void emptyRowHasPortalUltimateThreeSocketsAndCommands() {
        // Zero abilities in zero width still give the fixed order, with three empty sockets
        // between the ultimate and the command buttons.
        const QuickCastLayout l = QuickCastLayout::compute(0, 0, 1.0);
        using K = QuickCastSlot::Kind;
        QList<K> kinds;
        for (const auto& b : l.buttons)
            kinds << b.kind;
        QCOMPARE(kinds, (QList<K>{K::Portal, K::Ultimate, K::EmptySocket, K::EmptySocket, K::EmptySocket, K::Pickup,
                                  K::Attack, K::Look, K::Menu}));
    }

    void buttonsDoWhatTheySay() {
        QuickCastRow row;
        row.resize(1000, 70);
        // The state holds the abilities, the queued cast keys, the ultimate's value (99 is
        // charging, 100 and 150 are ready) and the UI scale; here Slash is cooling with 4 of 10
        // left, Firebolt is not ready, Jab has 5 left but a cooldown of 0, and Kick has 0.04 left.
        row.setState({abilities(R"([{"name":"Mend","cmd":"mend","type":"heal"},
            {"name":"Slash","cmd":"slash","damage":5,"cooldown":10,"cooldown_remaining":4},
            {"name":"Firebolt","cmd":"firebolt","damage":8,"ready":false},
            {"name":"Jab","cmd":"jab","damage":2,"cooldown":0,"cooldown_remaining":5},
            {"name":"Kick","cmd":"kick","damage":3,"cooldown":10,"cooldown_remaining":0.04}])"),
                      {}, 40, 1.0});
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        // Damage abilities come first in their given order, Mend last.
        QCOMPARE(names(row.orderedAbilities()), (QStringList{"Slash", "Firebolt", "Jab", "Kick", "Mend"}));
        QSignalSpy casts(&row, &QuickCastRow::abilityCastRequested);
        QSignalSpy commands(&row, &QuickCastRow::commandRequested);
        QSignalSpy menus(&row, &QuickCastRow::menuRequested);
        // Clicks the centre of a button's rect, in widget coordinates.
        auto click = [&row](int index) {
            QTest::mouseClick(&row, Qt::LeftButton, Qt::NoModifier, row.buttonRect(index).center().toPoint());
        };
        using K = QuickCastSlot::Kind;
        for (int i = 0; i < 5; ++i)
            click(indexOfKind(row, K::Ability, i));
        // Slash is on cooldown and Firebolt not ready: only Jab, Kick and Mend cast.
        QCOMPARE(casts.size(), 3);
        QCOMPARE(casts.at(0).at(0).toString(), QStringLiteral("jab"));
        // Jab casts despite 5 remaining when its cooldown is 0, and Kick casts with 0.04
        // remaining.
        QCOMPARE(casts.at(1).at(0).toString(), QStringLiteral("kick"));
        QCOMPARE(casts.at(2).at(0).toString(), QStringLiteral("mend"));

        // Each fixed button sends its command through commandRequested; the menu button raises
        // menuRequested instead.
        click(indexOfKind(row, K::Portal));
        click(indexOfKind(row, K::Ultimate));
        click(indexOfKind(row, K::Pickup));
        click(indexOfKind(row, K::Attack));
        click(indexOfKind(row, K::Look));
        QStringList sent;
        for (const auto& c : commands)
            sent << c.at(0).toString();
        QCOMPARE(sent, (QStringList{"return", "ultimate", "get all", "kill", "look"}));
        click(indexOfKind(row, K::Menu));
        QCOMPARE(menus.size(), 1);

        // A command button runs on release even when the pointer left it; a tap button does not.
        const QPoint look = row.buttonRect(indexOfKind(row, K::Look)).center().toPoint();
        QTest::mousePress(&row, Qt::LeftButton, Qt::NoModifier, look);
        QTest::mouseRelease(&row, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        // Look ran although released at (2, 2), making six commands.
        QCOMPARE(commands.size(), 6);
        const QPoint portal = row.buttonRect(indexOfKind(row, K::Portal)).center().toPoint();
        QTest::mousePress(&row, Qt::LeftButton, Qt::NoModifier, portal);
        // The portal press released over Look sends neither command.
        QTest::mouseRelease(&row, Qt::LeftButton, Qt::NoModifier, look);
        QCOMPARE(commands.size(), 6);

        // Tooltips show the title-cased name and the ultimate's state; at 40 it is charging and
        // nothing pulses.
        QCOMPARE(row.tooltipFor(indexOfKind(row, K::Ability, 0)), QStringLiteral("Slash"));
        QCOMPARE(row.tooltipFor(indexOfKind(row, K::Ultimate)), QStringLiteral("Ultimate (Charging)"));
        QVERIFY(!row.isPulsing());
    }

    void cooldownShadeAndQueuedHourglassAreDrawn() {
        const char* fresh = R"([{"name":"Slash","cmd":"slash","damage":5,"cooldown":10,"cooldown_remaining":0}])";
        const char* cooling = R"([{"name":"Slash","cmd":"slash","damage":5,"cooldown":10,"cooldown_remaining":4}])";
        QuickCastRow row;
        row.resize(1000, 70);
        row.setState({abilities(fresh), {}, 100, 1.0});
        const QImage ready = render(row);
        const QRectF icon = row.buttonRect(indexOfKind(row, QuickCastSlot::Kind::Ability));
        // The top band runs from 6 px below the icon's top over 30 % of its height, inside the
        // shade that 4 of 10 left puts over the upper 40 %; the bottom band is the same band 55 %
        // lower, below that shade.
        const QRectF top = QRectF(icon.left() + 8, icon.top() + 6, icon.width() - 16, icon.height() * 0.3);
        const QRectF bottom = top.translated(0, icon.height() * 0.55);

        row.setState({abilities(cooling), {}, 100, 1.0});
        const QImage shaded = render(row);
        QVERIFY(test::keepSnapshot(shaded, QStringLiteral("quick_cast_row.png")));
        // The upper 40 % is darker; the lower part is untouched.
        QVERIFY(brightness(shaded, top) < brightness(ready, top) - 10);
        QVERIFY(qAbs(brightness(shaded, bottom) - brightness(ready, bottom)) < 1.0);

        // The second state field lists queued cmd keys; a ready, queued Slash must change its
        // icon's pixels.
        row.setState({abilities(fresh), {QStringLiteral("slash")}, 100, 1.0});
        const QImage queued = render(row);
        QVERIFY(queued.copy(icon.toAlignedRect()) != ready.copy(icon.toAlignedRect()));
        // A queued key whose ability is on cooldown shows no hourglass.
        row.setState({abilities(cooling), {QStringLiteral("slash")}, 100, 1.0});
        QCOMPARE(render(row).copy(icon.toAlignedRect()), shaded.copy(icon.toAlignedRect()));
    }

    void ultimatePulsesOnlyWhenReadyAndShown() {
        // Only a timer is injected here; the test watches how many of the manual timers run.
        test::ManualTimers timers;
        QuickCastRow row;
        row.pulse()->setTimer(timers.factory()());
        row.resize(1000, 70);
        row.setState({{}, {}, 99, 1.0});
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        const int ultimate = indexOfKind(row, QuickCastSlot::Kind::Ultimate);
        QCOMPARE(row.tooltipFor(ultimate), QStringLiteral("Ultimate (Charging)"));
        QVERIFY(!row.isPulsing());
        // Nothing animates, so no timer runs.
        QCOMPARE(timers.activeCount(), 0);
        // At 150 the ultimate is ready, so the pulse runs on one active timer.
        row.setState({{}, {}, 150, 1.0});
        QCOMPARE(row.tooltipFor(ultimate), QStringLiteral("Ultimate (Ready)"));
        QVERIFY(row.isPulsing());
        QCOMPARE(timers.activeCount(), 1);
        // Hiding stops the pulse and its timer; showing again restarts the timer while the
        // ultimate is still ready.
        row.hide();
        QVERIFY(!row.isPulsing());
        QCOMPARE(timers.activeCount(), 0);
        row.show();
        QCOMPARE(timers.activeCount(), 1);
        // Spent: the pulse and its timer stop.
        row.setState({{}, {}, 0, 1.0});
        QVERIFY(!row.isPulsing());
        QCOMPARE(timers.activeCount(), 0);
    }

    // A status update between press and release re-sorts or changes the row: the release casts the
    // ability that was pressed (where it now stands, under the pointer), or nothing.
    void releaseCastsThePressedAbilityOrNothing_data() {
        QTest::addColumn<QString>("update");    // the abilities after the press; "" for no update
        QTest::addColumn<bool>("releaseWhereItIs"); // release on the pressed ability's new place
        QTest::addColumn<QString>("cast");
        QTest::newRow("no update") << "" << false << "slash";
        // Fireball now comes first and pushes Slash to the second socket, so a release where Slash
        // was lands on Fireball and casts nothing.
        QTest::newRow("re-sorted, released where it was")
            << R"([{"name":"Fireball","cmd":"fireball","damage":9},{"name":"Slash","cmd":"slash","damage":5},
                  {"name":"Mend","cmd":"mend","type":"heal"}])"
            << false << "";
        // Released on Slash's new socket, the pressed ability still casts.
        QTest::newRow("re-sorted, released on its new place")
            << R"([{"name":"Fireball","cmd":"fireball","damage":9},{"name":"Slash","cmd":"slash","damage":5},
                  {"name":"Mend","cmd":"mend","type":"heal"}])"
            << true << "slash";
        // Slash is gone, so releasing at the pressed spot, now Mend's, casts nothing.
        QTest::newRow("gone") << R"([{"name":"Mend","cmd":"mend","type":"heal"}])" << true << "";
        // Slash stays in place but is now cooling, so nothing casts.
        QTest::newRow("went on cooldown")
            << R"([{"name":"Slash","cmd":"slash","damage":5,"cooldown":4,"cooldown_remaining":4},
                  {"name":"Mend","cmd":"mend","type":"heal"}])"
            << true << "";
    }
    void releaseCastsThePressedAbilityOrNothing() {
        QFETCH(QString, update);
        QFETCH(bool, releaseWhereItIs);
        QFETCH(QString, cast);
        QuickCastRow row;
        row.resize(1000, 70);
        row.setState({abilities(R"([{"name":"Slash","cmd":"slash","damage":5},
                                    {"name":"Mend","cmd":"mend","type":"heal"}])"),
                      {}, 0, 1.0});
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QSignalSpy casts(&row, &QuickCastRow::abilityCastRequested);
        // Slash is the only damage ability, so ability socket 0 is its button.
        const QPoint pressed = row.buttonRect(indexOfKind(row, QuickCastSlot::Kind::Ability, 0)).center().toPoint();
        QTest::mousePress(&row, Qt::LeftButton, Qt::NoModifier, pressed);
        QPoint release = pressed;
        if (!update.isEmpty()) {
            row.setState({abilities(update.toUtf8().constData()), {}, 0, 1.0});
            if (releaseWhereItIs) {
                // Move the release to the socket whose ability, found through abilityIndex in the
                // ordered list, has the cmd slash.
                for (int i = 0; i < row.layout().buttons.size(); ++i)
                    if (row.layout().buttons[i].kind == QuickCastSlot::Kind::Ability &&
                        row.orderedAbilities()[row.layout().buttons[i].abilityIndex].at("cmd").as_string() ==
                            "slash")
                        release = row.buttonRect(i).center().toPoint();
            }
        }
        QTest::mouseRelease(&row, Qt::LeftButton, Qt::NoModifier, release);
        // An empty cast column means no signal at all.
        QCOMPARE(casts.size(), cast.isEmpty() ? 0 : 1);
        if (!cast.isEmpty())
            QCOMPARE(casts.at(0).at(0).toString(), cast);
    }

    void cancelledPressRunsNothingAndRestoresTheLook_data() {
        // 0 hides and reshows the row, 1 sends WindowDeactivate, 2 sends UngrabMouse.
        QTest::addColumn<int>("how");
        QTest::newRow("hidden") << 0;
        QTest::newRow("window deactivated") << 1;
        QTest::newRow("grab lost") << 2;
    }
    void cancelledPressRunsNothingAndRestoresTheLook() {
        QFETCH(int, how);
        QuickCastRow row;
        row.resize(1000, 70);
        row.setState({{}, {}, 0, 1.0});
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QSignalSpy commands(&row, &QuickCastRow::commandRequested);
        const int look = indexOfKind(row, QuickCastSlot::Kind::Look);
        const QPoint at = row.buttonRect(look).center().toPoint();
        QTest::mousePress(&row, Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(row.pressedButton(), look);
        // The press shrinks the button over time; waiting for a scale under 0.9 makes the later
        // return to exactly 1.0 a real reset.
        QTRY_VERIFY_WITH_TIMEOUT(row.pressScale(look) < 0.9, 1000);
        if (how == 0) {
            row.hide();
            row.show();
        } else {
            QEvent event(how == 1 ? QEvent::WindowDeactivate : QEvent::UngrabMouse);
            QApplication::sendEvent(&row, &event);
        }
        // Every way clears the pressed index to -1 and restores the scale at once, and the
        // following release runs nothing.
        QCOMPARE(row.pressedButton(), -1);
        QCOMPARE(row.pressScale(look), 1.0);
        QTest::mouseRelease(&row, Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(commands.size(), 0);
        // The next press works as ever.
        QTest::mouseClick(&row, Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(commands.size(), 1);
    }

    void hoverEnlargesTheButtonWithinTheLightsTime() {
        QuickCastRow row;
        row.resize(1000, 70);
        row.setState({abilities(R"([{"name":"Slash","cmd":"slash","damage":5}])"), {}, 0, 1.0});
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        const int slash = indexOfKind(row, QuickCastSlot::Kind::Ability);
        // The lit button reaches a hover amount of 1 within 400 ms while others stay at 0, and
        // goes back to 0 once the pointer leaves.
        QTest::mouseMove(&row, row.buttonRect(slash).center().toPoint());
        QTRY_COMPARE_WITH_TIMEOUT(row.hoverAmount(slash), 1.0, 400);
        QCOMPARE(row.hoverAmount(indexOfKind(row, QuickCastSlot::Kind::Portal)), 0.0);
        // A click on the enlarged button reaches the button.
        QSignalSpy casts(&row, &QuickCastRow::abilityCastRequested);
        QTest::mouseClick(&row, Qt::LeftButton, Qt::NoModifier, row.buttonRect(slash).center().toPoint());
        QCOMPARE(casts.size(), 1);
        QTest::mouseMove(&row, QPoint(2, 2));
        QTRY_COMPARE_WITH_TIMEOUT(row.hoverAmount(slash), 0.0, 400);
    }

    // At 100 the ultimate pulses on real timers; the union of five paint regions must fit the
    // ultimate's paintReach and miss the Look button.
    void pulseRepaintsOnlyTheUltimate() {
        QuickCastRow row;
        row.resize(1000, 90);
        row.setState({{}, {}, 100, 1.0});
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        // The first whole-row paint is already asked for: let it through before recording.
        QCoreApplication::processEvents();
        // Unions the region of each paint event and counts them; returning false lets the row
        // paint as usual.
        struct Recorder : QObject {
            QRegion painted;
            int events = 0;
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Paint) {
                    painted += static_cast<QPaintEvent*>(e)->region();
                    ++events;
                }
                return false;
            }
        } recorder;
        row.installEventFilter(&recorder);
        QTRY_VERIFY_WITH_TIMEOUT(recorder.events >= 5, 5000);
        row.removeEventFilter(&recorder);
        const QRect reach = row.paintReach(indexOfKind(row, QuickCastSlot::Kind::Ultimate)).toAlignedRect();
        QVERIFY(reach.contains(recorder.painted.boundingRect()));
        QVERIFY(!recorder.painted.intersects(row.buttonRect(indexOfKind(row, QuickCastSlot::Kind::Look)).toRect()));
    }

    // Over a second of the pulse's own clock the row repaints a dozen times, each time the ultimate's
    // button and glow only.
    void pulseRepaintsItsGlowAFewTimesASecond() {
        test::ManualTimers timers;
        // The manual clock moves only when the timers are advanced, so a second of pulse takes
        // 1000 calls.
        test::ManualTimersClock clock(timers);
        QuickCastRow row;
        QVERIFY(showWithPulseClock(row, timers, clock, {{}, {}, 100, 1.0}));
        QCoreApplication::processEvents();
        struct Recorder : QObject {
            QList<QRect> paints;
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Paint)
                    paints << static_cast<QPaintEvent*>(e)->rect();
                return false;
            }
        } recorder;
        row.installEventFilter(&recorder);
        // Millisecond by millisecond, each repaint asked for is delivered before the clock moves on.
        for (int ms = 0; ms < 1000; ++ms) {
            timers.advance(1);
            QCoreApplication::processEvents();
        }
        row.removeEventFilter(&recorder);
        // The breath near its top, as the row shows it.
        QVERIFY(test::keepSnapshot(render(row), QStringLiteral("quick_cast_row_pulse.png")));
        // Far fewer than the screen's 60 a second.
        QVERIFY2(recorder.paints.size() >= 10 && recorder.paints.size() <= 20,
                 qPrintable(QString::number(recorder.paints.size())));
        // The button grown by the pulse and its widest glow; the hover light is at rest.
        const int ultimate = indexOfKind(row, QuickCastSlot::Kind::Ultimate);
        const QRect reach = PulseGlow::reach(row.buttonRect(ultimate)).toAlignedRect();
        // paintReach is wider because it also covers the hover light.
        QVERIFY(reach.width() < row.paintReach(ultimate).width());
        for (const QRect& r : recorder.paints)
            QVERIFY2(reach.contains(r), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
        // Under the pointer the button is lit: a breath then repaints the light's reach as well.
        QTest::mouseMove(&row, row.buttonRect(ultimate).center().toPoint());
        QTRY_COMPARE(row.hoverAmount(ultimate), 1.0);
        QCOMPARE(row.pulseReach(ultimate), row.paintReach(ultimate));
    }

    // A breath repaints only where its glow was and is: the screen kept up from the repaints alone,
    // through a whole breath in and out, shows what a full paint shows.
    void breathRepaintsKeepTheScreenWhole() {
        test::ManualTimers timers;
        test::ManualTimersClock clock(timers);
        QuickCastRow row;
        QVERIFY(showWithPulseClock(
            row, timers, clock, {abilities(R"([{"name":"Slash","cmd":"slash","damage":5}])"), {}, 100, 1.0}));
        QCoreApplication::processEvents();
        struct Recorder : QObject {
            QList<QRect> paints;
            bool listening = true; // not while the test renders the row itself
            bool eventFilter(QObject*, QEvent* e) override {
                if (listening && e->type() == QEvent::Paint)
                    paints << static_cast<QPaintEvent*>(e)->region().boundingRect();
                return false;
            }
        } recorder;
        row.installEventFilter(&recorder);
        // kept starts as a whole render; from here on only the recorded repaint rects are drawn
        // into it, as a screen receives them.
        timers.advance(1);
        QImage kept = render(row);
        const int ultimate = indexOfKind(row, QuickCastSlot::Kind::Ultimate);
        // widest collects the union of the pulse's repaints and narrowest the slimmest one,
        // starting from the whole row.
        QRect widest, narrowest = row.rect();
        // Two half periods and 200 ms more cover a whole breath in and out.
        for (int ms = 0; ms < 2 * PulseGlow::kHalfPeriodMs + 200; ++ms) {
            timers.advance(1);
            QCoreApplication::processEvents();
            // Each millisecond's repaints are taken out, leaving the list empty for the next one.
            const QList<QRect> paints = std::exchange(recorder.paints, {});
            recorder.listening = false;
            for (const QRect& r : paints) {
                // The band behind comes first, as on screen.
                QPainter(&kept).fillRect(r, QColor(16, 18, 26));
                // Only region r is drawn into kept, at r's own place, so pixels outside it keep
                // what earlier frames left.
                row.render(&kept, r.topLeft(), QRegion(r));
                if (r == row.rect()) // the window's first paint
                    continue;
                widest |= r;
                if (r.width() < narrowest.width())
                    narrowest = r;
            }
            // The look follows the clock: compared as each breath's frame was just painted.
            if (!paints.isEmpty()) {
                const QImage full = render(row);
                // off gathers the bounding box of every pixel where kept and the full render
                // differ; it must stay empty.
                QRect off;
                for (int y = 0; y < full.height(); ++y)
                    for (int x = 0; x < full.width(); ++x)
                        if (full.pixel(x, y) != kept.pixel(x, y))
                            off |= QRect(x, y, 1, 1);
                QVERIFY2(off.isEmpty(), qPrintable(QStringLiteral("at %1 ms: %2,%3 %4x%5 off; painted %6,%7 %8x%9")
                                                       .arg(ms).arg(off.x()).arg(off.y()).arg(off.width())
                                                       .arg(off.height()).arg(paints[0].x()).arg(paints[0].y())
                                                       .arg(paints[0].width()).arg(paints[0].height())));
            }
            recorder.listening = true;
        }
        row.removeEventFilter(&recorder);
        // Between the breath's ends the repaint narrows and widens with the glow.
        QVERIFY(narrowest.width() < widest.width() - 10);
        QVERIFY(PulseGlow::reach(row.buttonRect(ultimate)).toAlignedRect().contains(widest));
    }

    // At the top of a breath the ultimate's art is its picture made at the grown size, put down on
    // whole pixels: a copy, not a scaled blit filtered afresh in every frame.
    void pulsingArtIsCopiedAtItsGrownSize() {
        test::ManualTimers timers;
        test::ManualTimersClock clock(timers);
        QuickCastRow row;
        QVERIFY(showWithPulseClock(row, timers, clock, {{}, {}, 100, 1.0}));
        // Half a period in, the breath is at its top, where the scale is 1.04.
        timers.advance(PulseGlow::kHalfPeriodMs);
        QCOMPARE(row.pulse()->scale(), 1.04);
        const QRectF box = row.buttonRect(indexOfKind(row, QuickCastSlot::Kind::Ultimate));
        const QImage source(AssetPaths::resourcePath(QStringLiteral("assets/ui/ultimate.png")));
        QVERIFY(!source.isNull());
        // The picture is fitted to the button keeping its aspect, grown by 1.04 and placed about
        // the button's centre: a button whose left is at 100 and centre at 130 lands at 130 − 30 ×
        // 1.04 = 98.8, drawn from 99.
        const QSizeF fitted = source.size().scaled(box.size().toSize(), Qt::KeepAspectRatio);
        const QSizeF grown = fitted * 1.04;
        const QRectF landed(box.center().x() + (box.left() - box.center().x()) * 1.04,
                            box.center().y() + (box.top() - box.center().y()) * 1.04, grown.width(), grown.height());
        // The expected art is scaled once, smoothly, to the rounded grown size; each fully opaque
        // pixel of it must match the shot exactly at the rounded landing point.
        const QImage picture =
            source.scaled(QSize(int(std::lround(grown.width())), int(std::lround(grown.height()))),
                          Qt::KeepAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_ARGB32);
        const QPoint at(int(std::lround(landed.left())), int(std::lround(landed.top())));
        const QImage shot = render(row);
        int opaque = 0, differing = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb want = picture.pixel(x, y);
                if (qAlpha(want) != 255)
                    continue;
                ++opaque;
                if (shot.pixel(at + QPoint(x, y)) != want)
                    ++differing;
            }
        // More than a quarter of the picture must be opaque, so the comparison covers real art.
        QVERIFY(opaque > picture.width() * picture.height() / 4);
        QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1 of %2").arg(differing).arg(opaque)));
    }

    // Each button's face at rest is drawn once and copied; the copy lands on the pixels the button
    // painted afresh does, within rounding, over a backdrop that is not flat, at whole and fractional places and on a
    // high-density screen, lit or not, in a whole frame and in a breath's frame that overlaps neighbours.
    void cachedFacesDrawWhatDirectPaintDraws_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("uiScale");
        QTest::addColumn<double>("pixelRatio");
        QTest::addColumn<int>("pulseMs");
        QTest::addColumn<QString>("hover");
        QTest::newRow("rest") << 1000 << 1.0 << 1.0 << 0 << "";
        QTest::newRow("breath rising") << 1000 << 1.0 << 1.0 << 300 << "";
        QTest::newRow("breath at top") << 1000 << 1.0 << 1.0 << PulseGlow::kHalfPeriodMs << "";
        QTest::newRow("fractional places") << 937 << 1.3 << 1.0 << 500 << "";
        QTest::newRow("small scale") << 1000 << 0.85 << 1.0 << 700 << "";
        QTest::newRow("high density") << 1000 << 1.0 << 2.0 << 400 << "";
        QTest::newRow("high density fractional") << 937 << 1.3 << 1.5 << 400 << "";
        QTest::newRow("ability lit") << 1000 << 1.0 << 1.0 << 600 << "ability";
        QTest::newRow("portal lit") << 1000 << 1.0 << 1.0 << 200 << "portal";
    }
    void cachedFacesDrawWhatDirectPaintDraws() {
        QFETCH(int, width);
        QFETCH(double, uiScale);
        QFETCH(double, pixelRatio);
        QFETCH(int, pulseMs);
        QFETCH(QString, hover);
        test::ManualTimers timers;
        test::ManualTimersClock clock(timers);
        // Two rows alike on one clock: one paints every face afresh, the other copies them.
        QuickCastRow direct, cached;
        // With its face cache off, direct keeps a made count of 0, checked below.
        direct.faces().setEnabled(false);
        for (QuickCastRow* row : {&direct, &cached}) {
            row->pulse()->setClock(&clock);
            row->pulse()->setTimer(timers.factory()());
            row->resize(width, 90);
            // A picture, a cooldown, a queued cast, a text tile without a picture, and empty sockets.
            row->setState({abilities(R"([{"name":"Slash","cmd":"slash","damage":5,"cooldown":10,"cooldown_remaining":4},
                {"name":"Mend","cmd":"mend","type":"heal"},
                {"name":"Zzyzx Unheard","cmd":"zzyzx","damage":1}])"),
                           {QStringLiteral("mend")}, 100, uiScale});
            row->show();
            QVERIFY(QTest::qWaitForWindowExposed(row));
            // The ultimate at 100 must be pulsing in both rows before any shot.
            QVERIFY(row->isPulsing());
            if (!hover.isEmpty()) {
                const int lit = indexOfKind(*row, hover == "ability" ? QuickCastSlot::Kind::Ability
                                                                     : QuickCastSlot::Kind::Portal);
                const QPointF at = row->buttonRect(lit).center();
                // A move event sent straight to the row lights the chosen button.
                QMouseEvent move(QEvent::MouseMove, at, row->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                                 Qt::NoModifier);
                QApplication::sendEvent(row, &move);
                QTRY_COMPARE(row->hoverAmount(lit), 1.0);
            }
        }
        const int ultimate = indexOfKind(cached, QuickCastSlot::Kind::Ultimate);
        // The backdrop has the row's logical size times the pixel ratio and carries that ratio, so
        // the rows paint in logical coordinates onto denser pixels; its gradient makes a misplaced
        // face show.
        QImage backdrop(cached.size() * pixelRatio, QImage::Format_ARGB32_Premultiplied);
        backdrop.setDevicePixelRatio(pixelRatio);
        {
            QPainter p(&backdrop);
            QLinearGradient shade(0, 0, cached.width(), cached.height());
            shade.setColorAt(0, QColor(16, 18, 26));
            shade.setColorAt(0.5, QColor(120, 60, 170));
            shade.setColorAt(1, QColor(230, 220, 90));
            p.fillRect(QRectF(QPointF(), QSizeF(cached.size())), shade);
        }
        // Each row paints its whole frame onto its own copy of the same backdrop.
        QImage shots[2] = {backdrop, backdrop};
        direct.render(&shots[0]);
        cached.render(&shots[1]);
        // A breath later, the pulse's frame alone over the whole one.
        timers.advance(pulseMs);
        // Both rows must agree on the breath's repaint area before it is drawn over the whole
        // frame.
        const QRect breath = cached.pulseReach(ultimate).toAlignedRect();
        QCOMPARE(direct.pulseReach(ultimate).toAlignedRect(), breath);
        direct.render(&shots[0], breath.topLeft(), QRegion(breath));
        cached.render(&shots[1], breath.topLeft(), QRegion(breath));
        // The cached row has made faces and the direct one none, so the comparison really sets
        // copies against fresh paint.
        QVERIFY(cached.faces().made() > 0);
        QCOMPARE(direct.faces().made(), 0);
        // A face's translucent layers are blended together before they meet the backdrop, so 8-bit
        // rounding may land a level or two apart; a face out of place by a fraction of a pixel is
        // tens of levels off along its edges.
        int worst = 0;
        // worst is the largest difference in any channel over all pixels; 2 levels is the most
        // allowed.
        for (int y = 0; y < shots[0].height(); ++y)
            for (int x = 0; x < shots[0].width(); ++x) {
                const QRgb a = shots[0].pixel(x, y), b = shots[1].pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            }
        QVERIFY2(worst <= 2, qPrintable(QStringLiteral("off by %1 levels").arg(worst)));
        // Further breaths copy the faces made before.
        const int made = cached.faces().made();
        // Three more frames of kFrameMs each must add no faces.
        for (int i = 0; i < 3; ++i) {
            timers.advance(PulseGlow::kFrameMs);
            cached.render(&shots[1], breath.topLeft(), QRegion(breath));
        }
        QCOMPARE(cached.faces().made(), made);
        // Only the fractional row's shot goes to keepSnapshot.
        if (QTest::currentDataTag() == QLatin1String("fractional places"))
            QVERIFY(test::keepSnapshot(shots[1], QStringLiteral("quick_cast_row_faces.png")));
    }

    void narrowRowScrolls() {
        // At 300 px the row is narrow and button 0 starts at the left edge; a wheel delta of -120
        // scrolls forward, moving the buttons left.
        QuickCastRow row;
        row.resize(300, 50);
        row.setState({{}, {}, 0, 1.0});
        QVERIFY(row.layout().narrow);
        QCOMPARE(row.buttonRect(0).left(), 0.0);
        QWheelEvent wheel(QPointF(100, 20), QPointF(100, 20), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&row, &wheel);
        QVERIFY(row.scrollOffset() > 0);
        QVERIFY(row.buttonRect(0).left() < 0);
    }
};

QTEST_MAIN(QuickCastTest)
#include "quick_cast_test.moc"
