/*
 * Checks the mapping from an effect name to its icon asset and the tooltip built from an effect
 * name. The lookup rows show that several spellings can share one file, and that a file name need
 * not match the effect name. Matching is exact: a change of case, an underscore for a space,
 * padding, an unknown name or an empty name all find nothing. The table check pins the raw table's
 * size and shape, while the lookup's results carry the "assets/ui/icons/" folder in front of each
 * bare file name.
 */
#include "hud/effect_icons.h"

#include <QtTest>

using namespace quenlor;

class EffectIconsTest : public QObject {
    Q_OBJECT
  private slots:
    // An empty asset in a row means the name must find no icon at all.
    void lookup_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("asset");
        QTest::newRow("bleed") << "bleed"
                               << "assets/ui/icons/bleeding.png";
        QTest::newRow("bleeding") << "bleeding"
                                  << "assets/ui/icons/bleeding.png";
        QTest::newRow("fortitude") << "fortitude"
                                   << "assets/ui/icons/fortify.png";
        QTest::newRow("fortify") << "fortify"
                                 << "assets/ui/icons/fortify.png";
        QTest::newRow("leech") << "life_leech_poison"
                               << "assets/ui/icons/lifeleechpoison.png";
        QTest::newRow("leach") << "life_leach_poison"
                               << "assets/ui/icons/lifeleechpoison.png";
        QTest::newRow("file name differs") << "overall_damage_aura"
                                           << "assets/ui/icons/damage.png";
        QTest::newRow("underscores dropped") << "bone_shield"
                                             << "assets/ui/icons/boneshield.png";
        QTest::newRow("named aura") << "Ironheart Aura"
                                    << "assets/ui/icons/ironheart.png";
        QTest::newRow("another named aura") << "Whispering Aura"
                                            << "assets/ui/icons/whispering.png";
        // Named auras match only as written: lower case or an underscore in place of the space
        // misses.
        QTest::newRow("aura lower case") << "ironheart aura"
                                         << "";
        QTest::newRow("aura with underscore") << "Ironheart_Aura"
                                              << "";
        // Plain effect names are looked up in lower case only, so a capital first letter misses.
        QTest::newRow("capitalised plain name") << "Bleeding"
                                                << "";
        // Leading spaces are not trimmed before the lookup.
        QTest::newRow("padded") << " bleed"
                                << "";
        QTest::newRow("unknown") << "sunburn"
                                 << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void lookup() {
        QFETCH(QString, name);
        QFETCH(QString, asset);
        const std::optional<QString> found = effectIconAsset(name);
        // An empty expected asset means the lookup must return no value; otherwise the optional
        // itself is compared, so a missing result fails as well as a wrong path.
        if (asset.isEmpty())
            QVERIFY(!found);
        else
            QCOMPARE(found, std::optional<QString>(asset));
    }

    void tooltips_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tip");
        QTest::newRow("aura") << "crit_chance_aura"
                              << "Crit Chance Aura";
        QTest::newRow("affliction") << "life_leech_poison"
                                    << "Life Leech Poison";
        // Leading, trailing and doubled underscores leave no empty words: "__hp__boost_" gives the
        // two words "Hp" and "Boost", each capitalised.
        QTest::newRow("doubled underscores") << "__hp__boost_"
                                             << "Hp Boost";
        // A name that already has spaces and capitals comes back unchanged.
        QTest::newRow("already spaced") << "Ironheart Aura"
                                        << "Ironheart Aura";
    }
    void tooltips() {
        QFETCH(QString, name);
        QFETCH(QString, tip);
        QCOMPARE(effectTooltip(name), tip);
    }

    void tableIsWellFormed() {
        const auto& table = effectIconAssets();
        // The table has exactly 58 entries, so adding or removing an effect means updating this
        // count.
        QCOMPARE(table.size(), 58);
        int namedAuras = 0;
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            // Each value is a bare ".png" file name with no folder, and the failure message shows
            // the offending value.
            QVERIFY2(it.value().endsWith(QLatin1String(".png")) && !it.value().contains(u'/'),
                     qPrintable(it.value()));
            if (it.key().endsWith(QLatin1String(" Aura"))) {
                ++namedAuras;
                QVERIFY(it.key().at(0).isUpper());
            } else {
                // Every key that is not a named aura must be all lower case.
                QCOMPARE(it.key(), it.key().toLower());
            }
        }
        // Exactly ten keys are capitalised names ending in " Aura".
        QCOMPARE(namedAuras, 10);
    }
};

QTEST_GUILESS_MAIN(EffectIconsTest)
#include "effect_icons_test.moc"
