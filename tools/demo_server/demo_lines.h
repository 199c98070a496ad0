#pragma once

// The pieces every reply of the demo world is built from: JSON text for the payloads, the control lines
// that carry a JSON payload after their marker, and the guard for player text echoed back.
#include <QString>
#include <boost/json/object.hpp>
#include <string>

namespace quenlor::demo {

inline std::string utf8(const QString& text) {
    return text.toStdString();
}

// A control line: the marker ("__STATS__", "__SFX__", ...), a blank and the compact JSON payload.
QString jsonLine(const QString& marker, const boost::json::object& payload);

// A control line whose payload is the JSON routed form ({"text": ..., "outcome": ..., "src_name": ...});
// empty fields are left out.
QString routed(const QString& marker, const QString& text, const QString& outcome = {},
               const QString& source = {});

// Player text is echoed back inside our own lines: drop control characters (no stray escape sequences,
// no line breaks) and defuse the sound-effect marker, which the client honours anywhere in a line.
QString sanitized(const QString& text);

// "You see no <what> here.", for a name that matches nothing present.
QString seeNoneHere(const QString& what);

} // namespace quenlor::demo
