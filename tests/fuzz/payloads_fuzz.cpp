// Status reports and item-card, damage and heal payloads from arbitrary JSON text.
#include "fuzz_support.h"
#include "hud/party_rules.h"
#include "hud/quest_rules.h"
#include "hud/target_rules.h"
#include "map/map_capture.h"
#include "platform/json_text.h"
#include "session/item_card.h"
#include "session/status_snapshot.h"

using namespace quenlor;

// The whole input goes as one text to the card, damage and heal parsers, and their results are
// dropped. Only crashes and sanitizer reports count here, so no outcome is compared.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUpOnce();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    parseItemCard(text);
    parseDamageNotice(text);
    parseHealNotice(text);

    // Each part is one status report merged into the snapshot.
    StatusSnapshot snapshot;
    for (const QByteArray& part : fuzz::parts(data, size)) {
        const auto update = json::parseObject(std::string_view(part.constData(), std::size_t(part.size())));
        // A part that parseObject rejects is skipped, and the parts after it still reach the same
        // snapshot.
        if (!update)
            continue;
        snapshot.applyUpdate(*update);
        // Stats are fetched again after every merge, since an update may change them. Every reader
        // then runs on each state the snapshot passes through, not only the final one.
        const boost::json::object* stats = snapshot.stats();
        extractAsciiMap(stats);
        extractAsciiMapForOverlay(stats);
        targetCardModels(stats);
        readGroupMembers(stats);
        readPets(stats);
        readActiveQuests(stats);
    }
    return 0;
}
