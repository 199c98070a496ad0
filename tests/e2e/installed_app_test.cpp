// The program as installed: `cmake --install` into a temporary prefix gives a program that runs
// from there against the demo world, with its desktop entry and icons in place.
#include "support/app_process.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using quenlor::test::DemoWorldSession;

class InstalledAppTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_prefix;

    QString installed(const QString& relative) const { return QDir(m_prefix.path()).filePath(relative); }

  private slots:
    void initTestCase() {
        QVERIFY(m_prefix.isValid());
        const QString cmake = QStandardPaths::findExecutable(QStringLiteral("cmake"));
        QVERIFY(!cmake.isEmpty());
        const QString buildDir = QFileInfo(quenlor::test::binDir()).absolutePath();
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        // Only the program's own part: no tests, tools or demo world.
        install.start(cmake, {QStringLiteral("--install"), buildDir, QStringLiteral("--prefix"),
                              m_prefix.path(), QStringLiteral("--component"), QStringLiteral("program")});
        QVERIFY(install.waitForFinished(60000));
        QVERIFY2(install.exitCode() == 0, install.readAll().constData());
    }

    void layout_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("launcher") << "bin/quenlor-zerode";
        QTest::newRow("desktop entry") << "share/applications/quenlor-zerode.desktop";
        for (int size : {16, 24, 32, 48, 64, 256}) {
            const QString dir = QStringLiteral("%1x%1").arg(size);
            QTest::newRow(qPrintable(QStringLiteral("icon ") + dir))
                << QStringLiteral("share/icons/hicolor/%1/apps/quenlor-zerode.png").arg(dir);
        }
    }
    void layout() {
        QFETCH(QString, path);
        QVERIFY2(QFileInfo::exists(installed(path)), qPrintable(path));
        if (path.endsWith(QLatin1String(".png"))) {
            // Each theme folder holds the picture drawn for its own size.
            const QImage icon(installed(path));
            const int size = path.section(u'/', 3, 3).section(u'x', 0, 0).toInt();
            QCOMPARE(icon.size(), QSize(size, size));
            QVERIFY(icon.hasAlphaChannel());
            QCOMPARE(qAlpha(icon.pixel(size / 2, size / 2)), 255);
        }
    }

    void programAndClientSitTogether() {
        // The launcher leads to the program, which finds its client in "data" beside it; nothing of
        // the tests or the demo world is installed.
        const QFileInfo launcher(installed(QStringLiteral("bin/quenlor-zerode")));
        QVERIFY(launcher.isSymLink());
        const QFileInfo program(launcher.canonicalFilePath());
        QVERIFY(program.isExecutable());
        QVERIFY(QFileInfo::exists(QDir(program.absolutePath()).filePath(QStringLiteral("data/app.so"))));
        QVERIFY(QStandardPaths::findExecutable(QStringLiteral("quenlor_demo_server"),
                                               {installed(QStringLiteral("bin")), program.absolutePath()})
                    .isEmpty());
    }

    void desktopEntryStartsTheLauncher() {
        QFile file(installed(QStringLiteral("share/applications/quenlor-zerode.desktop")));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        QCOMPARE(lines.first(), QStringLiteral("[Desktop Entry]"));
        QMap<QString, QString> keys;
        for (const QString& line : lines)
            if (line.contains(u'=') && !line.startsWith(u'#'))
                keys.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
        QCOMPARE(keys.value(QStringLiteral("Type")), QStringLiteral("Application"));
        QCOMPARE(keys.value(QStringLiteral("Name")), QStringLiteral("Quenlor Zerode"));
        QCOMPARE(keys.value(QStringLiteral("Exec")), QStringLiteral("quenlor-zerode"));
        QCOMPARE(keys.value(QStringLiteral("Icon")), QStringLiteral("quenlor-zerode"));
        QVERIFY(keys.value(QStringLiteral("Categories")).split(u';').contains(QStringLiteral("Game")));
    }

    void installedProgramPlaysTheDemoWorld() {
        DemoWorldSession s(installed(QStringLiteral("bin/quenlor-zerode")));
        s.seedAssetPack();
        QVERIFY(s.startServer());
        QVERIFY(s.startApp());
        QTRY_VERIFY_WITH_TIMEOUT(!s.received().isEmpty(), 30000);
        QCOMPARE(s.received().first(), QStringLiteral("[RECV] __CLIENT__ WINDOWS"));
        QVERIFY(s.endApp());
        QCOMPARE(s.app.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(InstalledAppTest)
#include "installed_app_test.moc"
