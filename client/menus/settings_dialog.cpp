/*
 * Builds the tabbed Menu dialog: a tab strip drives a stacked widget of five pages, each wrapped
 * in a transparent scroll area. Audio, font size and UI scale edits go into the working copy
 * m_copy and emit workingCopyChanged. Save hands that copy out through saved, while Close and the
 * cross drop it. Fullscreen, separate combat output and session logging do not write to m_copy:
 * each keeps its own field and emits its own signal at once, and the owner can push new values
 * back through setters that block echo signals. The remaining buttons only emit requests.
 * syncLabels keeps the value labels in step with m_copy, and layoutCard fits the card to the
 * window.
 */
#include "menus/settings_dialog.h"

#include "menus/confirm_dialog.h"
#include "menus/dialog_buttons.h"
#include "menus/dialog_inputs.h"
#include "menus/external_links.h"
#include "menus/menu_look.h"
#include "menus/tab_strip.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <cmath>

namespace quenlor {

namespace {

// Text colour for shortcut descriptions and info-box lines, written as a QRgb.
constexpr QRgb kSoftText = 0xFFD5DAE4;

// A faint rounded box that groups a few lines.
class InfoBox : public QWidget {
  public:
    InfoBox(double s, QWidget* parent = nullptr) : QWidget(parent), m_s(s) {
        setAttribute(Qt::WA_TranslucentBackground);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The half-pixel inset puts the 1-pixel antialiased outline on whole pixels, so it is not
        // clipped at the widget edge.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12 * m_s, 12 * m_s);
        p.fillPath(path, QColor(255, 255, 255, 12));
        p.setPen(QPen(QColor(255, 255, 255, 34), 1));
        p.drawPath(path);
    }

  private:
    double m_s;
};

// A key cap: the key's name in a small raised box.
class KeyCap : public QWidget {
  public:
    KeyCap(const QString& key, double s, QWidget* parent = nullptr) : QWidget(parent), m_key(key), m_s(s) {
        const QFontMetricsF fm(font());
        // The cap is at least 48 x scale wide, or else the key text plus 18 x scale of padding,
        // and always 26 x scale high. At scale 1, a key 40 wide gives max(48, 58) = 58.
        setFixedSize(qCeil(std::max(48 * s, fm.horizontalAdvance(key) + 18 * s)), qCeil(26 * s));
    }
    // Shadows QWidget::font, so the constructor measures with the same font that paintEvent uses.
    QFont font() const { return menu_look::font(12 * m_s, QFont::Bold); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The bottom is pulled in by 2.5, leaving room for the shadow drawn 2 pixels lower.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -2.5);
        QPainterPath base;
        // The dark copy is drawn first, 2 pixels down, so the cap above it looks raised.
        base.addRoundedRect(r.translated(0, 2), 6 * m_s, 6 * m_s);
        p.fillPath(base, QColor(0, 0, 0, 110));
        QPainterPath cap;
        cap.addRoundedRect(r, 6 * m_s, 6 * m_s);
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, QColor(0x34, 0x3C, 0x4E));
        g.setColorAt(1, QColor(0x22, 0x28, 0x36));
        p.fillPath(cap, g);
        p.setPen(QPen(menu_look::gold(150), 1));
        p.drawPath(cap);
        p.setFont(font());
        p.setPen(menu_look::gold());
        p.drawText(r, Qt::AlignCenter, m_key);
    }

  private:
    QString m_key;
    double m_s;
};

// A thin line across the page.
class Divider : public QWidget {
  public:
    explicit Divider(double s, QWidget* parent = nullptr) : QWidget(parent) {
        setFixedHeight(qCeil(17 * s));
        setAttribute(Qt::WA_TranslucentBackground);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The gradient is clear at both ends and brightest in the middle, so the line fades out
        // toward the sides.
        QLinearGradient g(0, 0, width(), 0);
        g.setColorAt(0, QColor(255, 255, 255, 0));
        g.setColorAt(0.5, QColor(255, 255, 255, 60));
        g.setColorAt(1, QColor(255, 255, 255, 0));
        p.fillRect(QRectF(0, height() / 2.0, width(), 1), g);
    }
};

// Turns a 0–1 fraction into a rounded whole percent without a sign: 0.5 gives "50" and 0.333 gives
// "33".
QString percent(double v) {
    return QString::number(static_cast<int>(std::lround(v * 100)));
}

} // namespace

// The working copy starts from the saved settings. The three toggle states are held in plain
// fields, because they apply at once and are not part of what Save hands out.
SettingsDialog::SettingsDialog(QWidget* host, const UserSettings& settings,
                               const QString& selectedEnvironment, double uiScale)
    : DialogLayer(host, uiScale, 140, menu_look::kDialogBlurSigma),
      m_copy(SettingsWorkingCopy::from(settings)), m_fullscreenOn(settings.fullscreen),
      m_combine(settings.combineMainCombat), m_logSessionsOn(settings.logSessions), m_environment(selectedEnvironment) {
    setObjectName(QStringLiteral("settingsDialog"));
    const double s = this->uiScale();

    // The column holds the title row, tabs, pages and buttons in that order. layoutCard measures
    // it to size the pages.
    m_cardColumn = new QVBoxLayout(card());
    m_cardColumn->setContentsMargins(qRound(24 * s), qRound(16 * s), qRound(24 * s), qRound(18 * s));
    m_cardColumn->setSpacing(0);

    auto* titleRow = new QHBoxLayout();
    auto* title = label(QStringLiteral("Menu"), 20 * s, QFont::Bold, menu_look::kText);
    title->setObjectName(QStringLiteral("dialogTitle"));
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    m_cross = new CloseCross(s);
    m_cross->setObjectName(QStringLiteral("closeCross"));
    titleRow->addWidget(m_cross);
    m_cardColumn->addLayout(titleRow);
    m_cardColumn->addSpacing(qRound(8 * s));

    // Tab order must match the order the pages are added below, since currentChanged's index is
    // used directly as the stacked widget's index.
    m_tabs = new TabStrip({QStringLiteral("Settings"), QStringLiteral("Shortcuts"), QStringLiteral("Audio"),
                           QStringLiteral("UI"), QStringLiteral("Servers")},
                          s);
    m_tabs->setObjectName(QStringLiteral("settingsTabs"));
    m_cardColumn->addWidget(m_tabs);
    m_cardColumn->addSpacing(qRound(10 * s));

    m_pages = new QStackedWidget();
    m_pages->setAttribute(Qt::WA_TranslucentBackground);
    // Each page goes into its own scroll area. page() and pageScroller() depend on this wrapping.
    m_pages->addWidget(wrapPage(buildSettingsPage()));
    m_pages->addWidget(wrapPage(buildShortcutsPage()));
    m_pages->addWidget(wrapPage(buildAudioPage()));
    m_pages->addWidget(wrapPage(buildUiPage()));
    m_pages->addWidget(wrapPage(buildServersPage()));
    m_cardColumn->addWidget(m_pages);
    m_cardColumn->addSpacing(qRound(14 * s));
    connect(m_tabs, &TabStrip::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(qRound(10 * s));
    buttons->addStretch(1);
    m_close = new PillButton(QStringLiteral("Close"), s);
    m_close->setObjectName(QStringLiteral("closeButton"));
    m_save = new PillButton(QStringLiteral("Save"), s, PillButton::Kind::Primary);
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_close->setMinimumWidth(qRound(110 * s));
    m_save->setMinimumWidth(qRound(110 * s));
    buttons->addWidget(m_close);
    buttons->addWidget(m_save);
    m_cardColumn->addLayout(buttons);

    // The cross and Close both close without emitting saved, so the working copy is dropped.
    connect(m_cross, &QAbstractButton::clicked, this, [this] { closeLayer(); });
    connect(m_close, &QAbstractButton::clicked, this, [this] { closeLayer(); });
    connect(m_save, &QAbstractButton::clicked, this, &SettingsDialog::save);
    // Each slider gets its start step before its handler is connected, so no handler fills the
    // value labels. This call fills them.
    syncLabels();
}

QWidget* SettingsDialog::initialFocus() {
    return m_tabs;
}

int SettingsDialog::currentTab() const {
    return m_tabs->currentIndex();
}

void SettingsDialog::setCurrentTab(int tab) {
    m_tabs->setCurrentIndex(tab);
}

// Returns the scroll area's widget, which is the centring holder from wrapPage, not the built page
// itself. It gives null for an index with no page.
QWidget* SettingsDialog::page(int tab) const {
    QScrollArea* area = pageScroller(tab);
    return area ? area->widget() : nullptr;
}

QScrollArea* SettingsDialog::pageScroller(int tab) const {
    return qobject_cast<QScrollArea*>(m_pages->widget(tab));
}

void SettingsDialog::save() {
    // The copy is taken before closeLayer. saved is emitted after the dialog is hidden and closed
    // has been reported; deletion is only scheduled, so the copy stays valid.
    const SettingsWorkingCopy copy = m_copy;
    closeLayer();
    emit saved(copy);
}

// Used by the owner to push state in. The switch is changed only if it differs, with its signals
// blocked, so fullscreenChanged is not echoed back.
void SettingsDialog::setFullscreen(bool on) {
    m_fullscreenOn = on;
    if (m_fullscreen && m_fullscreen->isChecked() != on) {
        const QSignalBlocker block(m_fullscreen);
        m_fullscreen->setChecked(on);
    }
}

void SettingsDialog::setCombineMainCombat(bool combine) {
    m_combine = combine;
    // The switch shows "separate", the opposite of combine, so it is compared against and set to
    // !combine.
    if (m_separateCombat && m_separateCombat->isChecked() != !combine) {
        const QSignalBlocker block(m_separateCombat);
        m_separateCombat->setChecked(!combine);
    }
}

// Only the stored id and the Servers page label change. Nothing is emitted.
void SettingsDialog::setSelectedEnvironment(const QString& id) {
    m_environment = id;
    if (m_currentServer)
        m_currentServer->setText(QStringLiteral("Current: ") + id);
}

void SettingsDialog::setLogSessions(bool on) {
    m_logSessionsOn = on;
    if (m_logSessions && m_logSessions->isChecked() != on) {
        const QSignalBlocker block(m_logSessions);
        m_logSessions->setChecked(on);
    }
}

// Installs or replaces the voice block on the Audio page. Passing the section already shown does
// nothing, which also keeps it from being deleted. The old section is removed and deleted later.
// Null just removes it. The divider is shown only while a section is present.
void SettingsDialog::setVoiceSection(QWidget* section) {
    if (m_voiceSection == section)
        return;
    if (m_voiceSection) {
        m_voiceSlot->removeWidget(m_voiceSection);
        m_voiceSection->deleteLater();
    }
    m_voiceSection = section;
    if (section)
        m_voiceSlot->addWidget(section);
    m_voiceDivider->setVisible(section != nullptr);
}

QWidget* SettingsDialog::wrapPage(QWidget* content) {
    const double s = uiScale();
    // widgetResizable makes the holder follow the viewport width, and horizontal scrolling is off,
    // so pages only scroll vertically.
    auto* area = new QScrollArea();
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setAttribute(Qt::WA_TranslucentBackground);
    area->viewport()->setAutoFillBackground(false);
    // %1 is the bar width (10 x scale) and %2 the handle radius (3 x scale). The arrow buttons get
    // zero height, so only the handle shows.
    area->setStyleSheet(
        QStringLiteral("QScrollArea { background: transparent; }"
                       "QScrollBar:vertical { background: transparent; width: %1px; margin: 2px; }"
                       "QScrollBar::handle:vertical { background: rgba(255,255,255,70);"
                       " border-radius: %2px; min-height: 28px; }"
                       "QScrollBar::handle:vertical:hover { background: rgba(224,195,130,150); }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical"
                       " { background: none; }")
            .arg(qRound(10 * s))
            .arg(qRound(3 * s)));
    auto* holder = new QWidget();
    holder->setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(holder);
    // The 12 x scale right margin keeps the content clear of the 10 x scale scroll bar.
    row->setContentsMargins(0, 0, qRound(12 * s), 0);
    row->addStretch(1);
    content->setMaximumWidth(qRound(kMaxContentWidth * s));
    content->setAttribute(Qt::WA_TranslucentBackground);
    // With stretches of 1, 100 and 1, the content takes nearly all spare width up to its cap, and
    // the leftover splits evenly so it stays centred.
    row->addWidget(content, 100);
    row->addStretch(1);
    area->setWidget(holder);
    // The scroll area fills its page with the window colour by default; the page must show the card's
    // glass instead, or what lies under the dialog would show through it.
    holder->setAutoFillBackground(false);
    return area;
}

QLabel* SettingsDialog::heading(const QString& text) {
    const double s = uiScale();
    auto* l = label(text, 15 * s, QFont::Bold, menu_look::kGold);
    l->setContentsMargins(0, qRound(4 * s), 0, qRound(4 * s));
    return l;
}

// Builds a labelled row. Controls with an Expanding policy get the spare width. Other controls
// stay at the left, pushed there by a trailing stretch.
QWidget* SettingsDialog::settingRow(const QString& text, QWidget* control, QWidget* trailing) {
    const double s = uiScale();
    auto* row = new QWidget();
    row->setAttribute(Qt::WA_TranslucentBackground);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, qRound(6 * s), 0, qRound(6 * s));
    h->setSpacing(qRound(12 * s));
    auto* name = label(text, 14 * s, QFont::DemiBold, menu_look::kText);
    // One column for every label, as wide as the longest, so the controls line up.
    const QFontMetricsF fm(name->font());
    // Width is the larger of 150 x scale and the width of "Separate Combat Output:" plus 8 x
    // scale. That string is measured whatever this row's own label is.
    name->setFixedWidth(
        qCeil(std::max(150 * s, fm.horizontalAdvance(QStringLiteral("Separate Combat Output:")) + 8 * s)));
    h->addWidget(name);
    const bool stretches = control->sizePolicy().horizontalPolicy() == QSizePolicy::Expanding;
    h->addWidget(control, stretches ? 1 : 0);
    if (trailing) {
        // The trailing widget gets a minimum width of 44 x scale, so value labels and units line
        // up across rows.
        trailing->setMinimumWidth(qRound(44 * s));
        h->addWidget(trailing);
    }
    if (!stretches)
        h->addStretch(1);
    return row;
}

QWidget* SettingsDialog::banner() {
    // Makes a new banner on each call, because a widget can sit on only one page.
    auto* b = new BannerButton(uiScale());
    b->setObjectName(QStringLiteral("wishlistBanner"));
    connect(b, &QAbstractButton::clicked, this, [this] { emit linkRequested(ExternalLink::SteamWishlist); });
    return b;
}

QWidget* SettingsDialog::buildSettingsPage() {
    const double s = uiScale();
    auto* page = new QWidget();
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(qRound(8 * s));

    col->addWidget(heading(QStringLiteral("Actions")));
    auto* reconnect = new PillButton(QStringLiteral("Reconnect"), s);
    reconnect->setObjectName(QStringLiteral("reconnectButton"));
    reconnect->setIcon(PillButton::Icon::Reconnect);
    auto* quit = new PillButton(QStringLiteral("Quit Game"), s, PillButton::Kind::Danger);
    quit->setObjectName(QStringLiteral("quitButton"));
    quit->setIcon(PillButton::Icon::Quit);
    col->addWidget(reconnect);
    col->addWidget(quit);
    // Reconnect closes the dialog before emitting. Quit emits and leaves the dialog open.
    connect(reconnect, &QAbstractButton::clicked, this, [this] {
        closeLayer();
        emit reconnectRequested();
    });
    connect(quit, &QAbstractButton::clicked, this, [this] { emit quitRequested(); });

    col->addSpacing(qRound(8 * s));
    col->addWidget(heading(QStringLiteral("Links")));
    struct Link {
        LinkRow::Icon icon;
        const char* title;
        QString subtitle;
        ExternalLink link;
        const char* name;
    };
    // Discord shows a fixed subtitle. The other links show the address from ExternalLinks.
    const Link links[] = {
        {LinkRow::Icon::Globe, "Website", ExternalLinks::addressOf(ExternalLink::Website),
         ExternalLink::Website, "websiteLink"},
        {LinkRow::Icon::Discord, "Discord", QStringLiteral("Server channel"), ExternalLink::Discord,
         "discordLink"},
        {LinkRow::Icon::YouTube, "YouTube", ExternalLinks::addressOf(ExternalLink::YouTube),
         ExternalLink::YouTube, "youtubeLink"},
    };
    for (const Link& l : links) {
        auto* row = new LinkRow(l.icon, QString::fromLatin1(l.title), l.subtitle, s);
        row->setObjectName(QString::fromLatin1(l.name));
        // The enum is copied so each lambda keeps its own link.
        const ExternalLink which = l.link;
        connect(row, &QAbstractButton::clicked, this, [this, which] { emit linkRequested(which); });
        col->addWidget(row);
    }
    col->addWidget(banner());
    col->addStretch(1);
    return page;
}

QWidget* SettingsDialog::buildShortcutsPage() {
    const double s = uiScale();
    auto* page = new QWidget();
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(qRound(8 * s));
    col->addWidget(heading(QStringLiteral("Preset Shortcuts")));

    auto* boxes = new QHBoxLayout();
    boxes->setSpacing(qRound(14 * s));
    auto* list = new InfoBox(s);
    list->setObjectName(QStringLiteral("shortcutList"));
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(qRound(14 * s), qRound(12 * s), qRound(14 * s), qRound(12 * s));
    rows->setSpacing(qRound(6 * s));
    const std::pair<const char*, const char*> shortcuts[] = {
        {"Tab", "Map"},
        {"Esc", "Menu / Settings"},
        {"F8", "Return to portal"},
        {"F1", "Heal"},
        {"F2", "Mana"},
        {"F3", "Inventory"},
        {"F4", "Backpack"},
        {"F5", "Score"},
        {"F6", "Skills"},
        {"F12", "Look"},
        {"Ctrl+F", "Find in the output"},
        {"Ctrl+R", "Search command history"},
    };
    // One width for every cap, so the actions line up.
    int capWidth = 0;
    // Each key is measured with a temporary cap, and every cap then takes the widest width.
    for (const auto& shortcut : shortcuts)
        capWidth = std::max(capWidth, KeyCap(QString::fromLatin1(shortcut.first), s).width());
    for (const auto& [key, action] : shortcuts) {
        auto* line = new QHBoxLayout();
        line->setSpacing(qRound(10 * s));
        auto* cap = new KeyCap(QString::fromLatin1(key), s);
        cap->setFixedWidth(capWidth);
        line->addWidget(cap);
        auto* what =
            label(QStringLiteral("→ ") + QString::fromUtf8(action), 13 * s, QFont::Normal, kSoftText);
        // The object name is the key with '+' removed: "Ctrl+F" becomes "shortcut_CtrlF".
        what->setObjectName(QStringLiteral("shortcut_") + QString::fromLatin1(key).remove(u'+'));
        line->addWidget(what, 1);
        rows->addLayout(line);
    }
    boxes->addWidget(list, 1);

    auto* side = new QVBoxLayout();
    side->setSpacing(qRound(14 * s));
    // Captures s by reference, so it must only be called while this function runs.
    auto makeBox = [&](const QString& title, const QStringList& lines) {
        auto* box = new InfoBox(s);
        auto* v = new QVBoxLayout(box);
        v->setContentsMargins(qRound(14 * s), qRound(12 * s), qRound(14 * s), qRound(12 * s));
        v->setSpacing(qRound(8 * s));
        v->addWidget(label(title, 14 * s, QFont::Bold, menu_look::kGold));
        for (const QString& text : lines)
            v->addWidget(label(text, 13 * s, QFont::Normal, kSoftText, true));
        return box;
    };
    side->addWidget(
        makeBox(QStringLiteral("About shortcuts"),
                {QStringLiteral("These keyboard shortcuts make accessing your most common commands "
                                "quicker and easier."),
                 QStringLiteral("Tip: You can always type commands manually in the input bar if you "
                                "prefer.")}));
    side->addWidget(makeBox(QStringLiteral("Ability Hotkeys"),
                            {QStringLiteral("Number keys 1-9 are mapped to equipped skills and spells.")}));
    side->addStretch(1);
    boxes->addLayout(side, 1);
    col->addLayout(boxes);
    col->addWidget(banner());
    col->addStretch(1);
    return page;
}

QWidget* SettingsDialog::buildAudioPage() {
    const double s = uiScale();
    auto* page = new QWidget();
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(qRound(2 * s));

    m_audio = new ToggleSwitch(s);
    m_audio->setObjectName(QStringLiteral("audioSwitch"));
    m_audio->setChecked(m_copy.allAudioEnabled);
    // The switch writes only into the working copy. It applies when the owner acts on
    // workingCopyChanged or saved.
    connect(m_audio, &QAbstractButton::toggled, this, [this](bool on) {
        m_copy.allAudioEnabled = on;
        emit workingCopyChanged();
    });
    col->addWidget(settingRow(QStringLiteral("On / Off"), m_audio));

    // `field` is a pointer to the SettingsWorkingCopy member that this slider writes, so one
    // lambda builds all three volume rows.
    auto volume = [&](const QString& name, const char* objectName, double value, StepSlider*& slider,
                      QLabel*& valueLabel, double SettingsWorkingCopy::*field) {
        slider = new StepSlider(kVolumeRange.steps, s);
        slider->setObjectName(QString::fromLatin1(objectName));
        // The start step is set before the handler is connected, so it neither writes back nor
        // emits.
        slider->setStep(kVolumeRange.stepOf(value));
        valueLabel = label(QString(), 14 * s, QFont::DemiBold, menu_look::kText);
        valueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Maps the step to a value through kVolumeRange, stores it in the chosen field, refreshes
        // the labels and reports the change.
        connect(slider, &StepSlider::stepChanged, this, [this, field](int step) {
            m_copy.*field = kVolumeRange.valueAt(step);
            syncLabels();
            emit workingCopyChanged();
        });
        col->addWidget(settingRow(name, slider, valueLabel));
    };
    volume(QStringLiteral("Music"), "musicSlider", m_copy.musicVolume, m_music, m_musicValue,
           &SettingsWorkingCopy::musicVolume);
    volume(QStringLiteral("Background"), "ambientSlider", m_copy.ambientVolume, m_ambient, m_ambientValue,
           &SettingsWorkingCopy::ambientVolume);
    volume(QStringLiteral("SFX"), "sfxSlider", m_copy.sfxVolume, m_sfx, m_sfxValue,
           &SettingsWorkingCopy::sfxVolume);

    // Stays hidden until setVoiceSection installs a section.
    m_voiceDivider = new Divider(s);
    m_voiceDivider->hide();
    col->addWidget(m_voiceDivider);
    auto* voiceHolder = new QWidget();
    voiceHolder->setObjectName(QStringLiteral("voiceSlot"));
    voiceHolder->setAttribute(Qt::WA_TranslucentBackground);
    // setVoiceSection adds and removes widgets through this layout.
    m_voiceSlot = new QVBoxLayout(voiceHolder);
    m_voiceSlot->setContentsMargins(0, 0, 0, 0);
    col->addWidget(voiceHolder);

    col->addWidget(banner());
    col->addStretch(1);
    return page;
}

QWidget* SettingsDialog::buildUiPage() {
    const double s = uiScale();
    auto* page = new QWidget();
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(qRound(2 * s));

    QStringList sizes;
    // The list has steps + 1 entries, so the box index is the range step: index i shows
    // valueAt(i), cut to a whole number.
    for (int i = 0; i <= kFontSizeRange.steps; ++i)
        sizes << QString::number(static_cast<int>(kFontSizeRange.valueAt(i)));
    m_fontSize = new ChoiceBox(sizes, s);
    m_fontSize->setObjectName(QStringLiteral("fontSizeBox"));
    m_fontSize->setCurrentIndex(kFontSizeRange.stepOf(m_copy.fontSize));
    // The index maps straight back to a value through the same range.
    connect(m_fontSize, &ChoiceBox::currentIndexChanged, this, [this](int index) {
        m_copy.fontSize = kFontSizeRange.valueAt(index);
        emit workingCopyChanged();
    });
    col->addWidget(settingRow(QStringLiteral("Font Size:"), m_fontSize,
                              label(QStringLiteral("px"), 14 * s, QFont::DemiBold, menu_look::kMutedText)));

    m_uiScale = new StepSlider(kUiScaleRange.steps, s);
    m_uiScale->setObjectName(QStringLiteral("uiScaleSlider"));
    m_uiScale->setStep(kUiScaleRange.stepOf(m_copy.uiScale));
    m_uiScaleValue = label(QString(), 14 * s, QFont::DemiBold, menu_look::kText);
    m_uiScaleValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Same pattern as the volumes: the value goes into m_copy and the label shows it with two
    // decimals.
    connect(m_uiScale, &StepSlider::stepChanged, this, [this](int step) {
        m_copy.uiScale = kUiScaleRange.valueAt(step);
        syncLabels();
        emit workingCopyChanged();
    });
    col->addWidget(settingRow(QStringLiteral("UI Scale:"), m_uiScale, m_uiScaleValue));

    m_fullscreen = new ToggleSwitch(s);
    m_fullscreen->setObjectName(QStringLiteral("fullscreenSwitch"));
    m_fullscreen->setChecked(m_fullscreenOn);
    // Applies at once through its own signal instead of waiting for Save.
    connect(m_fullscreen, &QAbstractButton::toggled, this, [this](bool on) {
        m_fullscreenOn = on;
        emit fullscreenChanged(on);
    });
    col->addWidget(settingRow(QStringLiteral("Fullscreen:"), m_fullscreen));

    m_separateCombat = new ToggleSwitch(s);
    m_separateCombat->setObjectName(QStringLiteral("separateCombatSwitch"));
    // Checked means separate, the opposite of m_combine.
    m_separateCombat->setChecked(!m_combine);
    connect(m_separateCombat, &QAbstractButton::toggled, this, [this](bool separate) {
        m_combine = !separate;
        emit combineMainCombatChanged(m_combine);
    });
    col->addWidget(settingRow(QStringLiteral("Separate Combat Output:"), m_separateCombat));
    auto* note = label(QStringLiteral("Show details of your combat in a separate window."), 12 * s,
                       QFont::Normal, menu_look::kMutedText, true);
    note->setContentsMargins(0, 0, 0, qRound(8 * s));
    col->addWidget(note);

    m_logSessions = new ToggleSwitch(s);
    m_logSessions->setObjectName(QStringLiteral("logSessionsSwitch"));
    m_logSessions->setChecked(m_logSessionsOn);
    connect(m_logSessions, &QAbstractButton::toggled, this, [this](bool on) {
        m_logSessionsOn = on;
        emit logSessionsChanged(on);
    });
    col->addWidget(settingRow(QStringLiteral("Log sessions to file"), m_logSessions));
    auto* logNote = label(QStringLiteral("Everything shown in the outputs, kept per server and day as text "
                                         "and as a coloured page. Passwords are never written."),
                          12 * s, QFont::Normal, menu_look::kMutedText, true);
    col->addWidget(logNote);
    m_openLogFolder = new PillButton(QStringLiteral("Open log folder"), s);
    m_openLogFolder->setObjectName(QStringLiteral("openLogFolderButton"));
    // Only emits a request. The dialog stays open.
    connect(m_openLogFolder, &QAbstractButton::clicked, this, [this] { emit openLogFolderRequested(); });
    auto* logRow = new QHBoxLayout();
    logRow->addWidget(m_openLogFolder);
    logRow->addStretch(1);
    col->addSpacing(qRound(6 * s));
    col->addLayout(logRow);
    col->addSpacing(qRound(8 * s));

    auto* reset = new PillButton(QStringLiteral("Reset UI Layout"), s);
    reset->setObjectName(QStringLiteral("resetLayoutButton"));
    reset->setIcon(PillButton::Icon::Refresh);
    // The reset goes through a confirmation first.
    connect(reset, &QAbstractButton::clicked, this, &SettingsDialog::openResetConfirmation);
    auto* resetRow = new QHBoxLayout();
    resetRow->addWidget(reset);
    resetRow->addStretch(1);
    col->addSpacing(qRound(6 * s));
    col->addLayout(resetRow);

    col->addWidget(banner());
    col->addStretch(1);
    return page;
}

QWidget* SettingsDialog::buildServersPage() {
    const double s = uiScale();
    auto* page = new QWidget();
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(qRound(10 * s));
    col->addWidget(heading(QStringLiteral("Server")));
    m_currentServer =
        label(QStringLiteral("Current: ") + m_environment, 14 * s, QFont::DemiBold, menu_look::kText);
    m_currentServer->setObjectName(QStringLiteral("currentServer"));
    col->addWidget(m_currentServer);
    auto* change = new PillButton(QStringLiteral("Change Server"), s);
    change->setObjectName(QStringLiteral("changeServerButton"));
    change->setIcon(PillButton::Icon::Server);
    connect(change, &QAbstractButton::clicked, this, [this] { emit changeServerRequested(); });
    auto* changeRow = new QHBoxLayout();
    changeRow->addWidget(change);
    changeRow->addStretch(1);
    col->addLayout(changeRow);
    col->addWidget(label(QStringLiteral("Tip: After changing servers, use Reconnect if needed."), 12 * s,
                         QFont::Normal, menu_look::kMutedText, true));
    col->addWidget(banner());
    col->addStretch(1);
    return page;
}

void SettingsDialog::openResetConfirmation() {
    // A confirmation needs a host to lie over. Without one, nothing opens.
    if (!host())
        return;
    auto* confirm =
        new ConfirmDialog(host(), uiScale(), QStringLiteral("Reset UI Layout"),
                          QStringLiteral("This will reset panel positions and locks to the default "
                                         "layout. Continue?"),
                          QStringLiteral("Cancel"), QStringLiteral("Reset"));
    // Only a confirmed answer emits the request. Either answer closes the confirmation.
    connect(confirm, &ConfirmDialog::confirmed, this, [this] {
        emit resetLayoutRequested();
        update();
    });
    // Back to the dialog once the question is answered.
    connect(confirm, &ModalLayer::closed, this, [this] {
        // Focus comes back only if this dialog is still open, since it may have closed while the
        // question was up.
        if (!isClosed())
            setFocus(Qt::OtherFocusReason);
    });
    confirm->open();
}

void SettingsDialog::syncLabels() {
    // Volumes show as whole percents and UI scale with two decimals, so 1 shows as "1.00".
    if (m_musicValue)
        m_musicValue->setText(percent(m_copy.musicVolume));
    if (m_ambientValue)
        m_ambientValue->setText(percent(m_copy.ambientVolume));
    if (m_sfxValue)
        m_sfxValue->setText(percent(m_copy.sfxVolume));
    if (m_uiScaleValue)
        m_uiScaleValue->setText(QString::number(m_copy.uiScale, 'f', 2));
}

void SettingsDialog::layoutCard() {
    const double s = uiScale();
    const QSize area = size();
    // 32 from the window edges at most, 760 x scale wide at most.
    const int width = std::min(qRound(kMaxDialogWidth * s), std::max(0, area.width() - 64));
    // The pages keep their fixed height unless the window is too short; then they give way and scroll.
    m_pages->setFixedHeight(0);
    m_cardColumn->invalidate();
    const int chrome = m_cardColumn->totalSizeHint().height();
    // room is the window height less 64 for the margins and less that chrome, never below 0.
    const int room = std::max(0, area.height() - 64 - chrome);
    // This equals min(max(kPageHeight x scale, 80 x scale), room). The page keeps its height when
    // there is room and otherwise shrinks to the room. For example, with a window 600 high and
    // chrome of 200, room is 336.
    const int pageHeight = std::max(std::min(qRound(kPageHeight * s), room), std::min(qRound(80 * s), room));
    m_pages->setFixedHeight(pageHeight);
    // The card's height is the chrome plus the page height just fixed.
    placeCard(width, chrome + pageHeight);
}

} // namespace quenlor
