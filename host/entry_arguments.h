#pragma once

#include <QByteArrayList>
#include <QStringList>
#include <optional>

namespace quenlor::host {

// The program's arguments after its name, each converted from UTF-16 to UTF-8. An argument that
// does not convert (an unpaired surrogate) is handed over empty rather than mangled.
QByteArrayList entryArguments(const QStringList& commandLine);

// One argument as UTF-8, or nothing when it is not valid UTF-16.
std::optional<QByteArray> toUtf8Strict(const QString& text);

} // namespace quenlor::host
