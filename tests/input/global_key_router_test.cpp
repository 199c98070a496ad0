// The application-wide key handler list on real widgets and windows: every handler sees each key event
// once and before the focused widget, a handled event goes no further, and the set of held keys
// forgets what was held when the focus moves to another window.
#include "input/global_key_router.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

using namespace quenlor;

class GlobalKeyRouterTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> m_window;
    QLineEdit* m_edit = nullptr;

  private slots:
    void init() {
        m_window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_window.get());
        m_edit = new QLineEdit;
        layout->addWidget(m_edit);
        m_window->resize(300, 80);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        m_edit->setFocus();
        QTRY_VERIFY(m_edit->hasFocus());
    }
    void cleanup() { m_window.reset(); }

    // Keys sent to the widget and keys that come through the window, as the platform delivers them.
    void eachEventIsOfferedOnce_data() {
        QTest::addColumn<bool>("throughWindow");
        QTest::newRow("to the widget") << false;
        QTest::newRow("through the window") << true;
    }
    void eachEventIsOfferedOnce() {
        QFETCH(bool, throughWindow);
        GlobalKeyRouter router;
        QList<KeyInput> seen;
        const int id = router.addHandler([&](const KeyInput& in) {
            seen << in;
            return false;
        });
        auto click = [&](Qt::Key key, char c) {
            if (throughWindow)
                QTest::keyClick(m_window->windowHandle(), key, Qt::NoModifier);
            else
                QTest::keyClick(m_edit, key, Qt::NoModifier);
            Q_UNUSED(c);
        };
        click(Qt::Key_A, 'a');
        click(Qt::Key_B, 'b');
        QCOMPARE(seen.size(), 4);
        QCOMPARE(int(seen[0].action), int(KeyAction::Down));
        QCOMPARE(seen[0].key.key, int(Qt::Key_A));
        QCOMPARE(int(seen[1].action), int(KeyAction::Up));
        QCOMPARE(seen[2].key.key, int(Qt::Key_B));
        // Not handled: the line got the letters.
        QCOMPARE(m_edit->text(), QStringLiteral("ab"));
        router.removeHandler(id);
        click(Qt::Key_C, 'c');
        QCOMPARE(seen.size(), 4);
        QCOMPARE(router.handlerCount(), 0);
    }

    void handledEventsStopHere() {
        GlobalKeyRouter router;
        int second = 0;
        router.addHandler([](const KeyInput& in) { return in.key.key == Qt::Key_V; });
        router.addHandler([&second](const KeyInput&) {
            ++second;
            return false;
        });
        QTest::keyClicks(m_edit, QStringLiteral("avb"));
        QCOMPARE(m_edit->text(), QStringLiteral("ab"));
        // Every handler is asked, also after one has handled the event.
        QCOMPARE(second, 6);
    }

    void itRunsBeforeOtherApplicationFilters() {
        struct Swallow : QObject {
            int seen = 0;
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::KeyPress)
                    ++seen;
                return false;
            }
        } later;
        GlobalKeyRouter router;
        qApp->installEventFilter(&later);
        router.addHandler([](const KeyInput& in) { return in.key.key == Qt::Key_V; });
        QTest::keyClick(m_edit, Qt::Key_V);
        QCOMPARE(later.seen, 0);
        QTest::keyClick(m_edit, Qt::Key_A);
        QVERIFY(later.seen > 0);
        qApp->removeEventFilter(&later);
    }

    void heldKeys() {
        GlobalKeyRouter router;
        const KeyIdentity alt{Qt::Key_Alt, false};
        QTest::keyPress(m_edit, Qt::Key_Alt);
        QVERIFY(router.isPressed(alt));
        // Repeats change nothing.
        QKeyEvent repeatUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier, QString(), true);
        QApplication::sendEvent(m_edit, &repeatUp);
        QKeyEvent repeatDown(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier, QString(), true);
        QApplication::sendEvent(m_edit, &repeatDown);
        QVERIFY(router.isPressed(alt));
        QTest::keyRelease(m_edit, Qt::Key_Alt);
        QVERIFY(!router.isPressed(alt));

        // Held while the focus goes to another window: the release will never come here.
        QTest::keyPress(m_edit, Qt::Key_Alt);
        QVERIFY(router.isPressed(alt));
        QWidget other;
        other.resize(100, 100);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!router.isPressed(alt));
    }

    void processWideRouter() {
        GlobalKeyRouter& a = GlobalKeyRouter::instance();
        QCOMPARE(&a, &GlobalKeyRouter::instance());
        int seen = 0;
        const int id = a.addHandler([&seen](const KeyInput&) {
            ++seen;
            return false;
        });
        QTest::keyClick(m_edit, Qt::Key_Q);
        QCOMPARE(seen, 2);
        a.removeHandler(id);
    }
};

QTEST_MAIN(GlobalKeyRouterTest)
#include "global_key_router_test.moc"
