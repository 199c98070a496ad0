// The program icon files: one PNG per size for Qt and the desktop's icon theme, six of those pictures
// in one .ico for the Windows resource (PNG-compressed entries, as Windows Vista and later read them),
// and the emblem as SVG for the theme's scalable folder.

#include "art.h"

#include <QBuffer>
#include <QDir>
#include <QSaveFile>
#include <QtEndian>
#include <algorithm>
#include <iterator>

namespace quenlor::artgen {

namespace {

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256};
// The Windows resource keeps the six sizes that system asks for; 128 is for the desktop's theme.
constexpr int kIcoSizes[] = {16, 24, 32, 48, 64, 256};

void putLe16(QByteArray& out, quint16 v) {
    const quint16 le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), 2);
}

void putLe32(QByteArray& out, quint32 v) {
    const quint32 le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), 4);
}

QByteArray icoFile(const QList<QPair<int, QByteArray>>& pngs) {
    QByteArray out;
    putLe16(out, 0); // reserved
    putLe16(out, 1); // icon
    putLe16(out, static_cast<quint16>(pngs.size()));
    quint32 offset = 6 + 16 * static_cast<quint32>(pngs.size());
    for (const auto& [size, png] : pngs) {
        // A width or height of 256 is written as 0.
        out.append(static_cast<char>(size >= 256 ? 0 : size));
        out.append(static_cast<char>(size >= 256 ? 0 : size));
        out.append('\0'); // no palette
        out.append('\0'); // reserved
        putLe16(out, 1);  // colour planes
        putLe16(out, 32); // bits per pixel
        putLe32(out, static_cast<quint32>(png.size()));
        putLe32(out, offset);
        offset += static_cast<quint32>(png.size());
    }
    for (const auto& entry : pngs)
        out += entry.second;
    return out;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

QStringList writeProgramIcons(const QString& folder) {
    QStringList failures;
    QDir().mkpath(folder);
    QList<QPair<int, QByteArray>> pngs;
    for (int size : kSizes) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        const QString path = QDir(folder).filePath(QStringLiteral("quenlor_%1.png").arg(size));
        if (!programIcon(size).convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG") ||
            !writeFile(path, png)) {
            failures << path;
            continue;
        }
        if (std::find(std::begin(kIcoSizes), std::end(kIcoSizes), size) != std::end(kIcoSizes))
            pngs.append({size, png});
    }
    const QString ico = QDir(folder).filePath(QStringLiteral("quenlor.ico"));
    if (!writeFile(ico, icoFile(pngs)))
        failures << ico;
    const QString svg = QDir(folder).filePath(QStringLiteral("quenlor.svg"));
    if (!writeFile(svg, programIconSvg()))
        failures << svg;
    return failures;
}

} // namespace quenlor::artgen
