#pragma once

#include "session/item_card.h"

#include <QString>
#include <QtGlobal>
#include <optional>

namespace quenlor::test {

// The card a test writes as JSON; a card that does not parse is a mistake in the test itself.
inline ItemCard itemCard(const QString& json) {
    const std::optional<ItemCard> parsed = parseItemCard(json);
    if (!parsed)
        qFatal("test card does not parse: %s", qPrintable(json));
    return *parsed;
}

} // namespace quenlor::test
