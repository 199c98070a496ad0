// What a broken or hostile server can send, through the whole game screen rendered offscreen: a
// megabyte line (whole and in a thousand pieces), a hundred thousand lines in one message, a 5 MB
// status report, JSON nested far too deep, an ANSI code with thousands of parameters and storms of
// colour and link tags. The screen draws each without crashing, the outputs stay within their line
// caps, and the next ordinary line still arrives at the bottom of the main output.
#include "main_windows/game_root.h"
#include "main_windows/mud_home_page.h"
#include "output/log_view.h"
#include "output/output_buffer.h"
#include "output/output_buffers.h"
#include "platform/preference_store.h"
#include "support/game_screen_on_loopback.h"
#include "support/test_env.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

using namespace quenlor;

namespace {

const QString ESC = QString(QChar(0x1B));

QString repeated(const QString& piece, qsizetype totalChars) {
    QString out;
    out.reserve(totalChars + piece.size());
    while (out.size() < totalChars)
        out += piece;
    return out;
}

QString nested(int depth) {
    return QString(depth, u'[') + QString(depth, u']');
}

// A status report of about 5 MB: a large map grid, many abilities and a long text value.
QString hugeStatusReport() {
    QStringList rows;
    const QString row = repeated(QStringLiteral(".#~^"), 2000);
    for (int i = 0; i < 1500; ++i)
        rows << u'"' + row + u'"';
    QStringList abilities;
    for (int i = 0; i < 5000; ++i)
        abilities << QStringLiteral(
                         R"({"name":"Spell %1","cooldown":3,"cooldown_remaining":1,"mana_cost":5})")
                         .arg(i);
    return QStringLiteral(R"(__STATS__ {"hp":40,"max_hp":100,"mana":20,"max_mana":50,"name":")") +
           repeated(QStringLiteral("Very Long Name "), 200000) +
           QStringLiteral(R"(","map":{"type":"OpenWorld","grid":[)") + rows.join(u',') +
           QStringLiteral(R"(],"player":{"px":1000,"py":700}},"abilities":[)") + abilities.join(u',') +
           QStringLiteral("]}");
}

} // namespace

class HostileStreamOnScreenTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

  private slots:
    void initTestCase() {
        test::isolateOffline();
    }

    void screenSurvives_data() {
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("added"); // lines the messages add to the main output; -1: any

        const QString megabyte = repeated(QStringLiteral("lorem ipsum "), 1 << 20);
        QTest::newRow("one 1 MB line") << QStringList{megabyte + u'\n'} << 1;
        QStringList pieces;
        for (qsizetype at = 0; at < megabyte.size(); at += 1024)
            pieces << megabyte.mid(at, 1024);
        pieces << QStringLiteral("\n");
        QTest::newRow("1 MB line in a thousand pieces") << pieces << 1;

        QString many;
        for (int i = 0; i < 100000; ++i)
            many += QStringLiteral("line %1\n").arg(i);
        QTest::newRow("100,000 lines in one message") << QStringList{many} << 100000;

        QTest::newRow("5 MB status report") << QStringList{hugeStatusReport() + u'\n'} << 0;

        const QString deep = nested(100000);
        QTest::newRow("deeply nested JSON")
            << QStringList{QStringLiteral("__STATS__ {\"a\":") + deep + QStringLiteral("}\n"),
                           QStringLiteral("__SFX__ {\"asset\":") + deep + QStringLiteral("}\n"),
                           QStringLiteral("__MUSIC__ {\"a\":") + deep + QStringLiteral("}\n"),
                           QStringLiteral("__VIDEO__ {\"a\":") + deep + QStringLiteral("}\n"),
                           QStringLiteral("__ROOM__ {\"text\":") + deep + QStringLiteral("}\n"),
                           deep + u'\n'}
            << -1;

        QTest::newRow("ANSI code with thousands of parameters")
            << QStringList{ESC + u'[' + repeated(QStringLiteral("1;"), 20000) +
                           QStringLiteral("31mred text") + ESC + QStringLiteral("[0m\n") + ESC + u'[' +
                           repeated(QStringLiteral("9"), 20000) + QStringLiteral("mhuge code\n")}
            << 2;

        QTest::newRow("picture with an absurd box")
            << QStringList{QStringLiteral(R"(__IMAGE__ {"file":"assets/icon.png","w":1e300,"h":1e300})"
                                          "\n"
                                          R"(__IMAGE__ {"file":"assets/icon.png","h":1e300})"
                                          "\n")}
            << 2;

        QTest::newRow("colour tag storm")
            << QStringList{repeated(QStringLiteral("<red>"), 1 << 19) + QStringLiteral("x") +
                               repeated(QStringLiteral("</blue>"), 1 << 19) + u'\n',
                           repeated(QStringLiteral("<red>a</red><blue>b"), 1 << 20) + u'\n'}
            << 2;

        QTest::newRow("link tag storm")
            << QStringList{repeated(QStringLiteral("<cmd cmd=\"x"), 1 << 20) + QStringLiteral("\" y\n"),
                           repeated(QStringLiteral("<item name=\"a\">"), 1 << 20) + u'\n',
                           repeated(QStringLiteral("<cmd cmd=\"go\">go</cmd><item name=\"a\">a</item>"),
                                    1 << 20) +
                               u'\n'}
            << 3;
    }
    void screenSurvives() {
        QFETCH(QStringList, messages);
        QFETCH(int, added);

        // Shown in full at once, with the failed connection's notice in before anything is counted.
        test::GameScreenOnLoopback::Options options;
        options.inGameRoot = true;
        options.holdFade = true;
        options.offline = true;
        test::GameScreenOnLoopback screen(
            m_dir.filePath(QStringLiteral("prefs_%1.json").arg(QTest::currentDataTag())), options);
        QVERIFY(screen.start());
        GameRoot& root = *screen.root();
        MudHomePage& page = screen.page();

        // Very generous: only a path that grows with the square of the input gets near it.
        QElapsedTimer clock;
        clock.start();
        const OutputBuffers& buffers = page.state().buffers();
        const auto everAdded = [&] { return buffers.main.removedFromFront() + quint64(buffers.main.size()); };
        const quint64 before = everAdded();
        for (const QString& message : messages)
            page.state().session().handleIncomingData(message);
        if (added >= 0)
            QCOMPARE(everAdded() - before, quint64(added));
        QImage shot = root.grab().toImage();
        QVERIFY(!shot.isNull());

        page.state().session().handleIncomingData(QStringLiteral("after the storm\n"));
        QVERIFY(buffers.main.size() <= OutputBuffer::kMaxLines);
        QVERIFY(buffers.comm.size() <= OutputBuffer::kMaxLines);
        QVERIFY(buffers.combat.size() <= OutputBuffer::kMaxLines);
        QCOMPARE(buffers.main.lines().back()->text, QStringLiteral("after the storm"));
        shot = root.grab().toImage();
        QVERIFY(!shot.isNull());
        // The next screen update shows it as the newest line.
        LogView* main = page.mainOutputView();
        QTRY_COMPARE_WITH_TIMEOUT(main->lineIndexAt(QPoint(5, main->height() - 4)),
                                  int(buffers.main.size()) - 1, 30000);
        qInfo("%s: %lld ms", QTest::currentDataTag(), qint64(clock.elapsed()));
        QVERIFY2(clock.elapsed() < 60000, qPrintable(QStringLiteral("%1 ms").arg(clock.elapsed())));
    }
};

QTEST_MAIN(HostileStreamOnScreenTest)
#include "hostile_stream_on_screen_test.moc"
