// quenlor_artgen: draws the client's built-in art and the demo asset pack.
//
//   quenlor_artgen --out <folder> --zip <assets.zip>   generate everything
//   quenlor_artgen --out <folder> --sheet <png>         contact sheet of what was generated
//   quenlor_artgen --icons <folder>                     the program icon files only
//
// <folder>/builtin/assets/... becomes the client's resources (listed in <folder>/builtin_assets.qrc),
// <folder>/pack/assets/... is zipped into the pack. Fonts are put in <folder>/builtin/assets/fonts by
// the fonts step before this runs, and are kept.

#include "art.h"
#include "sound_art.h"

#include <QCommandLineParser>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QThread>
#include <cstdio>

using namespace quenlor::artgen;

namespace {

void say(const QString& line) {
    std::fprintf(stdout, "[artgen] %s\n", qPrintable(line));
    std::fflush(stdout);
}

// Clears what an earlier run left, except the fonts (made by their own step).
void clearOutput(const QString& out) {
    QDir builtin(out + QStringLiteral("/builtin/assets"));
    for (const QString& entry : builtin.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (entry == QLatin1String("fonts"))
            continue;
        QFileInfo info(builtin.filePath(entry));
        if (info.isDir())
            QDir(info.filePath()).removeRecursively();
        else
            QFile::remove(info.filePath());
    }
    QDir(out + QStringLiteral("/pack")).removeRecursively();
}

void loadFonts(const QString& out) {
    QDirIterator it(out + QStringLiteral("/builtin/assets/fonts"), {QStringLiteral("*.ttf")}, QDir::Files);
    while (it.hasNext())
        QFontDatabase::addApplicationFont(it.next());
}

bool zipPack(const QString& packRoot, const QString& zipPath) {
    QDir().mkpath(QFileInfo(zipPath).absolutePath());
    QFile::remove(zipPath);
    // Media that is already compressed is stored; the rest (WAV loops) is deflated.
    MediaJobs zip(1);
    zip.start(QStringLiteral("zip"),
              {QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("-D"), QStringLiteral("-X"),
               QStringLiteral("-n"), QStringLiteral(".png:.jpg:.mp3:.ogg:.mp4"),
               QFileInfo(zipPath).absoluteFilePath(), QStringLiteral("assets")},
              {}, packRoot);
    const QStringList failures = zip.finish();
    for (const QString& f : failures)
        say(QStringLiteral("zip failed: ") + f);
    return failures.isEmpty();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("out"), QStringLiteral("Output folder."), QStringLiteral("folder")});
    parser.addOption(
        {QStringLiteral("zip"), QStringLiteral("Pack archive to write."), QStringLiteral("file")});
    parser.addOption(
        {QStringLiteral("sheet"), QStringLiteral("Contact sheet to write."), QStringLiteral("file")});
    parser.addOption({QStringLiteral("icons"), QStringLiteral("Program icon folder to write."),
                      QStringLiteral("folder")});
    parser.addHelpOption();
    parser.process(app);
    // The program icon is wanted early by the host and is cheap: it has its own run.
    if (parser.isSet(QStringLiteral("icons"))) {
        const QStringList failures = writeProgramIcons(parser.value(QStringLiteral("icons")));
        for (const QString& f : failures)
            say(QStringLiteral("failed: ") + f);
        return failures.isEmpty() ? 0 : 1;
    }
    const QString out = QDir(parser.value(QStringLiteral("out"))).absolutePath();
    if (!parser.isSet(QStringLiteral("out"))) {
        say(QStringLiteral("--out is required"));
        return 2;
    }
    loadFonts(out);

    if (parser.isSet(QStringLiteral("sheet"))) {
        const bool ok = writeContactSheet(out, parser.value(QStringLiteral("sheet")));
        say(ok ? QStringLiteral("contact sheet: ") + parser.value(QStringLiteral("sheet"))
               : QStringLiteral("could not write the contact sheet"));
        return ok ? 0 : 1;
    }

    QElapsedTimer timer;
    timer.start();
    clearOutput(out);
    const QString work = out + QStringLiteral("/work");
    AssetSink sink(out + QStringLiteral("/builtin"), out + QStringLiteral("/pack"));
    MediaJobs jobs(std::max(1, QThread::idealThreadCount()));

    QElapsedTimer phase;
    phase.start();
    auto done = [&phase](const char* what) {
        say(QStringLiteral("%1: %2 s").arg(QLatin1String(what)).arg(phase.restart() / 1000.0, 0, 'f', 1));
    };
    QStringList failures = makeSounds(sink, jobs, work);
    done("sounds");
    drawHud(sink);
    done("hud");
    drawEffectIcons(sink);
    done("effect icons");
    drawCreatures(sink);
    done("portraits");
    drawItems(sink);
    done("items");
    drawTiles(sink);
    done("tiles");
    failures << makeClips(sink, jobs, work);
    done("clips");
    failures << jobs.finish();
    done("encoders");
    failures << sink.failures();

    if (!sink.writeQrc(out + QStringLiteral("/builtin_assets.qrc")))
        failures << QStringLiteral("builtin_assets.qrc");
    if (parser.isSet(QStringLiteral("zip")) &&
        !zipPack(out + QStringLiteral("/pack"), parser.value(QStringLiteral("zip"))))
        failures << parser.value(QStringLiteral("zip"));

    for (const QString& f : failures)
        say(QStringLiteral("failed: ") + f);
    say(QStringLiteral("%1 files in %2 s").arg(sink.count()).arg(timer.elapsed() / 1000.0, 0, 'f', 1));
    return failures.isEmpty() ? 0 : 1;
}
