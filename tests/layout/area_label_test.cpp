// The minimap card's area label from the map type.
#include "layout/area_label.h"

#include <QtTest>

using namespace quenlor;

class AreaLabelTest : public QObject {
    Q_OBJECT

  private slots:
    // Each row gives a map type (an invalid QVariant for none), a level label, and the expected
    // result, which is an invalid QVariant when no label should come back at all.
    void label_data() {
        QTest::addColumn<QVariant>("type"); // invalid: no map type
        QTest::addColumn<QString>("levelLabel");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("none") << QVariant() << QString() << QVariant();
        QTest::newRow("portal, no level label") << QVariant("portal") << QString() << QVariant("Portal Area");
        // For a portal, a non-empty level label replaces the default name.
        QTest::newRow("portal with level label")
            << QVariant("portal") << "Level 3: Crypt" << QVariant("Level 3: Crypt");
        QTest::newRow("openworld") << QVariant("openworld") << "ignored" << QVariant("Open World");
        QTest::newRow("boss") << QVariant("boss") << QString() << QVariant("Boss Area");
        QTest::newRow("camp") << QVariant("camp") << QString() << QVariant("Camp");
        QTest::newRow("dungeon") << QVariant("dungeon") << QString() << QVariant("Dungeon");
        QTest::newRow("already capitalised") << QVariant("Town hall") << QString() << QVariant("Town hall");
        // Matching is on the exact text, so a capitalised known type is passed through unchanged
        // rather than mapped.
        QTest::newRow("not lower-cased first") << QVariant("Portal") << QString() << QVariant("Portal");
    }
    void label() {
        QFETCH(QVariant, type);
        QFETCH(QString, levelLabel);
        QFETCH(QVariant, expected);
        // The absent type is carried as an invalid QVariant and turned into std::nullopt here.
        const std::optional<QString> t =
            type.isValid() ? std::optional<QString>(type.toString()) : std::nullopt;
        const auto got = areaLabelFor(t, levelLabel);
        // Presence is compared first, and the text is checked only when a label came back.
        QCOMPARE(got.has_value(), expected.isValid());
        if (got)
            QCOMPARE(*got, expected.toString());
    }
};

QTEST_APPLESS_MAIN(AreaLabelTest)
#include "area_label_test.moc"
