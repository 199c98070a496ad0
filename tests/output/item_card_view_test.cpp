/*
 * Drives ItemCardView, the floating card shown over a game-screen backdrop, through real widget
 * events. It checks what the card draws, which commands its tabs emit, and how it hides, pins,
 * drags, scrolls and sizes itself. Each test builds a Screen, which parents the view to a painted
 * Backdrop and points its picture lookup at a temporary asset folder, then feeds a card from JSON
 * through showCard. Signals are caught with QSignalSpy and layout is read back through the view's
 * rect accessors. Rendered shots are saved with keepSnapshot for viewing by eye, and picture
 * decoding is asynchronous, so picture checks wait with QTRY_VERIFY.
 */
#include "output/item_card_view.h"
#include "support/debug_log_capture.h"
#include "support/item_card_json.h"
#include "support/test_env.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace quenlor;
using quenlor::test::itemCard;

namespace {

// Something like the game screen behind the card: a dark backdrop with a few lines of log text.
class Backdrop : public QWidget {
  protected:
    // Paints a vertical dark gradient, then repeats the log lines down the widget so the card has
    // varied pixels behind it, which the coverage check in rendersEveryKind relies on.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(30, 36, 44));
        g.setColorAt(1, QColor(12, 14, 18));
        p.fillRect(rect(), g);
        p.setPen(QColor(190, 196, 201));
        QFont f(QStringLiteral("JetBrains Mono"));
        f.setPixelSize(13);
        p.setFont(f);
        const QStringList lines{"You walk east.",
                                "Market Lane [Greywick Village]",
                                "Empty stalls line the lane. One still has a striped awning.",
                                "A tired merchant is here, watching you.",
                                "For sale: Iron Sword (25 gold)",
                                "Exits: north, west"};
        // i wraps with modulo over the six lines, so a 560-pixel backdrop draws 27 lines at y =
        // 30, 50, …, 550.
        for (int y = 30, i = 0; y < height(); y += 20, ++i)
            p.drawText(20, y, lines.at(i % lines.size()));
    }
};

// A small painted sword for the item pictures.
QImage swordPicture() {
    // Premultiplied ARGB filled with transparent, so only the drawn sword is opaque. The painter
    // is moved to the centre and turned -45 degrees, so the blade, drawn along the vertical axis
    // with its tip at y=-54, comes out diagonal.
    QImage image(128, 128, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(64, 64);
    p.rotate(-45);
    QLinearGradient blade(-6, 0, 6, 0);
    blade.setColorAt(0, QColor(230, 236, 245));
    blade.setColorAt(1, QColor(120, 130, 150));
    QPainterPath bladePath;
    bladePath.moveTo(-7, 20);
    bladePath.lineTo(-7, -40);
    bladePath.lineTo(0, -54);
    bladePath.lineTo(7, -40);
    bladePath.lineTo(7, 20);
    bladePath.closeSubpath();
    p.setPen(QPen(QColor(40, 44, 56), 2));
    p.setBrush(blade);
    p.drawPath(bladePath);
    p.setBrush(QColor(200, 160, 60));
    p.drawRoundedRect(QRectF(-22, 18, 44, 8), 3, 3);
    p.setBrush(QColor(90, 50, 30));
    p.drawRect(QRectF(-4, 26, 8, 22));
    p.setBrush(QColor(200, 160, 60));
    p.drawEllipse(QPointF(0, 52), 6, 6);
    return image;
}

// The view is a child of backdrop, so Qt deletes it with the backdrop and it is never deleted
// here. assets is declared first, so it is destroyed last and its folder outlives the view that
// reads from it.
struct Screen {
    QTemporaryDir assets;
    Backdrop backdrop;
    ItemCardView* view;

    explicit Screen(QSize size = QSize(720, 560)) {
        backdrop.resize(size);
        view = new ItemCardView(&backdrop);
        view->setTextStyle(QStringLiteral("JetBrains Mono"), 13.0, 1.0);
        const QString root = assets.path();
        // The resolver maps an asset path into the temporary folder and answers nullopt when no
        // such file exists, so a picture can load only after addPicture wrote one. root is
        // captured by value, not through this.
        view->setAssetResolver([root](const QString& assetPath) -> std::optional<QString> {
            const QString file = root + QLatin1Char('/') + assetPath;
            return QFileInfo(file).isFile() ? std::optional<QString>(file) : std::nullopt;
        });
        backdrop.show();
    }
    // Creates any missing sub-folders before saving as PNG, since asset paths such as
    // assets/ui/equipment/weapon_slash.png are nested.
    void addPicture(const QString& assetPath, const QImage& image) {
        const QString file = assets.filePath(assetPath);
        QDir().mkpath(QFileInfo(file).absolutePath());
        image.save(file, "PNG");
    }
    // Sets the attributes, or none when nullopt is given, then the card, then asks to be shown.
    // processEvents lets pending show and layout events run before the caller reads geometry.
    void showCard(const QString& json, const std::optional<QString>& attrs = std::nullopt) {
        view->setPopupAttrs(attrs);
        view->setCard(itemCard(json));
        view->setPopupVisible(true);
        QCoreApplication::processEvents();
    }
    // Rounds the centre of the tab's float rectangle to a whole point, as QTest mouse clicks take
    // integer positions.
    QPoint tabCentre(int index) const { return view->tabRect(index).center().toPoint(); }
};

// Sends a synchronous mouse event with explicit local and global positions and separate button and
// held-buttons values, so a move can report the left button still down, as a drag needs.
void sendMouse(QWidget* w, QEvent::Type type, QPointF local, QPointF global, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    QMouseEvent event(type, local, global, button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

// Shared inventory sword. uid 77 and the name Iron Sword feed the equip and compare commands
// below, and its first text line, starting You examine, is expected to be dropped from the body.
const char* kSwordJson = R"({"name":"Iron Sword","name_tagged":"<light blue>Iron Sword</light blue>","uid":77,
    "loc":"inventory","rarity":"magical","text":"You examine the iron sword.\nSlot: main hand\nDamage type: slash\nDamage: 6-11\n+2 Strength\n\nA plain blade, well balanced and freshly oiled."})";

} // namespace

class ItemCardViewTest : public QObject {
    Q_OBJECT
  private slots:
    // Renders the card for each kind of thing it shows, saves it for a look, and checks the parts.
    void rendersEveryKind_data() {
        // Each row gives a kind, its JSON, optional popup attributes (empty means none), the tab
        // labels expected in order and whether a picture should load.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("attrs");
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<bool>("hasPicture");
        // Only the item and shop rows, whose text gives Slot: main hand and Damage type: slash,
        // expect a picture. The other kinds expect none even though weapon_slash.png exists in
        // every run.
        QTest::newRow("item") << "item" << kSwordJson << "" << QStringList{"Compare", "Equip", "Drop"}
                              << true;
        // container="1" in the attributes gives this room object a single Open tab.
        QTest::newRow("container")
            << "container"
            << R"({"name":"Offering Chest","name_tagged":"<brown>Offering Chest</brown>","uid":701,"loc":"room",
                   "text":"An iron-bound chest set before the glowing pool.\nPilgrims leave offerings here."})"
            << "container=\"1\"" << QStringList{"Open"} << false;
        // A shop card with a code attribute expects only Purchase.
        QTest::newRow("shop") << "shop"
                              << R"({"name":"Iron Sword","name_tagged":"<light blue>Iron Sword</light blue>",
                                     "uid":601,"loc":"shop","rarity":"legendary","text":"Slot: main hand\nDamage type: slash\nDamage: <yellow>6-11</yellow>\n\nPrice: <yellow>25 gold</yellow>"})"
                              << "code=\"ironsword\"" << QStringList{"Purchase"} << true;
        QTest::newRow("player")
            << "player"
            << R"({"name":"Kira","name_tagged":"<light cyan>Kira</light cyan> <grey>the Wanderer</grey>",
                                       "kind":"player","race":"Elf","sex":"female","text":"Kira the Wanderer, a level 5 elven ranger.\nShe rests by the dry fountain.\n\nGuild: <light purple>Silver Thorns</light purple>"})"
            << "" << QStringList{"Follow", "Invite"} << false;
        QTest::newRow("npc")
            << "npc"
            << R"({"name":"mangy wolf","name_tagged":"<light red>Mangy Wolf</light red>","loc":"npc",
                                    "kind":"npc","rarity":"rare","text":"A thin wolf with a torn ear and hungry yellow eyes.\nLevel 2 beast. <light red>Aggressive.</light red>\n\nHealth: 30/30"})"
            << "" << QStringList{"Attack"} << false;
        // The camp NPC expects no tabs even though it is an npc kind like the wolf, which gets
        // Attack. The essence after it expects none either.
        QTest::newRow("camp npc")
            << "camp"
            << R"({"name":"Old Maren","name_tagged":"<light green>Old Maren</light green>",
                                         "kind":"npc","is_camp_npc":true,"sex":"female","text":"The oldest woman in Greywick, wrapped in three shawls."})"
            << "" << QStringList{} << false;
        QTest::newRow("essence")
            << "essence"
            << R"({"name":"Greater Fire Essence","name_tagged":"<orange>Greater Fire Essence</orange>",
                                        "uid":805,"loc":"inventory","rarity":"legendary","text":"A flickering ember that never cools."})"
            << "" << QStringList{} << false;
    }
    // Every row runs with the sword picture present, so a row expecting no picture shows that the
    // picture depends on the card and not only on which files exist.
    void rendersEveryKind() {
        QFETCH(QString, name);
        QFETCH(QString, json);
        QFETCH(QString, attrs);
        QFETCH(QStringList, tabs);
        QFETCH(bool, hasPicture);
        Screen screen;
        screen.addPicture(QStringLiteral("assets/ui/equipment/weapon_slash.png"), swordPicture());
        screen.showCard(json, attrs.isEmpty() ? std::nullopt : std::optional<QString>(attrs));
        ItemCardView* view = screen.view;
        QVERIFY(view->isVisible());
        // Width 525 holds for every kind on this 720-wide parent with the 13-pixel style.
        QCOMPARE(view->width(), 525);
        // The picture is decoded on a worker; until then the card shows its placeholder.
        QTRY_VERIFY(!view->picture().isLoading());
        QCOMPARE(view->picture().hasImage(), hasPicture);
        QStringList labels;
        for (const auto& t : view->model().tabs)
            labels << t.label;
        QCOMPARE(labels, tabs);
        // Every tab must lie fully inside the card.
        for (int i = 0; i < tabs.size(); ++i)
            QVERIFY(view->rect().contains(view->tabRect(i).toAlignedRect()));
        // The body drops the opening You examine line and all markup tags.
        QVERIFY(!view->bodyPlainText().contains(QLatin1String("examine")));
        QVERIFY(!view->bodyPlainText().contains(QLatin1Char('<')));

        // shot is taken with the card shown; bare, taken after hiding it, is the backdrop alone.
        const QImage shot = screen.backdrop.grab().toImage();
        QVERIFY(test::keepSnapshot(shot, QStringLiteral("item_card_%1.png").arg(name)));
        // The card covers what lies below it: most of its pixels differ from the bare backdrop's.
        view->hide();
        const QImage bare = screen.backdrop.grab().toImage();
        const QRect area = view->geometry();
        int changed = 0;
        // Samples every second pixel in both directions inside the card's geometry and counts
        // those that differ between the two shots.
        for (int y = area.top(); y <= area.bottom(); y += 2)
            for (int x = area.left(); x <= area.right(); x += 2)
                changed += shot.pixel(x, y) != bare.pixel(x, y) ? 1 : 0;
        // The threshold is 70 per cent of the sampled grid. For a 525-wide card that is 262
        // columns times half the height, times 7/10 with integer division.
        QVERIFY(changed > (area.width() / 2) * (area.height() / 2) * 7 / 10);
    }

    // Tab 1 is Equip on the sword card. The click emits one commandRequested with the uid form
    // equip 77 and the name form equip Iron Sword, then closedAfterAction. The card hides and
    // loses its pin even though it was pinned, and no new examine is asked for.
    void equipSendsItsCommandAndCloses() {
        Screen screen;
        screen.showCard(kSwordJson);
        ItemCardView* view = screen.view;
        view->setPinned(true);
        QSignalSpy commands(view, &ItemCardView::commandRequested);
        QSignalSpy closed(view, &ItemCardView::closedAfterAction);
        QSignalSpy examined(view, &ItemCardView::popupExamineRequested);
        QTest::mouseClick(view, Qt::LeftButton, {}, screen.tabCentre(1));
        QCOMPARE(commands.size(), 1);
        QCOMPARE(commands.first().at(0).toString(), QStringLiteral("equip 77"));
        QCOMPARE(commands.first().at(1).toString(), QStringLiteral("equip Iron Sword"));
        QCOMPARE(closed.size(), 1);
        QCOMPARE(examined.size(), 0);
        QVERIFY(!view->isVisible());
        QVERIFY(!view->isPinned());
    }

    // Compare, tab 0, sends compare 77 and also emits popupExamineRequested with name, uid and an
    // empty third value so the card is fetched again. The card stays open and closedAfterAction is
    // not emitted.
    void compareRefreshesTheCard() {
        Screen screen;
        screen.showCard(kSwordJson);
        ItemCardView* view = screen.view;
        QSignalSpy commands(view, &ItemCardView::commandRequested);
        QSignalSpy closed(view, &ItemCardView::closedAfterAction);
        QSignalSpy examined(view, &ItemCardView::popupExamineRequested);
        QTest::mouseClick(view, Qt::LeftButton, {}, screen.tabCentre(0));
        QCOMPARE(commands.size(), 1);
        QCOMPARE(commands.first().at(0).toString(), QStringLiteral("compare 77"));
        QCOMPARE(examined.size(), 1);
        QCOMPARE(examined.first(),
                 (QVariantList{QStringLiteral("Iron Sword"), QStringLiteral("77"), QString()}));
        QCOMPARE(closed.size(), 0);
        QVERIFY(view->isVisible());
    }

    // The crate has an empty plain name, so the name form of the command uses Crate, taken from
    // the tagged name without its tags. The re-examine request carries the tagged name itself and
    // no uid.
    void openAsksAgainByDisplayNameAndPurchaseEchoesNothingElse() {
        Screen screen;
        ItemCardView* view = screen.view;
        screen.showCard(
            R"({"name":"","name_tagged":"<brown>Crate</brown>","uid":3,"loc":"room","text":"Dusty."})");
        QSignalSpy commands(view, &ItemCardView::commandRequested);
        QSignalSpy examined(view, &ItemCardView::popupExamineRequested);
        QTest::mouseClick(view, Qt::LeftButton, {}, screen.tabCentre(0));
        QCOMPARE(commands.first(), (QVariantList{QStringLiteral("open 3"), QStringLiteral("open Crate")}));
        QCOMPARE(examined.first(),
                 (QVariantList{QStringLiteral("<brown>Crate</brown>"), QString(), QString()}));

        // Only commands is cleared; examined is not read again.
        commands.clear();
        // With code="is1" in the attributes, Purchase sends buy is1, built from the code rather
        // than the uid 601, with an empty second value.
        screen.showCard(R"({"name":"Iron Sword","uid":601,"loc":"shop","text":"x"})",
                        QStringLiteral("code=\"is1\""));
        QTest::mouseClick(view, Qt::LeftButton, {}, screen.tabCentre(0));
        QCOMPARE(commands.first(), (QVariantList{QStringLiteral("buy is1"), QString()}));
    }

    // An inventory card still gets its three tabs. With no name, a tagged name of only <> and no
    // uid, no click emits anything and the card stays open.
    void tabsWithoutATargetDoNothing() {
        Screen screen;
        screen.showCard(R"({"name":"","name_tagged":"<>","loc":"inventory","text":"A thing."})");
        ItemCardView* view = screen.view;
        QCOMPARE(view->model().tabs.size(), 3);
        QSignalSpy commands(view, &ItemCardView::commandRequested);
        QSignalSpy examined(view, &ItemCardView::popupExamineRequested);
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(view, Qt::LeftButton, {}, screen.tabCentre(i));
        QCOMPARE(commands.size(), 0);
        QCOMPARE(examined.size(), 0);
        QVERIFY(view->isVisible());
    }

    // The pinned drag first moves the card, so the close can be checked to undo the offset as well
    // as the pin.
    void closeButtonHidesAndResets() {
        Screen screen;
        screen.showCard(kSwordJson);
        ItemCardView* view = screen.view;
        view->setPinned(true);
        const QPointF title = view->titleRect().center() - QPointF(100, 0);
        const QPointF g = view->mapToGlobal(title);
        sendMouse(view, QEvent::MouseButtonPress, title, g, Qt::LeftButton, Qt::LeftButton);
        sendMouse(view, QEvent::MouseMove, title + QPointF(40, 25), g + QPointF(40, 25), Qt::NoButton,
                  Qt::LeftButton);
        sendMouse(view, QEvent::MouseButtonRelease, title + QPointF(40, 25), g + QPointF(40, 25),
                  Qt::LeftButton, Qt::NoButton);
        // The offset equals the 40,25 move between press and release.
        QCOMPARE(view->offset(), QPointF(40, 25));

        QSignalSpy close(view, &ItemCardView::closeRequested);
        QSignalSpy commands(view, &ItemCardView::commandRequested);
        // The close button emits closeRequested rather than a command, and hides, unpins and
        // zeroes the offset.
        QTest::mouseClick(view, Qt::LeftButton, {}, view->closeButtonRect().center().toPoint());
        QCOMPARE(close.size(), 1);
        QCOMPARE(commands.size(), 0);
        QVERIFY(!view->isVisible());
        QVERIFY(!view->isPinned());
        QCOMPARE(view->offset(), QPointF());
        // Shown again, the card is back in its place.
        screen.showCard(kSwordJson);
        QVERIFY(view->isVisible());
        // With the offset reset the card is centred again: (720 - 525) / 2 = 97.5, which qRound
        // makes 98.
        QCOMPARE(view->pos().x(), qRound((720 - 525) / 2.0));
    }

    // Unpinned, a press-move-release on the title leaves position and offset alone. Pinned, the
    // same drag moves the card by the mouse delta and emits offsetChanged once per drag.
    void dragsOnlyWhilePinned() {
        Screen screen;
        screen.showCard(kSwordJson);
        ItemCardView* view = screen.view;
        const QPoint start = view->pos();
        const QPointF title = view->titleRect().center() - QPointF(120, 0);
        // Each drag presses at the same title point, moves once by delta with the left button
        // held, and releases there; the global position moves with the local one.
        auto drag = [&](QPointF delta) {
            const QPointF g = view->mapToGlobal(title);
            sendMouse(view, QEvent::MouseButtonPress, title, g, Qt::LeftButton, Qt::LeftButton);
            sendMouse(view, QEvent::MouseMove, title + delta, g + delta, Qt::NoButton, Qt::LeftButton);
            sendMouse(view, QEvent::MouseButtonRelease, title + delta, g + delta, Qt::LeftButton,
                      Qt::NoButton);
        };
        drag(QPointF(50, 30));
        QCOMPARE(view->pos(), start);
        QCOMPARE(view->offset(), QPointF());

        view->setPinned(true);
        QSignalSpy moved(view, &ItemCardView::offsetChanged);
        drag(QPointF(50, 30));
        QCOMPARE(view->offset(), QPointF(50, 30));
        QCOMPARE(view->pos(), start + QPoint(50, 30));
        QCOMPARE(moved.size(), 1);
        // A second drag adds to the first.
        drag(QPointF(-20, 10));
        // Offsets add up: (50, 30) + (-20, 10) = (30, 40).
        QCOMPARE(view->offset(), QPointF(30, 40));

        // A fresh card keeps the place and the pin.
        screen.showCard(R"({"name":"Rope","loc":"inventory","text":"Coiled."})");
        QVERIFY(view->isPinned());
        QCOMPARE(view->offset(), QPointF(30, 40));
        QCOMPARE(view->pos().x(), start.x() + 30);

        // A drag that starts on the body moves nothing.
        const QPointF body = QPointF(view->bodyRect().center());
        const QPointF g = view->mapToGlobal(body);
        // No release is sent; the offset is checked right after the move, while the button is
        // still held.
        sendMouse(view, QEvent::MouseButtonPress, body, g, Qt::LeftButton, Qt::LeftButton);
        sendMouse(view, QEvent::MouseMove, body + QPointF(9, 9), g + QPointF(9, 9), Qt::NoButton,
                  Qt::LeftButton);
        QCOMPARE(view->offset(), QPointF(30, 40));
    }

    // Enter and leave events go straight to the view. Unpinned, each emits its signal once;
    // pinned, neither emits, so both counts stay at one.
    void hoverIsToldOnlyWhileNotPinned() {
        Screen screen;
        screen.showCard(kSwordJson);
        ItemCardView* view = screen.view;
        QSignalSpy entered(view, &ItemCardView::pointerEntered);
        QSignalSpy left(view, &ItemCardView::pointerLeft);
        auto enter = [view] {
            QEnterEvent e(QPointF(10, 10), QPointF(10, 10), view->mapToGlobal(QPointF(10, 10)));
            QCoreApplication::sendEvent(view, &e);
        };
        auto leave = [view] {
            QEvent e(QEvent::Leave);
            QCoreApplication::sendEvent(view, &e);
        };
        enter();
        leave();
        QCOMPARE(entered.size(), 1);
        QCOMPARE(left.size(), 1);
        view->setPinned(true);
        enter();
        leave();
        QCOMPARE(entered.size(), 1);
        QCOMPARE(left.size(), 1);
    }

    // A buttonless move over tab 2 marks Drop as hovered and sets a pointing-hand cursor.
    void tabUnderThePointerIsHighlighted() {
        Screen screen;
        screen.showCard(kSwordJson);
        ItemCardView* view = screen.view;
        const QPoint over = screen.tabCentre(2);
        sendMouse(view, QEvent::MouseMove, over, view->mapToGlobal(QPointF(over)), Qt::NoButton,
                  Qt::NoButton);
        QCOMPARE(view->hoveredTab(), std::optional<QString>(QStringLiteral("Drop")));
        QCOMPARE(view->cursor().shape(), Qt::PointingHandCursor);
        const QImage lit = view->grab().toImage();
        QVERIFY(test::keepSnapshot(lit, QStringLiteral("item_card_hover.png")));
        // Reads pixels 18 below the centres of tab 2 and tab 0. Because the offset is the same in
        // both tabs, the hovered one must be lighter.
        const QColor hovered = lit.pixelColor(over + QPoint(0, 18));
        const QColor plain = lit.pixelColor(screen.tabCentre(0) + QPoint(0, 18));
        QVERIFY(hovered.lightness() > plain.lightness());
        // Moving to (20, 20), away from the tabs, clears the hovered tab.
        sendMouse(view, QEvent::MouseMove, QPointF(20, 20), view->mapToGlobal(QPointF(20, 20)), Qt::NoButton,
                  Qt::NoButton);
        QCOMPARE(view->hoveredTab(), std::nullopt);
    }

    // A card with empty text, or with an empty name and no tagged name, stays hidden even when
    // asked to show. With both present it shows, and setPopupVisible(false) hides it again.
    void shownOnlyWithTextAndTaggedName() {
        Screen screen;
        ItemCardView* view = screen.view;
        screen.showCard(R"({"name":"Rope","text":""})");
        QVERIFY(!view->isVisible());
        screen.showCard(R"({"name":"","text":"Something"})");
        QVERIFY(!view->isVisible());
        screen.showCard(R"({"name":"Rope","text":"Coiled."})");
        QVERIFY(view->isVisible());
        view->setPopupVisible(false);
        QVERIFY(!view->isVisible());
    }

    // Sixty lines in a 500-tall parent. The card must be 300 to 350 high, 350 being 70 per cent of
    // the parent, with the rest scrolled inside a QScrollArea.
    void longTextScrollsWithinSeventyPercent() {
        Screen screen(QSize(720, 500));
        QStringList lines;
        for (int i = 0; i < 60; ++i)
            lines << QStringLiteral("Line %1 of a very long tale about the sword.").arg(i);
        // The join uses a backslash-n pair, which the JSON parser turns into line breaks.
        const QString json = QStringLiteral(R"({"name":"Chronicle Blade","loc":"inventory","text":"%1"})")
                                 .arg(lines.join(QStringLiteral("\\n")));
        screen.showCard(json);
        ItemCardView* view = screen.view;
        QVERIFY(view->height() <= 350);
        QVERIFY(view->height() >= 300);
        auto* scroll = view->findChild<QScrollArea*>();
        QVERIFY(scroll);
        QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
        QVERIFY(test::keepSnapshot(screen.backdrop.grab(), QStringLiteral("item_card_long.png")));

        // A short card is only as tall as it needs.
        screen.showCard(R"({"name":"Rope","loc":"inventory","text":"Coiled."})");
        // A one-line card sizes to its content, well under the cap.
        QVERIFY(view->height() < 250);
    }

    // A card of megabytes shows its cut text, scrolling within its share of the screen, under a title
    // cut to one line with an ellipsis; one debug-log line tells of the cut.
    void hugeCardIsCutBeforeItIsLaidOut() {
        Screen screen(QSize(720, 500));
        ItemCard card = itemCard(kSwordJson);
        // A 26-character phrase repeated 80000 times gives a 2,080,000-character title inside
        // colour tags.
        card.nameTagged =
            "<light blue>" + QStringLiteral("Sword of the Endless Name ").repeated(80000) + "</light blue>";
        const QString esc(QChar(0x1B));
        // Each line carries colour tags and ESC bracket sequences. 2*1024*1024/53 gives 39569
        // copies, over two million characters in all.
        card.text = QStringLiteral("<yellow>Damage</yellow>: 6-11 %1[1mslash%1[0m and more words\n")
                        .arg(esc)
                        .repeated(2 * 1024 * 1024 / 53);
        // log captures debug output from here on, so only lines caused by this card are counted.
        test::DebugLogCapture log;
        screen.view->setCard(card);
        screen.view->setPopupVisible(true);
        QCoreApplication::processEvents();
        ItemCardView* view = screen.view;
        QVERIFY(view->isVisible());
        // Exactly one line starting with [OUTPUT] reports the cut.
        QCOMPARE(log.startingWith(QStringLiteral("[OUTPUT] ")).size(), 1);
        const QString body = view->bodyPlainText();
        QVERIFY2(body.size() <= ItemCardModel::kMaxBodyChars, qPrintable(QString::number(body.size())));
        // The body starts as plain text: tags and ESC sequences are gone and the line breaks
        // remain.
        QVERIFY(body.startsWith(QStringLiteral("Damage: 6-11 slash and more words\nDamage")));
        // A cut body ends with the ellipsis character U+2026.
        QVERIFY(body.endsWith(QChar(0x2026)));
        // The title is cut to kMaxTitleChars plus the one ellipsis character.
        QCOMPARE(view->model().title.size(), ItemCardModel::kMaxTitleChars + 1);
        QVERIFY(view->height() <= 350);
        auto* scroll = view->findChild<QScrollArea*>();
        QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
        QVERIFY(test::keepSnapshot(screen.backdrop.grab(), QStringLiteral("item_card_huge.png")));
        // Scrolls to the bottom so the second snapshot shows the cut end.
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        QVERIFY(test::keepSnapshot(screen.backdrop.grab(), QStringLiteral("item_card_huge_end.png")));
        // The same card again is not cut, laid out or logged again.
        screen.view->setCard(card);
        // Still one [OUTPUT] line, so an equal card is not processed again.
        QCOMPARE(log.startingWith(QStringLiteral("[OUTPUT] ")).size(), 1);
    }

    // At 1200x900 with a 14-pixel font and 1.5 scale, the card is 788 wide with 84-high tabs. The
    // first picture candidate is the slash-weapon path even though no picture was added here.
    void scaleAndParentResize() {
        Screen screen(QSize(1200, 900));
        ItemCardView* view = screen.view;
        view->setTextStyle(QStringLiteral("JetBrains Mono"), 14.0, 1.5);
        screen.showCard(kSwordJson);
        QCOMPARE(view->width(), 788);
        QCOMPARE(view->tabRect(0).height(), 84.0);
        QCOMPARE(view->picture().candidates().first(),
                 QStringLiteral("assets/ui/equipment/weapon_slash.png"));
        QVERIFY(test::keepSnapshot(screen.backdrop.grab(), QStringLiteral("item_card_scaled.png")));
        // A parent narrower than the card squeezes it, keeping the margin.
        screen.backdrop.resize(600, 900);
        QCoreApplication::processEvents();
        QCOMPARE(view->width(), 600 - 2 * 24);
        QCOMPARE(view->x(), 24);
    }

    // A picture added after the first show stays unseen through a repeated setCard of the same
    // card. It appears only after the card is hidden and shown again, loaded from candidate 0.
    void picturesAreLookedUpAgainWhenTheCardReappears() {
        Screen screen;
        ItemCardView* view = screen.view;
        screen.showCard(kSwordJson);
        QVERIFY(!view->picture().hasImage());
        // The same card handed over again while shown is not rebuilt.
        screen.addPicture(QStringLiteral("assets/ui/equipment/weapon_slash.png"), swordPicture());
        screen.showCard(kSwordJson);
        QVERIFY(!view->picture().hasImage());
        view->setPopupVisible(false);
        view->setPopupVisible(true);
        QTRY_VERIFY(view->picture().hasImage());
        QCOMPARE(view->picture().shownIndex(), 0);
    }

    // A room object with uid 3 opens by uid. Once a snapshot whose room_id is 3897 is handed in,
    // the first tab sends storage instead.
    void snapshotFeedsTheTabs() {
        Screen screen;
        ItemCardView* view = screen.view;
        screen.showCard(R"({"name":"Storage Chest","uid":3,"loc":"room","text":"Sturdy."})");
        QCOMPARE(view->model().tabs.first().command, QStringLiteral("open 3"));
        const auto stats = boost::json::object{{"room_id", 3897}};
        view->setSnapshot(&stats);
        QCOMPARE(view->model().tabs.first().command, QStringLiteral("storage"));
    }
};

// QTEST_MAIN supplies main and the application object the widgets need. The moc include is
// required because the Q_OBJECT test class is declared in this .cpp.
QTEST_MAIN(ItemCardViewTest)
#include "item_card_view_test.moc"
