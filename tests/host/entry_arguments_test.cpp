// The program's arguments as the client gets them: everything after the program name, each as
// UTF-8, and empty where the UTF-16 text does not convert.
#include "entry_arguments.h"

#include <QtTest>

using quenlor::host::entryArguments;
using quenlor::host::toUtf8Strict;

// Runs without a QApplication, through QTEST_APPLESS_MAIN, because only the two conversion
// functions are exercised.
class EntryArgumentsTest : public QObject {
    Q_OBJECT
  private slots:
    // Each row holds a UTF-16 argument, whether strict conversion succeeds, and the expected UTF-8
    // bytes. A failing row expects empty bytes, since that is what entryArguments hands on for it.
    void conversion_data() {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<bool>("converts");
        QTest::addColumn<QByteArray>("utf8");
        // high followed by low is a valid surrogate pair for one code point above U+FFFF, which
        // takes four UTF-8 bytes.
        const QChar high(0xD83D);
        const QChar low(0xDE00);
        QTest::newRow("plain") << QStringLiteral("--server") << true << QByteArray("--server");
        QTest::newRow("empty") << QString() << true << QByteArray();
        QTest::newRow("accented") << QStringLiteral("caf\u00e9") << true << QByteArray("caf\xc3\xa9");
        // The literal is split so the hex escape ends before '5'; written as one literal, \xac5
        // would be read as a single escape.
        QTest::newRow("three bytes") << QStringLiteral("\u20ac5") << true
                                     << QByteArray("\xe2\x82\xac"
                                                   "5");
        QTest::newRow("surrogate pair") << (QString(high) + low) << true << QByteArray("\xf0\x9f\x98\x80");
        QTest::newRow("pair inside text") << (QStringLiteral("a") + high + low + QStringLiteral("b")) << true
                                          << QByteArray("a\xf0\x9f\x98\x80"
                                                        "b");
        // These rows are ill-formed UTF-16: an unpaired high or low surrogate, or a pair in
        // reversed order. Each must make toUtf8Strict return no value.
        QTest::newRow("lone high at the end") << (QStringLiteral("ab") + high) << false << QByteArray();
        QTest::newRow("lone high inside")
            << (QStringLiteral("a") + high + QStringLiteral("b")) << false << QByteArray();
        QTest::newRow("lone low") << (QString(low) + QStringLiteral("x")) << false << QByteArray();
        QTest::newRow("pair reversed") << (QString(low) + high) << false << QByteArray();
        // The first high is followed by another high, so it stays unpaired even though the text
        // ends in a valid pair.
        QTest::newRow("two highs then low") << (QString(high) + high + low) << false << QByteArray();
    }
    void conversion() {
        QFETCH(QString, argument);
        QFETCH(bool, converts);
        QFETCH(QByteArray, utf8);
        const std::optional<QByteArray> strict = toUtf8Strict(argument);
        QCOMPARE(strict.has_value(), converts);
        // Bytes are compared only on success; a failing row's empty column is checked through
        // entryArguments below.
        if (converts)
            QCOMPARE(*strict, utf8);
        // As handed to the client: after the program name, and empty when it did not convert.
        const QByteArrayList handed = entryArguments({QStringLiteral("quenlor_app"), argument});
        QCOMPARE(handed.size(), 1);
        QCOMPARE(handed.first(), utf8);
        // A round trip through QString must leave the bytes unchanged, so what the client receives
        // is valid UTF-8, the empty case included.
        QVERIFY(QString::fromUtf8(handed.first()).toUtf8() == handed.first());
    }

    // The first element is dropped as the program name whatever it holds. An unconvertible
    // argument becomes an empty entry in its own place, so the later arguments keep their
    // positions.
    void programNameDroppedOrderKept() {
        const QChar lone(0xDC00);
        const QByteArrayList handed =
            entryArguments({QStringLiteral("C:/Games/quenlor_app.exe"), QStringLiteral("one"), QString(lone),
                            QStringLiteral("three")});
        QCOMPARE(handed, (QByteArrayList{"one", "", "three"}));
        QVERIFY(entryArguments({QStringLiteral("quenlor_app")}).isEmpty());
        // An empty list has no program name to drop and also yields nothing.
        QVERIFY(entryArguments({}).isEmpty());
    }
};

QTEST_APPLESS_MAIN(EntryArgumentsTest)
#include "entry_arguments_test.moc"
