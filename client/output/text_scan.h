#pragma once

#include <QChar>
#include <QtGlobal>

namespace quenlor {

// The first `c` in data[from, to), or -1. The markup scanners look for "<" and ESC in short stretches,
// where a plain loop beats a library search call.
inline qsizetype findChar(const QChar* data, qsizetype from, qsizetype to, char16_t c) {
    for (qsizetype i = from; i < to; ++i) {
        if (data[i].unicode() == c)
            return i;
    }
    return -1;
}

} // namespace quenlor
