#include "main_windows/mud_home_page.h"

#include "input/command_line.h"
#include "output/log_view.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace quenlor {

namespace {
constexpr int kMargin = 16;
constexpr int kGap = 12;
constexpr int kPadding = 10;
constexpr int kCommandHeight = 40;
const QColor kPanelFill = QColor::fromRgba(0xB010141E);
const QColor kPanelBorder = QColor(255, 255, 255, 61);
} // namespace

MudHomePage::MudHomePage(platform::PreferenceStore& store, platform::AudioPlayerFactory* audio, QWidget* parent)
    : QWidget(parent), m_state(new MudHomePageState(store, audio, m_clock, this)), m_mainView(new LogView(this)),
      m_commView(new LogView(this)), m_combatView(new LogView(this)), m_commandLine(new CommandLine(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    m_mainView->setBuffer(&m_state->buffers().main);
    m_commView->setBuffer(&m_state->buffers().comm);
    m_combatView->setBuffer(&m_state->buffers().combat);
    m_commView->setTitle(QStringLiteral("Communication"));
    m_combatView->setTitle(QStringLiteral("Combat"));
    m_commandLine->setPlaceholderText(QStringLiteral("Type a command and press Enter"));

    connect(m_commandLine, &CommandLine::submitted, this, [this](const QString& text) { m_state->sendCommand(text); });
    connect(m_commandLine, &CommandLine::historyRequested, this, [this](bool older) { m_state->cycleHistory(older); });
    connect(m_state, &MudHomePageState::rebuildRequested, this, &MudHomePage::rebuild);

    // A press anywhere on the screen restarts the focus keeper.
    qApp->installEventFilter(this);
    m_state->attachView(this);
    rebuild();
}

MudHomePage::~MudHomePage() {
    qApp->removeEventFilter(this);
    m_state->end();
}

void MudHomePage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_state->start();
}

bool MudHomePage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && (w == this || isAncestorOf(w)))
            m_state->restartCommandRefocusTimer();
    }
    return QWidget::eventFilter(watched, event);
}

void MudHomePage::rebuild() {
    const UserSettings& s = m_state->settings();
    const bool showCombat = !s.combineMainCombat;
    for (LogView* v : {m_mainView, m_commView, m_combatView}) {
        v->setTextStyle(s.selectedFont, s.fontSize, s.uiScale);
        v->refresh();
    }
    if (m_combatView->isVisible() != showCombat) {
        m_combatView->setVisible(showCombat);
        layoutPanels();
        update();
    }
}

QList<QRect> MudHomePage::panelCards() const {
    const QRect area = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin - kCommandHeight - kGap);
    const int sideWidth = qBound(260, area.width() * 3 / 10, 520);
    const QRect mainCard(area.left(), area.top(), area.width() - sideWidth - kGap, area.height());
    const QRect side(mainCard.right() + 1 + kGap, area.top(), sideWidth, area.height());
    QList<QRect> cards{mainCard};
    if (!m_state->settings().combineMainCombat) {
        const int half = (side.height() - kGap) / 2;
        cards << QRect(side.left(), side.top(), side.width(), half)
              << QRect(side.left(), side.top() + half + kGap, side.width(), side.height() - half - kGap);
    } else {
        cards << side;
    }
    return cards;
}

void MudHomePage::layoutPanels() {
    const QList<QRect> cards = panelCards();
    const QMargins pad(kPadding, kPadding, kPadding, kPadding);
    m_mainView->setGeometry(cards[0].marginsRemoved(pad));
    m_commView->setGeometry(cards[1].marginsRemoved(pad));
    if (cards.size() > 2)
        m_combatView->setGeometry(cards[2].marginsRemoved(pad));
    m_combatView->setVisible(cards.size() > 2);
    m_commandLine->setGeometry(kMargin, height() - kMargin - kCommandHeight, width() - 2 * kMargin, kCommandHeight);
}

void MudHomePage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutPanels();
}

void MudHomePage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double radius = 16.0 * m_state->settings().uiScale;
    for (const QRect& card : panelCards()) {
        QPainterPath path;
        path.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        p.fillPath(path, kPanelFill);
        p.setPen(QPen(kPanelBorder, 1));
        p.drawPath(path);
    }
}

void MudHomePage::focusCommandLine() { m_commandLine->setFocus(Qt::OtherFocusReason); }
bool MudHomePage::commandLineHasFocus() const { return m_commandLine->hasFocus(); }
void MudHomePage::clearCommandLine() { m_commandLine->clear(); }
void MudHomePage::setCommandLineText(const QString& text) {
    m_commandLine->setText(text);
    m_commandLine->setCursorPosition(static_cast<int>(text.size()));
}
void MudHomePage::setCommandLinePasswordMode(bool on) { m_commandLine->setPasswordMode(on); }

} // namespace quenlor
