#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quenlor::demo {

// A small asset pack made on the spot, for when no generated pack is at hand: a few map tiles and
// pictures drawn here, as a zip archive in memory. Pictures are stored, the note is deflated, the way
// the real pack is made. Empty on failure.
QByteArray buildFallbackDemoPack();

// The entry names of that pack, in archive order.
QStringList fallbackDemoPackEntries();

} // namespace quenlor::demo
