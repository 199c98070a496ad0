/*
 * Splits a routed payload into display text and an optional outcome word, parsing it as JSON only
 * when, after trimming, it starts with "{".
 */
#include "session/routed_payload.h"

#include "platform/json_text.h"

namespace quenlor {

RoutedPayload parseRoutedPayload(const QString& payload) {
    const QStringView view = QStringView(payload).trimmed();
    if (view.startsWith(u'{')) {
        const QByteArray utf8 = view.toUtf8();
        if (auto object = json::parseObject(std::string_view(utf8.constData(), size_t(utf8.size())))) {
            RoutedPayload result;
            if (const auto* text = json::field(*object, "text"))
                result.text = json::toText(*text);
            if (const auto* outcome = json::field(*object, "outcome"))
                result.outcome = json::toText(*outcome);
            return result;
        }
    }
    // Text that is not a JSON object, or fails to parse, is returned untrimmed, with no outcome.
    return {payload, std::nullopt};
}

} // namespace quenlor
