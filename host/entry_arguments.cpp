/*
 * Converts the program's command-line arguments to UTF-8, turning any argument that contains an
 * unpaired surrogate into an empty byte array.
 */
#include "entry_arguments.h"

namespace quenlor::host {

std::optional<QByteArray> toUtf8Strict(const QString& text) {
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // A high surrogate must be followed by a low one; a lone low surrogate fails at once.
        if (c.isHighSurrogate()) {
            if (i + 1 >= n || !text.at(i + 1).isLowSurrogate())
                return std::nullopt;
            ++i;
        } else if (c.isLowSurrogate()) {
            return std::nullopt;
        }
    }
    return text.toUtf8();
}

QByteArrayList entryArguments(const QStringList& commandLine) {
    QByteArrayList out;
    // Index 0, the program path, is skipped. A rejected argument stays as an empty entry, so later
    // arguments keep their positions.
    for (qsizetype i = 1; i < commandLine.size(); ++i)
        out << toUtf8Strict(commandLine.at(i)).value_or(QByteArray());
    return out;
}

} // namespace quenlor::host
