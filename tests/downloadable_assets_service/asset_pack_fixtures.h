#pragma once

// Asset packs made by real archivers: Info-ZIP's zip for ordinary packs, Python's zipfile for
// entries no archiver writes from a real folder.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>

namespace quenlor::test {

using PackFiles = QList<QPair<QString, QByteArray>>;

// Bytes that do not compress, so a pack has a predictable size.
inline QByteArray noiseBytes(int size, quint32 seed) {
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& c : bytes)
        c = static_cast<char>(random.bounded(256));
    return bytes;
}

inline QString runTool(const QString& program, const QStringList& arguments, const QString& folder) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAll());
    return {};
}

// A pack made by `zip` from a real folder; stored (-0) or deflated (-9). Empty string on error.
inline QByteArray zipPack(const PackFiles& files, bool stored, QString* error = nullptr) {
    QTemporaryDir dir;
    const QString tree = dir.filePath(QStringLiteral("tree"));
    QStringList names;
    for (const auto& [name, bytes] : files) {
        const QString path = tree + QLatin1Char('/') + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            if (error)
                *error = QStringLiteral("cannot write ") + path;
            return {};
        }
        names << name;
    }
    const QString out = dir.filePath(QStringLiteral("pack.zip"));
    const QString failed = runTool(
        QStringLiteral("zip"),
        QStringList{QStringLiteral("-q"), stored ? QStringLiteral("-0") : QStringLiteral("-9"), out} + names,
        tree);
    if (!failed.isEmpty()) {
        if (error)
            *error = failed;
        return {};
    }
    QFile zip(out);
    return zip.open(QIODevice::ReadOnly) ? zip.readAll() : QByteArray();
}

// A pack written by Python's zipfile with whatever names and kinds of entry the script gives.
inline QByteArray pythonPack(const QString& scriptBody, QString* error = nullptr) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("pack.zip"));
    const QString script =
        QStringLiteral("import sys, zipfile\n"
                       "z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"
                       "def link(name, target):\n"
                       "    i = zipfile.ZipInfo(name); i.create_system = 3\n"
                       "    i.external_attr = (0o120777 << 16); z.writestr(i, target)\n"
                       "def folder_without_slash(name):\n"
                       "    i = zipfile.ZipInfo(name); i.create_system = 3\n"
                       "    i.external_attr = (0o40755 << 16) | 0x10; z.writestr(i, 'x')\n") +
        scriptBody + QStringLiteral("\nz.close()\n");
    const QString failed =
        runTool(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, out}, dir.path());
    if (!failed.isEmpty()) {
        if (error)
            *error = failed;
        return {};
    }
    QFile zip(out);
    return zip.open(QIODevice::ReadOnly) ? zip.readAll() : QByteArray();
}

// Every file and link below a folder, as paths relative to it.
inline QStringList filesBelow(const QString& folder) {
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(folder).relativeFilePath(it.next());
    found.sort();
    return found;
}

// Every folder below a folder, as paths relative to it.
inline QStringList foldersBelow(const QString& folder) {
    QStringList found;
    QDirIterator it(folder, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(folder).relativeFilePath(it.next());
    found.sort();
    return found;
}

inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace quenlor::test
