#include "build_config.h"
#include "session/server_environment.h"

#include <QtTest>

using namespace quenlor;

class ServerEnvironmentTest : public QObject {
    Q_OBJECT
private slots:
    void init() { qunsetenv("QUENLOR_SERVER_URL"); }

    void addressForEachIdentifier_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        const QString live = QString::fromLatin1(build::kLiveHost);
        const QString dev = QString::fromLatin1(build::kDevHost);
        // The 9999 or 9998 in the identifier selects port 9000 or 9001, and the LiveIP or DevIP
        // ending selects the host.
        QTest::newRow("live") << "Live_9999_LiveIP" << live << 9000;
        QTest::newRow("in-house 9999") << "InHouse_9999_DevIP" << dev << 9000;
        QTest::newRow("dev 9998") << "Dev_9998_LiveIP" << live << 9001;
        QTest::newRow("in-house 9998") << "InHouse_9998_DevIP" << dev << 9001;
        QTest::newRow("unknown falls to live") << "Nowhere" << live << 9000;
        QTest::newRow("case-sensitive") << "live_9999_liveip" << live << 9000;
        QTest::newRow("empty") << "" << live << 9000;
    }
    void addressForEachIdentifier() {
        QFETCH(QString, id);
        QFETCH(QString, host);
        QFETCH(int, port);
        QCOMPARE(serverAddressFor(id).toString(), QStringLiteral("ws://%1:%2/").arg(host).arg(port));
    }

    // serverEnvironments is the menu table: four entries, with the default first and the in-house
    // 9998 entry last.
    void menuOrderAndLabels() {
        const auto& table = serverEnvironments();
        QCOMPARE(table.size(), 4);
        QCOMPARE(table[0].id, kDefaultEnvironmentId);
        QCOMPARE(table[0].label, QStringLiteral("Live on port 9999 - Live IP"));
        QCOMPARE(table[3].label, QStringLiteral("In House on port 9998 - Dev IP"));
    }

    void developmentOverrideWins() {
        qputenv("QUENLOR_SERVER_URL", "ws://127.0.0.1:4567/");
        QCOMPARE(serverAddressFor(QStringLiteral("Dev_9998_LiveIP")), QUrl(QStringLiteral("ws://127.0.0.1:4567/")));
    }

    // The per-identifier variable wins for its own identifier only, and unsetting each variable
    // brings back the built-in ports. The slot unsets its own variable because init clears only
    // the general one.
    void oneEnvironmentsOwnOverrideWinsForItOnly() {
        qputenv("QUENLOR_SERVER_URL", "ws://127.0.0.1:4567/");
        qputenv("QUENLOR_SERVER_URL_Dev_9998_LiveIP", "ws://127.0.0.1:4568/");
        QCOMPARE(serverAddressFor(QStringLiteral("Dev_9998_LiveIP")), QUrl(QStringLiteral("ws://127.0.0.1:4568/")));
        QCOMPARE(serverAddressFor(kDefaultEnvironmentId), QUrl(QStringLiteral("ws://127.0.0.1:4567/")));
        qunsetenv("QUENLOR_SERVER_URL");
        QCOMPARE(serverAddressFor(kDefaultEnvironmentId).port(), 9000);
        qunsetenv("QUENLOR_SERVER_URL_Dev_9998_LiveIP");
        QCOMPARE(serverAddressFor(QStringLiteral("Dev_9998_LiveIP")).port(), 9001);
    }
};

QTEST_GUILESS_MAIN(ServerEnvironmentTest)
#include "server_environment_test.moc"
