/*
 * Turns the status snapshot into the player banner, the group cards and the pet cards, and turns
 * race, sex and pet names into portrait file keys. Every reader accepts a null snapshot and
 * tolerates missing or mistyped fields, falling back to empty text, zero numbers or default keys.
 * Lists go through readRecords, which skips entries that are not objects, lets each reader drop a
 * record, stops at a cap and logs how many records were cut. Server text is trimmed and capped
 * before it is shown or built into a path.
 */
#include "hud/party_rules.h"

#include "hud/hud_bounds.h"
#include "hud/portraits.h"
#include "hud/status_readers.h"
#include "platform/json_text.h"
#include "session/ansi_strip.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <string_view>

namespace quenlor {

namespace {

using json::textOf;
using json::truncated;

const QString kPlayerFolder = QStringLiteral("assets/ui/player/");
const QString kPetFolder = QStringLiteral("assets/ui/pets/");

// A null snapshot reads as having none of the keys, so every reader can run before the first
// snapshot arrives.
const boost::json::value* firstPresent(const boost::json::object* record,
                                       std::initializer_list<std::string_view> keys) {
    return record ? json::firstPresent(*record, keys) : nullptr;
}

// Group members' numbers may come as text ("35").
int numberOrParsed(const boost::json::value* v) {
    // A value that truncated accepts is used as is. Otherwise the trimmed text is parsed in base
    // 10, so "35" gives 35, while "abc", an empty field or a missing field gives 0.
    if (const auto n = truncated(v))
        return *n;
    bool ok = false;
    const int parsed = textOf(v).trimmed().toInt(&ok, 10);
    return ok ? parsed : 0;
}

// The object records of a list, each read into a model; `read` gives nullopt for a record it skips.
// Anything that is not a list reads as no records, an element that is not an object is skipped. At
// most `limit` models are read; the records past them are only counted for the log.
template <typename Model, typename Read>
QList<Model> readRecords(const boost::json::value* list, qsizetype limit, QStringView what, Read read) {
    QList<Model> out;
    if (!list || !list->is_array())
        return out;
    qsizetype past = 0;
    for (const boost::json::value& entry : list->get_array()) {
        if (!entry.is_object())
            continue;
        // Only appended models count toward the limit, so records the reader rejects before the
        // cap use up no slot. Once the cap is reached, each further object is counted and not
        // read: with a limit of 64 and 70 object entries, the log reports 70 against 64.
        if (out.size() == limit) {
            ++past;
            continue;
        }
        if (std::optional<Model> m = read(entry.get_object()))
            out.append(std::move(*m));
    }
    if (past > 0)
        HudBounds::logListCut(what, limit + past, limit);
    return out;
}

// A server text the banner or a card draws: trimmed and capped.
QString shownText(const boost::json::value* v) {
    return HudBounds::capped(textOf(v).trimmed());
}

// A zero or negative maximum gives an empty bar instead of a division by zero. Otherwise the ratio
// is clamped, so 30 of 40 gives 0.75 and 50 of 40 gives 1.
double fraction(int hp, int maxHp) {
    if (maxHp <= 0)
        return 0.0;
    return std::clamp(double(hp) / double(maxHp), 0.0, 1.0);
}

} // namespace

QString normalizeRace(const QString& race) {
    const QString r = race.toLower().trimmed().replace(u' ', u'_');
    // Drow is tested first because "dark_elf" also contains "elf". After that, the first listed
    // race found anywhere in the text wins, so "half-orc" gives "orc" and "human elf" gives
    // "human".
    if (r.contains(QLatin1String("drow")) || r.contains(QLatin1String("dark_elf")))
        return QStringLiteral("drow");
    for (const char* known : {"human", "dwarf", "elf", "goblin", "orc"})
        if (r.contains(QLatin1String(known)))
            return QLatin1String(known);
    return QStringLiteral("human");
}

QString normalizeSex(const QString& sex) {
    const QString s = sex.toLower().trimmed();
    if (s.startsWith(u'm'))
        return QStringLiteral("male");
    if (s.startsWith(u'f') || s == QLatin1String("woman"))
        return QStringLiteral("female");
    return QStringLiteral("male");
}

QString petIconKeyFromName(const QString& name) {
    const QString normalized = portraits::normalizedName(name);
    if (normalized.isEmpty())
        return QString();
    const QStringList words = normalized.split(u' ');
    // The words come from portraits::normalizedName, so punctuation is already gone: "Rex, the
    // Wolf!" becomes "rex the wolf" and then the key "thewolf".
    return words.size() == 1 ? words.first() : words.mid(1).join(QString());
}

PlayerBannerModel PlayerBannerModel::fromSnapshot(const boost::json::object* stats) {
    PlayerBannerModel m;
    m.name = shownText(firstPresent(stats, {"name", "player_name", "character_name"}));
    // Without a name the model stays empty, which hides the banner, and the portrait and subtitle
    // are never read.
    if (m.name.isEmpty())
        return m;
    const QString race = shownText(firstPresent(stats, {"race", "player_race", "playerRace", "character_race",
                                                        "characterRace"}))
                             .toLower();
    const QString sex = textOf(firstPresent(stats, {"sex", "gender", "player_sex", "playerSex",
                                                    "character_sex", "characterSex"}))
                            .trimmed()
                            .toLower();
    // The portrait uses the capped race text with its spaces removed, not normalizeRace, so "Dark
    // Elf" with sex "female" gives "assets/ui/player/darkelf_female.png". A sex that does not
    // start with f or m leaves the portrait empty.
    if (!race.isEmpty() && (sex.startsWith(u'f') || sex.startsWith(u'm')))
        m.portrait = kPlayerFolder + QString(race).remove(u' ') + u'_' +
                     (sex.startsWith(u'f') ? QStringLiteral("female") : QStringLiteral("male")) +
                     QStringLiteral(".png");
    const int level = safeIntFrom(firstPresent(stats, {"level", "player_level", "character_level", "lvl"}));
    const QString cls = shownText(firstPresent(stats, {"class", "player_class", "character_class"}));
    QStringList parts;
    // A level of zero or below is left out, as is an empty race or class, and the remaining parts
    // are joined by two spaces.
    if (level > 0)
        parts << QStringLiteral("LEVEL ") + QString::number(level);
    for (const QString& part : {race.toUpper(), cls.toUpper()})
        if (!part.isEmpty())
            parts << part;
    m.subtitle = parts.join(QStringLiteral("  "));
    return m;
}

double GroupMemberModel::healthFraction() const {
    // Unlike a pet, a member with no maximum is measured against 1, so any positive hp shows a
    // full bar and zero hp shows an empty one.
    return fraction(hp, std::max(maxHp, 1));
}

QStringList GroupMemberModel::portraitCandidates() const {
    return {kPlayerFolder + race + u'_' + sex + QStringLiteral(".png"),
            kPlayerFolder + QStringLiteral("human_male.png")};
}

QList<GroupMemberModel> readGroupMembers(const boost::json::object* stats) {
    return readRecords<GroupMemberModel>(
        firstPresent(stats, {"group_members", "group", "party"}), kMaxGroupMembers, u"group members",
        [](const boost::json::object& record) -> std::optional<GroupMemberModel> {
            GroupMemberModel m;
            m.name = shownText(json::field(record, "name"));
            if (m.name.isEmpty())
                return std::nullopt;
            // Race and sex are normalised here, so portraitCandidates only builds file names from
            // the fixed race list and "male" or "female".
            m.race = normalizeRace(HudBounds::capped(textOf(json::field(record, "race"))));
            m.sex = normalizeSex(textOf(firstPresent(&record, {"sex", "gender"})));
            m.hp = numberOrParsed(json::field(record, "hp"));
            m.maxHp = numberOrParsed(json::field(record, "max_hp"));
            return m;
        });
}

double PetModel::healthFraction() const {
    return fraction(hp, maxHp);
}

QList<PetModel> readPets(const boost::json::object* stats) {
    return readRecords<PetModel>(
        stats ? json::field(*stats, "pets") : nullptr, kMaxPets, u"pets",
        [](const boost::json::object& record) -> std::optional<PetModel> {
            PetModel m;
            m.name = HudBounds::capped(stripAnsiCodes(textOf(json::field(record, "name"))));
            m.hp = truncated(json::field(record, "hp")).value_or(0);
            // A missing maximum falls back to the hp itself, at least 1, so a pet with 12 hp and
            // no max_hp shows "12 / 12" and a full bar.
            m.maxHp = truncated(json::field(record, "max_hp")).value_or(std::max(m.hp, 1));
            // The hint names a picture file: a long one names none, and is not carried into paths.
            const boost::json::value* hint =
                firstPresent(&record, {"icon", "icon_key", "pet_key", "type", "template", "species"});
            std::optional<QString> hintText;
            if (hint && hint->is_string())
                hintText = HudBounds::capped(json::toQString(hint->get_string()));
            // The name passed is empty, so the key comes only from the hint. A missing hint, or
            // one with no letters or digits, gives an empty key and adds no candidate.
            const QString hintKey = portraits::safeEntityIconKeyFromAny(hintText, QString());
            if (!hintKey.isEmpty())
                m.portraitCandidates << kPetFolder + hintKey + QStringLiteral(".png");
            // The name's key is always added last, even when it is empty.
            m.portraitCandidates << kPetFolder + petIconKeyFromName(m.name) + QStringLiteral(".png");
            return m;
        });
}

} // namespace quenlor
