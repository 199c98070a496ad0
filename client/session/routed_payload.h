#pragma once

#include <QString>
#include <optional>

namespace quenlor {

// The text of a room, melee, ability or communication line, and the outcome word of a combat line.
struct RoutedPayload {
    QString text;
    std::optional<QString> outcome;
};

// The payload is either a JSON object with "text" and "outcome", or plain text shown as it is.
RoutedPayload parseRoutedPayload(const QString& payload);

} // namespace quenlor
