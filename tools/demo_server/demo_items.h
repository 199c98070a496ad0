#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace quenlor::demo {

// Something the player can look at through an item card: an item, a container, a readable thing, a
// shop's goods, another player or a villager. Creatures are cards too, built from the room's creature.
struct DemoThing {
    QString uid;        // "" for people
    QString name;       // plain name, as commands carry it
    QString nameTagged; // the name with colour tags
    QString kind;       // card kind: "item", "container", "readable", "player", "npc"
    QString where;      // "room", "inventory", "equipped", "shop", or "" for people (their kind says it)
    int roomId = 0;     // for things in a room or a shop
    QString icon;       // icon_asset of the card
    QString rarity;
    QString sex;
    QString race;
    bool campNpc = false;
    bool portable = true; // can be picked up
    QString linkAttrs;    // further link attributes (container="1", type="readable", code="...")
    QStringList cardText; // the card's text lines
    QStringList contents; // a container's contents
    QStringList readText; // what reading shows
    int price = 0;        // shop goods
    QString code;         // shop goods: the purchase code
};

// The things of the demo world, where they start.
QList<DemoThing> demoThings();

// The item link markup for a thing: <item name=".." uid=".." loc="..">label</item>.
QString itemLink(const DemoThing& thing, const QString& label);

// The "__ITEMCARD__ " reply for a thing ("loc" is where it is now).
QString itemCardLine(const DemoThing& thing);

// The reply for a creature of the room: a fighting NPC card.
QString creatureCardLine(const QString& name, const QString& nameTagged, const QStringList& text,
                         const QString& rarity);

// An "__ITEMCARD__ " reply with no text: the client hides its card.
QString emptyCardLine(const QString& name);

// The fields of an "examine __POPUP__ " request (the JSON after the marker); nullopt when it is not
// a JSON object. The uid may come as an integer or a string; both end as text.
struct PopupRequest {
    QString name;
    QString uid;
    QString loc;
};
std::optional<PopupRequest> parsePopupRequest(const QString& json);

} // namespace quenlor::demo
