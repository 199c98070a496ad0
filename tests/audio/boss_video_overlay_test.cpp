// The boss overlay as the player sees it, rendered offscreen with a steered player: the veil, the clip
// centred at its own aspect ratio within the largest box, the title and the close button.
#include "audio/boss_video.h"
#include "audio/boss_video_overlay.h"
#include "platform/json_text.h"
#include "support/fake_video.h"
#include "support/test_env.h"

#include <QtTest>

using namespace quenlor;
using test::FakeVideoFactory;
using test::FakeVideoPlayer;

class BossVideoOverlayTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> m_screen;
    std::unique_ptr<FakeVideoFactory> m_factory;
    std::unique_ptr<BossVideoController> m_boss;
    BossVideoOverlay* m_overlay = nullptr;

    FakeVideoPlayer& start(const char* payload, QSize size) {
        m_boss->handleEvent(*json::parseObject(QString::fromUtf8(payload)));
        FakeVideoPlayer& p = *m_factory->created.last();
        // A frame with a bright band on top, so the picture can be found on screen.
        p.load(4000, QColor(0x60, 0x10, 0x08), size);
        QPainter painter(&p.frame);
        painter.fillRect(QRect(0, 0, size.width(), size.height() / 4), QColor(0xff, 0xb0, 0x40));
        painter.end();
        p.changed();
        return p;
    }

  private slots:
    void init() {
        m_factory = std::make_unique<FakeVideoFactory>();
        m_boss = std::make_unique<BossVideoController>(m_factory.get());
        m_screen = std::make_unique<QWidget>();
        m_screen->setStyleSheet(QStringLiteral("background: #2a5a3a;"));
        m_screen->resize(1400, 900);
        m_overlay = new BossVideoOverlay(*m_boss, m_screen.get());
        m_overlay->setGeometry(m_screen->rect());
        connect(m_boss.get(), &BossVideoController::stateChanged, m_overlay, &BossVideoOverlay::refresh);
        connect(m_overlay, &BossVideoOverlay::closeRequested, m_boss.get(), &BossVideoController::close);
        m_screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_screen.get()));
    }
    void cleanup() {
        m_screen.reset();
        m_boss.reset();
        m_factory.reset();
    }

    void hiddenUntilTheClipHasLoaded() {
        m_boss->handleEvent(*json::parseObject(QStringLiteral(R"({"asset":"videos/boss.mp4"})")));
        QVERIFY(m_boss->bossVideoVisible());
        QVERIFY(!m_overlay->isVisible());
        m_factory->created.last()->load(4000, Qt::red, QSize(640, 360));
        QVERIFY(m_overlay->isVisible());
    }

    void boxFitsTheClip_data() {
        QTest::addColumn<QSize>("clip");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QSizeF>("box");
        QTest::newRow("wide clip") << QSize(640, 360) << 1.0 << QSizeF(675, 379.6875);
        QTest::newRow("tall clip") << QSize(300, 400) << 1.0 << QSizeF(337.5, 450);
        QTest::newRow("scaled UI") << QSize(640, 360) << 1.2 << QSizeF(810, 455.625);
    }
    void boxFitsTheClip() {
        QFETCH(QSize, clip);
        QFETCH(double, scale);
        QFETCH(QSizeF, box);
        m_overlay->setUiScale(scale);
        start(R"({"asset":"videos/boss.mp4","boss":"X"})", clip);
        const QRectF r = m_overlay->videoBox();
        QCOMPARE(r.size(), box);
        QCOMPARE(r.center(), QRectF(m_overlay->rect()).center());
        // The close button sits 8 in from the box's top right corner.
        const QRect close = m_overlay->closeButton()->geometry();
        QVERIFY(qAbs(close.right() + 1 - (r.right() - 8)) <= 1);
        QVERIFY(qAbs(close.top() - (r.top() + 8)) <= 1);
    }

    void looksLikeABossIntro() {
        m_overlay->setUiScale(1.0);
        start(R"({"asset":"videos/boss.mp4","boss":"The Hollow King"})", QSize(640, 360));
        QVERIFY(m_overlay->isVisible());
        const QImage shot = m_screen->grab().toImage();
        test::keepSnapshot(shot, QStringLiteral("boss_overlay.png"));
        const QRectF box = m_overlay->videoBox();
        // The veil: the green screen shows only darkly.
        const QColor veil = shot.pixelColor(20, 20);
        QVERIFY2(veil.green() < 0x5a * 0.2, qPrintable(veil.name()));
        // The clip's picture inside the box, its bright band at the top.
        const QColor band = shot.pixelColor(int(box.center().x()), int(box.top() + box.height() * 0.15));
        QVERIFY2(band.red() > 0xe0 && band.green() > 0x90, qPrintable(band.name()));
        const QColor body = shot.pixelColor(int(box.center().x()), int(box.center().y() + 40));
        QCOMPARE(body, QColor(0x60, 0x10, 0x08));
        // Rounded corners: the very corner is veil, not picture.
        QCOMPARE(shot.pixelColor(int(box.left()) + 1, int(box.bottom()) - 1).red(), veil.red());
        // White title pixels across the top of the box.
        bool white = false;
        for (int x = int(box.left() + 16); x < int(box.right() - 56) && !white; ++x)
            for (int y = int(box.top() + 12); y < int(box.top() + 36) && !white; ++y)
                white = shot.pixelColor(x, y).lightness() > 240;
        QVERIFY(white);
    }

    void closeButtonPausesAndHides() {
        FakeVideoPlayer& p = start(R"({"asset":"videos/boss.mp4","name":"N"})", QSize(640, 360));
        QVERIFY(p.playing);
        QTest::mouseClick(m_overlay->closeButton(), Qt::LeftButton);
        QVERIFY(!m_overlay->isVisible());
        QVERIFY(!p.playing);
        QVERIFY(!m_boss->bossVideoVisible());
    }

    void endOfClipHides() {
        FakeVideoPlayer& p = start(R"({"asset":"videos/boss.mp4"})", QSize(640, 360));
        p.playing = false;
        p.position = 4000;
        p.changed();
        QVERIFY(!m_overlay->isVisible());
    }

    void framesRepaintTheBox() {
        FakeVideoPlayer& p = start(R"({"asset":"videos/boss.mp4"})", QSize(640, 360));
        // The shown overlay's first paint, and whatever repaint was already asked for, come first.
        QTRY_VERIFY(m_overlay->paintCount() > 0);
        QCoreApplication::processEvents();
        const int before = m_overlay->paintCount();
        p.frame.fill(Qt::blue);
        p.changed();
        QTRY_VERIFY(m_overlay->paintCount() > before);
        const QImage shot = m_screen->grab().toImage();
        QCOMPARE(shot.pixelColor(m_overlay->videoBox().center().toPoint()), QColor(Qt::blue));
    }
};

QTEST_MAIN(BossVideoOverlayTest)
#include "boss_video_overlay_test.moc"
