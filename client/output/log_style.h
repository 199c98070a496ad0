#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QTextLayout>
#include <memory>

class QPaintDevice;

namespace quenlor {

// Text settings of one log panel. Sizes are logical pixels before UI scaling; `device` is what the text
// is laid out for (the panel itself), so point sizes convert with its DPI.
struct LogStyle {
    QString family = QStringLiteral("JetBrains Mono");
    double fontSize = 13.0;
    double uiScale = 1.0;
    const QPaintDevice* device = nullptr;

    double textPx() const { return fontSize * uiScale; }
    // The selected family at `px` device-independent pixels.
    QFont font(double px, bool bold = false) const;
    // The spacer's height.
    double spacerHeight() const { return fontSize * uiScale * 1.25; }

    bool operator==(const LogStyle& o) const {
        return family == o.family && fontSize == o.fontSize && uiScale == o.uiScale && device == o.device;
    }
};

// Lays out one paragraph wrapped at `width`; `height` receives its height. Line breaks in the text
// become forced breaks (same length, so offsets stay those of the text).
std::unique_ptr<QTextLayout> layoutParagraph(const QString& text, const QFont& font,
                                             const QList<QTextLayout::FormatRange>& formats, qreal width,
                                             const QPaintDevice* device, qreal* height);

} // namespace quenlor
