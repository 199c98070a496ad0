#pragma once

#include <QString>
#include <boost/json/object.hpp>
#include <functional>

namespace quenlor {

// A control line that carries one JSON object to one feature ("__MUSIC__{...}"): its marker, and how
// the debug log names it ("[MUSIC] Failed to parse music JSON: ..."). Each feature declares the lines
// it takes beside its handler; the game screen's owner registers the pair with the session.
struct ControlEvent {
    QString marker;
    QString logTag;  // "[MUSIC]"
    QString logName; // "music"
    // Recognised anywhere in the line (a sound that goes with a line of text), not only at its start.
    bool anywhere = false;
};
using ControlEventHandler = std::function<void(const boost::json::object&)>;

} // namespace quenlor
