/*
 * Reads the server's sound requests and area theme and maps them to asset paths. SfxRequest::from
 * checks field types before reading, then normalises the texts and the delay. The theme from
 * currentTheme goes to ambienceForTheme, which picks the looping ambience.
 */
#include "audio/sfx_rules.h"

#include "platform/json_text.h"

#include <QHash>
#include <cmath>

namespace quenlor {

QString ambienceForTheme(const QString& theme) {
    // Built once on first call; keys are lower case because lookups are trimmed and lower-cased
    // first. Several themes share one file.
    static const QHash<QString, QString> table = {
        {QStringLiteral("dark woods"), QStringLiteral("sfx/background/forest.wav")},
        {QStringLiteral("enchanted forest"), QStringLiteral("sfx/background/swamp.wav")},
        {QStringLiteral("abandoned fields"), QStringLiteral("sfx/background/haunted.wav")},
        {QStringLiteral("abandoned town"), QStringLiteral("sfx/background/haunted.wav")},
        {QStringLiteral("abandoned fortress"), QStringLiteral("sfx/background/haunted.wav")},
        {QStringLiteral("corrupted swamp"), QStringLiteral("sfx/background/swamp.wav")},
        {QStringLiteral("dark lands"), QStringLiteral("sfx/background/haunted-house.wav")},
        {QStringLiteral("dark battlefield"), QStringLiteral("sfx/background/haunted-house.wav")},
        {QStringLiteral("black fortress"), QStringLiteral("sfx/background/haunted-inn.wav")},
        {QStringLiteral("black tower"), QStringLiteral("sfx/background/haunted-inn.wav")},
    };
    // Any other theme, including an empty one, gets the tower loop.
    return table.value(theme.trimmed().toLower(), QStringLiteral("sfx/background/tower.mp3"));
}

std::optional<QString> currentTheme(const boost::json::object* stats) {
    // A null snapshot, a missing theme or a non-text theme gives nullopt.
    const auto* theme = stats ? stats->if_contains("theme") : nullptr;
    if (!theme || !theme->is_string())
        return std::nullopt;
    const QString text = json::toText(*theme).trimmed().toLower();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

std::optional<SfxRequest> SfxRequest::from(const boost::json::object& payload, QString* error) {
    SfxRequest r;
    // All three keys are type-checked before anything is read, so one bad field rejects the whole
    // request.
    for (const char* key : {"asset", "category", "event"}) {
        const auto* v = json::field(payload, key);
        if (v && !v->is_string()) {
            if (error)
                *error = QStringLiteral("\"%1\" is not a string").arg(QLatin1String(key));
            return std::nullopt;
        }
    }
    auto text = [&](const char* key) -> std::optional<QString> {
        const auto* v = json::field(payload, key);
        if (!v)
            return std::nullopt;
        return json::toText(*v).trimmed();
    };
    // The asset keeps its case; category and event are lower-cased for the comparisons in
    // isAbility and isImpact.
    r.asset = text("asset").value_or(QString());
    if (auto c = text("category"))
        r.category = c->toLower();
    if (auto e = text("event"))
        r.event = e->toLower();
    if (const auto* d = json::field(payload, "delay")) {
        double seconds = 0;
        if (d->is_number())
            seconds = d->to_number<double>();
        else if (d->is_string())
            seconds = json::toText(*d).trimmed().toDouble();
        // "1.5" or 1.5 gives 1.5; "-2", "abc", infinity or NaN give 0.
        r.delaySeconds = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
    }
    return r;
}

bool SfxRequest::isAbility() const {
    return category == QLatin1String("ability") || event == QLatin1String("ability");
}

bool SfxRequest::isImpact() const {
    // A match on either field is enough: category "damage" with no event counts.
    return category == QLatin1String("damage") || event == QLatin1String("hit") || event == QLatin1String("impact");
}

QString sfxQueuePath(const QString& asset) {
    QString path = asset.trimmed();
    if (path.startsWith(QLatin1String("assets/")))
        path.remove(0, 7);
    return path;
}

} // namespace quenlor
