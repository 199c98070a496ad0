#include "hud/party_rules.h"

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

const boost::json::value* firstPresent(const boost::json::object* record,
                                       std::initializer_list<std::string_view> keys) {
    return record ? json::firstPresent(*record, keys) : nullptr;
}

// Group members' numbers may come as text ("35").
int numberOrParsed(const boost::json::value* v) {
    if (const auto n = truncated(v))
        return *n;
    bool ok = false;
    const int parsed = textOf(v).trimmed().toInt(&ok, 10);
    return ok ? parsed : 0;
}

// The object records of a list, each read into a model; `read` gives nullopt for a record it skips.
// Anything that is not a list reads as no records, an element that is not an object is skipped.
template <typename Model, typename Read> QList<Model> readRecords(const boost::json::value* list, Read read) {
    QList<Model> out;
    if (!list || !list->is_array())
        return out;
    for (const boost::json::value& entry : list->get_array())
        if (entry.is_object())
            if (std::optional<Model> m = read(entry.get_object()))
                out.append(std::move(*m));
    return out;
}

double fraction(int hp, int maxHp) {
    if (maxHp <= 0)
        return 0.0;
    return std::clamp(double(hp) / double(maxHp), 0.0, 1.0);
}

} // namespace

QString normalizeRace(const QString& race) {
    const QString r = race.toLower().trimmed().replace(u' ', u'_');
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
    return words.size() == 1 ? words.first() : words.mid(1).join(QString());
}

PlayerBannerModel PlayerBannerModel::fromSnapshot(const boost::json::object* stats) {
    PlayerBannerModel m;
    m.name = textOf(firstPresent(stats, {"name", "player_name", "character_name"})).trimmed();
    if (m.name.isEmpty())
        return m;
    const QString race =
        textOf(firstPresent(stats, {"race", "player_race", "playerRace", "character_race", "characterRace"}))
            .trimmed()
            .toLower();
    const QString sex = textOf(firstPresent(stats, {"sex", "gender", "player_sex", "playerSex",
                                                    "character_sex", "characterSex"}))
                            .trimmed()
                            .toLower();
    if (!race.isEmpty() && (sex.startsWith(u'f') || sex.startsWith(u'm')))
        m.portrait = kPlayerFolder + QString(race).remove(u' ') + u'_' +
                     (sex.startsWith(u'f') ? QStringLiteral("female") : QStringLiteral("male")) +
                     QStringLiteral(".png");
    const int level = safeIntFrom(firstPresent(stats, {"level", "player_level", "character_level", "lvl"}));
    const QString cls = textOf(firstPresent(stats, {"class", "player_class", "character_class"})).trimmed();
    QStringList parts;
    if (level > 0)
        parts << QStringLiteral("LEVEL ") + QString::number(level);
    for (const QString& part : {race.toUpper(), cls.toUpper()})
        if (!part.isEmpty())
            parts << part;
    m.subtitle = parts.join(QStringLiteral("  "));
    return m;
}

double GroupMemberModel::healthFraction() const {
    return fraction(hp, std::max(maxHp, 1));
}

QStringList GroupMemberModel::portraitCandidates() const {
    return {kPlayerFolder + race + u'_' + sex + QStringLiteral(".png"),
            kPlayerFolder + QStringLiteral("human_male.png")};
}

QList<GroupMemberModel> readGroupMembers(const boost::json::object* stats) {
    return readRecords<GroupMemberModel>(
        firstPresent(stats, {"group_members", "group", "party"}),
        [](const boost::json::object& record) -> std::optional<GroupMemberModel> {
            GroupMemberModel m;
            m.name = textOf(json::field(record, "name")).trimmed();
            if (m.name.isEmpty())
                return std::nullopt;
            m.race = normalizeRace(textOf(json::field(record, "race")));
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
        stats ? json::field(*stats, "pets") : nullptr,
        [](const boost::json::object& record) -> std::optional<PetModel> {
            PetModel m;
            m.name = stripAnsiCodes(textOf(json::field(record, "name")));
            m.hp = truncated(json::field(record, "hp")).value_or(0);
            m.maxHp = truncated(json::field(record, "max_hp")).value_or(std::max(m.hp, 1));
            const QString hintKey = portraits::safeEntityIconKeyFromAny(
                firstPresent(&record, {"icon", "icon_key", "pet_key", "type", "template", "species"}),
                QString());
            if (!hintKey.isEmpty())
                m.portraitCandidates << kPetFolder + hintKey + QStringLiteral(".png");
            m.portraitCandidates << kPetFolder + petIconKeyFromName(m.name) + QStringLiteral(".png");
            return m;
        });
}

} // namespace quenlor
