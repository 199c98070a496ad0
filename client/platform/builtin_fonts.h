#pragma once

#include <QStringList>

namespace quenlor {

struct BuiltinFonts {
    QStringList families; // every family registered from the built-in assets
    bool cinzel = false;  // "Cinzel" came from the built-in assets (else a serif stand-in)
    bool monoNl = false;  // "JetBrains Mono NL" came from the built-in assets (else the ligature face)
};

// Registers the fonts compiled into the client (":/assets/fonts/") with the font database, so that
// "JetBrains Mono", "JetBrains Mono NL" and "Cinzel" resolve on machines that do not have them
// installed. A face that is missing gets a stand-in through a font substitution, and one debug-log
// line says so. Needs the QGuiApplication; later calls return the first call's answer.
BuiltinFonts registerBuiltinFonts();

} // namespace quenlor
