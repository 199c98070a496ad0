/*
 * Guesses the icon of an item card from plain substring tests on one lower-case text, and tells
 * apart server icons that say nothing about the item. resolveEquipmentIconAsset joins the name,
 * the attributes and the card text into that text. It then runs ordered rules: waystone, scroll,
 * container, essence, finger, neck, weapons, an armour slot with its material, and finally
 * supplies. containsAny and firstMatch do the tests, so the order of rules and of choices decides
 * between overlapping words. attrsMarkContainer is shared with the card's action tabs.
 */
#include "output/item_card_icons.h"

#include <QRegularExpression>
#include <QStringList>
#include <initializer_list>

namespace quenlor {

namespace {

const QString kEquipment = QStringLiteral("assets/ui/equipment/");

// True at the first needle found; an empty list gives false.
bool containsAny(const QString& haystack, std::initializer_list<const char*> needles) {
    for (const char* needle : needles) {
        if (haystack.contains(QLatin1String(needle)))
            return true;
    }
    return false;
}

// The first entry whose needles match, or nullptr.
struct Choice {
    const char* value;
    std::initializer_list<const char*> needles;
};

// Choices are tried in order, so a longer word must come before any word it contains. "crossbow"
// holds "bow", so crossbow is listed first.
const char* firstMatch(const QString& haystack, std::initializer_list<Choice> choices) {
    for (const Choice& choice : choices) {
        if (containsAny(haystack, choice.needles))
            return choice.value;
    }
    return nullptr;
}

bool looksLikeContainer(const QString& haystack, const QString& lowerAttrs) {
    // The icon path accepts the unquoted forms type=container and kind=container as well. The
    // action tabs call attrsMarkContainer with false.
    if (attrsMarkContainer(lowerAttrs, true))
        return true;
    return containsAny(haystack,
                       {"storage chest", "chest",     "crate",  "coffer",  "cache",  "strongbox", "lockbox",
                        "box",           "trunk",     "locker", "cabinet", "drawer", "barrel",    "urn",
                        "casket",        "reliquary", "safe",   "vault",   "case",   "container"}) ||
           containsAny(haystack, {"contents:", "contains:", "it contains", "inside you", "inside, you"});
}

QString essenceIcon(const QString& haystack) {
    // "greater" is tested before "lesser", and minor is the default. The first element found names
    // the file. Example: "lesser fire essence" gives assets/ui/essence/lesser_fire_essence.png.
    // With no element the generic essence picture is used.
    const QString tier = haystack.contains(QLatin1String("greater"))  ? QStringLiteral("greater")
                         : haystack.contains(QLatin1String("lesser")) ? QStringLiteral("lesser")
                                                                      : QStringLiteral("minor");
    for (const char* element : {"fire", "cold", "holy", "poison", "physical"}) {
        if (haystack.contains(QLatin1String(element)))
            return QStringLiteral("assets/ui/essence/") + tier + QLatin1Char('_') + QLatin1String(element) +
                   QStringLiteral("_essence.png");
    }
    return QStringLiteral("assets/ui/essence/essence.png");
}

bool isTwoHanded(const QString& haystack) {
    // Matches "hands: 2" or "hands=2". The closing \b rejects "hands: 20", since "2" and "0" are
    // both word characters.
    static const QRegularExpression handsTwo(QStringLiteral("\\bhands\\s*[:=]\\s*2\\b"));
    return containsAny(haystack, {"weapon_slash_2h", "weapon_bow_2h", "weapon_crossbow_2h", "weapon_staff_2h",
                                  "weapon_blunt_2h", " two handed", " two-handed", "2-handed", " 2h",
                                  "requires 2 hands", "requires two hands"}) ||
           handsTwo.match(haystack).hasMatch();
}

} // namespace

bool attrsMarkContainer(const QString& lowerAttrs, bool acceptUnquotedForms) {
    if (containsAny(lowerAttrs, {"container=", "openable=", "is_container=", "can_open=", "action=\"open\"",
                                 "type=\"container\"", "kind=\"container\""}))
        return true;
    return acceptUnquotedForms && containsAny(lowerAttrs, {"type=container", "kind=container"});
}

QString resolveEquipmentIconAsset(const QString& cardText, const QString& attrs, const QString& name) {
    const QString lowerAttrs = attrs.toLower();
    // A newline separates the three parts, so the end of one part cannot join the start of the
    // next into a word.
    const QString haystack = (name + QLatin1Char('\n') + attrs + QLatin1Char('\n') + cardText).toLower();

    // Waystone and scroll come before the container test, so "scroll case" gets the scroll picture
    // even though "case" is a container word.
    if (haystack.contains(QLatin1String("waystone")))
        return kEquipment + QStringLiteral("waystone.png");
    if (haystack.contains(QLatin1String("scroll")))
        return kEquipment + QStringLiteral("scroll.png");
    if (looksLikeContainer(haystack, lowerAttrs))
        return QStringLiteral("assets/ui/chest.png");
    // The leading space keeps "quintessence" from reading as an essence.
    if (haystack.contains(QLatin1String(" essence")))
        return essenceIcon(haystack);
    if (containsAny(haystack, {"slot: finger", "finger", "ring"}))
        return kEquipment + QStringLiteral("finger.png");
    if (containsAny(haystack, {"slot: neck", "neck", "amulet", "pendant"}))
        return kEquipment + QStringLiteral("neck.png");

    // Computed once before the weapon rules. Only blunt and slash pick between one-handed and
    // two-handed files; the bow, crossbow and staff files are always the two-handed ones.
    const bool twoHanded = isTwoHanded(haystack);
    if (const char* weapon = firstMatch(haystack, {{"weapon_crossbow_2h", {"crossbow"}},
                                                   {"weapon_bow_2h", {"bow"}},
                                                   {"weapon_staff_2h", {"staff"}},
                                                   {"weapon_wand", {"wand"}},
                                                   {"weapon_axe", {"axe"}}}))
        return kEquipment + QLatin1String(weapon) + QStringLiteral(".png");
    if (containsAny(haystack, {"damage type: blunt", "dmg type: blunt", " blunt", "mace", "hammer", "club"}))
        return kEquipment +
               (twoHanded ? QStringLiteral("weapon_blunt_2h.png") : QStringLiteral("weapon_blunt.png"));
    if (containsAny(haystack,
                    {"damage type: pierce", "dmg type: pierce", " pierce", "dagger", "spear", "rapier"}))
        return kEquipment + QStringLiteral("weapon_pierce.png");
    if (containsAny(haystack, {"damage type: slash", "dmg type: slash", " slash", "sword"}))
        return kEquipment +
               (twoHanded ? QStringLiteral("weapon_slash_2h.png") : QStringLiteral("weapon_slash.png"));

    // The slot decides first, then the material, which defaults to cloth. Example: a name "Iron
    // Plate Greaves" with no other words matches "greaves" for legs and "plate" for metal, giving
    // assets/ui/equipment/metal_legs.png.
    const char* slot =
        firstMatch(haystack, {{"head", {"slot: head", " head ", "helm", "hood", "circlet"}},
                              {"shoulders", {"slot: shoulders", "shoulder"}},
                              {"chest", {"slot: chest", " chest ", "robe", "tunic", "armor", "armour"}},
                              {"legs", {"slot: legs", " legs ", "trousers", "pants", "greaves"}},
                              {"hands", {"slot: hands", "gloves", "gauntlet", " hand "}},
                              {"feet", {"slot: feet", "boots", "shoe", " foot "}},
                              {"cloak", {"slot: cloak", "cloak", "cape", "mantle"}}});
    if (slot) {
        const char* material =
            firstMatch(haystack, {{"cloth", {"material: cloth", " cloth ", "silk", "linen", "fabric"}},
                                  {"leather", {"material: leather", " leather ", "hide"}},
                                  {"metal", {"material: metal", " metal ", "plate", "mail", "chain"}}});
        return kEquipment + QLatin1String(material ? material : "cloth") + QLatin1Char('_') +
               QLatin1String(slot) + QStringLiteral(".png");
    }
    return kEquipment + QStringLiteral("supplies.png");
}

bool isGenericServerItemIcon(const QString& path) {
    // The path is trimmed and lower-cased first, so "  Unknown.PNG " counts as generic.
    const QString p = path.trimmed().toLower();
    return p.isEmpty() || p.endsWith(QLatin1String("supplies.png")) || p.contains(QLatin1String("unknown")) ||
           p.contains(QLatin1String("placeholder"));
}

} // namespace quenlor
