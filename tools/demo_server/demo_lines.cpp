/*
 * Builds the control lines that demo replies are made of: routed() puts only its non-empty fields
 * into a JSON object, and jsonLine() writes that object compactly after the marker and a blank;
 * sanitized() guards player text before it is embedded, as seeNoneHere() does.
 */
#include "demo_lines.h"

#include "demo_markup.h"

#include <QStringBuilder>
#include <boost/json/serialize.hpp>

namespace quenlor::demo {

QString jsonLine(const QString& marker, const boost::json::object& payload) {
    return marker % QLatin1Char(' ') % QString::fromStdString(boost::json::serialize(payload));
}

QString routed(const QString& marker, const QString& text, const QString& outcome, const QString& source) {
    boost::json::object payload;
    payload["text"] = utf8(text);
    if (!outcome.isEmpty())
        payload["outcome"] = utf8(outcome);
    if (!source.isEmpty())
        payload["src_name"] = utf8(source);
    return jsonLine(marker, payload);
}

QString sanitized(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // Tab, newline and ESC are all below 0x20 and are dropped, as is DEL; everything from the
        // space upward stays.
        if (c.unicode() >= 0x20 && c.unicode() != 0x7f)
            out.append(c);
    }
    out.replace(QStringLiteral("__SFX__"), QStringLiteral("SFX"), Qt::CaseInsensitive);
    return out;
}

QString seeNoneHere(const QString& what) {
    return markup::tag(QStringLiteral("orange"),
                       QStringLiteral("You see no ") % sanitized(what) % QStringLiteral(" here."));
}

} // namespace quenlor::demo
