#pragma once

#include <QString>

namespace quenlor {

// The icon of an item card, guessed from words anywhere in its name, link attributes and text. Every
// test is a plain substring test on one lower-case text, so words match inside longer words too
// ("burning" holds "urn" and reads as a container); the first rule that matches decides.
QString resolveEquipmentIconAsset(const QString& cardText, const QString& attrs, const QString& name);

// A server icon that says nothing about the item (empty, the generic supplies picture, an
// "unknown" or "placeholder" picture), so the guessed icon is shown instead.
bool isGenericServerItemIcon(const QString& path);

// Whether the link attributes alone mark a container (container=, can_open=, type="container", ...).
bool attrsMarkContainer(const QString& lowerAttrs, bool acceptUnquotedForms);

} // namespace quenlor
