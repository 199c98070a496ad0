#include "demo_options.h"

#include <QtTest>

using quenlor::demo::DemoOptions;

class DemoOptionsTest : public QObject {
    Q_OBJECT
  private slots:
    // In failing rows the port and host columns are never read, because the test returns right
    // after checking the error.
    void parsesTheCommandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("host");
        // With no flags the server takes port 9000 on 127.0.0.1.
        QTest::newRow("defaults") << QStringList{} << true << 9000 << "127.0.0.1";
        QTest::newRow("port") << QStringList{"--port", "9123"} << true << 9123 << "127.0.0.1";
        QTest::newRow("port=") << QStringList{"--port=9001"} << true << 9001 << "127.0.0.1";
        // Port 0 is accepted, so the system can choose a free port when listening.
        QTest::newRow("any free port") << QStringList{"--port", "0"} << true << 0 << "127.0.0.1";
        QTest::newRow("explicit host")
            << QStringList{"--host", "127.0.0.1", "--port", "9000"} << true << 9000 << "127.0.0.1";
        // Any loopback address is kept as given, including IPv6 ::1.
        QTest::newRow("other loopback") << QStringList{"--host", "127.0.0.2"} << true << 9000 << "127.0.0.2";
        QTest::newRow("ipv6 loopback") << QStringList{"--host", "::1"} << true << 9000 << "::1";
        QTest::newRow("localhost") << QStringList{"--host", "localhost"} << true << 9000 << "127.0.0.1";
        // 65536 is one above the highest TCP port; negative numbers, words and a flag with no
        // value are refused as well.
        QTest::newRow("port too big") << QStringList{"--port", "65536"} << false << 0 << "";
        QTest::newRow("port not a number") << QStringList{"--port", "nine"} << false << 0 << "";
        QTest::newRow("negative port") << QStringList{"--port", "-1"} << false << 0 << "";
        QTest::newRow("port without value") << QStringList{"--port"} << false << 0 << "";
        // Addresses outside loopback, the any address and host names other than localhost are all
        // refused.
        QTest::newRow("lan address refused") << QStringList{"--host", "192.168.1.20"} << false << 0 << "";
        QTest::newRow("any address refused") << QStringList{"--host", "0.0.0.0"} << false << 0 << "";
        QTest::newRow("not an address") << QStringList{"--host", "game.example"} << false << 0 << "";
        QTest::newRow("unknown flag") << QStringList{"--verbose"} << false << 0 << "";
        // A bare value with no flag in front of it is an error rather than being taken as a port.
        QTest::newRow("stray argument") << QStringList{"9000"} << false << 0 << "";
    }

    void parsesTheCommandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, ok);
        QFETCH(int, port);
        QFETCH(QString, host);
        // The program name comes first, as it does in the real argument list.
        const DemoOptions options = DemoOptions::parse(QStringList{"quenlor_demo_server"} + arguments);
        QVERIFY(!options.showHelp);
        QCOMPARE(options.error.isEmpty(), ok);
        if (!ok)
            return;
        QCOMPARE(int(options.port), port);
        // Compared as QHostAddress values, so "::1" matches however the parsed address is written
        // out.
        QCOMPARE(options.host, QHostAddress(host));
    }

    // The HTTP port defaults to 9080 and the pack path to empty; a path of only spaces counts as
    // blank and is refused.
    void assetPackOptions_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("httpPort");
        QTest::addColumn<QString>("pack");
        QTest::newRow("defaults") << QStringList{} << true << 9080 << "";
        QTest::newRow("http port") << QStringList{"--http-port", "9181"} << true << 9181 << "";
        QTest::newRow("any free http port") << QStringList{"--http-port=0"} << true << 0 << "";
        QTest::newRow("pack path") << QStringList{"--pack", "/tmp/p/assets.zip"} << true << 9080
                                   << "/tmp/p/assets.zip";
        QTest::newRow("http port too big") << QStringList{"--http-port", "70000"} << false << 0 << "";
        QTest::newRow("http port not a number") << QStringList{"--http-port", "x"} << false << 0 << "";
        QTest::newRow("blank pack") << QStringList{"--pack", " "} << false << 0 << "";
        QTest::newRow("pack without value") << QStringList{"--pack"} << false << 0 << "";
    }
    void assetPackOptions() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, ok);
        QFETCH(int, httpPort);
        QFETCH(QString, pack);
        const DemoOptions options = DemoOptions::parse(QStringList{"quenlor_demo_server"} + arguments);
        QCOMPARE(options.error.isEmpty(), ok);
        if (!ok)
            return;
        QCOMPARE(int(options.httpPort), httpPort);
        QCOMPARE(options.packPath, pack);
        // The asset pack flags leave the game port at its default of 9000.
        QCOMPARE(int(options.port), 9000);
    }

    // --help alone is not an error, and the help text must mention all four flags.
    void helpIsOfferedWithTheFlags() {
        const DemoOptions options = DemoOptions::parse({"quenlor_demo_server", "--help"});
        QVERIFY(options.showHelp);
        QVERIFY(options.error.isEmpty());
        QVERIFY(options.helpText.contains(QLatin1String("--port")));
        QVERIFY(options.helpText.contains(QLatin1String("--host")));
        QVERIFY(options.helpText.contains(QLatin1String("--http-port")));
        QVERIFY(options.helpText.contains(QLatin1String("--pack")));
    }
};

QTEST_GUILESS_MAIN(DemoOptionsTest)
#include "demo_options_test.moc"
