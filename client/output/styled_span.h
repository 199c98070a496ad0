#pragma once

#include <QColor>
#include <QString>
#include <optional>

namespace quenlor {

// A stretch of text in one style. The font family and size are the output's own; `bold` false means
// the weight of the text around it (normal in the log, bold in a card title). The parsers always give a
// colour; a span without one takes the colour of the text around it.
struct StyledSpan {
    QString text;
    std::optional<QColor> color;
    bool bold = false;

    friend bool operator==(const StyledSpan&, const StyledSpan&) = default;
};

// The same colour as QColor::fromRgba, built without its range checks (the parsers make many).
inline QColor colorFromArgb(QRgb argb) {
    return QColor(QColor::Rgb, ushort(qAlpha(argb) * 0x101), ushort(qRed(argb) * 0x101),
                  ushort(qGreen(argb) * 0x101), ushort(qBlue(argb) * 0x101));
}

} // namespace quenlor
