// A contact sheet of every generated picture: each shown large and at 30 px (the size of the smallest
// HUD icons), with every asset path that names it.

#include "art.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QRegularExpression>
#include <QTextOption>

namespace quenlor::artgen {

namespace {

// One cell of the sheet: a file on disk and every asset path that shows it.
struct Picture {
    QString file;
    QStringList paths;
};

bool isPicture(const QString& path) {
    return path.endsWith(QLatin1String(".png")) || path.endsWith(QLatin1String(".jpg"));
}

// Gathers pictures from two sources, keyed by absolute file so that each file appears once.
// Built-in pictures come from builtin_assets.qrc: only entries with an alias attribute match the
// pattern, and the alias, not the file, decides whether the entry counts as a picture. Every alias
// of the same file joins one Picture.
QList<Picture> collect(const QString& outputFolder) {
    QMap<QString, Picture> byFile;
    // Built-in pictures with their aliases, as the resource list names them.
    QFile qrc(outputFolder + QStringLiteral("/builtin_assets.qrc"));
    if (qrc.open(QIODevice::ReadOnly)) {
        static const QRegularExpression entry(QStringLiteral("<file alias=\"([^\"]+)\">([^<]+)</file>"));
        const QString text = QString::fromUtf8(qrc.readAll());
        auto it = entry.globalMatch(text);
        while (it.hasNext()) {
            const auto m = it.next();
            if (!isPicture(m.captured(1)))
                continue;
            const QString file = outputFolder + QLatin1Char('/') + m.captured(2);
            byFile[file].file = file;
            byFile[file].paths << m.captured(1);
        }
    }
    // Pack pictures; copies made for extra names are shown once.
    QMap<QByteArray, QString> byHash;
    QDirIterator it(outputFolder + QStringLiteral("/pack/assets"), QDir::Files, QDirIterator::Subdirectories);
    QStringList packFiles;
    while (it.hasNext()) {
        const QString file = it.next();
        if (isPicture(file))
            packFiles << file;
    }
    // Sorting first makes the alphabetically earliest copy the one shown. A later file whose
    // contents have the same MD5 only adds its path, relative to the pack folder, to that picture.
    // Unreadable files are skipped.
    packFiles.sort();
    for (const QString& file : packFiles) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray hash = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5);
        const QString path = QDir(outputFolder + QStringLiteral("/pack")).relativeFilePath(file);
        const QString first = byHash.value(hash);
        if (first.isEmpty()) {
            byHash.insert(hash, file);
            byFile[file] = Picture{file, {path}};
        } else {
            byFile[first].paths << path;
        }
    }
    QList<Picture> pictures = byFile.values();
    // Every Picture holds at least one path, so first() always has an element; the sheet is
    // ordered by that first path.
    std::sort(pictures.begin(), pictures.end(),
              [](const Picture& a, const Picture& b) { return a.paths.first() < b.paths.first(); });
    return pictures;
}

} // namespace

// Returns false, writing nothing, when no picture is found. Rows round up: 17 pictures give (17 +
// 7) / 8 = 3 rows, a 1920 x 534 sheet.
bool writeContactSheet(const QString& outputFolder, const QString& sheetPath) {
    const QList<Picture> pictures = collect(outputFolder);
    if (pictures.isEmpty())
        return false;
    const int columns = 8;
    const int cellW = 240;
    const int cellH = 178;
    const int rows = (int(pictures.size()) + columns - 1) / columns;
    QImage sheet(columns * cellW, rows * cellH, QImage::Format_RGB32);
    sheet.fill(QColor(0x20, 0x22, 0x28));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont label(QStringLiteral("JetBrains Mono NL"));
    label.setPixelSize(10);
    p.setFont(label);
    for (int i = 0; i < pictures.size(); ++i) {
        const QRect cell((i % columns) * cellW, (i / columns) * cellH, cellW, cellH);
        // Cells alternate between two shades in a checkerboard, by the parity of row plus column.
        // A file that fails to load keeps its shaded cell but gets no picture and no label.
        p.fillRect(cell.adjusted(3, 3, -3, -3),
                   (i / columns + i % columns) % 2 ? QColor(0x2c, 0x2f, 0x38) : QColor(0x34, 0x37, 0x42));
        const QImage image(pictures[i].file);
        if (image.isNull())
            continue;
        // Scales with the aspect ratio kept and centres the result in the box, so a wide image
        // gets empty bands above and below.
        auto place = [&p, &image](const QRect& box) {
            const QImage scaled = image.scaled(box.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
            p.drawImage(box.x() + (box.width() - scaled.width()) / 2,
                        box.y() + (box.height() - scaled.height()) / 2, scaled);
        };
        // Each picture is shown in three boxes: 120, 30 and 42 units square.
        place(QRect(cell.x() + 10, cell.y() + 8, 120, 120));
        place(QRect(cell.x() + 150, cell.y() + 40, 30, 30));
        place(QRect(cell.x() + 190, cell.y() + 34, 42, 42));
        p.setPen(QColor(0xd8, 0xd8, 0xe0));
        // Paths drop their "assets/" part to save room, and WrapAnywhere lets a long path break
        // mid-word inside the label box.
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAnywhere);
        QStringList shown;
        for (const QString& path : pictures[i].paths)
            shown << QString(path).remove(QStringLiteral("assets/"));
        p.drawText(QRectF(cell.x() + 8, cell.y() + 130, cellW - 16, cellH - 132),
                   shown.join(QLatin1Char(' ')), option);
        p.setPen(QColor(0x90, 0x90, 0x9a));
        p.drawText(QRectF(cell.x() + 150, cell.y() + 8, 86, 20),
                   QStringLiteral("%1x%2").arg(image.width()).arg(image.height()));
    }
    // Painting ends before the image is saved, and the sheet's folder is created first, so a fresh
    // output location also works.
    p.end();
    QDir().mkpath(QFileInfo(sheetPath).absolutePath());
    return sheet.save(sheetPath);
}

} // namespace quenlor::artgen
