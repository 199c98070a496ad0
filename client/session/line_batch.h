#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace quenlor {

// One entry of a batch handed from the incoming stream to the buffers: a plain text, or a combat
// entry (text with an optional outcome word).
struct BatchEntry {
    QString text;
    std::optional<QString> outcome;
    bool isCombat = false;

    static BatchEntry plain(QString t) { return {std::move(t), std::nullopt, false}; }
    static BatchEntry combat(QString t, std::optional<QString> o) {
        return {std::move(t), std::move(o), true};
    }
};

using Batch = QList<BatchEntry>;

} // namespace quenlor
