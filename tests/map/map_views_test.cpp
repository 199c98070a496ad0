// The minimap and the map overlay rendered offscreen with the demo pack's tiles, alone and on the game
// screen. Set QUENLOR_SNAPSHOT_DIR to keep the PNGs.
#include "downloadable_assets_service/asset_pack_extractor.h"
#include "downloadable_assets_service/downloadable_assets_service.h"
#include "main_windows/game_root.h"
#include "main_windows/mud_home_page.h"
#include "map/glyph_grid.h"
#include "map/map_overlay_view.h"
#include "map/map_texts.h"
#include "map/minimap_card.h"
#include "map/minimap_view.h"
#include "map/tile_map_painter.h"
#include "map/tile_map_view.h"
#include "platform/json_text.h"
#include "platform/preference_store.h"
#include "platform/user_folders.h"
#include "support/debug_log_capture.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

using namespace quenlor;

namespace {

// Mean of the red, green and blue channels over a rectangle (shrunk a little to stay off the edges).
double meanLevel(const QImage& image, const QRectF& area) {
    const QRect r = area.adjusted(3, 3, -3, -3).toAlignedRect().intersected(image.rect());
    double sum = 0;
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            sum += (qRed(p) + qGreen(p) + qBlue(p)) / 3.0;
            ++n;
        }
    return n ? sum / n : 0;
}

// Mean absolute difference of two equally sized areas.
double difference(const QImage& image, const QRectF& a, const QRectF& b) {
    const QRect ra = a.toAlignedRect();
    const QPoint shift = b.toAlignedRect().topLeft() - ra.topLeft();
    double sum = 0;
    int n = 0;
    for (int y = ra.top() + 2; y < ra.bottom() - 2; ++y)
        for (int x = ra.left() + 2; x < ra.right() - 2; ++x) {
            const QRgb p = image.pixel(x, y);
            const QRgb q = image.pixel(x + shift.x(), y + shift.y());
            sum += (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                    std::abs(qBlue(p) - qBlue(q))) /
                   3.0;
            ++n;
        }
    return n ? sum / n : 0;
}

// Pixels in the player marker's gold: many on the player's tile, none on a plain one.
int goldPixels(const QImage& image, const QRectF& area) {
    const QRect r = area.toAlignedRect().intersected(image.rect());
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += c.red() > 190 && c.green() > 130 && c.blue() < 120 && c.red() - c.blue() > 100;
        }
    return n;
}

// The widget over a dark, slightly lit backdrop, as it sits on the game screen.
QImage onBackdrop(QWidget& widget) {
    QImage out(widget.size(), QImage::Format_ARGB32);
    QPainter p(&out);
    QLinearGradient g(0, 0, 0, out.height());
    g.setColorAt(0, QColor(0x22, 0x26, 0x30));
    g.setColorAt(1, QColor(0x0c, 0x0e, 0x14));
    p.fillRect(out.rect(), g);
    p.drawImage(0, 0, widget.grab().toImage());
    p.end();
    return out;
}

// A village of 15 x 15: rooms in a ring road and cross streets, walls between, a shop and a temple.
QStringList villageRows() {
    QStringList rows;
    for (int r = 0; r < 15; ++r) {
        QString row;
        for (int c = 0; c < 15; ++c) {
            const bool street = r == 7 || c == 7 || r == 2 || r == 12 || c == 2 || c == 12;
            row += street ? QLatin1Char('x') : QLatin1Char('#');
        }
        rows << row;
    }
    rows[7][7] = QLatin1Char('@');
    rows[5][7] = QLatin1Char('S');
    rows[7][4] = QLatin1Char('T');
    rows[9][7] = QLatin1Char('O');
    return rows;
}

// One long road on row 10 of a 20 x 30 grid, the player on column 15.
QStringList roadRows() {
    QStringList rows(20, QString(30, QLatin1Char('#')));
    rows[10] = QString(30, QLatin1Char('X'));
    rows[10][15] = QLatin1Char('@');
    rows[9][15] = QLatin1Char('x');
    rows[8][15] = QLatin1Char('P');
    // Side streets ending in named places; none shortens a walk along the road.
    for (int column : {5, 10, 20, 25})
        for (int r = 5; r <= 15; ++r)
            rows[r][column] = QLatin1Char('x');
    rows[4][5] = QLatin1Char('S');
    rows[16][10] = QLatin1Char('T');
    rows[4][20] = QLatin1Char('A');
    rows[16][25] = QLatin1Char('H');
    for (int column = 5; column <= 10; ++column)
        rows[15][column] = QLatin1Char('x');
    for (int column = 20; column <= 25; ++column)
        rows[5][column] = QLatin1Char('x');
    return rows;
}

boost::json::object stats(const char* text) {
    return *json::parseObject(std::string_view(text));
}

} // namespace

class MapViewsTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

  private slots:
    void initTestCase() {
        test::isolateOffline();
        test::seedInstalledAssetPack();
        QFile pack(test::binDir() + QStringLiteral("/demo-pack/assets.zip"));
        QVERIFY2(pack.open(QIODevice::ReadOnly), "the demo pack is built with the project");
        const QString install =
            QDir(platform::UserFolders::appSupportFolder())
                .filePath(QString::fromLatin1(DownloadableAssetsService::kInstallFolderName));
        const AssetPackExtraction done = AssetPackExtractor::extract(pack.readAll(), install);
        QVERIFY2(done.ok, qPrintable(done.error));
        DownloadableAssetsService::instance().ensureCacheReady();
        QVERIFY(DownloadableAssetsService::instance().resolvePathSync(
            QStringLiteral("assets/map_tiles/shop.png")));
    }

    void minimapCentresThePlayer() {
        const auto s = stats(R"({"theme":"abandoned_town","map_chests":[[6,6]],"map_death":[8,8]})");
        MinimapCard card;
        card.resize(260, 280);
        card.setUiScale(1.0);
        card.setAreaLabel(QStringLiteral("Open World"));
        card.setMap(TileMapInputs::from(villageRows(), QStringLiteral("openworld"), &s, 12, 1), &s);
        MinimapView* mini = card.minimap();
        QVERIFY(!mini->showsPlaceholder());
        QCOMPARE(mini->scene()->window, (MapWindow{4, 4, 7, 7}));
        QCOMPARE(mini->displayScale(), 1.0);

        const QImage image = onBackdrop(card);
        QVERIFY(test::keepSnapshot(image, QStringLiteral("minimap.png")));
        const QRectF square = mini->squareRect().translated(mini->pos());
        QVERIFY(qFuzzyCompare(square.width(), 184.8));
        const double b = square.width() / 7;
        auto cell = [&](int r, int c) { return QRectF(square.left() + c * b, square.top() + r * b, b, b); };
        // The player marker sits on the centre tile and nowhere else.
        QVERIFY2(goldPixels(image, cell(3, 3)) > 40,
                 qPrintable(QString::number(goldPixels(image, cell(3, 3)))));
        for (const auto& [r, c] : {std::pair{3, 2}, {3, 4}, {2, 3}, {4, 3}, {3, 1}})
            QCOMPARE(goldPixels(image, cell(r, c)), 0);
        // Walls are drawn faint: darker than the road.
        QVERIFY(meanLevel(image, cell(0, 0)) + 10 < meanLevel(image, cell(3, 1)));
        // The chest at row 6, column 6 is in window cell (2, 2); it is the only marker on a road there.
        QVERIFY(difference(image, cell(2, 2), cell(1, 3)) > 8);
    }

    void placeholderWithoutMap() {
        test::DebugLogCapture logged;
        MinimapCard card;
        card.resize(150, 200);
        card.setMap(TileMapInputs::from({"   "}, std::nullopt, nullptr, 12, 1), nullptr);
        logged.stop();
        MinimapView* mini = card.minimap();
        QVERIFY(mini->showsPlaceholder());
        QVERIFY(logged.lines().isEmpty());
        // Scaled down to the width, framed square at the top centre.
        QCOMPARE(mini->height(), 150);
        const QImage image = card.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        QVERIFY(test::keepSnapshot(image, QStringLiteral("minimap_placeholder.png")));
        const QPoint centre = mini->squareRect().center().toPoint() + mini->pos();
        const QColor got = image.pixelColor(centre);
        const QColor want = QColor::fromRgba(kMinimapPlaceholderFill);
        QVERIFY2(std::abs(got.red() - want.red()) <= 2 && std::abs(got.blue() - want.blue()) <= 2,
                 qPrintable(got.name()));
        // The frame is scaled with the square: its bands show at both sides, none of it cut off.
        for (int x : {2, mini->width() - 3}) {
            const QColor band = image.pixelColor(mini->pos() + QPoint(x, mini->height() / 2));
            QVERIFY2(band.alpha() > 200 && std::abs(band.red() - want.red()) > 20, qPrintable(band.name()));
        }
        // A small map shows only its own tiles at the top left; the rest of the square stays clear.
        card.setMap(TileMapInputs::from({"xxxxx", "xx@xx", "xxxxx"}, std::nullopt, nullptr, 12, 1), nullptr);
        QCOMPARE(mini->scene()->window, (MapWindow{0, 0, 3, 5}));
        const QImage small = card.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(
            qAlpha(small.pixel((mini->squareRect().bottomRight() - QPointF(10, 10)).toPoint() + mini->pos())),
            0);
    }

    void overlayFadesWithDistance() {
        QWidget screen;
        screen.resize(1100, 720);
        MapOverlayView overlay(&screen);
        overlay.setGeometry(screen.rect());
        const auto s =
            stats(R"({"map_is_outdoor":true,"map_level":3,"objective":"Objective: Find the key."})");
        overlay.setContent(TileMapInputs::from(roadRows(), QStringLiteral("openworld"), &s, 12, 1), &s,
                           QStringLiteral("Level 3 \u2022 Find the key"));
        QVERIFY(overlay.hasContent());
        TileMapView* map = overlay.tileMap();
        QCOMPARE(map->sizeHint(), QSize(765, 459));
        QCOMPARE(map->scene()->window, (MapWindow{3, 3, 15, 25}));
        QVERIFY(std::abs(overlay.cardRect().center().x() - screen.width() / 2) <= 1);
        QVERIFY(std::abs(overlay.cardRect().center().y() - screen.height() / 2) <= 1);

        const QImage image = onBackdrop(overlay);
        QVERIFY(test::keepSnapshot(image, QStringLiteral("map_overlay.png")));
        const double a = map->tileSide();
        auto cell = [&](int y, int x) {
            const auto& w = map->scene()->window;
            return QRectF(map->x() + (x - w.firstColumn) * a, map->y() + (y - w.firstRow) * a, a, a);
        };
        // Along the road: near at full strength, 7 steps at 0.76, 12 steps at the 0.25 floor.
        const double near = meanLevel(image, cell(10, 17));
        const double mid = meanLevel(image, cell(10, 22));
        const double far = meanLevel(image, cell(10, 27));
        QVERIFY2(near > mid + 5 && mid > far + 10,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(near).arg(mid).arg(far)));
        // The player's tile, at the window's centre, carries the marker.
        QVERIFY(map->scene()->tileAt(7, 12).player);
        QVERIFY(goldPixels(image, cell(10, 15)) > 60);
        QCOMPARE(goldPixels(image, cell(10, 14)), 0);
        QCOMPARE(goldPixels(image, cell(10, 16)), 0);

        QSignalSpy closed(&overlay, &MapOverlayView::closeRequested);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        // A special place names itself when hovered; a road tile leaves the event unanswered.
        auto tipAt = [&](int y, int x) {
            const QPoint at = cell(y, x).center().toPoint() - map->pos();
            QHelpEvent help(QEvent::ToolTip, at, map->mapToGlobal(at));
            QApplication::sendEvent(map, &help);
            return help.isAccepted() && QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        QCOMPARE(tipAt(8, 15), QStringLiteral("Healing Pools"));
        QCOMPARE(tipAt(16, 10), QStringLiteral("Temple"));
        QCOMPARE(tipAt(10, 17), QString());
        QTest::mouseClick(overlay.closeButton(), Qt::LeftButton);
        QCOMPARE(closed.count(), 1);
    }

    // The list-form map of one 100,000-glyph row over 10,000 short rows, with a label and a caption far
    // past the text cap: the minimap and the overlay draw the player's surroundings of the cut map, the
    // texts cut with an ellipsis.
    void aMapBeyondTheBoundWithLongTexts() {
        QStringList rows{QString(100000, QLatin1Char('X'))};
        for (int r = 1; r <= 10000; ++r) {
            QString row(31, QLatin1Char('#'));
            if (r >= 6990 && r <= 7010)
                row = QStringLiteral("#xxxxxxxxxxxxxxxxxxxxxxxxxxxxx#");
            if (r == 7000)
                row[15] = QLatin1Char('@');
            if (r == 6999)
                row[15] = QLatin1Char('S');
            rows << row;
        }
        const boost::json::object s;
        const QString lengthy = QStringLiteral("Sprawl ") + QString(100000, QLatin1Char('w'));
        MinimapCard card;
        card.resize(260, 280);
        card.setAreaLabel(lengthy);
        QCOMPARE(card.areaLabel()->size(), MapTexts::kMaxTextChars);
        QVERIFY(card.areaLabel()->endsWith(QChar(0x2026)));
        card.setMap(TileMapInputs::from(rows, QStringLiteral("openworld"), &s, 12, 1), &s);
        const auto& mini = card.minimap()->scene();
        QVERIFY(mini);
        QCOMPARE(mini->grid.size(), kMaxGlyphGridRows);
        QCOMPARE(mini->player, (MapCell{int(kMaxGlyphGridRows / 2), 15}));
        QVERIFY(test::keepSnapshot(onBackdrop(card), QStringLiteral("minimap_cut_map.png")));

        QWidget screen;
        screen.resize(1100, 720);
        MapOverlayView overlay(&screen);
        overlay.setGeometry(screen.rect());
        overlay.setContent(TileMapInputs::from(rows, QStringLiteral("openworld"), &s, 12, 1), &s, lengthy);
        QCOMPARE(overlay.caption().size(), MapTexts::kMaxTextChars);
        const auto& big = overlay.tileMap()->scene();
        QVERIFY(big);
        QCOMPARE(big->grid.size(), kMaxGlyphGridRows);
        QCOMPARE(big->tileAt(7, 12).player, true);
        QCOMPARE(big->tileAt(6, 12).name, QStringLiteral("Shop"));
        // The caption wraps within the card, under the map.
        QVERIFY(overlay.cardRect().height() < screen.height());
        QVERIFY(test::keepSnapshot(onBackdrop(overlay), QStringLiteral("map_overlay_cut_map.png")));
    }

    void overlayRedrawsOnlyOnChange() {
        MapOverlayView overlay;
        overlay.resize(1000, 700);
        auto s = stats(R"({"theme":"dark_woods"})");
        overlay.setContent(TileMapInputs::from(roadRows(), QStringLiteral("openworld"), &s, 12, 1), &s, {});
        const int renders = overlay.tileMap()->renderCount();
        overlay.setContent(TileMapInputs::from(roadRows(), QStringLiteral("openworld"), &s, 12, 1), &s, {});
        QCOMPARE(overlay.tileMap()->renderCount(), renders);
        s["objective"] = "unrelated to the tiles";
        overlay.setContent(TileMapInputs::from(roadRows(), QStringLiteral("openworld"), &s, 12, 1), &s, {});
        QCOMPARE(overlay.tileMap()->renderCount(), renders);
        s["map_chests"] = boost::json::array{boost::json::array{16, 10}};
        overlay.setContent(TileMapInputs::from(roadRows(), QStringLiteral("openworld"), &s, 12, 1), &s, {});
        QCOMPARE(overlay.tileMap()->renderCount(), renders + 1);
        QVERIFY(overlay.tileMap()->scene()->tileAt(7, 13).chest);
        overlay.setContent(TileMapInputs::from(roadRows(), QStringLiteral("openworld"), &s, 12, 1.5), &s, {});
        QCOMPARE(overlay.tileMap()->renderCount(), renders + 2);
        QCOMPARE(overlay.tileMap()->sizeHint(), QSize(qCeil(25 * 45.9), qCeil(15 * 45.9)));
        // No rows: nothing is shown.
        overlay.setContent(TileMapInputs::from({" "}, std::nullopt, &s, 12, 1), &s, QStringLiteral("x"));
        QVERIFY(!overlay.hasContent());
    }

    void onTheGameScreen() {
        platform::PreferenceStore store(m_dir.filePath(QStringLiteral("prefs.json")));
        GameRoot root(store, nullptr);
        root.resize(1500, 900);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        root.setProgress(1.0);
        MudHomePage& page = *root.page();
        // The settings load, and the rebuild after them applies the stored layout.
        QTRY_VERIFY(page.panelLayoutLoaded());

        boost::json::object map;
        map["type"] = "openworld";
        boost::json::array grid;
        for (const QString& row : roadRows())
            grid.emplace_back(row.toStdString());
        map["grid"] = std::move(grid);
        map["player"] = boost::json::object{{"x", 15}, {"y", 10}};
        boost::json::object update{{"map", map},
                                   {"theme", "dark_woods"},
                                   {"map_level", 2},
                                   {"objective", "Reach the old well."},
                                   {"map_chests", boost::json::array{boost::json::array{17, 10}}}};
        page.state().session().handleIncomingData(QStringLiteral("__STATS__ ") +
                                        QString::fromStdString(json::toJson(update)) +
                                        QStringLiteral("\n__MAPCMD__\n"));
        QVERIFY(page.state().map().overlayOpen());
        page.rebuildNow();

        MapOverlayView* overlay = page.mapOverlayView();
        QTRY_VERIFY(overlay->isVisible() && overlay->hasContent());
        QCOMPARE(page.minimapCard()->areaLabel(), std::optional<QString>(QStringLiteral("Open World")));
        QVERIFY(!page.minimapCard()->minimap()->showsPlaceholder());
        QCOMPARE(overlay->caption(), QStringLiteral("Level 2 Dark Woods \u2022 Reach the old well"));
        // The overlay takes the wide window of the grid: 25 columns from column 3, 15 rows from row 3.
        QCOMPARE(overlay->tileMap()->scene()->window, (MapWindow{0, 0, 15, 25}));
        QCOMPARE(overlay->tileMap()->scene()->player, (MapCell{7, 12}));
        QVERIFY(test::keepSnapshot(root.grab().toImage(), QStringLiteral("game_screen_map.png")));

        QTest::mouseClick(overlay->closeButton(), Qt::LeftButton);
        QVERIFY(!page.state().map().overlayOpen());
        page.rebuildNow();
        QVERIFY(!overlay->isVisible());

        // Opened again and closed by the "map" command.
        page.state().session().handleIncomingData(QStringLiteral("__MAPCMD__\n"));
        page.rebuildNow();
        QVERIFY(overlay->isVisible());
        page.state().session().sendCommand(QStringLiteral("map"));
        QVERIFY(!page.state().map().overlayOpen());
        page.rebuildNow();
        QVERIFY(!overlay->isVisible());
        QVERIFY(test::keepSnapshot(root.grab().toImage(), QStringLiteral("game_screen_minimap.png")));
    }
};

QTEST_MAIN(MapViewsTest)
#include "map_views_test.moc"
