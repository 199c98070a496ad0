#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace quenlor {

// What an item link names, read from the attribute text of its opening tag.
struct ItemLink {
    QString name;                    // "" when the tag has no name
    std::optional<QString> uid;      // verbatim, possibly empty
    std::optional<QString> location; // loc, else kind; absent when the chosen value is blank
    QString attributes;              // the whole attribute text, which the item card reads further

    // Each attribute is the first place where `word="value"` stands, anywhere in the text.
    static ItemLink fromAttributes(const QString& attributes);

    friend bool operator==(const ItemLink&, const ItemLink&) = default;
};

// One inline link of a line: a command link sends its command on click, an item link asks for the
// item's card on hover and click. The spans of its label all point at the same record.
struct InlineLink {
    enum class Type { Command, Item };
    Type type = Type::Command;
    QString command; // command links
    ItemLink item;   // item links

    bool isCommand() const { return type == Type::Command; }
    bool isItem() const { return type == Type::Item; }
};

// The value of the first `word="..."` in `attributes`; nullopt when there is none.
std::optional<QString> readLinkAttribute(QStringView attributes, QStringView word);

// The compact JSON of an item card request: "name", then "uid" when present and not empty (a number
// when it reads as a decimal integer, text otherwise), then "loc" when present and not empty.
QString itemRequestJson(const QString& name, const std::optional<QString>& uid,
                        const std::optional<QString>& location);

} // namespace quenlor
