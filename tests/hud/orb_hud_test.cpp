// The bottom band and the experience strip: what the orbs, bottles, bars and effect icons read from
// the status snapshot, and the band drawn offscreen and clicked like a player would.
#include "hud/bottom_orb_hud.h"
#include "hud/hud_bounds.h"
#include "hud/orb_hud_model.h"
#include "support/debug_log_capture.h"
#include "support/test_env.h"

#include <QSignalSpy>
#include <QtTest>
#include <boost/json/array.hpp>
#include <boost/json/parse.hpp>

using namespace quenlor;

namespace {

// Parses a JSON literal and takes it as an object; every literal in these tests is an object, and
// boost::json's as_object throws on anything else.
boost::json::object snapshot(const char* json) {
    return boost::json::parse(json).as_object();
}

// Mean brightness of a rectangle of an image (0..255).
// The mean per-pixel colour distance of two images over a rectangle.
double difference(const QImage& a, const QImage& b, const QRect& r) {
    // Adds |Δred| + |Δgreen| + |Δblue| for every pixel in the rectangle, so each pixel scores
    // 0..765. QRect's right() and bottom() are inclusive, hence the <= bounds. An empty rectangle
    // returns 0 instead of dividing by zero.
    double sum = 0;
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            sum += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue());
            ++n;
        }
    return n ? sum / n : 0;
}

// How much redder than blue a rectangle is, on average.
double redness(const QImage& image, const QRect& r) {
    // Each pixel adds red minus blue, so it scores -255..255: pure red gives 255 and a light blue
    // gives a negative value. An empty rectangle returns 0.
    double sum = 0;
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            sum += c.red() - c.blue();
            ++n;
        }
    return n ? sum / n : 0;
}

} // namespace

// Each private slot is one QtTest case, and a slot ending in _data supplies the rows that the slot
// of the same name reads with QFETCH.
class OrbHudTest : public QObject {
    Q_OBJECT

  private slots:
    void inputs_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("hpText");
        QTest::addColumn<double>("hp");
        QTest::addColumn<double>("shield");
        QTest::addColumn<int>("absorb");
        QTest::addColumn<double>("mana");
        // hp 60/100 gives 0.6 and mana 30/60 gives 0.5. With no shield effect and no absorb keys,
        // the shield share is 0.
        QTest::newRow("plain") << R"({"hp":60,"max_hp":100,"mana":30,"max_mana":60})" << "60/100" << 0.6 << 0.0 << 0
                               << 0.5;
        // The effect adds 5 % of 100, so the orb holds 105 in all: health 100/105 and shield
        // 5/105, with no absorb count.
        QTest::newRow("shield effect without a size is 5 % of max hp")
            << R"({"hp":100,"max_hp":100,"effects":["ice_shield"]})" << "100/100" << 100.0 / 105 << 5.0 / 105 << 0
            << 0.0;
        // The two absorbs add to 30 + 20 = 50, so the orb holds 150: health 100/150 and shield
        // 50/150.
        QTest::newRow("absorbs add up") << R"({"hp":100,"max_hp":100,"divine_absorb":30,"ice_absorb":20})"
                                        << "100/100" << 100.0 / 150 << 50.0 / 150 << 50 << 0.0;
        // The capacity key holds 0 and is passed over, so shield_absorb 4 counts and the orb holds
        // 20 + 4 = 24.
        QTest::newRow("zero absorb keys are skipped")
            << R"({"hp":10,"max_hp":20,"divine_shield_capacity":0,"shield_absorb":4})" << "10/20" << 10.0 / 24
            << 4.0 / 24 << 4 << 0.0;
        // Here the divisor 0 becomes 1, so the mana share is 20/1 = 20 and is not clamped, unlike
        // health in the next row.
        QTest::newRow("max mana 0 divides by 1") << R"({"mana":20,"max_mana":0})" << "0/0" << 0.0 << 0.0 << 0
                                                 << 20.0;
        // 7/1 would be 7, but the health share is clamped to 1.0, while the text keeps the raw
        // 7/0.
        QTest::newRow("max hp 0 divides by 1 and clamps") << R"({"hp":7,"max_hp":0})" << "7/0" << 1.0 << 0.0 << 0
                                                          << 0.0;
        // A string hp, an array max_hp and a string instead of an effects array each read as 0 or
        // as no effect, so no shield appears either.
        QTest::newRow("mistyped values read as 0") << R"({"hp":"lots","max_hp":[1],"effects":"ice_shield"})"
                                                   << "0/0" << 0.0 << 0.0 << 0 << 0.0;
    }
    void inputs() {
        QFETCH(QString, json);
        QFETCH(QString, hpText);
        QFETCH(double, hp);
        QFETCH(double, shield);
        QFETCH(int, absorb);
        QFETCH(double, mana);
        // snapshot takes a const char*, so the row's QString is turned into UTF-8 bytes first.
        const auto stats = snapshot(json.toUtf8().constData());
        const OrbHudInputs in = OrbHudInputs::fromSnapshot(&stats);
        QCOMPARE(in.hpText, hpText);
        // Fractions are compared within 1e-9 because shares such as 100/105 have no exact binary
        // form.
        QVERIFY(qAbs(in.hpFraction - hp) < 1e-9);
        QVERIFY(qAbs(in.shieldFraction - shield) < 1e-9);
        QCOMPARE(in.shieldAbsorb, absorb);
        QVERIFY(qAbs(in.manaFraction - mana) < 1e-9);
    }

    void beforeTheFirstSnapshot() {
        // A null snapshot stands for nothing received yet. Texts read 0/0, fractions 0, and the
        // potion maximum falls back to 5.
        const OrbHudInputs in = OrbHudInputs::fromSnapshot(nullptr);
        QCOMPARE(in.hpText, QStringLiteral("0/0"));
        QCOMPARE(in.manaText, QStringLiteral("0/0"));
        QCOMPARE(in.hpFraction, 0.0);
        QCOMPARE(ultimateLabel(in.ultimatePct), QStringLiteral("0%"));
        QCOMPARE(expFraction(nullptr), 0.0);
        PotionGauge gauge;
        QCOMPARE(potionTooltip(QStringLiteral("Heal"), gauge.health(nullptr)), QStringLiteral("Heal (0/5)"));
        QCOMPARE(potionTooltip(QStringLiteral("Mana"), gauge.mana(nullptr)), QStringLiteral("Mana (0/5)"));
        QVERIFY(activeEffects(nullptr).isEmpty());
    }

    void potionCharges() {
        // hp_charges holds 0 and is passed over for heal_charges 3. mp_potions counts as mana
        // charges.
        const auto zeroSkipped = snapshot(R"({"hp_charges":0,"heal_charges":3,"mp_potions":2})");
        QCOMPARE(PotionGauge::healthCharges(&zeroSkipped), 3);
        QCOMPARE(PotionGauge::manaCharges(&zeroSkipped), 2);
    }

    void potionMaximaAreRemembered() {
        PotionGauge gauge;
        const auto seven = snapshot(R"({"health_potion_charges":7})");
        const auto three = snapshot(R"({"health_potion_charges":3})");
        // The first report of 7 becomes the remembered maximum, so a later 3 is shown as 3/7.
        QCOMPARE(potionTooltip(QStringLiteral("Heal"), gauge.health(&seven)), QStringLiteral("Heal (7/7)"));
        QCOMPARE(potionTooltip(QStringLiteral("Heal"), gauge.health(&three)), QStringLiteral("Heal (3/7)"));

        PotionGauge keyed;
        const auto overMax = snapshot(R"({"health_potion_charges":6,"hp_potion_max":4})");
        // A count of 6 above the reported maximum of 4 is shown as 6/6, yet the remembered maximum
        // stays 4.
        QCOMPARE(potionTooltip(QStringLiteral("Heal"), keyed.health(&overMax)), QStringLiteral("Heal (6/6)"));
        QCOMPARE(keyed.rememberedHealthMax(), 4);
        // The mana bottle keeps its own memory.
        QCOMPARE(keyed.rememberedManaMax(), 5);
        const auto empty = snapshot(R"({"mana_potion_max":0})");
        // A mana maximum of 0 must yield an empty fraction rather than a division by zero.
        QCOMPARE(keyed.mana(&empty).fraction(), 0.0);
    }

    void bars_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("ultimate");
        QTest::addColumn<double>("ultimateFill");
        QTest::addColumn<double>("exp");
        // A charge of 150 % clamps to a label of 100% and a full bar. Exp 50 of 200 fills a
        // quarter.
        QTest::newRow("over full") << R"({"ultimate_charge_pct":150,"exp":50,"exp_required":200})" << "100%" << 1.0
                                   << 0.25;
        // A negative charge clamps to 0%. An exp requirement of 0 gives an empty strip, not a
        // division by zero.
        QTest::newRow("negative") << R"({"ultimate_charge_pct":-5,"exp":5,"exp_required":0})" << "0%" << 0.0 << 0.0;
        // Exp 300 of 200 clamps to a full strip, while the 40 % charge passes through unchanged.
        QTest::newRow("exp over required") << R"({"ultimate_charge_pct":40,"exp":300,"exp_required":200})" << "40%"
                                           << 0.4 << 1.0;
    }
    void bars() {
        QFETCH(QString, json);
        QFETCH(QString, ultimate);
        QFETCH(double, ultimateFill);
        QFETCH(double, exp);
        const auto stats = snapshot(json.toUtf8().constData());
        const OrbHudInputs in = OrbHudInputs::fromSnapshot(&stats);
        QCOMPARE(ultimateLabel(in.ultimatePct), ultimate);
        QCOMPARE(barFraction(in.ultimatePct / 100.0), ultimateFill);
        QCOMPARE(expFraction(&stats), exp);
        // NaN and infinity both read as an empty bar.
        QCOMPARE(barFraction(std::numeric_limits<double>::quiet_NaN()), 0.0);
        QCOMPARE(barFraction(std::numeric_limits<double>::infinity()), 0.0);
    }

    void bandDrawsWhatTheSnapshotSays() {
        const auto stats = snapshot(R"({"hp":40,"max_hp":100,"mana":60,"max_mana":60,"ultimate_charge_pct":70,
            "effects":["Burning","divine_shield"],"divine_absorb":25,"heal_charges":2,"mp_charges":5})");
        PotionGauge gauge;
        BottomOrbHud hud;
        hud.setMetrics(1.0, 1000);
        // The band is 220 tall starting at y 780, and QRect's inclusive bottom makes that 780 +
        // 220 - 1 = 999.
        hud.placeBand(QRectF(0, 780, 1600, 220));
        QVERIFY(hud.bandTop() > 0);
        QCOMPARE(hud.geometry().bottom(), 999);
        // A State is built from the inputs, the health and mana bottle gauges and the active
        // effects, in that order.
        const BottomOrbHud::State state{OrbHudInputs::fromSnapshot(&stats), gauge.health(&stats),
                                        gauge.mana(&stats), activeEffects(&stats)};
        // Each render starts from the same dark fill, so two shots differ only where the state
        // differs.
        auto render = [&hud] {
            QImage shot(hud.size(), QImage::Format_ARGB32);
            shot.fill(QColor(20, 22, 30));
            hud.render(&shot);
            return shot;
        };
        // This copy has no effects and serves as a baseline: comparing it with the full shot
        // isolates the effect icons.
        BottomOrbHud::State calm = state;
        calm.activeEffects.clear();
        hud.setState(calm);
        const QImage calmShot = render();
        hud.setState(state);
        const QImage shot = render();
        // The shot is saved for inspection, and the test fails if saving fails.
        QVERIFY(test::keepSnapshot(shot, QStringLiteral("orb_hud.png")));

        // Health fills from the bottom: low in the well is red, high in the well is not.
        const QRectF orb = hud.healthOrbRect();
        // d is 0.78 of the orb width, and samples are placed as fractions of d from the centre.
        // Health 40 of 100 fills well under half, so the low sample (0.3·d below the centre) is
        // inside the red fill and the high one (0.05·d above it) is not.
        const double d = 0.78 * orb.width();
        const QPointF c = orb.center();
        const QRect low = QRectF(c.x() - 8, c.y() + d * 0.3, 16, 8).toRect();
        const QRect high = QRectF(c.x() - 8, c.y() - d * 0.05, 16, 8).toRect();
        // QVERIFY2 prints the measured redness if the check fails.
        QVERIFY2(redness(shot, low) > 60, qPrintable(QString::number(redness(shot, low))));
        QVERIFY(redness(shot, high) < redness(shot, low) - 40);
        // The shield band sits at the top of the health orb, light blue.
        const QRect shieldTop = QRectF(c.x() - 8, c.y() - d * 0.45, 16, 6).toRect();
        const QColor shield = shot.pixelColor(shieldTop.center());
        QVERIFY2(shield.blue() > shield.red(), qPrintable(shield.name()));
        // A full mana orb is blue near its top too.
        const QRectF mana = hud.manaOrbRect();
        // Mana is 60/60, so even 0.3·d above the centre lies inside the blue fill.
        const QColor manaTop = shot.pixelColor(QPointF(mana.center().x(), mana.center().y() - 0.3 * d).toPoint());
        QVERIFY2(manaTop.blue() > manaTop.red() + 40, qPrintable(manaTop.name()));
        // Active effects (any letter case from the server) are drawn opaque, the others dimmed.
        const int burning = negativeEffectNames().indexOf(QStringLiteral("burning"));
        const int bleeding = negativeEffectNames().indexOf(QStringLiteral("bleeding"));
        const QRect burningRect = hud.negativeEffectRect(burning).toRect();
        const QRect bleedingRect = hud.negativeEffectRect(bleeding).toRect();
        QVERIFY2(difference(shot, calmShot, burningRect) > 25,
                 qPrintable(QString::number(difference(shot, calmShot, burningRect))));
        QCOMPARE(shot.copy(bleedingRect), calmShot.copy(bleedingRect));
        // The ultimate bar's purple fill stops at 70 %.
        const QRectF bar = hud.ultimateBarRect();
        // The two samples sit at 65 % and 75 % of the bar width, on either side of the 70 % edge
        // of the fill.
        const QColor filled = shot.pixelColor(QPointF(bar.left() + bar.width() * 0.65, bar.center().y()).toPoint());
        const QColor rest = shot.pixelColor(QPointF(bar.left() + bar.width() * 0.75, bar.center().y()).toPoint());
        QVERIFY2(filled.blue() > rest.blue() + 60, qPrintable(filled.name() + rest.name()));
    }

    void bottlesClickAndExplainThemselves() {
        // The heal bottle has no maximum key and shows 2/5 against the default. The mana bottle
        // reports its own maximum, giving 4/8.
        const auto stats = snapshot(R"({"heal_charges":2,"mana_potions":4,"mana_potion_max":8})");
        PotionGauge gauge;
        BottomOrbHud hud;
        hud.setMetrics(1.0, 900);
        hud.placeBand(QRectF(0, 0, 1400, 220));
        hud.setState({OrbHudInputs::fromSnapshot(&stats), gauge.health(&stats), gauge.mana(&stats), {}});
        hud.show();
        QVERIFY(QTest::qWaitForWindowExposed(&hud));
        QSignalSpy potions(&hud, &BottomOrbHud::potionRequested);

        const QPoint heal = hud.healthBottleRect().center().toPoint();
        const QPoint mana = hud.manaBottleRect().center().toPoint();
        QCOMPARE(hud.tooltipAt(heal), QStringLiteral("Heal (2/5)"));
        QCOMPARE(hud.tooltipAt(mana), QStringLiteral("Mana (4/8)"));
        // Icon index 5 in the negative effect list carries the tooltip Prone. The corner point (2,
        // 2) hits nothing, so it has no tooltip.
        QCOMPARE(hud.tooltipAt(hud.negativeEffectRect(5).center()), QStringLiteral("Prone"));
        QVERIFY(hud.tooltipAt(QPointF(2, 2)).isEmpty());

        QTest::mouseMove(&hud, heal);
        // Hover state follows event processing, so it is polled rather than read once.
        QTRY_VERIFY(hud.healthBottleHovered());
        QCOMPARE(hud.cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(&hud, Qt::LeftButton, Qt::NoModifier, heal);
        QTest::mouseClick(&hud, Qt::LeftButton, Qt::NoModifier, mana);
        // A click at (5, 5) lands outside both bottles, so only two signals arrive: heal first,
        // then mana, each naming its bottle in the first argument.
        QTest::mouseClick(&hud, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QCOMPARE(potions.count(), 2);
        QCOMPARE(potions.at(0).at(0).toString(), QStringLiteral("heal"));
        QCOMPARE(potions.at(1).at(0).toString(), QStringLiteral("mana"));
    }

    // A bottle acts on release inside itself, as the other buttons do.
    void bottlesActOnReleaseInside_data() {
        QTest::addColumn<QString>("press");   // "heal", "mana" or "none"
        QTest::addColumn<QString>("release"); // "heal", "mana" or "none"
        QTest::addColumn<bool>("hideBetween");
        QTest::addColumn<QString>("sent");
        QTest::newRow("heal tap") << "heal" << "heal" << false << "heal";
        QTest::newRow("mana tap") << "mana" << "mana" << false << "mana";
        QTest::newRow("released outside") << "heal" << "none" << false << "";
        QTest::newRow("released on the other bottle") << "heal" << "mana" << false << "";
        QTest::newRow("pressed outside") << "none" << "mana" << false << "";
        QTest::newRow("hidden between") << "mana" << "mana" << true << "";
    }
    void bottlesActOnReleaseInside() {
        QFETCH(QString, press);
        QFETCH(QString, release);
        QFETCH(bool, hideBetween);
        QFETCH(QString, sent);
        BottomOrbHud hud;
        hud.setMetrics(1.0, 900);
        hud.placeBand(QRectF(0, 0, 1400, 220));
        hud.show();
        QVERIFY(QTest::qWaitForWindowExposed(&hud));
        QSignalSpy potions(&hud, &BottomOrbHud::potionRequested);
        // "none" maps to the mana orb centre, a point inside the band but outside both bottles.
        auto at = [&hud](const QString& where) {
            if (where == QLatin1String("heal"))
                return hud.healthBottleRect().center().toPoint();
            if (where == QLatin1String("mana"))
                return hud.manaBottleRect().center().toPoint();
            return hud.manaOrbRect().center().toPoint();
        };
        QTest::mousePress(&hud, Qt::LeftButton, Qt::NoModifier, at(press));
        // Nothing is drunk on the press.
        QCOMPARE(potions.count(), 0);
        // Hiding and showing between the press and the release must drop the pending press, so a
        // release on the same bottle sends nothing.
        if (hideBetween) {
            hud.hide();
            hud.show();
        }
        QTest::mouseRelease(&hud, Qt::LeftButton, Qt::NoModifier, at(release));
        QCOMPARE(potions.count(), sent.isEmpty() ? 0 : 1);
        if (!sent.isEmpty())
            QCOMPARE(potions.at(0).at(0).toString(), sent);
    }

    void negativeEffectsStandAtTheTopOfTheBand_data() {
        QTest::addColumn<double>("scale");
        QTest::newRow("1") << 1.0;
        QTest::newRow("1.75") << 1.75;
    }
    void negativeEffectsStandAtTheTopOfTheBand() {
        QFETCH(double, scale);
        BottomOrbHud hud;
        hud.setMetrics(scale, 1000);
        // The band height scales with the UI scale, just as the icon sizes do.
        hud.placeBand(QRectF(0, 560, 1800, 220 * scale));
        for (int i = 0; i < negativeEffectNames().size(); ++i) {
            const QRectF r = hud.negativeEffectRect(i);
            QCOMPARE(r.top(), hud.bandTop());
            QVERIFY(qAbs(r.width() - 30 * scale) < 1e-9);
            // Icons start 10·scale right of the health orb and step 36·scale, each 30·scale wide.
            // At scale 1.75 that is a 17.5 offset, a 63 step and a width of 52.5.
            QVERIFY(qAbs(r.left() - (hud.healthOrbRect().right() + 10 * scale + i * 36 * scale)) < 1e-9);
        }
    }

    // A report past the cap keeps its first effects, each name cut with an ellipsis.
    void effectsPastTheCapAreCut() {
        // The debug log is captured so the warning about the oversized report can be counted.
        test::DebugLogCapture log;
        boost::json::object stats;
        boost::json::array effects;
        effects.push_back("burning");
        // Together with "burning" this makes kMaxEffects + 1 entries. Each numbered name is its
        // index followed by three times the text cap of 'e'.
        for (qsizetype i = 1; i < kMaxEffects + 1; ++i)
            effects.push_back(
                boost::json::string(std::to_string(i) + std::string(3 * HudBounds::kMaxTextChars, 'e')));
        stats["effects"] = effects;
        const QStringList names = effectNames(&stats);
        // The extra entry is dropped, so the last kept name is numbered kMaxEffects - 1 and is cut
        // to exactly kMaxTextChars, ending in U+2026.
        QCOMPARE(names.size(), kMaxEffects);
        QCOMPARE(names.first(), QStringLiteral("burning"));
        QCOMPARE(names.last().size(), HudBounds::kMaxTextChars);
        QVERIFY(names.last().startsWith(QString::number(kMaxEffects - 1)));
        QVERIFY(names.last().endsWith(QChar(0x2026)));
        QCOMPARE(activeEffects(&stats).size(), kMaxEffects);
        // Exactly one log line must report the full count received, kMaxEffects + 1.
        QCOMPARE(log.startingWith(QStringLiteral("[HUD] %1 effects received").arg(kMaxEffects + 1)).size(),
                 1);
    }

    void smallBandsStayInside() {
        BottomOrbHud hud;
        // Scale 1.75 in a band only 120 tall squeezes the layout. The orb must fit within 98 % of
        // the band height, and the centre area must not get a negative width.
        hud.setMetrics(1.75, 400);
        hud.placeBand(QRectF(0, 280, 640, 120));
        QVERIFY(hud.orbSize() <= 0.98 * 120 + 1e-9);
        QVERIFY(hud.centreContentRect().width() >= 0);
        QImage shot(hud.size(), QImage::Format_ARGB32);
        shot.fill(Qt::black);
        hud.render(&shot); // must not crash or assert
        ExpStrip strip;
        // A 30×10 strip at scale 1.75 is narrower than its margins, and the bar width must still
        // not go below 0.
        strip.resize(30, 10);
        strip.setUiScale(1.75);
        QVERIFY(strip.barRect().width() >= 0);
    }
};

// QTEST_MAIN builds the application and runs every slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(OrbHudTest)
#include "orb_hud_test.moc"
