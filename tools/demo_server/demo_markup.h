#pragma once

#include <QString>
#include <QStringBuilder>

namespace quenlor::demo::markup {

// Text in a named colour of the client's palette: <colour>text</colour>.
inline QString tag(const QString& colour, const QString& text) {
    return QLatin1Char('<') % colour % QLatin1Char('>') % text % QStringLiteral("</") % colour %
           QLatin1Char('>');
}

// A command link: clicking it sends the command.
inline QString cmdLink(const QString& command, const QString& label) {
    return QStringLiteral("<cmd cmd=\"") % command % QStringLiteral("\">") % label % QStringLiteral("</cmd>");
}

// Text between ANSI SGR codes, reset after.
inline QString ansi(const QString& codes, const QString& text) {
    return QStringLiteral("\x1b[") % codes % QLatin1Char('m') % text % QStringLiteral("\x1b[0m");
}

} // namespace quenlor::demo::markup
