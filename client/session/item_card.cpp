/*
 * Turns the JSON text of item-card, damage and heal notices into plain structs. Each parser
 * converts the text to UTF-8, parses one object, and gives nullopt on any failure rather than a
 * partly filled result. For a card, every text field's kind is checked before any default is
 * filled in; "name_tagged" falls back to the name, and an overlong body is cut with a log line.
 */
#include "session/item_card.h"

#include "platform/debug_log.h"
#include "platform/json_text.h"
#include "platform/text_cut.h"

namespace quenlor {

namespace {

std::optional<boost::json::object> decodeObject(QStringView text) {
    const QByteArray utf8 = text.toUtf8();
    // The view points into the local utf8 buffer, so the parse has to finish inside this call,
    // while that buffer is alive.
    return json::parseObject(std::string_view(utf8.constData(), size_t(utf8.size())));
}

// A text field: absent or null gives nullopt in `out` and true; a non-text value gives false.
bool readText(const boost::json::object& object, std::string_view key, std::optional<QString>& out) {
    const auto* v = json::field(object, key);
    if (!v) {
        out.reset();
        return true;
    }
    if (!v->is_string())
        return false;
    out = json::toQString(v->get_string());
    return true;
}

// Like readText, with an empty text counting as none.
bool readNonEmptyText(const boost::json::object& object, std::string_view key, std::optional<QString>& out) {
    if (!readText(object, key, out))
        return false;
    // Emptiness is checked only after a successful read, so an empty string ends up as nullopt,
    // just like an absent field.
    if (out && out->isEmpty())
        out.reset();
    return true;
}

// Only a JSON boolean true counts: the string "true" or the number 1 gives false.
bool isTrue(const boost::json::object& object, std::string_view key) {
    const auto* v = object.if_contains(key);
    return v && v->is_bool() && v->get_bool();
}

std::optional<qint64> intField(const boost::json::object& object, std::string_view key) {
    const auto* v = object.if_contains(key);
    // Only values stored as int64 pass. Fractional numbers, strings, and integers too large for
    // int64, which boost::json keeps as uint64, give nullopt.
    if (!v || !v->is_int64())
        return std::nullopt;
    return v->get_int64();
}

} // namespace

std::optional<ItemCard> parseItemCard(QStringView jsonText) {
    const auto object = decodeObject(jsonText);
    if (!object)
        return std::nullopt;
    ItemCard card;
    std::optional<QString> name, nameTagged, text, loc, iconAsset;
    // One field of the wrong kind rejects the whole card. The four optional fields are read
    // straight into the card because their nullopt is kept as it is.
    if (!readText(*object, "name", name) || !readText(*object, "name_tagged", nameTagged) ||
        !readText(*object, "text", text) || !readText(*object, "loc", loc) ||
        !readText(*object, "icon_asset", iconAsset) || !readNonEmptyText(*object, "kind", card.kind) ||
        !readNonEmptyText(*object, "sex", card.sex) || !readNonEmptyText(*object, "race", card.race) ||
        !readNonEmptyText(*object, "rarity", card.rarity))
        return std::nullopt;
    card.name = name.value_or(QString());
    // This must come after the name is set: with no "name_tagged", the tagged name is the plain
    // name, or empty when both are missing.
    card.nameTagged = nameTagged.value_or(card.name);
    card.text = text.value_or(QString());
    if (card.text.size() > ItemCard::kMaxTextChars) {
        const qsizetype kept = keptByCut(card.text, ItemCard::kMaxTextChars);
        // The log line reads the body's size before the truncate below changes it, so it reports
        // the original length and the kept length.
        debugLog(QStringLiteral("[ITEMCARD] A card body of %1 characters was cut to %2")
                     .arg(card.text.size())
                     .arg(kept));
        card.text.truncate(kept);
    }
    card.loc = loc.value_or(QStringLiteral("unknown"));
    card.iconAsset = iconAsset.value_or(QString());
    // The uid is set whenever the field is present, whatever its JSON kind, through json::toText.
    if (const auto* uid = json::field(*object, "uid"))
        card.uid = json::toText(*uid);
    // Either spelling of the flag sets it; a missing or non-boolean value under both leaves it
    // false.
    card.isCampNpc = isTrue(*object, "is_camp_npc") || isTrue(*object, "isCampNpc");
    return card;
}

std::optional<DamageNotice> parseDamageNotice(QStringView jsonText) {
    const auto object = decodeObject(jsonText);
    if (!object)
        return std::nullopt;
    const auto target = intField(*object, "target_id");
    const auto damage = intField(*object, "final_damage");
    // A notice missing either integer is rejected as a whole.
    if (!target || !damage)
        return std::nullopt;
    return DamageNotice{*target, *damage};
}

std::optional<HealNotice> parseHealNotice(QStringView jsonText) {
    const auto object = decodeObject(jsonText);
    if (!object)
        return std::nullopt;
    const auto target = intField(*object, "target_id");
    const auto healed = intField(*object, "actual_healed");
    if (!target || !healed)
        return std::nullopt;
    return HealNotice{*target, *healed};
}

} // namespace quenlor
