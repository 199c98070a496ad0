#pragma once

#include <QString>

namespace quenlor {

// A row of the server's text map printed as an ordinary line: after trailing white space and colour
// codes are removed, only the glyphs x X o O @ # P B H S W A and white space remain.
bool isMapTextLine(const QString& line);

// One of the glyphs a map row is made of, or white space.
bool isMapGlyphOrSpace(QChar c);

// "map level:" at the start (lower-cased, colour codes kept).
bool isMapLevelLine(const QString& line);

// "objective" anywhere (lower-cased, colour codes kept).
bool isObjectiveLine(const QString& line);

} // namespace quenlor
