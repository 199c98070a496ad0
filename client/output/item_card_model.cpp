/*
 * Turns an item card and its context into everything the card shows: the cut text and title, the
 * names commands carry, kind flags, the icon, the picture candidates and the action tabs.
 * ItemCardContext::fromSnapshot takes the room id, the map type and the group state from a stats
 * object. deriveItemCardModel fills the model in order and calls buildItemActionTabs last. That
 * call reads fields the model has already derived (commandName, target, location, the flags,
 * guessedIcon), so it must come after them. Each picture list runs from the most specific file to
 * a fixed fallback, so the first file that exists can be shown.
 */
#include "output/item_card_model.h"

#include "hud/portraits.h"
#include "output/item_card_icons.h"
#include "output/message_spans.h"
#include "platform/text_cut.h"
#include "platform/json_text.h"
#include "session/ansi_strip.h"

#include <QRegularExpression>
#include <initializer_list>

namespace quenlor {

namespace {

using After = ItemActionTab::After;

bool containsAny(const QString& haystack, std::initializer_list<const char*> needles) {
    for (const char* needle : needles) {
        if (haystack.contains(QLatin1String(needle)))
            return true;
    }
    return false;
}

QString fileNameOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

// Absent gives an empty string, so comparisons against a fixed word fail.
QString trimmedLower(const std::optional<QString>& value) {
    return value ? value->trimmed().toLower() : QString();
}

// The first non-empty code="..." value of the attributes (any case), trimmed.
QString purchaseCode(const QString& attrs) {
    // Case-insensitive, and the value must be quoted and non-empty. `Code=" A12 "` gives "A12". A
    // value of spaces only trims to empty, and the caller then falls back to the name.
    static const QRegularExpression code(QStringLiteral("\\bcode\\s*=\\s*\"([^\"]+)\""),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = code.match(attrs);
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

ItemActionTab tab(const QString& label, const QString& command, const std::optional<QString>& echo,
                  After after) {
    ItemActionTab t;
    t.label = label;
    t.command = command;
    t.displayCmd = echo;
    t.after = after;
    return t;
}

QStringList playerPictures(const ItemCard& card) {
    // Example: race "Elf" and sex "Female" give elf_female.png, then female.png, then player.png.
    // Without a sex the race is not used.
    const QString race = trimmedLower(card.race);
    const QString sex = trimmedLower(card.sex);
    QStringList out;
    if (!race.isEmpty() && !sex.isEmpty())
        out << QStringLiteral("assets/ui/player/") + race + QLatin1Char('_') + sex + QStringLiteral(".png");
    if (!sex.isEmpty())
        out << QStringLiteral("assets/ui/player/") + sex + QStringLiteral(".png");
    out << QStringLiteral("assets/ui/player/player.png");
    return out;
}

QStringList campNpcPictures(const ItemCard& card, const QString& displayName) {
    QStringList out;
    // The server icon comes first when there is one, then a picture keyed by the name. A picture
    // for the sex follows, and male.png is always last, so a male card lists it twice.
    if (!card.iconAsset.isEmpty())
        out << card.iconAsset;
    out << QStringLiteral("assets/ui/camp/") + portraits::monsterIconKeyFromName(displayName) +
               QStringLiteral(".png");
    const QString sex = trimmedLower(card.sex);
    if (sex == QLatin1String("male"))
        out << QStringLiteral("assets/ui/camp/male.png");
    else if (sex == QLatin1String("female"))
        out << QStringLiteral("assets/ui/camp/female.png");
    out << QStringLiteral("assets/ui/camp/male.png");
    return out;
}

QStringList itemPictures(const QString& icon) {
    const QString file = fileNameOf(icon);
    // The icon itself, then the same file name under assets/ui and under assets/ui/equipment.
    // Supplies comes last.
    QStringList out{icon, QStringLiteral("assets/ui/") + file, QStringLiteral("assets/ui/equipment/") + file};
    if (file == QLatin1String("chest.png"))
        out << QStringLiteral("assets/ui/chest.png") << QStringLiteral("assets/ui/equipment/chest.png");
    out << QStringLiteral("assets/ui/equipment/supplies.png");
    return out;
}

QString rarityFramePicture(const std::optional<QString>& rarity) {
    const QString r = trimmedLower(rarity);
    // Only these three rarities have their own frame; any other value, or none, gets normal.png.
    if (r == QLatin1String("magical") || r == QLatin1String("rare") || r == QLatin1String("legendary"))
        return QStringLiteral("assets/ui/") + r + QStringLiteral(".png");
    return QStringLiteral("assets/ui/normal.png");
}

} // namespace

ItemCardContext ItemCardContext::fromSnapshot(const boost::json::object* stats,
                                              const std::optional<QString>& popupAttrs) {
    ItemCardContext context;
    context.popupAttrs = popupAttrs;
    // With no stats object, only the popup attributes are set.
    if (!stats)
        return context;
    // The first key present wins, whatever its JSON type, since toText converts it. A map type
    // that is not a string, or group members that are not an array, leave the default.
    for (const char* key : {"room_id", "rid", "room"}) {
        if (const auto* value = json::field(*stats, key)) {
            context.roomId = json::toText(*value);
            break;
        }
    }
    if (const auto* mapType = json::field(*stats, "map_type"); mapType && mapType->is_string())
        context.mapType = json::toQString(mapType->get_string());
    if (const auto* members = json::field(*stats, "group_members"); members && members->is_array())
        context.inGroup = !members->get_array().empty();
    return context;
}

QString shownCardText(const QString& text) {
    QStringList kept;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // The test is case-insensitive and looks anywhere in the line, so a whole line goes when
        // the phrase stands mid-sentence.
        if (!line.toLower().contains(QLatin1String("you examine ")))
            kept << line;
    }
    // Only trailing blank lines go; leading ones stay.
    while (!kept.isEmpty() && kept.last().trimmed().isEmpty())
        kept.removeLast();
    return kept.join(QLatin1Char('\n'));
}

QString plainNameForCommand(const QString& name, const QString& taggedName) {
    if (!name.trimmed().isEmpty())
        return name.trimmed();
    // Every "<" up to the next ">" goes; an opening with no ">" after it stays, and so does all that
    // follows, since no later one has a ">" either. One pass.
    const QString plain = stripAnsiCodes(taggedName);
    const QStringView text(plain);
    QString out;
    out.reserve(text.size());
    qsizetype cursor = 0;
    while (cursor < text.size()) {
        const qsizetype open = text.indexOf(u'<', cursor);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'>', open + 1);
        if (close < 0)
            break;
        out.append(text.sliced(cursor, open - cursor));
        cursor = close + 1;
    }
    out.append(text.sliced(cursor));
    return out.trimmed();
}

QString popupTextWithoutLinks(const QString& text) {
    return replaceLinksWithLabels(text);
}

ItemCardModel deriveItemCardModel(const ItemCard& card, const ItemCardContext& context) {
    ItemCardModel m;
    // Cut before the lines are looked at, so a huge card costs no more than a big one.
    const bool longText = card.text.size() > ItemCardModel::kMaxBodyChars;
    m.shownText = shownCardText(longText ? card.text.first(keptByCut(card.text, ItemCardModel::kMaxBodyChars))
                                         : card.text);
    if (longText)
        m.shownText += QChar(kCutMark);
    m.title = cutWithMark(card.nameTagged, ItemCardModel::kMaxTitleChars);
    m.cut = longText || card.nameTagged.size() > ItemCardModel::kMaxTitleChars;
    m.displayName = card.name.isEmpty() ? card.nameTagged : card.name;
    m.commandName = plainNameForCommand(card.name, card.nameTagged);
    const QString uid = card.uid ? card.uid->trimmed() : QString();
    // The uid wins over the name, so commands built on target name the exact item when the server
    // sent an identity.
    m.target = uid.isEmpty() ? m.commandName : uid;
    m.kind = trimmedLower(card.kind);
    m.location = card.loc.trimmed().toLower();
    m.isPlayer = m.kind == QLatin1String("player") || m.location == QLatin1String("player");
    m.isNpc = m.kind == QLatin1String("npc") || m.location == QLatin1String("npc");
    // Camp and fighting NPCs split isNpc by the card's flag, so at most one of them is true.
    m.isCampNpc = m.isNpc && card.isCampNpc;
    m.isFightingNpc = m.isNpc && !card.isCampNpc;
    m.isEssence = card.iconAsset.contains(QLatin1String("/essence/")) ||
                  m.displayName.toLower().contains(QLatin1String(" essence"));

    const QString attrs = context.popupAttrs.value_or(QString());
    m.guessedIcon = resolveEquipmentIconAsset(m.shownText, attrs, m.displayName);
    const QString serverIcon = card.iconAsset.trimmed();
    // The server icon is used unless it is blank or generic; the guessed icon is still kept for
    // the container test in the tabs.
    m.icon = !serverIcon.isEmpty() && !isGenericServerItemIcon(serverIcon) ? serverIcon : m.guessedIcon;

    // Camp NPCs and essences get no action row, and their tab list stays empty.
    m.hasActionRow = !m.isCampNpc && !m.isEssence;
    if (m.hasActionRow)
        m.tabs = buildItemActionTabs(card, m, context);

    // Player is checked first, so a card whose kind and location name both player and npc shows a
    // player picture.
    if (m.isPlayer) {
        m.pictureKind = ItemCardPictureKind::Player;
        m.pictureCandidates = playerPictures(card);
    } else if (m.isFightingNpc) {
        m.pictureKind = ItemCardPictureKind::FightingNpc;
        const QString portraitName =
            portraits::stripGroupPrefixForMonsterPortrait(stripAnsiCodes(m.displayName), context.inGroup);
        m.pictureCandidates =
            portraits::creaturePortraitCandidates(portraitName, portraits::isBossMapType(context.mapType));
        m.rarityFrame = rarityFramePicture(card.rarity);
    } else if (m.isCampNpc) {
        m.pictureKind = ItemCardPictureKind::CampNpc;
        m.pictureCandidates = campNpcPictures(card, m.displayName);
    } else {
        m.pictureKind = ItemCardPictureKind::Item;
        m.pictureCandidates = itemPictures(m.icon);
    }
    return m;
}

QList<ItemActionTab> buildItemActionTabs(const ItemCard& card, const ItemCardModel& m,
                                         const ItemCardContext& context) {
    const QString attrs = context.popupAttrs.value_or(QString());
    const QString lowerAttrs = attrs.toLower();
    const QString lowerName = m.displayName.toLower();
    const QString lowerText = card.text.toLower();
    const QString lowerIcon = card.iconAsset.toLower();
    const QString& name = m.commandName;
    const QString& target = m.target;
    const QString uid = card.uid ? card.uid->trimmed() : QString();

    // Essences are never handled from the card, even when only the link says so.
    if (card.iconAsset.contains(QLatin1String("/essence/")) ||
        lowerName.contains(QLatin1String(" essence")) ||
        containsAny(lowerAttrs, {"type=\"essence\"", "type=essence"}))
        return {};

    // Refresh tabs ask for the card again by the command name and uid.
    auto refreshed = [&](ItemActionTab t) {
        t.examineName = name;
        t.examineUid = uid;
        return t;
    };

    // 1. Shop goods: one tab that buys.
    if (m.location == QLatin1String("shop") || containsAny(lowerAttrs, {"loc=\"shop\"", "code=\""})) {
        // The code from the attributes is preferred, with the command name as fallback. When both
        // are empty there is no tab at all.
        QString code = purchaseCode(attrs);
        if (code.isEmpty())
            code = name;
        if (code.isEmpty())
            return {};
        return {tab(QStringLiteral("Purchase"), QStringLiteral("buy ") + code, std::nullopt, After::Close)};
    }
    // 2. Another player.
    if (m.isPlayer && !name.isEmpty()) {
        return {tab(QStringLiteral("Follow"), QStringLiteral("follow ") + name, std::nullopt, After::Close),
                tab(QStringLiteral("Invite"), QStringLiteral("group invite ") + name, std::nullopt,
                    After::Close)};
    }
    // 3. Something to fight.
    if (m.isFightingNpc && !name.isEmpty())
        return {tab(QStringLiteral("Attack"), QStringLiteral("attack ") + name, std::nullopt, After::Close)};

    // 4. By where the thing is.
    auto verbTab = [&](const char* label, const char* verb, After after) {
        const QString v = QLatin1String(verb);
        // The command names the target while the echo shows the name. Example: uid "123" and name
        // "Sword" send "equip 123" but echo "equip Sword".
        ItemActionTab t = tab(QLatin1String(label), v + target, v + name, after);
        return after == After::Refresh ? refreshed(t) : t;
    };
    QList<ItemActionTab> tabs;
    if (!name.isEmpty()) {
        if (m.location == QLatin1String("equipped")) {
            tabs << verbTab("Unequip", "unequip ", After::Close);
        } else if (m.location == QLatin1String("storage")) {
            tabs << verbTab("Retrieve", "retrieve ", After::Close);
        } else if (m.location == QLatin1String("inventory")) {
            // A waystone found in the attributes or the text returns at once, so it never gets
            // Compare, Equip or Drop. Without a uid it returns no tabs and falls through nothing.
            if (lowerAttrs.contains(QLatin1String("waystone")) ||
                lowerText.contains(QLatin1String("waystone"))) {
                // A waystone is only activated by its own identity; without a uid there is nothing to do.
                if (!uid.isEmpty())
                    tabs << tab(QStringLiteral("Activate"), QStringLiteral("activate ") + uid,
                                QStringLiteral("activate ") + name, After::Close);
                return tabs;
            }
            tabs << verbTab("Compare", "compare ", After::Refresh) << verbTab("Equip", "equip ", After::Close)
                 << verbTab("Drop", "drop ", After::Close);
        } else if (m.location == QLatin1String("room")) {
            // Here attrsMarkContainer accepts only the quoted forms; a chest guessed from the
            // card's words, or text describing contents, also counts.
            const bool container = attrsMarkContainer(lowerAttrs, false) ||
                                   m.guessedIcon == QLatin1String("assets/ui/chest.png") ||
                                   containsAny(lowerText, {"contents:", "contains:", "it contains",
                                                           "inside you", "inside, you"});
            const bool readable = containsAny(lowerAttrs, {"type=\"readable\"", "type=readable"}) ||
                                  containsAny(lowerIcon, {"readables", "scroll.png"}) ||
                                  containsAny(lowerName, {"sign", "letter", "book", "note"}) ||
                                  lowerText.contains(QLatin1String("written"));
            if (container) {
                const bool storage = (context.roomId == QLatin1String("3897") &&
                                      lowerName.contains(QLatin1String("storage chest"))) ||
                                     containsAny(lowerAttrs, {"type=\"storage\"", "type=storage"}) ||
                                     containsAny(lowerText, {"'storage'", "storage to see whats inside"});
                // The storage chest sends a bare "storage" with no follow-up request.
                if (storage) {
                    tabs << tab(QStringLiteral("Open"), QStringLiteral("storage"), std::nullopt,
                                After::Nothing);
                } else {
                    // examineName is set after verbTab, because ReopenByName does not go through
                    // refreshed and the reopened card is asked for by display name alone.
                    ItemActionTab open = verbTab("Open", "open ", After::ReopenByName);
                    open.examineName = m.displayName;
                    tabs << open;
                }
            } else if (readable) {
                tabs << verbTab("Read", "read ", After::Close);
            } else {
                tabs << verbTab("Pick up", "pickup ", After::Refresh);
            }
        }
    }
    // Only a known location with a name gives tabs here. A nameless card, or an unknown location,
    // falls through to the general tabs.
    if (!tabs.isEmpty())
        return tabs;

    // 5. Nowhere in particular: the usual handling, each a no-op without a name or uid.
    for (const auto& [label, verb] :
         {std::pair{"Compare", "compare "}, std::pair{"Equip", "equip "}, std::pair{"Drop", "drop "}}) {
        // The general tabs all refresh the card. With no name but a uid, target is empty while the
        // commands still run, for example "compare " alone. Each command is cleared only when name
        // and uid are both empty, so the tab then does nothing.
        ItemActionTab t = verbTab(label, verb, After::Refresh);
        if (name.isEmpty() && uid.isEmpty())
            t.command.clear();
        tabs << t;
    }
    return tabs;
}

} // namespace quenlor
