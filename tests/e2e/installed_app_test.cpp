// The program as installed: `cmake --install` into a temporary prefix (with a space in its path, as a
// home folder may have) gives a program that runs from there against the demo world, with its desktop
// entry, AppStream description and icons in place, and an entry that starts it and names its window.
#include "support/app_process.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using quenlor::test::DemoWorldSession;

namespace {

// The application id comes from the build as a string literal; the desktop entry, the AppStream
// file and every icon are named after it.
const QString kAppId = QStringLiteral(QUENLOR_APP_ID);

// Gives an empty map when the file cannot be read or does not open with the "[Desktop Entry]"
// header. Each line holding '=' and not starting with '#' is split at its first '=', so "Exec=a=b"
// gives key "Exec" and value "a=b". Lines are not trimmed and groups are not told apart, so a
// later group's key of the same name replaces the earlier value.
QMap<QString, QString> desktopEntryKeys(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    QMap<QString, QString> keys;
    if (lines.first() != QLatin1String("[Desktop Entry]"))
        return keys;
    for (const QString& line : lines)
        if (line.contains(u'=') && !line.startsWith(u'#'))
            keys.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
    return keys;
}

// A string value of a desktop entry, its escapes undone.
QString unescapedValue(const QString& value) {
    // Backslash followed by s, n or t gives a space, newline or tab; any other escaped character
    // stands for itself, so "\\\\" gives one backslash. A lone backslash at the very end is kept
    // as it is.
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            out += next == u's'   ? QChar(u' ')
                   : next == u'n' ? QChar(u'\n')
                   : next == u't' ? QChar(u'\t')
                                  : next;
        } else {
            out += value[i];
        }
    }
    return out;
}

// The arguments of an Exec command line: whole arguments in double quotes, where a backslash escapes
// the next character.
QStringList execArguments(const QString& commandLine) {
    // Example: "\"/tmp/quenlor prefix-ab/bin/quenlor-zerode\" --x" gives the path with its space
    // as one argument, then "--x". Outside quotes a backslash is an ordinary character, and runs
    // of spaces give no empty arguments.
    QStringList arguments;
    QString current;
    bool quoted = false;
    // Set by any quote, so "" still yields one empty argument even though nothing was added to
    // `current`.
    bool any = false;
    for (qsizetype i = 0; i < commandLine.size(); ++i) {
        const QChar c = commandLine[i];
        if (quoted && c == u'\\' && i + 1 < commandLine.size()) {
            current += commandLine[++i];
        } else if (c == u'"') {
            quoted = !quoted;
            any = true;
        } else if (c == u' ' && !quoted) {
            if (any || !current.isEmpty())
                arguments << current;
            current.clear();
            any = false;
        } else {
            current += c;
        }
    }
    if (any || !current.isEmpty())
        arguments << current;
    return arguments;
}

// One row of the xwininfo tree: the window id as printed in hex, then the two WM_CLASS strings in
// order, instance first and class second.
struct XWindow {
    QString id;
    QString instance;
    QString windowClass;
};

QByteArray xwininfo(const QString& display, const QStringList& arguments) {
    QProcess info;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    info.setProcessEnvironment(env);
    info.start(QStringLiteral("xwininfo"), arguments);
    // If the tool is missing or runs past ten seconds, the result is empty, so callers see no
    // windows rather than an error.
    return info.waitForFinished(10000) ? info.readAllStandardOutput() : QByteArray();
}

// The windows on an X display that carry a WM_CLASS.
QList<XWindow> classedWindows(const QString& display) {
    // Matches tree rows with a quoted pair in parentheses after the title, such as 0x200007 "t":
    // ("a" "B"); rows of windows without WM_CLASS have no such pair and are skipped.
    static const QRegularExpression row(
        QStringLiteral(R"re(^\s*(0x[0-9a-f]+) .*: \("([^"]*)" "([^"]*)"\))re"));
    QList<XWindow> windows;
    const QString tree =
        QString::fromUtf8(xwininfo(display, {QStringLiteral("-root"), QStringLiteral("-tree")}));
    for (const QString& line : tree.split(u'\n')) {
        const QRegularExpressionMatch m = row.match(line);
        if (m.hasMatch())
            windows.append({m.captured(1), m.captured(2), m.captured(3)});
    }
    return windows;
}

// One xwininfo run per window; stops at the first window whose map state is IsViewable.
bool anyViewable(const QString& display, const QList<XWindow>& windows) {
    for (const XWindow& w : windows)
        if (xwininfo(display, {QStringLiteral("-id"), w.id}).contains("Map State: IsViewable"))
            return true;
    return false;
}

} // namespace

// The prefix's name holds a space, so any unquoted use of the path in the installed files breaks
// it. cmake installs into it once in initTestCase; every later slot reads the files left there.
class InstalledAppTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_prefix{QDir::tempPath() + QStringLiteral("/quenlor prefix-XXXXXX")};

    QString installed(const QString& relative) const { return QDir(m_prefix.path()).filePath(relative); }
    QString desktopEntry() const {
        return installed(QStringLiteral("share/applications/%1.desktop").arg(kAppId));
    }

  private slots:
    void initTestCase() {
        QVERIFY(m_prefix.isValid());
        const QString cmake = QStandardPaths::findExecutable(QStringLiteral("cmake"));
        QVERIFY(!cmake.isEmpty());
        // The build tree is taken to be the parent folder of binDir().
        const QString buildDir = QFileInfo(quenlor::test::binDir()).absolutePath();
        QProcess install;
        // Merged, so the failure message further down shows cmake's output from both channels.
        install.setProcessChannelMode(QProcess::MergedChannels);
        // Only the program's own part: no tests, tools or demo world.
        install.start(cmake, {QStringLiteral("--install"), buildDir, QStringLiteral("--prefix"),
                              m_prefix.path(), QStringLiteral("--component"), QStringLiteral("program")});
        QVERIFY(install.waitForFinished(60000));
        QVERIFY2(install.exitCode() == 0, install.readAll().constData());
    }

    // Eleven rows: launcher, desktop entry, AppStream file, seven PNG sizes and the scalable SVG.
    void layout_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("launcher") << "bin/quenlor-zerode";
        QTest::newRow("desktop entry") << QStringLiteral("share/applications/%1.desktop").arg(kAppId);
        QTest::newRow("AppStream") << QStringLiteral("share/metainfo/%1.metainfo.xml").arg(kAppId);
        for (int size : {16, 24, 32, 48, 64, 128, 256}) {
            const QString dir = QStringLiteral("%1x%1").arg(size);
            QTest::newRow(qPrintable(QStringLiteral("icon ") + dir))
                << QStringLiteral("share/icons/hicolor/%1/apps/%2.png").arg(dir, kAppId);
        }
        QTest::newRow("icon scalable")
            << QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(kAppId);
    }
    void layout() {
        QFETCH(QString, path);
        QVERIFY2(QFileInfo::exists(installed(path)), qPrintable(path));
        if (path.endsWith(QLatin1String(".png")) || path.endsWith(QLatin1String(".svg"))) {
            // Each theme folder holds the picture drawn for its own size; the scalable one draws at any.
            const QString folder = path.section(u'/', 3, 3);
            // Example: in "share/icons/hicolor/48x48/apps/<id>.png" part 3 is "48x48", giving 48;
            // the SVG is drawn at 512.
            const int size = folder == QLatin1String("scalable") ? 512 : folder.section(u'x', 0, 0).toInt();
            QImageReader reader(installed(path));
            // A PNG is read at its own size, so one drawn at the wrong size fails the size check;
            // only the SVG is scaled.
            if (folder == QLatin1String("scalable"))
                reader.setScaledSize(QSize(size, size));
            const QImage icon = reader.read();
            QVERIFY2(!icon.isNull(), qPrintable(reader.errorString()));
            QCOMPARE(icon.size(), QSize(size, size));
            QVERIFY(icon.hasAlphaChannel());
            // Centre opaque and corner clear: for 16 these are pixels (8,8) and (0,0), so an empty
            // or fully filled picture fails.
            QCOMPARE(qAlpha(icon.pixel(size / 2, size / 2)), 255);
            QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
        }
    }

    void programAndClientSitTogether() {
        // The launcher leads to the program, which finds its client in "data" beside it; nothing of
        // the tests or the demo world is installed.
        const QFileInfo launcher(installed(QStringLiteral("bin/quenlor-zerode")));
        QVERIFY(launcher.isSymLink());
        // The symlink resolved to the real program file; the client library must sit in "data"
        // beside that file, not beside the link.
        const QFileInfo program(launcher.canonicalFilePath());
        QVERIFY(program.isExecutable());
        QVERIFY(QFileInfo::exists(QDir(program.absolutePath()).filePath(QStringLiteral("data/app.so"))));
        // Searches only the two given folders, so an empty result means the demo server is
        // installed in neither.
        QVERIFY(QStandardPaths::findExecutable(QStringLiteral("quenlor_demo_server"),
                                               {installed(QStringLiteral("bin")), program.absolutePath()})
                    .isEmpty());
    }

    void desktopEntryStartsTheLauncher() {
        const QMap<QString, QString> keys = desktopEntryKeys(desktopEntry());
        QCOMPARE(keys.value(QStringLiteral("Type")), QStringLiteral("Application"));
        QCOMPARE(keys.value(QStringLiteral("Name")), QStringLiteral("Quenlor Zerode"));
        QCOMPARE(keys.value(QStringLiteral("Icon")), kAppId);
        QVERIFY(keys.value(QStringLiteral("Categories")).split(u';').contains(QStringLiteral("Game")));
        // The launcher by its absolute path: the session's PATH need not hold the prefix's bin.
        const QString launcher =
            QFileInfo(installed(QStringLiteral("bin/quenlor-zerode"))).canonicalFilePath();
        // Two levels of escaping are undone in order: the string escapes first, then the quoting
        // of the command line. One argument only, so the entry passes no field codes or options.
        const QStringList exec = execArguments(unescapedValue(keys.value(QStringLiteral("Exec"))));
        QCOMPARE(exec.size(), 1);
        QVERIFY2(QDir::isAbsolutePath(exec.first()), qPrintable(exec.first()));
        // Both sides are canonical, so Exec may name the launcher link or the program itself.
        QCOMPARE(QFileInfo(exec.first()).canonicalFilePath(), launcher);
        // TryExec is a single path, not a command line, so only its string escapes are undone.
        const QString tryExec = unescapedValue(keys.value(QStringLiteral("TryExec")));
        QVERIFY2(QDir::isAbsolutePath(tryExec), qPrintable(tryExec));
        QCOMPARE(QFileInfo(tryExec).canonicalFilePath(), launcher);
    }

    void desktopFilesAreValid() {
        QProcess validate;
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start(QStringLiteral("desktop-file-validate"), {desktopEntry()});
        QVERIFY2(validate.waitForFinished(30000), "desktop-file-validate did not run");
        const QByteArray complaints = validate.readAll();
        // Any output counts as failure, so warnings and hints fail the test as well as errors.
        QVERIFY2(validate.exitCode() == 0 && complaints.isEmpty(), complaints.constData());
        // The AppStream description is the same component as the entry.
        QFile metainfo(installed(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(kAppId)));
        QVERIFY(metainfo.open(QIODevice::ReadOnly));
        const QString xml = QString::fromUtf8(metainfo.readAll());
        QVERIFY(xml.contains(QStringLiteral("<id>%1</id>").arg(kAppId)));
        QVERIFY(xml.contains(
            QStringLiteral("<launchable type=\"desktop-id\">%1.desktop</launchable>").arg(kAppId)));
    }

    void windowClassIsTheEntrysStartupWMClass() {
        // The program started as the desktop starts it, on a real X display: the desktop matches the
        // window to its entry by the window's WM_CLASS.
        QProcess xvfb;
        // With -displayfd 1, Xvfb picks a free display and writes its number on its standard
        // output once it is ready.
        xvfb.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                    QStringLiteral("0"), QStringLiteral("1366x768x24"), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp")});
        QVERIFY2(xvfb.waitForStarted(10000), "Xvfb is missing");
        QTRY_VERIFY_WITH_TIMEOUT(xvfb.canReadLine(), 30000);
        // Example: the line "99" gives the display ":99".
        const QString display = u':' + QString::fromLatin1(xvfb.readLine()).trimmed();

        const QMap<QString, QString> keys = desktopEntryKeys(desktopEntry());
        const QStringList exec = execArguments(unescapedValue(keys.value(QStringLiteral("Exec"))));
        QVERIFY(!exec.isEmpty());
        QTemporaryDir home;
        QProcess app;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // Fresh config and data folders, so no preferences or pack of the user's reach this run.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(home.path()).filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), QDir(home.path()).filePath(QStringLiteral("data")));
        // No server is started here; the address uses the port that unusedPort() gives.
        env.insert(QStringLiteral("QUENLOR_SERVER_URL"),
                   QStringLiteral("ws://127.0.0.1:%1/").arg(quenlor::test::unusedPort()));
        app.setProcessEnvironment(env);
        // Started from the entry's own Exec arguments, as a desktop would start it.
        app.start(exec.first(), exec.mid(1));
        QVERIFY(app.waitForStarted(10000));
        // Shown at its first frame, once the client runs.
        QTRY_VERIFY_WITH_TIMEOUT(anyViewable(display, classedWindows(display)), 60000);
        const QString startupClass = keys.value(QStringLiteral("StartupWMClass"));
        // Every window carrying WM_CLASS on this display is compared by its class string, so a
        // missing StartupWMClass key gives an empty value and fails.
        for (const XWindow& w : classedWindows(display))
            QCOMPARE(w.windowClass, startupClass);

        // SIGTERM; the exit code 0 checked next means the program must end cleanly on it.
        app.terminate();
        QVERIFY(app.waitForFinished(15000));
        QCOMPARE(app.exitCode(), 0);
        // Xvfb's own exit is not checked.
        xvfb.terminate();
        xvfb.waitForFinished(10000);
    }

    void installedProgramPlaysTheDemoWorld() {
        // The session runs the installed launcher, so the program runs from the prefix with the
        // space in its path.
        DemoWorldSession s(installed(QStringLiteral("bin/quenlor-zerode")));
        s.seedAssetPack();
        QVERIFY(s.startServer());
        QVERIFY(s.startApp());
        QTRY_VERIFY_WITH_TIMEOUT(!s.received().isEmpty(), 30000);
        // The hello is the first thing the demo server receives.
        QCOMPARE(s.received().first(), QStringLiteral("[RECV] __CLIENT__ WINDOWS"));
        QVERIFY(s.endApp());
        QCOMPARE(s.app.exitCode(), 0);
    }
};

// The test process itself opens no window; only its child processes do.
QTEST_GUILESS_MAIN(InstalledAppTest)
#include "installed_app_test.moc"
