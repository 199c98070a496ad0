#pragma once

#include "session/item_card.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <boost/json/object.hpp>
#include <optional>

namespace quenlor {

// What the item card needs besides the card itself: the attributes of the link that asked for it and
// a few snapshot values.
struct ItemCardContext {
    std::optional<QString> popupAttrs; // attribute text of the item link that opened the card
    QString roomId;                    // snapshot "room_id", else "rid", else "room", as text
    QString mapType;                   // snapshot "map_type"
    bool inGroup = false;              // snapshot "group_members" is a non-empty list

    static ItemCardContext fromSnapshot(const boost::json::object* stats,
                                        const std::optional<QString>& popupAttrs = std::nullopt);
};

// One action tab under the card.
struct ItemActionTab {
    enum class After {
        Nothing,
        Close,        // hide the card, clear the pin, reset the drag offset
        Refresh,      // ask for the card again: command name and uid, no location
        ReopenByName, // ask for the card again with the display name only
    };
    QString label;
    // Sent with the ordinary command path; empty means the tab does nothing when pressed.
    QString command;
    std::optional<QString> displayCmd; // what the echo shows instead of the command
    After after = After::Nothing;
    // The card request made after the action (Refresh, ReopenByName).
    QString examineName;
    QString examineUid; // empty: no uid

    bool operator==(const ItemActionTab&) const = default;
};

// How the picture on the card's left is chosen.
enum class ItemCardPictureKind { Player, FightingNpc, CampNpc, Item };

// Everything the card shows that is computed from the card and its context. Recomputed whenever
// either changes; holds no state of its own.
struct ItemCardModel {
    // The card lays its text and title out whole; a real card is a few dozen lines under a short name.
    // Past these they are cut and end in an ellipsis.
    static constexpr qsizetype kMaxBodyChars = 8192;
    static constexpr qsizetype kMaxTitleChars = 512;

    QString shownText;   // card text without "you examine " lines and trailing blank lines, cut
    QString title;       // the tagged name as the title shows it, cut
    bool cut = false;    // the text or the title was cut
    QString displayName; // the name, or the tagged name when there is no name
    QString commandName; // the plain name that commands carry
    QString target;      // the uid when there is one, else the command name
    QString kind;        // lower case, trimmed
    QString location;    // lower case, trimmed; "unknown" when absent
    bool isPlayer = false;
    bool isNpc = false;
    bool isCampNpc = false;
    bool isFightingNpc = false;
    bool isEssence = false;
    QString guessedIcon; // from the words of the card
    QString icon;        // the guessed icon, or the server's own when it is specific
    bool hasActionRow = false;
    QList<ItemActionTab> tabs;

    ItemCardPictureKind pictureKind = ItemCardPictureKind::Item;
    QStringList pictureCandidates;
    QString rarityFrame; // fighting NPCs: the frame picture of the card's rarity
};

ItemCardModel deriveItemCardModel(const ItemCard& card, const ItemCardContext& context);

// The card text as shown: every line holding "you examine " (any case) left out, trailing blank lines
// removed.
QString shownCardText(const QString& text);

// The name commands carry: the name when it is not blank, else the tagged name without ANSI codes and
// without anything between angle brackets.
QString plainNameForCommand(const QString& name, const QString& taggedName);

// The card text with every item link and command link replaced by its label: the card holds no links.
QString popupTextWithoutLinks(const QString& text);

// The action tabs for a card (empty when the row shows nothing).
QList<ItemActionTab> buildItemActionTabs(const ItemCard& card, const ItemCardModel& derived,
                                         const ItemCardContext& context);

} // namespace quenlor
