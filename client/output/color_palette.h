#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>
#include <utility>

namespace quenlor {

// The named colours of the server's colour tags: twelve colours in light, plain and dark shades,
// "gray" as a second spelling of grey, and white; 40 names, all fully opaque. Keys are lower case with
// one space after "light" or "dark".
const QList<std::pair<QString, QColor>>& colorPalette();

// The palette colour of an exact key ("dark blue"), or nullopt.
std::optional<QColor> paletteColor(QStringView key);

// The colour a tag name stands for: the four-letter short form (shade l, d or s and a three-letter
// colour: "lred", "dblu", "swhi"), else the long form ("Dark Blue", "darkblue", "dark_blue"); nullopt
// when the name is no colour.
std::optional<QColor> colorForTagName(QStringView name);
// The same as an ARGB value, for the parsers' hot path.
std::optional<QRgb> colorRgbForTagName(QStringView name);

} // namespace quenlor
