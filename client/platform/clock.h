#pragma once

#include <QDateTime>
#include <cstdint>

namespace quenlor::platform {

// Wall-clock time, injectable so that timeouts are tested without sleeping.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t nowMs() const = 0;
};

class SystemClock final : public Clock {
public:
    std::int64_t nowMs() const override { return QDateTime::currentMSecsSinceEpoch(); }
};

} // namespace quenlor::platform
