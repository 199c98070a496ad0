#pragma once

// What every fuzzer sets up once: a core application for the Qt objects, the debug log silenced so
// the run measures the client and not the terminal, and the input cut into parts.
#include "platform/debug_log.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <cstdint>
#include <cstdio>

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

} // namespace quenlor::fuzz
