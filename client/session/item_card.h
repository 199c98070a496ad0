#pragma once

#include <QString>
#include <optional>

namespace quenlor {

// The card the item pop-up shows; replaced as a whole by every "__ITEMCARD__ " line.
struct ItemCard {
    // The longest body kept, far above any item's description: a longer one is cut, the rest dropped.
    static constexpr qsizetype kMaxTextChars = 64 * 1024;

    QString name;
    QString nameTagged; // name with colour tags
    QString text;
    QString loc = QStringLiteral("unknown"); // where the item is
    std::optional<QString> uid;
    QString iconAsset;
    std::optional<QString> kind;
    bool isCampNpc = false;
    std::optional<QString> sex;
    std::optional<QString> race;
    std::optional<QString> rarity;
};

// The JSON text after "__ITEMCARD__". nullopt when it is not a JSON object or a field has the wrong kind.
std::optional<ItemCard> parseItemCard(QStringView jsonText);

// "__DAMAGE__ " and "__HEAL__ " notices. They carry nothing the client shows; a notice is valid only when
// both fields are integers.
struct DamageNotice {
    qint64 targetId = 0;
    qint64 finalDamage = 0;
};
struct HealNotice {
    qint64 targetId = 0;
    qint64 actualHealed = 0;
};
std::optional<DamageNotice> parseDamageNotice(QStringView jsonText);
std::optional<HealNotice> parseHealNotice(QStringView jsonText);

} // namespace quenlor
