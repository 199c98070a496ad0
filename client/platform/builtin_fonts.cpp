/*
 * Registers every .ttf and .otf file in the resource font folder with the font database exactly
 * once, using a function-local static, and reports the families they gave. For each of Cinzel and
 * JetBrains Mono NL that is not among those families, it installs a list of substitute faces and
 * writes one debug-log line. Every call returns a copy of the first call's result.
 */
#include "platform/builtin_fonts.h"

#include "platform/debug_log.h"

#include <QDirIterator>
#include <QFont>
#include <QFontDatabase>
#include <optional>

namespace quenlor {

namespace {

const QString kFontFolder = QStringLiteral(":/assets/fonts");
const QString kCinzel = QStringLiteral("Cinzel");
const QString kMono = QStringLiteral("JetBrains Mono");
const QString kMonoNl = QStringLiteral("JetBrains Mono NL");

BuiltinFonts registerOnce() {
    BuiltinFonts result;
    // With only QDir::Files and no subdirectory flag, only files directly in the folder are
    // registered.
    QDirIterator it(kFontFolder, {QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files);
    while (it.hasNext()) {
        // A file that fails to load gives -1 and is skipped without a log line.
        const int id = QFontDatabase::addApplicationFont(it.next());
        if (id >= 0)
            result.families << QFontDatabase::applicationFontFamilies(id);
    }
    // Several files can name the same family. Removing duplicates and sorting gives each family
    // once, in a fixed order.
    result.families.removeDuplicates();
    result.families.sort();
    result.cinzel = result.families.contains(kCinzel);
    result.monoNl = result.families.contains(kMonoNl);
    if (!result.cinzel) {
        // Qt takes the first substitute that exists on this machine.
        QFont::insertSubstitutions(kCinzel,
                                   {QStringLiteral("DejaVu Serif"), QStringLiteral("Liberation Serif"),
                                    QStringLiteral("Noto Serif"), QStringLiteral("Georgia"),
                                    QStringLiteral("Times New Roman"), QStringLiteral("serif")});
        debugLog(QStringLiteral("[FONT] Cinzel is not available; the banner uses a serif face"));
    }
    if (!result.monoNl) {
        // The NL face falls back first to the ligature JetBrains Mono, then to system monospace
        // faces.
        QFont::insertSubstitutions(kMonoNl, {kMono, QStringLiteral("DejaVu Sans Mono"),
                                             QStringLiteral("Consolas"), QStringLiteral("monospace")});
        debugLog(QStringLiteral("[FONT] JetBrains Mono NL is not available; text uses JetBrains Mono"));
    }
    return result;
}

} // namespace

BuiltinFonts registerBuiltinFonts() {
    // The static is initialised once, even when the first calls come from several threads at once.
    static const BuiltinFonts fonts = registerOnce();
    return fonts;
}

} // namespace quenlor
