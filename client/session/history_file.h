#pragma once

#include <QString>
#include <QStringList>

namespace quenlor {

// One environment's command history on disk: {"version":1,"commands":[...]}, oldest first.
struct HistoryFile {
    static constexpr int kVersion = 1;

    enum class Status {
        Missing,    // no file yet: an empty history
        Read,       // the commands are in
        Unreadable, // the file is there but could not be opened; it stays as it is
        SetAside,   // not this format: renamed to the path + ".corrupt"
    };
    struct Contents {
        Status status = Status::Missing;
        QStringList commands;
    };

    // Every outcome but Missing and Read writes one "[HISTORY] " line to the debug log.
    static Contents read(const QString& path);
    // Replaces the file whole, so a write cut short leaves the previous one; false (and one debug-log
    // line) when it could not be written.
    static bool write(const QString& path, const QStringList& commands);

    static QString corruptPath(const QString& path) { return path + QStringLiteral(".corrupt"); }
};

} // namespace quenlor
