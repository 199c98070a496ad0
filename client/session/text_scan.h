#pragma once

#include <QChar>
#include <QtAlgorithms>
#include <QtGlobal>

#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
#include <emmintrin.h>
#define QUENLOR_SCAN_SSE2 1
#endif

namespace quenlor {

// The first `c` in data[from, to), or -1. The markup scanners look for "<" and ESC in short stretches,
// where a library search call costs more than the search: eight characters are compared at once where
// the processor can, the rest one by one. Nothing outside [from, to) is read.
inline qsizetype findChar(const QChar* data, qsizetype from, qsizetype to, char16_t c) {
    qsizetype i = from;
#ifdef QUENLOR_SCAN_SSE2
    const __m128i needle = _mm_set1_epi16(static_cast<short>(c));
    for (; i + 8 <= to; i += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(chunk, needle)));
        if (mask != 0)
            return i + qCountTrailingZeroBits(mask) / 2;
    }
#endif
    for (; i < to; ++i) {
        if (data[i].unicode() == c)
            return i;
    }
    return -1;
}

} // namespace quenlor
