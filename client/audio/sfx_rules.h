#pragma once

#include <QString>
#include <boost/json/object.hpp>
#include <optional>

namespace quenlor {

// The looping ambience of an area theme (trimmed, any case); "sfx/background/tower.mp3" for the rest.
QString ambienceForTheme(const QString& theme);

// The snapshot's "theme" when it is a text that is not blank, trimmed and lower-cased.
std::optional<QString> currentTheme(const boost::json::object* stats);

// A "__SFX__" request, read leniently.
struct SfxRequest {
    QString asset;                   // trimmed; empty when missing
    std::optional<QString> category; // trimmed, lower case
    std::optional<QString> event;    // trimmed, lower case
    double delaySeconds = 0;         // missing, unparsable, negative or not finite: 0

    // Null with `error` set when "asset", "category" or "event" is present but not a text.
    static std::optional<SfxRequest> from(const boost::json::object& payload, QString* error = nullptr);
    bool isAbility() const;
    bool isImpact() const; // a damage sound, a hit or an impact
};

// The asset as the effect queue holds it: trimmed, one leading "assets/" removed.
QString sfxQueuePath(const QString& asset);

} // namespace quenlor
