#pragma once

// What every fuzzer sets up once: a core application for the Qt objects, the debug log silenced so
// the run measures the client and not the terminal, and the input cut into parts.
#include "platform/debug_log.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace quenlor::fuzz {

inline void setUpOnce() {
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static std::FILE* sink = std::fopen("/dev/null", "w");
    setDebugLogFile(sink);
}

// The input as parts separated by NUL bytes (a NUL is not valid inside a text message anyway).
inline QList<QByteArray> parts(const std::uint8_t* data, std::size_t size) {
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)).split('\0');
}

// A property that does not hold: the input is a finding.
inline void require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "fuzz property broken: %s\n", what);
        std::abort();
    }
}

// The text without its colour codes, worked out apart from the parsers: every ESC "[", one or more
// digits or semicolons, "m" goes.
inline QString withoutColourCodes(const QString& text) {
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (text[i] == QChar(0x1B) && i + 1 < n && text[i + 1] == u'[') {
            qsizetype j = i + 2;
            while (j < n && ((text[j] >= u'0' && text[j] <= u'9') || text[j] == u';'))
                ++j;
            if (j > i + 2 && j < n && text[j] == u'm') {
                i = j + 1;
                continue;
            }
        }
        out += text[i];
        ++i;
    }
    return out;
}

// The spans' texts end to end.
template <class Spans> QString spansText(const Spans& spans) {
    QString out;
    for (const auto& span : spans)
        out += span.text;
    return out;
}

// The texts of a line's spans end to end, each its piece of the line's text.
template <class Line> QString lineSpansText(const Line& line) {
    QString out;
    for (const auto& span : line.spans)
        out += line.spanText(span);
    return out;
}

} // namespace quenlor::fuzz
