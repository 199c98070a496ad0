#pragma once

#include <QString>
#include <QStringView>

namespace quenlor {

// What the HUD takes from a status report at most. Each list has its own cap beside its reader; the
// texts share this one. Every text and record drawn is shaped or read again at each rebuild, so a
// server that sends megabytes of names or thousands of records would stall the screen.
namespace HudBounds {

// The longest server text the HUD lays out (names, titles, objectives, tooltips). A real one is a few
// dozen characters.
inline constexpr qsizetype kMaxTextChars = 256;

// The text, cut to kMaxTextChars with "…" as its last character when longer.
QString capped(const QString& text);

// One debug-log line when a list of `received` records was cut to `kept`. A list that arrives with
// every status report at the same length is logged once, not at every rebuild.
void logListCut(QStringView list, qsizetype received, qsizetype kept);

} // namespace HudBounds

} // namespace quenlor
