/*
 * Tests the log view and the parts it is built from: LogLayoutCache rows (shown text, formats,
 * links, the cap on long lines, glyph runs painted against the text layout), LogImageRow for
 * picture lines, and the LogView widget inside a dark host, driven by wheel, mouse, key and enter
 * events sent to it directly. The widget tests share m_buffer, m_host and m_view: init empties the
 * buffer and the clipboard, a test fills the buffer and then calls showView (or builds its own
 * host), and cleanup destroys the host and with it the view. Where a line sits on screen is found
 * by asking lineIndexAt for every pixel row. Where a piece of text sits is found by measuring it
 * with the same family and size the view draws with.
 */
#include "output/item_link_hover.h"
#include "output/log_image_row.h"
#include "output/log_layout_cache.h"
#include "output/log_view.h"
#include "output/message_spans.h"
#include "output/output_buffer.h"
#include "output/output_line_maker.h"
#include "session/command_sender.h"
#include "support/manual_timers.h"
#include "support/png_file.h"
#include "support/test_env.h"

#include <QAction>
#include <QClipboard>
#include <QImage>
#include <QMenu>
#include <QScrollBar>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

using namespace quenlor;
using quenlor::test::writePng;

namespace {
// The escape character that starts the ANSI colour sequences written into test lines, such as ESC
// + "[32m".
const QString ESC = QString(QChar(0x1B));
// The family set on the view in showView and used again by viewFont and pointInText: measured x
// positions only match where the view draws if both use this family at the same size.
const QString kFamily = QStringLiteral("DejaVu Sans Mono");

QStringList numbered(int from, int count) {
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << QStringLiteral("Line %1").arg(from + i);
    return texts;
}

// The middle of the row that shows buffer line `index`, or -1 when it is not on screen.
int rowCentre(const LogView& view, int index) {
    // Both stay -1 until some pixel row of the view belongs to the line.
    int top = -1;
    int bottom = -1;
    // Probes at x = 5 down every pixel row, so the first and last hit bound the row. For a row
    // covering pixels 100 to 113 the result is (100 + 113) / 2 = 106, by integer division.
    for (int y = 0; y < view.height(); ++y) {
        if (view.lineIndexAt(QPoint(5, y)) == index) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    }
    // A line that no pixel row belongs to (scrolled away, hidden, or not in the buffer) gives -1.
    // Callers that take this as a y coordinate then point above the view.
    return top < 0 ? -1 : (top + bottom) / 2;
}

QString lineTextAt(const LogView& view, const OutputBuffer& buffer, QPoint p) {
    // lineIndexAt gives -1 away from any row, which becomes an empty string here. The index goes
    // straight into buffer.lines(), so it must come from the view showing this same buffer.
    const int index = view.lineIndexAt(p);
    return index < 0 ? QString() : buffer.lines()[static_cast<size_t>(index)]->text;
}

// The font the view draws its text with: kFamily at 13 pixels, the same size showView passes to
// setTextStyle, so advances measured with it match the drawn text.
QFont viewFont(LogView* view) {
    LogStyle style;
    style.family = kFamily;
    style.device = view;
    return style.font(13);
}

// Scrolls by a wheel turn at the centre of the view. Angle is in eighths of a degree, 120 being
// one notch; as the tests use it, a positive angle moves toward older lines and leaves the bottom,
// a negative one moves back toward the newest.
void wheel(LogView& view, int angle) {
    const QPointF at(view.width() / 2.0, view.height() / 2.0);
    // Only the vertical angle delta is set; the pixel delta is empty, as from a mouse wheel rather
    // than a touchpad.
    QWheelEvent event(at, view.mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // sendEvent delivers at once, so the view has scrolled by the time wheel returns.
    QApplication::sendEvent(&view, &event);
}

// Where a piece of a line's shown text is drawn, for a line of plain (not bold) spans.
QPoint pointInText(const LogView& view, int index, const QString& before, const QString& piece) {
    // Builds the view's text style itself, with the view as the device, so that metrics match the
    // view's own font for this screen.
    LogStyle style;
    style.family = kFamily;
    style.device = &view;
    const QFontMetricsF metrics(style.font(13));
    // The advance of the text before the piece plus half the piece's advance: the middle of the
    // piece on the row's first text line. This assumes the row starts at x = 0, does not wrap
    // before the piece and is not bold, since bold glyphs are wider.
    const qreal x = metrics.horizontalAdvance(before) + metrics.horizontalAdvance(piece) / 2;
    // The y comes from rowCentre, so for a line not on screen the point has y = -1.
    return QPoint(qRound(x), rowCentre(view, index));
}

// A pointer move with no button held, delivered the way the window system delivers it.
void hoverAt(QWidget* widget, QPoint pos) {
    // Both the button and the buttons held are NoButton, so the view sees a hover, which is what
    // sets its cursor shape and emits its item link signals in these tests.
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // Delivered at once, so the cursor shape and any signals are in place when hoverAt returns.
    QApplication::sendEvent(widget, &move);
}

// The main output's side of a command: the echo goes to the buffer, the line to the "socket".
class EchoHost : public CommandSenderHost {
  public:
    // Keeps a reference to the buffer: the buffer must outlive the host.
    explicit EchoHost(OutputBuffer& buffer) : m_buffer(buffer) {}
    bool mapOverlayOpen() const override { return false; }
    void closeMapOverlay() override {}
    // Echoes go straight into the buffer the view shows, which is how the test finds "> go north"
    // as the newest line after a click.
    void appendEcho(const QString& line) override { m_buffer.appendLine(line); }
    // Always reports a socket, so the sender goes on to sendRaw instead of stopping early.
    bool hasSocket() const override { return true; }
    // Records each raw message as the sender passes it; the tests see the command with its line
    // end, as "go north\n".
    void sendRaw(const QString& message) override { sent << message; }
    void clearCommandLine() override {}
    void setCommandLineText(const QString&) override {}
    void focusCommandLine() override {}
    void markNeedsRebuild() override {}
    QStringList sent;

  private:
    OutputBuffer& m_buffer;
};

// Whether some pixel of the image is within `tolerance` of the colour in each channel.
bool showsColour(const QImage& shot, QColor want, int tolerance) {
    // Scans row by row and stops at the first pixel close enough in all three channels; a picture
    // with no such pixel costs a full scan.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (qAbs(c.red() - want.red()) <= tolerance && qAbs(c.green() - want.green()) <= tolerance &&
                qAbs(c.blue() - want.blue()) <= tolerance)
                return true;
        }
    return false;
}

} // namespace

class LogViewTest : public QObject {
    Q_OBJECT

    OutputBuffer m_buffer;
    std::unique_ptr<QWidget> m_host; // a dark backdrop, as the panel card will be
    // Owned by m_host through its parent, so it dies with the host; the raw pointer is cleared in
    // cleanup.
    LogView* m_view = nullptr;

    // Makes a fresh host each call, replacing any earlier one. The layout with no margins makes
    // the view fill the host, so the view's size is the host's size. The text style is set before
    // the buffer so the first layout uses it, and the wait for exposure gives the view its real
    // geometry before the test measures anything.
    void showView(QSize size = QSize(420, 300)) {
        m_host = std::make_unique<QWidget>();
        m_host->setStyleSheet("background: #10141e;");
        auto* layout = new QVBoxLayout(m_host.get());
        layout->setContentsMargins(0, 0, 0, 0);
        m_view = new LogView(m_host.get());
        // Size 13 here is what viewFont and pointInText assume.
        m_view->setTextStyle(kFamily, 13, 1.0);
        m_view->setBuffer(&m_buffer);
        layout->addWidget(m_view);
        m_host->resize(size);
        m_host->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
    }

    // Two pixels above the bottom edge: inside the newest row whenever the view is pinned and the
    // buffer fills the screen.
    int bottomIndex() const { return m_view->lineIndexAt(QPoint(5, m_view->height() - 2)); }

  private slots:
    // Runs before each test. The buffer is a member shared by every test, so without this lines
    // from one test would show in the next; the clipboard is emptied so copy checks see only this
    // test's text.
    void init() {
        m_buffer.clear();
        QGuiApplication::clipboard()->clear();
    }
    // Runs after each test: destroying the host destroys the view, whose pointer would dangle
    // otherwise.
    void cleanup() {
        m_host.reset();
        m_view = nullptr;
    }

    void newestLineSitsAtTheBottom() {
        QStringList texts = numbered(1, 44);
        texts << " " << ESC + "[32mGreen" + ESC + "[0m grass sways."
              << "@ x X o"
              << "Line 48"
              << R"(__IMAGE__ {"file":"nowhere/boss.png","title":"The Boss"})"
              << "Line 50";
        // The buffer is filled before the view is made, so the first layout already sees every
        // line.
        m_buffer.appendTexts(texts);
        showView();
        test::keepSnapshot(m_view->grab(), QStringLiteral("log_view.png"));

        // 49 is the last index of the fifty lines, so the newest line is the one two pixels above
        // the bottom edge.
        QCOMPARE(bottomIndex(), 49);
        QCOMPARE(lineTextAt(*m_view, m_buffer, QPoint(5, m_view->height() - 2)), QStringLiteral("Line 50"));
        QVERIFY(m_view->isPinnedToBottom());
        // The top of the panel shows a later line than the first: the list is scrolled to its end.
        QVERIFY(m_view->lineIndexAt(QPoint(5, 1)) > 0);
        // Lines are drawn in order, older ones higher up.
        QVERIFY(rowCentre(*m_view, 40) < rowCentre(*m_view, 43));
        // The hidden map row takes no room.
        QCOMPARE(rowCentre(*m_view, 46), -1);
        // Its neighbours on both sides are drawn, so the -1 for index 46 comes from hiding it and
        // not from it being scrolled off screen.
        QVERIFY(rowCentre(*m_view, 45) >= 0);
        QVERIFY(rowCentre(*m_view, 47) >= 0);
    }

    // The view picks up new lines when refresh is called, so each round appends ten lines and then
    // refreshes before checking the bottom.
    void staysPinnedWhileLinesArrive() {
        m_buffer.appendTexts(numbered(1, 50));
        showView();
        for (int round = 0; round < 3; ++round) {
            m_buffer.appendTexts(numbered(100 + round * 10, 10));
            m_view->refresh();
            QVERIFY(m_view->isPinnedToBottom());
            // size() - 1 is the index of the newest line, which must be the one at the bottom
            // after every round.
            QCOMPARE(bottomIndex(), static_cast<int>(m_buffer.size()) - 1);
        }
        // Past the limit, old lines fall off and the newest is still at the bottom.
        m_buffer.appendTexts(numbered(1000, OutputBuffer::kMaxLines));
        m_view->refresh();
        QCOMPARE(lineTextAt(*m_view, m_buffer, QPoint(5, m_view->height() - 2)),
                 QStringLiteral("Line %1").arg(1000 + OutputBuffer::kMaxLines - 1));
    }

    void scrolledUpKeepsItsLines() {
        m_buffer.appendTexts(numbered(0, OutputBuffer::kMaxLines));
        showView();
        // Four notches toward older lines: enough to leave the bottom of a full buffer.
        wheel(*m_view, 120 * 4);
        QVERIFY(!m_view->isPinnedToBottom());
        // Three pixels under the top edge, so the point lies inside whatever row is topmost.
        const QPoint top(5, 3);
        const QString topText = lineTextAt(*m_view, m_buffer, top);
        // The centre of that row is kept too, so the check below catches a row that moved up or
        // down while still covering the point.
        const int topCentre = rowCentre(*m_view, m_view->lineIndexAt(top));
        QVERIFY(!topText.isEmpty());
        // The top row is not the newest line, so the view has really moved away from the end.
        QVERIFY(topText != QStringLiteral("Line %1").arg(OutputBuffer::kMaxLines - 1));

        // New lines arrive (and as many old ones fall off the front): the view does not move.
        const quint64 removedBefore = m_buffer.removedFromFront();
        m_buffer.appendTexts(numbered(5000, 30));
        m_view->refresh();
        // The buffer was full, so thirty new lines push thirty old ones off the front;
        // removedFromFront counts every line removed so far, hence the difference. Every index in
        // the buffer drops by thirty, yet the same text stays at the same height, so the view
        // follows lines and not indices.
        QCOMPARE(m_buffer.removedFromFront() - removedBefore, 30u);
        QCOMPARE(lineTextAt(*m_view, m_buffer, top), topText);
        QCOMPARE(rowCentre(*m_view, m_view->lineIndexAt(top)), topCentre);
        QVERIFY(!m_view->isPinnedToBottom());

        // Scrolling back down past the newest line follows new lines again.
        wheel(*m_view, -120 * 40);
        QVERIFY(m_view->isPinnedToBottom());
        m_buffer.appendLine("fresh");
        m_view->refresh();
        // Once pinned again the new line shows at the bottom without any scrolling.
        QCOMPARE(lineTextAt(*m_view, m_buffer, QPoint(5, m_view->height() - 2)), QStringLiteral("fresh"));
    }

    void scrollingCannotPassTheOldestLine() {
        m_buffer.appendTexts(numbered(0, 60));
        showView();
        m_view->scrollByPixels(1e6);
        QCOMPARE(m_view->lineIndexAt(QPoint(5, 1)), 0);
        // Resting on the oldest line is not resting on the newest, so the view is no longer
        // pinned.
        QVERIFY(!m_view->isPinnedToBottom());
    }

    // The bar moves the view and follows it: dragged up it leaves the newest line, its top shows the
    // oldest line; while old lines leave, its value keeps pointing at the lines in view; at its end
    // the view follows new lines again.
    void scrollBarFollowsTheLines() {
        // Every seventh line gets the tail three times over, so it wraps to several text lines and
        // rows differ in height along the buffer.
        QStringList texts = numbered(0, OutputBuffer::kMaxLines);
        for (int i = 0; i < OutputBuffer::kMaxLines; i += 7)
            texts[i] += QStringLiteral(" and a tail long enough to wrap over a narrow panel").repeated(3);
        m_buffer.appendTexts(texts);
        showView();
        // The view's own scroll bar, found among its children; it is shown because the buffer is
        // far taller than the view.
        auto* bar = m_view->findChild<QScrollBar*>();
        QVERIFY(bar && bar->isVisible());
        // A view pinned to the newest line shows the bar at its end.
        QCOMPARE(bar->value(), bar->maximum());

        // The start of the bar is the oldest line.
        bar->setValue(0);
        QVERIFY(!m_view->isPinnedToBottom());
        QCOMPARE(m_view->lineIndexAt(QPoint(5, 1)), 0);

        // Midway, so that lines leaving the front are above the view and lines arriving are below
        // it.
        bar->setValue(bar->maximum() / 2);
        const QPoint top(5, 3);
        const QString topText = lineTextAt(*m_view, m_buffer, top);
        QVERIFY(!topText.isEmpty());
        const int before = bar->value();
        m_buffer.appendTexts(numbered(5000, 30));
        m_view->refresh();
        QCOMPARE(lineTextAt(*m_view, m_buffer, top), topText);
        // Thirty lines above the view left the buffer, so the bar's value falls while the same
        // line stays at the top.
        QVERIFY(bar->value() < before);
        // Moving the bar away and back to where it stands shows the same lines.
        const int now = bar->value();
        bar->setValue(now - 40);
        bar->setValue(now);
        QCOMPARE(lineTextAt(*m_view, m_buffer, top), topText);
        test::keepSnapshot(m_host->grab(), QStringLiteral("log_view_scrolled_up.png"));

        // Moving the bar to its end pins the view again, and the next line shows at the bottom.
        bar->setValue(bar->maximum());
        QVERIFY(m_view->isPinnedToBottom());
        m_buffer.appendLine("fresh");
        m_view->refresh();
        QCOMPARE(lineTextAt(*m_view, m_buffer, QPoint(5, m_view->height() - 2)), QStringLiteral("fresh"));
    }

    // Three lines fit with room to spare, so a wheel turn toward older lines has nothing to scroll
    // and the view stays pinned.
    void shortContentCannotScroll() {
        m_buffer.appendTexts(numbered(0, 3));
        showView();
        wheel(*m_view, 120 * 3);
        QVERIFY(m_view->isPinnedToBottom());
        // The third line, index 2, is the newest and sits at the bottom.
        QCOMPARE(bottomIndex(), 2);
        // The few lines hug the bottom edge; the space above is empty.
        QCOMPARE(m_view->lineIndexAt(QPoint(5, 5)), -1);
    }

    void dragSelectionCopiesTheShownText() {
        QStringList texts = numbered(1, 40);
        texts << " " << ESC + "[32mGreen" + ESC + "[0m grass"
              << "@ x X o"
              << "Line 44"
              << R"(__IMAGE__ {"file":"nowhere/a.png"})"
              << "Line 46";
        m_buffer.appendTexts(texts);
        showView();
        // The view's own font, so the x positions below fall on the characters the view draws.
        QFontMetricsF metrics(viewFont(m_view));

        // From inside "Line 38" (after "Li") to inside "Line 46" (after "Line 4").
        const int fromY = rowCentre(*m_view, 37);
        const int toY = rowCentre(*m_view, 45);
        QVERIFY(fromY >= 0 && toY > fromY);
        // One pixel past the end of "Li", so the press lands on the "n" and the selection starts
        // with "ne 38".
        const QPoint from(qRound(metrics.horizontalAdvance("Li")) + 1, fromY);
        const QPoint to(qRound(metrics.horizontalAdvance("Line 4")) + 1, toY);
        QTest::mousePress(m_view, Qt::LeftButton, Qt::NoModifier, from);
        // A move through a row in between, as a real drag would pass over it, before reaching the
        // end point.
        QTest::mouseMove(m_view, QPoint(from.x() + 20, rowCentre(*m_view, 40)));
        QTest::mouseMove(m_view, to);
        QTest::mouseRelease(m_view, Qt::LeftButton, Qt::NoModifier, to);
        // Ctrl+C copies the selection to the clipboard.
        QTest::keyClick(m_view, Qt::Key_C, Qt::ControlModifier);
        test::keepSnapshot(m_view->grab(), QStringLiteral("log_view_selection.png"));

        // Colour codes are not copied, the spacer is an empty line, hidden and picture rows are skipped.
        const QString expected = "ne 38\nLine 39\nLine 40\n\nGreen grass\nLine 44\nLine 4";
        QCOMPARE(m_view->selectedText(), expected);
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);

        // Shift-click extends the same selection to the end of "Line 39".
        const QPoint end(m_view->width() - 30, rowCentre(*m_view, 38));
        QTest::mouseClick(m_view, Qt::LeftButton, Qt::ShiftModifier, end);
        QCOMPARE(m_view->selectedText(), QStringLiteral("ne 38\nLine 39"));

        // A plain click drops it.
        QTest::mouseClick(m_view, Qt::LeftButton, Qt::NoModifier, to);
        QVERIFY(!m_view->hasSelection());
    }

    // Three lines, so "The rat bites you hard." is index 1.
    void doubleClickSelectsAWord() {
        m_buffer.appendTexts({"first", "The rat bites you hard.", "last"});
        showView();
        QFontMetricsF metrics(viewFont(m_view));
        // The advance of "The rat bi", rounded, falls between the "i" and the "t", both inside the
        // word, so the double click picks "bites".
        const QPoint onBites(qRound(metrics.horizontalAdvance("The rat bi")), rowCentre(*m_view, 1));
        QTest::mouseDClick(m_view, Qt::LeftButton, Qt::NoModifier, onBites);
        QCOMPARE(m_view->selectedText(), QStringLiteral("bites"));
    }

    // The menu returned by createContextMenu is the caller's to delete, so it is held in a
    // unique_ptr and deleted when replaced or at the end.
    void contextMenuCopiesAndSelectsAll() {
        m_buffer.appendTexts({"alpha", " ", "beta"});
        showView();
        std::unique_ptr<QMenu> menu(m_view->createContextMenu());
        QAction* copy = nullptr;
        QAction* selectAll = nullptr;
        for (QAction* action : menu->actions()) {
            // Copy is matched with its '&' removed, since the menu text may carry a shortcut mark;
            // Select All is matched as it is.
            if (action->text().remove('&') == "Copy")
                copy = action;
            else if (action->text() == "Select All")
                selectAll = action;
        }
        QVERIFY(copy && selectAll);
        // Nothing is selected yet, so Copy is disabled.
        QVERIFY(!copy->isEnabled());
        selectAll->trigger();
        // The lone space line copies as an empty line between the two others.
        QCOMPARE(m_view->selectedText(), QStringLiteral("alpha\n\nbeta"));

        // A new menu, made after the selection, so its Copy is enabled; the first menu's actions
        // are not reused.
        menu.reset(m_view->createContextMenu());
        for (QAction* action : menu->actions()) {
            if (action->text().remove('&') == "Copy") {
                QVERIFY(action->isEnabled());
                action->trigger();
            }
        }
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("alpha\n\nbeta"));
    }

    void selectionSurvivesOldLinesLeaving() {
        m_buffer.appendTexts(numbered(0, OutputBuffer::kMaxLines));
        showView();
        QTest::keyClick(m_view, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(m_view->selectedText().startsWith("Line 0\nLine 1\n"));
        m_buffer.appendTexts(numbered(9000, 2));
        m_view->refresh();
        // What is left of the selection starts at the new oldest line.
        QVERIFY(m_view->selectedText().startsWith("Line 2\nLine 3\n"));
        // Emptying the buffer drops the selection, and no row is left at the bottom edge.
        m_buffer.clear();
        m_view->refresh();
        QVERIFY(!m_view->hasSelection());
        QCOMPARE(m_view->lineIndexAt(QPoint(5, m_view->height() - 2)), -1);
    }

    // layoutsBuiltForTest counts text layouts the view has built so far; the test bounds how many
    // each step adds.
    void laysOutOnlyTheLinesOnScreen() {
        m_buffer.appendTexts(numbered(0, OutputBuffer::kMaxLines));
        showView();
        // 300 pixels of view over 10 pixels per line gives at most 30 rows on screen; the + 2 used
        // below allows a part row at the top and at the bottom.
        const int onScreen = m_view->height() / 10; // no line is shorter than 10 pixels
        const int built = m_view->layoutsBuiltForTest();
        QVERIFY2(built > 0 && built <= onScreen + 2, qPrintable(QString::number(built)));

        // An unchanged buffer costs nothing.
        m_view->refresh();
        // repaint paints at once, so a paint that built layouts would show in the count straight
        // away.
        m_view->repaint();
        QCOMPARE(m_view->layoutsBuiltForTest(), built);

        // One new line lays out about one more row, not the buffer.
        m_buffer.appendLine("one more");
        m_view->refresh();
        QVERIFY(m_view->layoutsBuiltForTest() - built <= 2);

        // Scrolling a page lays out about a page.
        const int beforeScroll = m_view->layoutsBuiltForTest();
        // One page toward older lines: the rows that come into view are new and need laying out.
        m_view->scrollByPixels(m_view->height());
        QVERIFY(m_view->layoutsBuiltForTest() - beforeScroll <= onScreen + 2);
        // Jumping to the oldest line and back to the newest lays out the screens there, not the lines
        // passed on the way.
        const int beforeJump = m_view->layoutsBuiltForTest();
        // Ten million pixels past the oldest line and then back: each end costs at most a screen,
        // so together no more than two screens.
        m_view->scrollByPixels(1e7);
        QCOMPARE(m_view->lineIndexAt(QPoint(5, 1)), 0);
        m_view->scrollByPixels(-1e7);
        QVERIFY(m_view->isPinnedToBottom());
        QCOMPARE(bottomIndex(), static_cast<int>(m_buffer.size()) - 1);
        QVERIFY2(m_view->layoutsBuiltForTest() - beforeJump <= 2 * (onScreen + 2),
                 qPrintable(QString::number(m_view->layoutsBuiltForTest() - beforeJump)));

        // A new width relays out what is on screen only.
        const int beforeResize = m_view->layoutsBuiltForTest();
        // Only the width changes; processEvents delivers the resize and the paint it brings.
        m_host->resize(300, m_host->height());
        QApplication::processEvents();
        QVERIFY(m_view->layoutsBuiltForTest() - beforeResize <= onScreen + 2);
        // The total over every step of this test stays under 200.
        QVERIFY(m_view->layoutsBuiltForTest() < 200);
    }

    void wrapsLongLines() {
        // Sixty "word"s: 299 characters in a 300 pixel wide view, so the line must wrap.
        m_buffer.appendTexts({"short", QString("word ").repeated(60).trimmed(), "end"});
        showView(QSize(300, 300));
        // The long line takes several text lines' worth of height.
        const int longTop = rowCentre(*m_view, 1);
        // The distance from the long row's centre to the next row's centre is more than three text
        // lines, so the long row is several text lines high.
        QVERIFY(rowCentre(*m_view, 2) - longTop > 3 * QFontMetricsF(viewFont(m_view)).height());
    }

    // Three outcomes: a critical hit, another outcome, and none at all.
    void critLinesAreBold_data() {
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<bool>("bold");
        QTest::newRow("crit") << "crit" << true;
        QTest::newRow("hit") << "hit" << false;
        QTest::newRow("none") << QString() << false;
    }

    void critLinesAreBold() {
        QFETCH(QString, outcome);
        QFETCH(bool, bold);
        const auto critical = [&](const QString& text) {
            // A null outcome, from the "none" row, becomes no outcome at all rather than an empty
            // one.
            return makeOutputLine(text, outcome.isNull() ? std::nullopt : std::optional<QString>(outcome));
        };
        // A widget that is never shown, used only as the paint device for fonts and layouts.
        QWidget device;
        LogLayoutCache cache;
        LogStyle style;
        style.family = kFamily;
        style.device = &device;
        cache.setStyle(style);
        cache.setWidth(400);
        const auto line = critical("You strike the rat.");
        // The first argument is the id the cache gets for the line; each line given here has its
        // own.
        const LogRow* row = cache.row(7, *line);
        QVERIFY(row && row->layout());
        QCOMPARE(row->shownText, QStringLiteral("You strike the rat."));
        const auto formats = row->layout()->formats();
        QVERIFY(!formats.isEmpty());
        for (const auto& range : formats) {
            QCOMPARE(range.format.fontWeight() == QFont::Bold, bold);
            // Plain text has no colour of its own and is drawn white, bold or not.
            QCOMPARE(range.format.foreground().color(), QColor(Qt::white));
        }

        // Coloured text keeps its colour; a link's label keeps its own weight.
        const auto linked = critical("<red>You</red> hit <cmd cmd=\"look rat\"><syel>the rat</syel></cmd>!");
        // Tags are dropped from the shown text: "<red>You</red> hit <cmd ...><syel>the
        // rat</syel></cmd>!" shows as "You hit the rat!".
        const LogRow* linkedRow = cache.row(8, *linked);
        QCOMPARE(linkedRow->shownText, QStringLiteral("You hit the rat!"));
        for (const auto& range : linkedRow->layout()->formats()) {
            const QString piece = linkedRow->shownText.mid(range.start, range.length);
            const bool inLink = piece == QLatin1String("the rat");
            // A critical line is bold everywhere but in the link's label, which keeps its own
            // weight.
            QCOMPARE(range.format.fontWeight() == QFont::Bold, bold && !inLink);
            // "You" takes the colour of its red tag, the link label the colour of its syel tag,
            // the rest white.
            const QColor expected = piece == QLatin1String("You") ? QColor(0xF4453B)
                                    : inLink                      ? QColor(0xFFFC1F)
                                                                  : QColor(Qt::white);
            QCOMPARE(range.format.foreground().color(), expected);
        }
        // The one cmd tag gives one link area.
        QCOMPARE(linkedRow->links.size(), 1);
    }

    void spansStyleTheText() {
        QWidget device;
        LogLayoutCache cache;
        LogStyle style;
        style.family = kFamily;
        style.device = &device;
        cache.setStyle(style);
        cache.setWidth(400);
        // Three pieces: ANSI bold red "Hit", ANSI faint "faint", and "sky" in an lblu tag, with
        // plain spaces between.
        const auto line = makeOutputLine(ESC + "[1;31mHit" + ESC + "[0m " + ESC + "[2mfaint" + ESC +
                                         "[0m <lblu>sky</lblu>");
        const LogRow* row = cache.row(1, *line);
        QCOMPARE(row->shownText, QStringLiteral("Hit faint sky"));
        const auto formats = row->layout()->formats();
        // Five ranges: "Hit", a space, "faint", a space, "sky".
        QCOMPARE(formats.size(), 5);
        QCOMPARE(formats[0].format.fontWeight(), int(QFont::Bold));
        QCOMPARE(formats[0].format.foreground().color(), QColor(0xFF5252));
        QVERIFY(formats[1].format.fontWeight() != QFont::Bold);
        // Faint text keeps its colour with alpha 153, that is 60 percent of 255.
        QCOMPARE(formats[2].format.foreground().color().alpha(), 153);
        QCOMPARE(formats[4].format.foreground().color(), QColor(0x7DADE1));
    }

    // A line past the cap is laid out up to it and ends in an ellipsis; its spans and links past the
    // cap are left out; a line at the cap is laid out whole.
    void longLinesAreCutAtTheCap_data() {
        // The rows: a line of exactly cap characters is shown whole; one of cap + 1 or of a
        // megabyte is cut to cap characters plus the ellipsis; a link starting two characters
        // before the cap is kept but ends at the cap; links and spans that start after the cap are
        // dropped; and two hundred thousand coloured spans are cut like plain text.
        const int cap = LogLayoutCache::kMaxLaidOutChars;
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("shown"); // characters laid out, ellipsis included
        QTest::addColumn<int>("links");
        QTest::addColumn<bool>("cut");
        QTest::newRow("at the cap") << QString(cap, u'a') << cap << 0 << false;
        QTest::newRow("one past the cap") << QString(cap + 1, u'a') << cap + 1 << 0 << true;
        QTest::newRow("a megabyte") << QString(1 << 20, u'a') << cap + 1 << 0 << true;
        QTest::newRow("link across the cap")
            << QString(cap - 2, u'a') + "<cmd cmd=\"go\">north</cmd>" + QString(10, u'b') << cap + 1 << 1
            << true;
        QTest::newRow("links past the cap")
            << QString(cap, u'a') + QString("<cmd cmd=\"go\">n</cmd><red>r</red>").repeated(1000) << cap + 1
            << 0 << true;
        QTest::newRow("storm of coloured spans")
            << QString("<red>a</red><blue>b").repeated(100000) << cap + 1 << 0 << true;
    }
    void longLinesAreCutAtTheCap() {
        QFETCH(QString, text);
        QFETCH(int, shown);
        QFETCH(int, links);
        QFETCH(bool, cut);
        QWidget device;
        LogLayoutCache cache;
        LogStyle style;
        style.family = kFamily;
        style.device = &device;
        cache.setStyle(style);
        cache.setWidth(400);
        // Made without the line maker, whose own cap would cut these first: the cache holds to its cap
        // whatever line it is given.
        auto line = std::make_shared<OutputLine>();
        // Turns the tags into shown text and spans, as the line maker would, but without its cap.
        LineSpans built = buildMessageSpans(text);
        line->text = std::move(built.text);
        line->spans = std::move(built.spans);
        const LogRow* row = cache.row(1, *line);
        QCOMPARE(row->shownText.size(), qsizetype(shown));
        QCOMPARE(row->layout()->text().size(), qsizetype(shown));
        // U+2026 is the ellipsis added at the cut.
        QCOMPARE(row->shownText.endsWith(QChar(0x2026)), cut);
        QCOMPARE(row->links.size(), qsizetype(links));
        for (const LogLinkArea& area : row->links) {
            // Every link that is kept ends at or before the cap and has at least one box to hit.
            QVERIFY(area.start + area.length <= LogLayoutCache::kMaxLaidOutChars);
            QVERIFY(!area.boxes.isEmpty());
        }
        int covered = 0;
        for (const auto& range : row->layout()->formats()) {
            QVERIFY(range.start + range.length <= shown);
            covered += range.length;
        }
        // The format ranges lie within the laid out text and their lengths add up to all of it.
        QCOMPARE(covered, shown);
        // The estimate for the scroll bar knows the cut as well.
        QVERIFY(cache.estimatedHeight(2, *line) < row->height * 2);
    }

    void commandLinkClickSendsWithEcho() {
        m_buffer.appendTexts({"You are in a hall.",
                              "Exits: <cmd cmd=\"go north\">north</cmd>, <cmd cmd=\"\">nowhere</cmd>",
                              "last"});
        showView();
        EchoHost host(m_buffer);
        CommandSender sender(host);
        QSignalSpy activated(m_view, &LogView::commandLinkActivated);
        // Stands in for the window the view lives in: a link sends its command through the sender
        // and refreshes the view so the echo shows.
        connect(m_view, &LogView::commandLinkActivated, m_view, [&](const QString& command) {
            sender.sendCommand(command);
            m_view->refresh();
        });

        const QPoint north = pointInText(*m_view, 1, "Exits: ", "north");
        // A hover first, so the cursor has changed before the click.
        hoverAt(m_view, north);

        QCOMPARE(m_view->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(m_view, Qt::LeftButton, Qt::NoModifier, north);
        QCOMPARE(activated.count(), 1);
        QCOMPARE(activated.at(0).at(0).toString(), QStringLiteral("go north"));
        // What reached the socket, with its line end.
        QCOMPARE(host.sent, QStringList{"go north\n"});
        QCOMPARE(m_buffer.lines().back()->text, QStringLiteral("> go north"));
        QCOMPARE(lineTextAt(*m_view, m_buffer, QPoint(5, m_view->height() - 2)),
                 QStringLiteral("> go north"));

        // An empty command is a link that does nothing; the text beside a link is no link.
        QTest::mouseClick(m_view, Qt::LeftButton, Qt::NoModifier,
                          pointInText(*m_view, 1, "Exits: north, ", "nowhere"));
        // A click on "Exits", plain text in the same line, emits nothing either.
        QTest::mouseClick(m_view, Qt::LeftButton, Qt::NoModifier, pointInText(*m_view, 1, "", "Exits"));
        QCOMPARE(activated.count(), 1);
        hoverAt(m_view, pointInText(*m_view, 1, "", "Exits"));
        // Plain text in a link line shows the arrow, not the text cursor, since link lines cannot
        // be selected; a plain line shows the text cursor.
        QCOMPARE(m_view->cursor().shape(), Qt::ArrowCursor);
        hoverAt(m_view, pointInText(*m_view, 0, "", "hall"));
        QCOMPARE(m_view->cursor().shape(), Qt::IBeamCursor);

        // Pressing on a link and letting go elsewhere is no click.
        const QPoint again = pointInText(*m_view, 1, "Exits: ", "north");
        // Press on "north" and release over "hall" on another line: no signal.
        QTest::mousePress(m_view, Qt::LeftButton, Qt::NoModifier, again);
        QTest::mouseRelease(m_view, Qt::LeftButton, Qt::NoModifier, pointInText(*m_view, 0, "", "hall"));
        QCOMPARE(activated.count(), 1);
    }

    void itemLinksReportThePointer() {
        // The sword link has a name, a uid written "0077" and a location; the dust link has only a
        // uid.
        m_buffer.appendTexts(
            {"You see <item name=\"Rusty Sword\" uid=\"0077\" loc=\"room\">a sword</item> and "
             "<item uid=\"3\">dust</item>.",
             "last"});
        showView();
        QSignalSpy entered(m_view, &LogView::itemLinkEntered);
        QSignalSpy moved(m_view, &LogView::itemLinkMoved);
        QSignalSpy left(m_view, &LogView::itemLinkLeft);
        QSignalSpy clicked(m_view, &LogView::itemLinkClicked);
        QStringList sent;
        // The controller sends its requests through this function, which records them;
        // connectItemLinkHover feeds it the view's item link signals.
        ItemLinkHoverController hover([&](const QString& message) { sent << message; });
        connectItemLinkHover(m_view, &hover);

        const QPoint sword = pointInText(*m_view, 0, "You see ", "a sword");
        hoverAt(m_view, sword);
        QCOMPARE(entered.count(), 1);
        // The link's fields come as written, the uid still "0077" as a string.
        const auto link = entered.at(0).at(0).value<ItemLink>();
        QCOMPARE(link.name, QStringLiteral("Rusty Sword"));
        QCOMPARE(link.uid, std::optional<QString>("0077"));
        QCOMPARE(link.location, std::optional<QString>("room"));
        QVERIFY(hover.isHoveringItemLink());
        // Hovering on a named link starts the wait before its card is asked for.
        QVERIFY(hover.isShowPending());
        // Three pixels on, still over the sword: a move, not a second entry.
        hoverAt(m_view, sword + QPoint(3, 0));
        QCOMPARE(moved.count(), 1);
        QCOMPARE(entered.count(), 1);
        QCOMPARE(m_view->cursor().shape(), Qt::PointingHandCursor);

        // A link without a name is a link too, but asks for nothing.
        const QPoint dust = pointInText(*m_view, 0, "You see a sword and ", "dust");
        // Straight from the sword to the dust: one leave and a second entry.
        hoverAt(m_view, dust);
        QCOMPARE(left.count(), 1);
        QCOMPARE(entered.count(), 2);
        QVERIFY(entered.at(1).at(0).value<ItemLink>().name.isEmpty());
        // With no name there is nothing to ask for, so no card is pending.
        QVERIFY(!hover.isShowPending());
        QCOMPARE(m_view->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(m_view, Qt::LeftButton, Qt::NoModifier, dust);
        QCOMPARE(clicked.count(), 1);
        // The click on the dust is reported, but nothing is sent and nothing is pinned.
        QVERIFY(sent.isEmpty());
        QVERIFY(!hover.isPinned());

        // A click asks for the card at once and pins it.
        QTest::mouseClick(m_view, Qt::LeftButton, Qt::NoModifier, sword);
        QCOMPARE(clicked.count(), 2);
        QCOMPARE(clicked.at(1).at(0).value<ItemLink>().name, QStringLiteral("Rusty Sword"));
        // The request carries the uid as the number 77, with the name and location as written.
        QCOMPARE(sent,
                 QStringList{"examine __POPUP__ {\"name\":\"Rusty Sword\",\"uid\":77,\"loc\":\"room\"}\n"});
        QVERIFY(hover.isPinned());

        // Lines scrolling away from under a resting pointer leave the link.
        QCOMPARE(entered.count(), 3);
        // The click on the sword counted as a third entry, after leaving the dust the second time.
        QCOMPARE(left.count(), 2);
        // Forty new lines move the line with the links up from under the resting pointer; the
        // refresh reports leaving the link without any movement.
        m_buffer.appendTexts(numbered(0, 40));
        m_view->refresh();
        QCOMPARE(left.count(), 3);
        QVERIFY(!hover.isHoveringItemLink());
    }

    void aLinkUncoveredUnderARestingPointerAsksForItsCard() {
        m_buffer.appendTexts(
            {"A <item name=\"Lantern\" loc=\"inventory\">lantern</item> hangs here.", "last"});
        showView();
        // Timers the test moves by hand, so the hover controller's delay passes only when the test
        // says so.
        test::ManualTimers timers;
        QStringList sent;
        // The controller makes its timers through the manual factory.
        ItemLinkHoverController hover([&](const QString& message) { sent << message; }, timers.factory());
        connectItemLinkHover(m_view, &hover);
        const QPoint lantern = pointInText(*m_view, 0, "A ", "lantern");

        // The pointer rested on a card or overlay lying over the link; it went away. The window system
        // reports the pointer entering the view where it rests, and no movement.
        QEnterEvent enter(lantern, m_view->mapTo(m_view->window(), lantern), m_view->mapToGlobal(lantern));
        QApplication::sendEvent(m_view, &enter);
        QVERIFY(hover.isHoveringItemLink());
        QCOMPARE(m_view->cursor().shape(), Qt::PointingHandCursor);
        // Once the show delay has passed the card is asked for; the lantern link has no uid, so
        // none is sent.
        timers.advance(ItemLinkHoverController::kShowDelayMs);
        QCOMPARE(sent, QStringList{"examine __POPUP__ {\"name\":\"Lantern\",\"loc\":\"inventory\"}\n"});

        // Lines arriving under the resting pointer carry the hover along, as after a movement.
        m_buffer.appendTexts(numbered(0, 40));
        m_view->refresh();
        QVERIFY(!hover.isHoveringItemLink());
        // A second later still nothing more is sent: the request that went out is the only one.
        timers.advance(1000);
        QCOMPARE(sent.size(), 1);
    }

    void linkLinesAreNotSelectable() {
        m_buffer.appendTexts({"alpha", "Go <cmd cmd=\"north\">north</cmd> now", "omega"});
        showView();
        // A drag that starts on a link line selects nothing.
        const QPoint onLinkLine = pointInText(*m_view, 1, "", "Go");
        QTest::mousePress(m_view, Qt::LeftButton, Qt::NoModifier, onLinkLine);
        QTest::mouseMove(m_view, pointInText(*m_view, 2, "", "omega"));
        QTest::mouseRelease(m_view, Qt::LeftButton, Qt::NoModifier, pointInText(*m_view, 2, "", "omega"));
        // A drag from the link line to "omega" selects nothing at all.
        QVERIFY(!m_view->hasSelection());
        QTest::mouseDClick(m_view, Qt::LeftButton, Qt::NoModifier, onLinkLine);
        QVERIFY(!m_view->hasSelection());
        // A selection across it leaves it out; the lines around it copy as usual.
        QTest::mousePress(m_view, Qt::LeftButton, Qt::NoModifier, QPoint(1, rowCentre(*m_view, 0)));
        QTest::mouseMove(m_view, QPoint(m_view->width() - 20, rowCentre(*m_view, 2)));
        QTest::mouseRelease(m_view, Qt::LeftButton, Qt::NoModifier,
                            QPoint(m_view->width() - 20, rowCentre(*m_view, 2)));
        // The link line is left out of the copy and the two lines around it join.
        QCOMPARE(m_view->selectedText(), QStringLiteral("alpha\nomega"));
        hoverAt(m_view, onLinkLine);
        // The link line shows the arrow even where no link is under the pointer.
        QCOMPARE(m_view->cursor().shape(), Qt::ArrowCursor);
    }

    // A row painted from its kept glyph runs looks exactly as its text layout draws it.
    // Rows of simple text are placed from shaped words without a text layout; whichever way a row goes,
    // it paints exactly what the full layout draws, at the layout's height.
    void glyphRunsPaintLikeTheLayout_data() {
        // The second family, used by the rows named "mono".
        const QString mono = QStringLiteral("JetBrains Mono");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<double>("width"); // 0: exactly the shown text's advance; below 0: that less 1/64
        QTest::addColumn<bool>("placed");  // shaped without a layout
        QTest::newRow("plain") << kFamily << QStringLiteral("The road bends past the old mill.") << QString()
                               << 400.0 << true;
        QTest::newRow("colours and ANSI")
            << kFamily
            << QStringLiteral("<lgrn>Verdant</lgrn> ") + ESC + "[1;33mgoblin" + ESC + "[0m <red>snarls</red>."
            << QString() << 400.0 << true;
        QTest::newRow("bold critical hit")
            << kFamily << QStringLiteral("You <red>CRITICALLY</red> slash for <syel>31</syel>!")
            << QStringLiteral("crit") << 400.0 << true;
        QTest::newRow("wrapped over three lines")
            << kFamily
            << QStringLiteral("<orange>A village guard</orange> stands here, watching the road with tired "
                              "eyes while the lanterns sway on their hooks and the wind whispers.")
            << QString() << 180.0 << false;
        QTest::newRow("links") << kFamily
                               << QStringLiteral("Exits: <cmd cmd=\"go north\"><scyn>north</scyn></cmd>, "
                                                 "<item name=\"Oak Chest\"><sbrn>an oak chest</sbrn></item>")
                               << QString() << 400.0 << true;
        QTest::newRow("mono plain") << mono
                                    << QStringLiteral("You step into the Verdant Hollow, 42 paces on.")
                                    << QString() << 600.0 << true;
        QTest::newRow("mono many colours")
            << mono
            << QStringLiteral("<red>r</red><lred>l</lred><orange>o</orange><syel>y</syel><lgrn>g</lgrn> "
                              "<scyn>c</scyn><lblu>b</lblu><lprp>p</lprp><dgry>d</dgry><dpnk>k</dpnk> ") +
                   ESC + "[2mfaint" + ESC + "[0m " + ESC + "[1;31mbold red" + ESC + "[0m end"
            << QString() << 600.0 << true;
        QTest::newRow("mono bold critical hit")
            << mono
            << QStringLiteral("You <red>CRITICALLY</red> slash the goblin for <syel>31</syel> damage!")
            << QStringLiteral("crit") << 600.0 << true;
        QTest::newRow("mono ligatures")
            << mono
            << QStringLiteral("a -> b => c == d != e <= f >= g :: h ... i --> j <!-- k |> l && m || n")
            << QString() << 600.0 << true;
        QTest::newRow("mono ligatures across colours and words")
            << mono << QStringLiteral("-<red>></red> =<red>=</red> <lblu>!=</lblu>= ->-> x=>y a- >b www")
            << QString() << 600.0 << true;
        QTest::newRow("mono punctuation and Latin-1")
            << mono
            << QStringLiteral("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~ caf\u00e9 na\u00efve \u00a35 \u00b1")
            << QString() << 600.0 << true;
        QTest::newRow("mono exactly at the width")
            << mono << QStringLiteral("<lgrn>Forty</lgrn> characters of text that end it all.") << QString()
            << 0.0 << true;
        // Same text as the row above, but 1/64 pixel too narrow: the text no longer fits on one
        // line, and the row falls back to a full layout.
        QTest::newRow("mono just too narrow")
            << mono << QStringLiteral("<lgrn>Forty</lgrn> characters of text that end it all.") << QString()
            << -1.0 << false;
        // At exactly the text's width, a ligature at the end of the line still sends the row to
        // the full layout.
        QTest::newRow("mono ligature at the edge")
            << mono << QStringLiteral("Arrows end here ->") << QString() << 0.0 << false;
        QTest::newRow("mono links among ligatures")
            << mono
            << QStringLiteral(
                   "Go <cmd cmd=\"go north\"><scyn>-></scyn><lblu>north</lblu></cmd> or "
                   "<cmd cmd=\"look\">look</cmd>== <item name=\"Oak Chest\"><sbrn>a chest</sbrn></item>")
            << QString() << 600.0 << true;
        QTest::newRow("mono link wrapped")
            << mono
            << QStringLiteral("You see <item name=\"Rusty Sword\"><lblu>a rusty old sword of the "
                              "north</lblu></item> here.")
            << QString() << 150.0 << false;
        QTest::newRow("mono trailing spaces")
            << mono << QStringLiteral("Trailing spaces after this     ") << QString() << 600.0 << true;
        QTest::newRow("mono spaces only") << mono << QStringLiteral("     ") << QString() << 600.0 << true;
        // A tab or text in other scripts sends the row to the full layout even when it fits.
        QTest::newRow("mono tab falls back")
            << mono << QStringLiteral("Name:\tMira") << QString() << 600.0 << false;
        QTest::newRow("mono other scripts fall back")
            << mono
            << QStringLiteral(
                   "The sign reads \u03ba\u03cc\u03c3\u03bc\u03bf\u03c2 \u2014 \u05e9\u05dc\u05d5\u05dd")
            << QString() << 600.0 << false;
    }
    void glyphRunsPaintLikeTheLayout() {
        QFETCH(QString, family);
        QFETCH(QString, text);
        QFETCH(QString, outcome);
        QFETCH(double, width);
        QFETCH(bool, placed);
        Batch batch;
        // A combat entry carries the outcome, as in the application; an empty outcome makes a
        // plain entry.
        batch.append(outcome.isEmpty() ? BatchEntry::plain(text) : BatchEntry::combat(text, outcome));
        // The line goes through the buffer so it is made as any received line is.
        m_buffer.appendBatch(batch);
        const OutputLine& line = *m_buffer.lines().back();
        QWidget device;
        LogStyle style;
        style.family = family;
        style.device = &device;
        // A width of 0 or below is worked out from the text itself: the natural width of the shown
        // text on one unbroken line.
        if (width <= 0) {
            const QString shown = LogLayoutCache::shownText(line);
            QTextLayout probe(shown, style.font(style.textPx()), &device);
            probe.beginLayout();
            QTextLine probeLine = probe.createLine();
            // Far wider than any test text, so the probe never wraps.
            probeLine.setLineWidth(10000);
            probe.endLayout();
            // Below 0 takes off 1/64, giving a width just too narrow for the text.
            width = probeLine.naturalTextWidth() - (width < 0 ? 1.0 / 64 : 0);
        }
        LogLayoutCache cache;
        cache.setStyle(style);
        cache.setWidth(width);
        const LogRow* row = cache.row(0, line);
        QVERIFY(row);
        // A row has glyph runs unless its text is only spaces.
        QVERIFY(!row->glyphRuns().isEmpty() || text.trimmed().isEmpty());
        // hasLayout is false exactly for rows the data says are placed from shaped words.
        QCOMPARE(!row->hasLayout(), placed);

        // Both images have the same size, background, hints and origin, so any difference between
        // them is in how the text is drawn.
        auto paint = [&](bool fromRuns) {
            QImage image(qCeil(width) + 20, qCeil(row->height) + 10, QImage::Format_ARGB32_Premultiplied);
            image.fill(QColor(0x10, 0x14, 0x1E));
            QPainter p(&image);
            p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
            if (fromRuns)
                row->paintText(p, QPointF(4, 3));
            else
                row->layout()->draw(&p, QPointF(4, 3));
            return image;
        };
        const QImage fromRuns = paint(true);
        const QImage fromLayout = paint(false);
        const QTextLayout& layout = *row->layout();
        const QTextLine last = layout.lineAt(layout.lineCount() - 1);
        // The row is exactly as high as the bottom of its layout's last line.
        QCOMPARE(row->height, last.y() + last.height());
        // Link boxes cover each label's text, one box per text line, as the layout places it.
        for (const LogLinkArea& area : row->links) {
            QList<QRectF> boxes;
            for (int i = 0; i < layout.lineCount(); ++i) {
                const QTextLine l = layout.lineAt(i);
                // The link's character range clipped to this text line's range; an empty clip
                // means the link is not on this line.
                const int from = std::max(area.start, l.textStart());
                const int to = std::min(area.start + area.length, l.textStart() + l.textLength());
                if (from < to)
                    boxes.append(QRectF(QPointF(l.cursorToX(from), l.y()),
                                        QPointF(l.cursorToX(to), l.y() + l.height())));
            }
            QCOMPARE(area.boxes, boxes);
            QCOMPARE(area.baselines.size(), boxes.size());
            // The first baseline is the first line's top plus its ascent.
            QCOMPARE(area.baselines.first(), layout.lineAt(0).y() + layout.lineAt(0).ascent());
        }
        // White text must show somewhere, so the comparison below is not between two blank images.
        if (!text.trimmed().isEmpty())
            QVERIFY(showsColour(fromLayout, QColor(0xFF, 0xFF, 0xFF), 60));
        // Pixel for pixel, the glyph runs must paint what the layout draws.
        QCOMPARE(fromRuns, fromLayout);
    }

    // Many short rows of random words, colours, weights and operator pairs: every one is placed without a
    // layout and paints what the layout draws, with both families.
    void placedRowsPaintLikeTheLayoutOnRandomText() {
        const QStringList colours{"red",  "lred", "orange", "syel", "lgrn",
                                  "scyn", "lblu", "lprp",   "dgry", "dpnk"};
        const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJ0123456789.,;:!?'()[]{}"
                                                "-=+*/|&#$%^~_@\u00e9\u00fc");
        // A fixed seed, so every run makes the same 150 lines and a failure repeats.
        QRandomGenerator random(23);
        QWidget device;
        for (const QString& family : {QStringLiteral("JetBrains Mono"), kFamily}) {
            LogStyle style;
            style.family = family;
            style.device = &device;
            LogLayoutCache cache;
            cache.setStyle(style);
            cache.setWidth(600);
            std::vector<OutputLinePtr> lines;
            for (int i = 0; i < 150; ++i) {
                QString text;
                // One to eight words, each of one to six characters from the alphabet.
                const int words = 1 + random.bounded(8);
                for (int w = 0; w < words; ++w) {
                    QString word;
                    for (int c = 1 + random.bounded(6); c > 0; --c)
                        word += alphabet[random.bounded(alphabet.size())];
                    // Values 0 and 3 leave the word plain, 1 wraps it in a colour tag and 2 makes
                    // it ANSI bold in one of the colours 31 to 36.
                    const int look = random.bounded(4);
                    if (look == 1)
                        word =
                            QStringLiteral("<%1>%2</%1>").arg(colours[random.bounded(colours.size())], word);
                    else if (look == 2)
                        word =
                            ESC + "[1;3" + QString::number(1 + random.bounded(6)) + "m" + word + ESC + "[0m";
                    // Zero to two spaces after each word, so doubled and trailing spaces occur.
                    text += word + QString(random.bounded(3), u' ');
                }
                // About one line in five is a critical hit, drawn bold.
                lines.push_back(makeOutputLine(text, random.bounded(5) == 0 ? std::optional<QString>("crit")
                                                                            : std::nullopt));
                // Each line gets its own id, its index.
                const LogRow* row = cache.row(static_cast<quint64>(i), *lines.back());
                // Every one of these rows must be placed without a text layout; the failing text
                // is printed.
                QVERIFY2(!row->hasLayout(), qPrintable(text));
                QImage fromRuns(620, qCeil(row->height) + 6, QImage::Format_ARGB32_Premultiplied);
                fromRuns.fill(QColor(0x10, 0x14, 0x1E));
                // A copy of the filled background, so both images start the same.
                QImage fromLayout = fromRuns;
                {
                    QPainter p(&fromRuns);
                    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
                    row->paintText(p, QPointF(4, 3));
                }
                {
                    QPainter p(&fromLayout);
                    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
                    row->layout()->draw(&p, QPointF(4, 3));
                }
                // At 600 pixels even the longest random line, eight words of six characters and
                // two spaces, fits on one line.
                QCOMPARE(row->layout()->lineCount(), 1);
                QVERIFY2(fromRuns == fromLayout, qPrintable(family + ": " + text));
            }
        }
    }

    // The picture is a checkerboard of 8 by 8 pixel squares, gold on dark blue, so the gold can be
    // looked for in the screenshot later.
    void rendersRichLines() {
        QTemporaryDir dir;
        QImage art(96, 48, QImage::Format_ARGB32);
        art.fill(QColor(0x2A, 0x3A, 0x5A));
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 96; ++x)
                if ((x / 8 + y / 8) % 2 == 0)
                    art.setPixelColor(x, y, QColor(0xE0, 0xB0, 0x40));
        const QString artPath = dir.filePath("gate.png");
        QVERIFY(art.save(artPath));

        Batch batch;
        for (const QString& text :
             QStringList{"<dgry>[dusk]</dgry> You step into the <lgrn>Verdant Hollow</lgrn>.",
                         ESC + "[1;33mA goblin scout" + ESC + "[0m snarls at you, " + ESC + "[2mteeth bared" +
                             ESC + "[0m.",
                         "Exits: <cmd cmd=\"go north\"><scyn>north</scyn></cmd>, <cmd cmd=\"go "
                         "east\"><scyn>east</scyn></cmd>, "
                         "<cmd cmd=\"go down\"><scyn>down</scyn></cmd>",
                         "You see <item name=\"Rusty Sword\" uid=\"77\" loc=\"room\"><lblu>a rusty "
                         "sword</lblu></item> and "
                         "<item name=\"Oak Chest\" loc=\"room\"><sbrn>an oak chest</sbrn></item> here.",
                         " "})
            batch.append(BatchEntry::plain(text));
        batch.append(BatchEntry::combat(
            "You <red>CRITICALLY</red> slash the goblin for <syel>31</syel> damage!", "crit"));
        batch.append(
            BatchEntry::combat("The goblin nicks you for " + ESC + "[31m4" + ESC + "[0m damage.", "hit"));
        batch.append(
            BatchEntry::plain("<lprp>Mira</lprp> whispers, \"<dark green>Watch the ridge.</dark green>\""));
        // Three picture lines: one whose file is found, one whose file is not, and one whose path
        // climbs out.
        batch.append(BatchEntry::plain(R"(__IMAGE__ {"file":"gate.png","title":"The Hollow Gate","w":192})"));
        batch.append(BatchEntry::plain(R"(__IMAGE__ {"file":"lost.png"})"));
        batch.append(BatchEntry::plain(R"(__IMAGE__ {"file":"../../etc/passwd"})"));
        batch.append(BatchEntry::plain(
            ESC + "[1mBold" + ESC +
            "[0m, <b>literal tags</b>, <lred>light red</lred>, "
            "<dred>dark red</dred>, <sorg>orange</sorg>, <dpnk>pink</dpnk>, <lgry>grey</lgry>."));
        m_buffer.appendBatch(batch);

        m_host = std::make_unique<QWidget>();
        m_host->setStyleSheet("background: #171b26;");
        auto* layout = new QVBoxLayout(m_host.get());
        layout->setContentsMargins(10, 10, 10, 10);
        m_view = new LogView(m_host.get());
        m_view->setTextStyle(QStringLiteral("JetBrains Mono"), 13, 1.0);
        m_view->setTitle(QStringLiteral("Main"));
        QStringList asked;
        // Records every path asked for; only the gate picture resolves, the rest are missing.
        m_view->setImageFileResolver([&](const QString& path) {
            asked << path;
            return path == QLatin1String("assets/images/gate.png") ? artPath : QString();
        });
        m_view->setBuffer(&m_buffer);
        layout->addWidget(m_view);
        m_host->resize(620, 470);
        m_host->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));

        // Every line fits, so the first one is on screen.
        QVERIFY(rowCentre(*m_view, 0) >= 0);
        // The climbing path is refused before any file is looked for.
        QVERIFY(!asked.contains("assets/images/../../etc/passwd"));
        // The file name from the payload is asked for with "assets/images/" in front.
        QVERIFY(asked.contains("assets/images/gate.png"));
        // The spacer is 1.25 lines of 13 pixels high.
        int spacerRows = 0;
        for (int y = 0; y < m_view->height(); ++y)
            spacerRows += m_view->lineIndexAt(QPoint(5, y)) == 4 ? 1 : 0;
        // Index 4 is the lone space; 1.25 lines of 13 pixels is 16.25, so it covers 16 pixel rows,
        // give or take one.
        QVERIFY2(qAbs(spacerRows - 16) <= 1, qPrintable(QString::number(spacerRows)));

        // Point at the "north" link to show how a link lights up.
        const int exitsRow = rowCentre(*m_view, 2);
        // Hovers along the exits row two pixels at a time and stops at the first point where the
        // hand cursor shows, which is on the first link, "north".
        for (int x = 0; x < m_view->width(); x += 2) {
            hoverAt(m_view, QPoint(x, exitsRow));
            if (m_view->cursor().shape() == Qt::PointingHandCursor)
                break;
        }
        QCOMPARE(m_view->cursor().shape(), Qt::PointingHandCursor);
        // The picture comes from its worker and is drawn once decoded.
        QTRY_VERIFY_WITH_TIMEOUT(showsColour(m_host->grab().toImage(), QColor(0xE0, 0xB0, 0x40), 4), 10000);
        const QImage shot = m_host->grab().toImage();
        QVERIFY(test::keepSnapshot(shot, QStringLiteral("log_view_rich.png")));

        // The same check as showsColour, on the one screenshot kept above.
        const auto has = [&](QColor want, int tolerance) {
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x) {
                    const QColor c = shot.pixelColor(x, y);
                    if (qAbs(c.red() - want.red()) <= tolerance &&
                        qAbs(c.green() - want.green()) <= tolerance &&
                        qAbs(c.blue() - want.blue()) <= tolerance)
                        return true;
                }
            return false;
        };
        QVERIFY(has(QColor(0x00E1FF), 30));        // cyan exits
        QVERIFY(has(QColor(0xF4453B), 30));        // red tag
        QVERIFY(has(QColor(0xFFFF00), 30));        // yellow code
        QVERIFY(has(QColor(0xE0, 0xB0, 0x40), 4)); // the picture
        // The notices drawn for the missing picture and for the climbing path.
        QVERIFY(has(QColor(0xFF5252), 20));        // the missing-picture notices
    }

    void imageRows_data() {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QString>("file");   // what the resolver finds: "", "good", "broken"
        QTest::addColumn<QString>("notice"); // empty when the picture is shown
        QTest::addColumn<QSizeF>("picture");

        // As the notices show, a plain file name gets "assets/images/" in front, while a path
        // already starting with "assets/" is kept as written.
        QTest::newRow("missing") << R"({"file":"boss.png"})"
                                 << ""
                                 << "[Missing image asset: assets/images/boss.png]" << QSizeF(0, 0);
        QTest::newRow("broken file") << R"({"file":"boss.png"})"
                                     << "broken"
                                     << "[Missing image file: assets/images/boss.png]" << QSizeF(0, 0);
        // The resolver would find a good file, yet the row shows the notice, because the path is
        // refused before it is looked up.
        QTest::newRow("climbing path never read")
            << R"({"file":"assets/../../boss.png"})"
            << "good"
            << "[Missing image asset: assets/../../boss.png]" << QSizeF(0, 0);
        QTest::newRow("drive letter never read")
            << R"({"file":"C:/Windows/win.ini"})"
            << "good"
            << "[Missing image asset: assets/images/C:/Windows/win.ini]" << QSizeF(0, 0);
        QTest::newRow("climbing after an empty segment")
            << R"({"file":"assets//etc/../../passwd"})"
            << "good"
            << "[Missing image asset: assets//etc/../../passwd]" << QSizeF(0, 0);
        QTest::newRow("natural size") << R"({"file":"boss.png"})"
                                      << "good"
                                      << "" << QSizeF(64, 32);
        // A width given as the string "128" is taken as a number: 128 wide, and 64 high to keep
        // the 2 to 1 aspect of the 64 by 32 file.
        QTest::newRow("width given") << R"({"file":"boss.png","w":"128"})"
                                     << "good"
                                     << "" << QSizeF(128, 64);
        QTest::newRow("height given") << R"({"file":"boss.png","h":16})"
                                      << "good"
                                      << "" << QSizeF(32, 16);
        // The box is 100 by 100, but the 2 to 1 picture fills it only across: 100 by 50.
        QTest::newRow("box keeps aspect") << R"({"file":"boss.png","w":100,"h":100})"
                                          << "good"
                                          << "" << QSizeF(100, 50);
        // 1000 wide is cut to the row's width of 300, and the height follows: 300 by 150.
        QTest::newRow("never wider than the row") << R"({"file":"boss.png","w":1000})"
                                                  << "good"
                                                  << "" << QSizeF(300, 150);
    }

    void imageRows() {
        QFETCH(QString, payload);
        QFETCH(QString, file);
        QFETCH(QString, notice);
        QFETCH(QSizeF, picture);

        QTemporaryDir dir;
        const QString good = writePng(dir, "good.png", QSize(64, 32), Qt::red);
        const QString broken = dir.filePath("broken.png");
        // A file that exists but is no picture: the row reports it with its own notice.
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
        f.close();

        QStringList asked;
        const ImageFileResolver resolver = [&](const QString& path) {
            asked << path;
            return file == "good" ? good : file == "broken" ? broken : QString();
        };
        QWidget device;
        LogStyle style;
        style.family = kFamily;
        style.device = &device;
        const auto line = makeOutputLine("__IMAGE__ " + payload);
        QVERIFY(line->isImage);
        LogPictureCache pictures;
        pictures.setResolver(resolver);
        // A row 300 pixels wide reading from the cache. If the picture is still loading, a new row
        // is built once the cache reports it ready, to pick up the decoded picture.
        auto row = std::make_unique<LogImageRow>(*line, style, 300, pictures);
        if (row->isLoading()) {
            QVERIFY(row->notice().isEmpty());
            QVERIFY(row->pictureRect().isEmpty());
            QSignalSpy ready(&pictures, &LogPictureCache::pictureReady);
            QVERIFY(ready.wait(10000));
            row = std::make_unique<LogImageRow>(*line, style, 300, pictures);
        }
        QVERIFY(!row->isLoading());
        QCOMPARE(row->notice(), notice);
        QCOMPARE(row->pictureRect().size(), picture);
        // For any path refused as unsafe the resolver was never called.
        if (!isSafeImageAssetPath(*line->imagePath))
            QVERIFY(asked.isEmpty());
        // Room above and below the picture or notice.
        QVERIFY(row->height() >= 16 + (picture.isEmpty() ? 10 : picture.height()));
    }

    // A picture's title and the notice in its place are cut at their caps before they are laid out,
    // and the row stays a few lines high.
    void hugeTitlesAndNoticesAreCut() {
        QWidget device;
        LogStyle style;
        style.family = kFamily;
        style.device = &device;
        OutputLine line;
        line.isImage = true;
        // A path of some five thousand characters, so the notice that names it is long as well.
        line.imagePath = "assets/images/" + QString(5000, u'p') + ".png";
        // About two megabytes of title: the nineteen character phrase repeated 2097152 / 19 =
        // 110376 times.
        line.imageTitle = QStringLiteral("The Hall of Echoes ").repeated(2 * 1024 * 1024 / 19);
        LogPictureCache pictures;
        // The resolver finds nothing, so the row knows at once that the picture is missing and
        // never loads.
        pictures.setResolver([](const QString&) { return QString(); });
        const LogImageRow row(line, style, 300, pictures);
        QVERIFY(!row.isLoading());
        // Cut to kMaxTitleChars and one ellipsis added.
        QCOMPARE(row.title().size(), LogImageRow::kMaxTitleChars + 1);
        QVERIFY(row.title().startsWith(QStringLiteral("The Hall of Echoes The Hall")));
        QVERIFY(row.title().endsWith(QChar(0x2026)));
        QCOMPARE(row.notice().size(), LogImageRow::kMaxNoticeChars + 1);
        QVERIFY(row.notice().startsWith(QStringLiteral("[Missing image asset: assets/images/ppp")));
        QVERIFY(row.notice().endsWith(QChar(0x2026)));
        // Two cut paragraphs of a thousand characters wrap to some tens of lines at this width.
        QVERIFY2(row.height() < 200 * QFontMetricsF(style.font(style.textPx())).height(),
                 qPrintable(QString::number(row.height())));
    }

    // The same from the wire: a picture line with a huge title keeps its picture and a cut title.
    void drawsAPictureUnderAHugeTitle() {
        QTemporaryDir dir;
        const QString good = writePng(dir, "good.png", QSize(64, 32), QColor(0, 200, 0));
        // 600 repeats of the phrase: 11400 characters of title.
        const QString title = QStringLiteral("The Hall of Echoes ").repeated(600);
        m_buffer.appendTexts(
            {"before",
             QStringLiteral("__IMAGE__ {\"file\":\"hall.png\",\"w\":128,\"title\":\"") + title + "\"}",
             "after"});
        QVERIFY(m_buffer.lines()[1]->isImage);
        // The buffer already holds the cut title, so the cut is made when the line is made, before
        // the view sees it.
        QCOMPARE(m_buffer.lines()[1]->imageTitle->size(), LogImageRow::kMaxTitleChars + 1);
        // A taller view than usual, so the row with its wrapped title and the picture fit with the
        // lines around it.
        showView(QSize(420, 700));
        // The resolver is set after the view is shown: the view has to take up the new resolver
        // and load the picture then.
        m_view->setImageFileResolver([&](const QString&) { return good; });
        QTRY_VERIFY_WITH_TIMEOUT(showsColour(m_view->grab().toImage(), QColor(0, 200, 0), 20), 10000);
        test::keepSnapshot(m_view->grab().toImage(), QStringLiteral("log_view_huge_title.png"));
        QCOMPARE(lineTextAt(*m_view, m_buffer, QPoint(5, m_view->height() - 2)), QStringLiteral("after"));
    }

    void drawsPicturesAndTitles() {
        QTemporaryDir dir;
        const QString good = writePng(dir, "good.png", QSize(64, 32), QColor(0, 200, 0));
        m_buffer.appendTexts({"before", R"(__IMAGE__ {"file":"boss.png","title":"A Boss","w":128})",
                              R"(__IMAGE__ {"file":"gone.png"})", "after"});
        showView();
        m_view->setImageFileResolver(
            [&](const QString& path) { return path.endsWith("boss.png") ? good : QString(); });
        // The title drawn at the top of the panel, checked at the end.
        m_view->setTitle("Combat");
        QTRY_VERIFY_WITH_TIMEOUT(showsColour(m_view->grab().toImage(), QColor(0, 200, 0), 20), 10000);
        const QImage shot = m_view->grab().toImage();
        test::keepSnapshot(shot, QStringLiteral("log_view_images.png"));
        // Somewhere a green picture pixel and a red notice pixel are drawn.
        bool green = false;
        bool red = false;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                // Green means a picture pixel, red a notice pixel, each by wide thresholds rather
                // than an exact colour.
                green |= c.green() > 180 && c.red() < 40 && c.blue() < 40;
                red |= c.red() > 200 && c.green() < 120 && c.blue() < 120;
            }
        }
        QVERIFY(green);
        QVERIFY(red);
        QCOMPARE(lineTextAt(*m_view, m_buffer, QPoint(5, m_view->height() - 2)), QStringLiteral("after"));
        // The title takes the top of the panel.
        QCOMPARE(m_view->lineIndexAt(QPoint(5, 2)), -1);
    }
};

// Creates the application and runs each private slot in order, with init before and cleanup after
// every test.
QTEST_MAIN(LogViewTest)
#include "log_view_test.moc"
