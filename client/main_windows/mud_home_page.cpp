#include "main_windows/mud_home_page.h"

#include "audio/boss_video_overlay.h"
#include "audio/travel_video_layer.h"
#include "downloadable_assets_service/downloadable_assets_service.h"
#include "hud/bottom_orb_hud.h"
#include "hud/buff_bar.h"
#include "hud/game_hud.h"
#include "hud/story_header.h"
#include "hud/targets_strip.h"
#include "hud/under_minimap_panel.h"
#include "hud/quick_cast_row.h"
#include "input/command_line.h"
#include "input/hotkeys.h"
#include "input/microphone_mark.h"
#include "input/voice_keys.h"
#include "layout/area_label.h"
#include "layout/floating_panel.h"
#include "layout/frame_throttle.h"
#include "layout/movement_intents.h"
#include "layout/panel_card.h"
#include "layout/panel_layout_controller.h"
#include "map/map_capture.h"
#include "menus/game_menus.h"
#include "menus/find_bar.h"
#include "menus/layer_stack.h"
#include "map/map_overlay_view.h"
#include "map/map_texts.h"
#include "map/minimap_card.h"
#include "map/minimap_view.h"
#include "output/item_card_view.h"
#include "output/item_link_hover.h"
#include "output/log_view.h"
#include "output/output_find.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QTimer>
#include <cmath>

namespace quenlor {

namespace {

// Log panels keep 10 pixels between the glass edge and the text.
constexpr double kLogPadding = 10.0;
// How long the stored layout waits for the settings at most.
constexpr int kLayoutLoadFallbackMs = 300;

QWidget* makeSlot(QWidget* parent, const char* name, bool passClicksThrough) {
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setAttribute(Qt::WA_TranslucentBackground);
    if (passClicksThrough)
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    return w;
}

// Rounds the four edges, so panels that touch in the layout touch on screen.
QRect pixelRect(const PanelRect& r, QPointF origin) {
    const int l = static_cast<int>(std::lround(origin.x() + r.left));
    const int t = static_cast<int>(std::lround(origin.y() + r.top));
    const int rr = static_cast<int>(std::lround(origin.x() + r.right));
    const int b = static_cast<int>(std::lround(origin.y() + r.bottom));
    return QRect(l, t, std::max(0, rr - l), std::max(0, b - t));
}

ScreenLayer screenLayerOf(MudHomePage::Overlay overlay) {
    switch (overlay) {
    case MudHomePage::Overlay::BossVideo:
        return ScreenLayer::BossVideo;
    case MudHomePage::Overlay::MapOverlay:
        return ScreenLayer::MapOverlay;
    case MudHomePage::Overlay::ItemCard:
        break;
    }
    return ScreenLayer::ItemCard;
}

} // namespace

MudHomePage::MudHomePage(platform::PreferenceStore& store, platform::AudioPlayerFactory* audio, QWidget* parent)
    : MudHomePage(store, platform::PlatformServices::withAudio(audio), parent) {}

MudHomePage::MudHomePage(platform::PreferenceStore& store, const platform::PlatformServices& services,
                         QWidget* parent)
    : QWidget(parent), m_services(services),
      m_state(new MudHomePageState(store, services.audio, services.video, m_clock, nullptr, this)),
      m_panelLayout(new PanelLayoutController(store, this)), m_layers(LayerStack::of(this)) {
    createFrameTimers(m_clock, qtOneShotTimers());
    setAttribute(Qt::WA_TranslucentBackground);
    // The screen focus: it holds the keyboard when the command line does not. It is given by the
    // focus guard, never by a click: a click on the HUD or a panel's surface would otherwise take
    // the keys from the command line.
    setFocusPolicy(Qt::NoFocus);

    // Bottom layer: the column of strip, host area and band.
    m_expStrip = new ExpStrip(this);
    m_expStrip->setObjectName(QStringLiteral("expStrip"));
    m_bottomBand = new BottomOrbHud(this);
    m_bottomBand->setObjectName(QStringLiteral("bottomBand"));
    m_commandLine = new CommandLine(m_bottomBand);
    m_commandLine->setPlaceholderText(QStringLiteral("Enter commands / help…"));
    m_microphone = new MicrophoneMark(m_bottomBand);
    m_microphone->hide();

    // Panels, in drawing order, with the story header between the main panel and the rest.
    createPanels();
    createHud();
    createMapViews();
    createVideoViews();
    createItemCard();
    for (LogView* view : {m_mainView, m_combatView, m_commView})
        wireOutputLinks(view);

    connect(m_commandLine, &CommandLine::submitted, this,
            [this](const QString& text) { m_state->session().sendCommand(text); });
    connect(m_commandLine, &CommandLine::historyRequested, this,
            [this](bool older) { m_state->session().cycleHistory(older); });
    m_commandLine->setHistorySource([this] { return m_state->session().commands().history(); });
    connect(m_state, &MudHomePageState::rebuildRequested, this, &MudHomePage::requestRebuild);
    connect(m_state, &MudHomePageState::outputsChanged, this, &MudHomePage::requestOutputFrame);
    connect(m_panelLayout, &PanelLayoutController::rebuildRequested, this, &MudHomePage::requestRebuild);

    createMenus();
    createFind();
    bindMovementKeys();
    // A press anywhere on the screen restarts the focus keeper.
    qApp->installEventFilter(this);
    m_state->attachView(this);
    rebuildNow();
}

MudHomePage::~MudHomePage() {
    qApp->removeEventFilter(this);
    m_panelLayout->setScreenShown(false);
    m_state->end();
}

void MudHomePage::createPanels() {
    auto makeLogPanel = [this](PanelId id, LogView*& view, const OutputBuffer* buffer) {
        auto* card = new PanelCard(&m_backdrop);
        card->setPadding(kLogPadding);
        view = new LogView();
        view->setBuffer(buffer);
        // Picture lines not built in come from the installed pack.
        view->setImageFileResolver([](const QString& assetPath) {
            return DownloadableAssetsService::instance().resolveImageFilePath(assetPath).value_or(QString());
        });
        card->setContent(view);
        m_cards[panelIndex(id)] = card;
        m_panels[panelIndex(id)] = new FloatingPanel(id, card, this);
    };
    auto makePlaceholder = [this](PanelId id, const QString& title) {
        auto* card = new PanelCard(&m_backdrop);
        card->setTitle(title);
        m_cards[panelIndex(id)] = card;
        m_panels[panelIndex(id)] = new FloatingPanel(id, card, this);
    };

    makeLogPanel(PanelId::Main, m_mainView, &m_state->buffers().main);
    m_storyHeader = makeSlot(this, "storyHeader", true);
    makeLogPanel(PanelId::Combat, m_combatView, &m_state->buffers().combat);
    makeLogPanel(PanelId::Communication, m_commView, &m_state->buffers().comm);
    makePlaceholder(PanelId::Targets, QString());
    makePlaceholder(PanelId::Minimap, QStringLiteral("Minimap"));
    makePlaceholder(PanelId::Buffs, QString());
    m_buffBar = new BuffBar();
    m_buffBar->setObjectName(QStringLiteral("buffBar"));
    m_cards[panelIndex(PanelId::Buffs)]->setContent(m_buffBar);
    // Creation order is stacking order: combat, communication, targets, minimap, buffs over main.

    for (FloatingPanel* panel : m_panels) {
        connect(panel, &FloatingPanel::lockToggleRequested, m_panelLayout,
                &PanelLayoutController::toggleLock);
        connect(panel, &FloatingPanel::gestureStarted, m_panelLayout,
                &PanelLayoutController::beginPanelGesture);
        connect(panel, &FloatingPanel::gestureMoved, m_panelLayout,
                &PanelLayoutController::updatePanelGesture);
        connect(panel, &FloatingPanel::gestureEnded, m_panelLayout, &PanelLayoutController::endPanelGesture);
    }
}

void MudHomePage::createMapViews() {
    m_minimapCard = new MinimapCard();
    m_minimapCard->setObjectName(QStringLiteral("minimapCard"));
    m_cards[panelIndex(PanelId::Minimap)]->setTitle(QString());
    m_cards[panelIndex(PanelId::Minimap)]->setContent(m_minimapCard);
    m_minimapCard->setFooter(m_hud->underMinimap());

    m_mapOverlay = new MapOverlayView();
    connect(m_mapOverlay, &MapOverlayView::closeRequested, &m_state->map(), &MapState::closeOverlay);
    setOverlay(Overlay::MapOverlay, m_mapOverlay);
    m_mapOverlay->hide();
}

void MudHomePage::createVideoViews() {
    // The travel clip lies between the minimap's tiles and its frame.
    m_travelLayer = new TravelVideoLayer(m_state->video().travel(), m_state);
    const QPointer<TravelVideoLayer> layer = m_travelLayer;
    MinimapView* minimap = m_minimapCard->minimap();
    minimap->setMiddleLayer([this, layer](QPainter& painter, const QRectF& square) {
        if (layer)
            layer->paint(painter, square, m_uiScale);
    });
    connect(m_travelLayer, &TravelVideoLayer::repaintNeeded, minimap, qOverload<>(&QWidget::update));

    m_bossOverlay = new BossVideoOverlay(m_state->video().boss());
    VideoDirector* video = &m_state->video();
    connect(m_bossOverlay, &BossVideoOverlay::closeRequested, m_state, [video] { video->closeBossVideo(); });
    setOverlay(Overlay::BossVideo, m_bossOverlay);
    m_bossOverlay->refresh();
}

void MudHomePage::refreshMap(double uiScale) {
    const UserSettings& settings = m_state->settings();
    const boost::json::object* stats = m_state->session().snapshot().stats();

    // The minimap card: the area label over the minimap of the shown map.
    const MapExtract shown = displayedMap(stats, m_state->map().lastMapLines(), m_state->map().lastMapType());
    m_minimapCard->setUiScale(uiScale);
    m_minimapCard->setAreaLabel(areaLabelFor(shown.mapType, MapTexts::mapLevelLabel(stats)));
    m_minimapCard->setMap(TileMapInputs::from(shown.lines, shown.mapType, stats, settings.mapSize, uiScale), stats);

    // The overlay: only while open, and only with map rows (an open overlay without rows shows nothing).
    std::optional<MapExtract> overlayMap;
    if (m_state->map().overlayOpen()) {
        try {
            overlayMap = extractAsciiMapForOverlay(stats);
        } catch (...) {
            overlayMap.reset();
        }
    }
    if (overlayMap && !overlayMap->lines.isEmpty()) {
        m_mapOverlay->setContent(
            TileMapInputs::from(overlayMap->lines, overlayMap->mapType, stats, settings.mapSize, uiScale), stats,
            MapTexts::mapOverlayCaption(stats));
    } else {
        m_mapOverlay->clearContent();
    }
    m_mapOverlay->setVisible(m_mapOverlay->hasContent());
}

void MudHomePage::createItemCard() {
    m_itemCardView = new ItemCardView();
    m_itemCardView->setObjectName(QStringLiteral("itemCard"));
    m_itemCardView->setGlassPainter([this](QPainter& p, const QWidget* w, const QRectF& r, double radius) {
        m_backdrop.paintCard(p, w, r, radius);
    });
    ItemLinkHoverController* hover = &m_state->itemCards().hover();
    connect(m_itemCardView, &ItemCardView::commandRequested, this,
            [this](const QString& command, const QString& displayCmd) {
                m_state->session().sendCommand(
                    command, displayCmd.isEmpty() ? std::nullopt : std::optional<QString>(displayCmd));
            });
    connect(m_itemCardView, &ItemCardView::popupExamineRequested, hover,
            [hover](const QString& name, const QString& uid, const QString& location) {
                auto present = [](const QString& v) {
                    return v.isEmpty() ? std::nullopt : std::optional<QString>(v);
                };
                hover->sendPopupExamine(name, present(uid), present(location));
            });
    connect(m_itemCardView, &ItemCardView::closeRequested, &m_state->itemCards(), &ItemCardState::close);
    connect(m_itemCardView, &ItemCardView::closedAfterAction, &m_state->itemCards(),
            &ItemCardState::closeAfterAction);
    connect(m_itemCardView, &ItemCardView::pointerEntered, hover, &ItemLinkHoverController::popupEntered);
    connect(m_itemCardView, &ItemCardView::pointerLeft, hover, &ItemLinkHoverController::popupLeft);
    setOverlay(Overlay::ItemCard, m_itemCardView);
}

void MudHomePage::wireOutputLinks(LogView* view) {
    connectItemLinkHover(view, &m_state->itemCards().hover());
    // A command link is sent as if typed: echoed, remembered, the input line cleared.
    connect(view, &LogView::commandLinkActivated, this, [this](const QString& command) {
        if (!command.isEmpty())
            m_state->session().sendCommand(command);
    });
}

void MudHomePage::refreshItemCard(double uiScale) {
    const UserSettings& settings = m_state->settings();
    const ItemLinkHoverController& hover = m_state->itemCards().hover();
    m_itemCardView->setTextStyle(settings.selectedFont, settings.fontSize, uiScale);
    m_itemCardView->setPinned(hover.isPinned());
    m_itemCardView->setPopupAttrs(hover.popupAttrs());
    m_itemCardView->setSnapshot(m_state->session().snapshot().stats());
    if (m_shownItemCardRevision != m_state->itemCards().revision()) {
        m_shownItemCardRevision = m_state->itemCards().revision();
        m_itemCardView->setCard(m_state->itemCards().card());
    }
    m_itemCardView->setPopupVisible(m_state->itemCards().popupVisible());
}

QWidget* MudHomePage::expStripSlot() const {
    return m_expStrip;
}

QWidget* MudHomePage::bottomBandSlot() const {
    return m_bottomBand;
}

void MudHomePage::createHud() {
    m_quickCast = new QuickCastRow(m_bottomBand);
    m_quickCast->setObjectName(QStringLiteral("quickCastRow"));
    // The orb frames reach up over the panels' lower edge.
    m_bottomBand->raise();
    auto send = [this](const QString& command) { m_state->session().sendCommand(command); };
    connect(m_bottomBand, &BottomOrbHud::potionRequested, this, send);
    connect(m_quickCast, &QuickCastRow::commandRequested, this, send);
    connect(m_quickCast, &QuickCastRow::abilityCastRequested, &m_state->session(), &GameSession::castAbility);

    m_hud = new GameHud(this);
    m_cards[panelIndex(PanelId::Targets)]->setContent(m_hud->targetsStrip());
    m_cards[panelIndex(PanelId::Targets)]->setCorner(14);
    m_hud->storyHeader()->setParent(m_storyHeader);
    connect(m_hud, &GameHud::rebuildRequested, this, &MudHomePage::requestRebuild);
    connect(m_hud, &GameHud::commandRequested, this, send);
    // The target line goes straight to the socket: no echo, no history.
    connect(m_hud, &GameHud::targetLineRequested, this,
            [this](const QString& line) { m_state->session().sendRawLine(line); });
}

void MudHomePage::refreshHud(double uiScale, double hudScale) {
    const boost::json::object* stats = m_state->session().snapshot().stats();
    const OrbHudInputs orbs = OrbHudInputs::fromSnapshot(stats);
    m_expStrip->setGeometry(m_composition.expStrip.toAlignedRect());
    m_expStrip->setUiScale(uiScale);
    m_expStrip->setFraction(expFraction(stats));
    m_buffBar->setUiScale(uiScale);
    m_buffBar->setEffects(effectNames(stats));

    // The band's content follows its own scale, so the command line stays clear of the orbs.
    uiScale = hudScale;
    m_bottomBand->setMetrics(uiScale, height());
    m_bottomBand->placeBand(m_composition.bottomBand);
    m_bottomBand->setState({orbs, m_potions.health(stats), m_potions.mana(stats), activeEffects(stats)});
    const QPointF origin = m_bottomBand->pos();
    const QRectF command = m_composition.commandRow.translated(-origin);
    // While the server listens, the microphone stands first and the line makes room for it.
    const PushToTalk& ptt = m_state->pushToTalk();
    QRectF field = command;
    if (ptt.showsMicrophone()) {
        const double mic = 22 * uiScale;
        m_microphone->setGeometry(
            QRectF(command.left(), command.center().y() - mic / 2, mic, mic).toAlignedRect());
        m_microphone->show();
        field.setLeft(command.left() + mic + 8 * uiScale);
    } else {
        m_microphone->hide();
    }
    m_commandLine->setGeometry(field.toRect());
    m_commandLine->setUiScale(uiScale);
    m_commandLine->setInputLocked(ptt.pttInputLocked());
    m_commandLine->setRefusedCharacter(ptt.refusedCharacter());
    // The quick-cast row stands 10 above the command line, across the centre panel.
    const QRectF centre = m_bottomBand->centreContentRect();
    const double rowHeight = 66.0 * uiScale;
    m_quickCast->setGeometry(
        QRectF(centre.left(), command.top() - 10 * uiScale - rowHeight, centre.width(), rowHeight).toAlignedRect());
    m_quickCast->setState({m_state->session().snapshot().abilities(),
                           m_state->session().queuedAbilities().keys(), orbs.ultimatePct, uiScale});
    m_hud->refresh(stats, uiScale);
    m_storyHeader->resize(m_hud->storyHeader()->size());
}

void MudHomePage::bindMovementKeys() {
    for (const MovementIntent& intent : kMovementIntents) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::KeypadModifier | intent.key), this);
        shortcut->setObjectName(QString::fromLatin1(intent.name));
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        const QString command = QString::fromLatin1(intent.command);
        connect(shortcut, &QShortcut::activated, this,
                [this, command] { m_state->session().sendCommand(command); });
    }
}

void MudHomePage::setOverlay(Overlay layer, QWidget* widget) {
    QPointer<QWidget>& slot = m_overlays[static_cast<size_t>(layer)];
    if (slot == widget)
        return;
    if (slot && slot->parent() == this) {
        slot->hide();
        m_layers->remove(slot);
    }
    slot = widget;
    if (widget) {
        widget->setParent(this);
        if (layer != Overlay::ItemCard)
            widget->setGeometry(rect());
        widget->show();
        m_layers->place(widget, screenLayerOf(layer));
    }
}

void MudHomePage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    m_panelLayout->setScreenShown(true);
    m_state->start();
    // The stored layout is applied once the settings it depends on (scale, map size, combined
    // combat) are in, so the default layout is made for them; should they never arrive, it is
    // applied with the defaults a moment later.
    QTimer::singleShot(kLayoutLoadFallbackMs, this, [this] { loadPanelLayoutOnce(); });
    rebuildNow();
}

void MudHomePage::loadPanelLayoutOnce() {
    if (m_layoutLoaded)
        return;
    m_layoutLoaded = true;
    m_panelLayout->loadPanelLayoutPrefs();
    rebuildNow();
}

bool MudHomePage::handleAppKeyEvent(QKeyEvent* event) {
    const bool down = event->type() == QEvent::KeyPress;
    // Push key events that got past the application-wide handler end here.
    if (!event->isAutoRepeat() && m_state->pushToTalk().handleScreenKeyFallback(keyInputOf(*event)))
        return true;
    // A line locked by push-to-talk counts as disabled: it has no say over the keys.
    const bool lineFocused = m_commandLine->hasFocus() && !m_commandLine->inputLocked();
    // Number keys cast from the quick-cast row while the command line is focused and empty; the
    // digit is never typed there, even when the slot holds nothing castable. A reverse search takes
    // them into its query.
    if (down && lineFocused && !m_commandLine->reverseSearchActive() &&
        m_commandLine->text().trimmed().isEmpty()) {
        if (const auto slot = quickbarSlot(event->text(), event->key())) {
            if (!event->isAutoRepeat() && m_state->tryCastQuickbarAbilityByIndex(*slot)) {
                m_commandLine->clear();
                m_commandLine->setCursorPosition(0);
            }
            return true;
        }
    }
    if (event->isAutoRepeat())
        return false;
    const auto command = hotkeyCommand(event->key());
    if (!command)
        return false;
    if (!down)
        return true;
    // Every bound key is Tab or a function key, which the command line never keeps for itself.
    if (lineFocused && event->key() != Qt::Key_Tab && !isFunctionKey(event->key()))
        return false;
    m_state->session().sendCommandFromHotkey(*command);
    return true;
}

bool MudHomePage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && isVisible() && (w == this || isAncestorOf(w))) {
            auto* key = static_cast<QKeyEvent*>(event);
            // The find bar's keys come before Escape's menu and the function keys' commands.
            if (handleFindKey(key))
                return true;
            // Escape is the layer stack's: it closes the topmost layer or opens the settings. Only
            // the command line's reverse search, when nothing lies above the screen, ends with it.
            // While a menu or dialog is open the keys stay with it and the screen's keys wait.
            if (key->key() == Qt::Key_Escape && w == m_commandLine && m_commandLine->reverseSearchActive() &&
                !m_menus->anyLayerOpen()) {
                if (event->type() == QEvent::KeyPress)
                    m_commandLine->cancelReverseSearch();
                return true;
            }
            if (key->key() == Qt::Key_Escape || m_menus->anyLayerOpen())
                return QWidget::eventFilter(watched, event);
            if (handleAppKeyEvent(key))
                return true;
        }
    }
    if (event->type() == QEvent::MouseButtonPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && (w == this || isAncestorOf(w)))
            m_state->restartCommandRefocusTimer();
    }
    return QWidget::eventFilter(watched, event);
}

void MudHomePage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Laid out before the resized screen is painted.
    rebuildNow();
}

void MudHomePage::requestRebuild() {
    m_throttle->request();
}

void MudHomePage::createFrameTimers(const platform::Clock& clock, OneShotTimerFactory timers) {
    delete m_throttle;
    delete m_outputPacer;
    m_throttle = new FrameThrottle(
        clock, [this] { rebuild(); }, timers, this);
    // The outputs have their own pace: a flood of lines repaints them, not the rest of the screen.
    m_outputPacer = new FrameThrottle(
        clock, [this] { refreshOutputs(); }, timers, this);
    m_outputPacer->paceStreams(FrameThrottle::kStreamFrameMs);
}

void MudHomePage::setFrameTiming(const platform::Clock& clock, OneShotTimerFactory timers) {
    const bool pending = rebuildPending();
    createFrameTimers(clock, std::move(timers));
    if (pending)
        rebuildNow();
}

void MudHomePage::requestOutputFrame() {
    m_outputPacer->request();
}

int MudHomePage::outputFrameCount() const {
    return m_outputPacer->runCount();
}

bool MudHomePage::rebuildPending() const {
    // The panel layout asks for one after the frame that settles its rectangles.
    return m_throttle->isPending() || m_outputPacer->isPending() || m_panelLayout->hasPendingWrites();
}

void MudHomePage::rebuildNow() {
    m_throttle->runNow();
    if (m_outputPacer->isPending())
        m_outputPacer->runNow();
}

void MudHomePage::refreshOutputs() {
    // The search follows new lines before the views paint them.
    if (m_findView)
        m_find->refresh();
    for (LogView* v : {m_mainView, m_commView, m_combatView})
        v->refresh();
}

void MudHomePage::rebuild() {
    ++m_rebuildCount;
    const UserSettings& settings = m_state->settings();
    const bool combine = settings.combineMainCombat;
    // The player's scale as far as the window holds it; the setting itself stays for a larger window.
    // Only a new window size or setting changes it; a rebuild for new lines reuses it.
    const CompositionInputs inputs{size(), settings.uiScale, settings.mapSize, combine};
    if (inputs != m_compositionInputs) {
        m_compositionInputs = inputs;
        m_composition = ScreenComposition::compute(QSizeF(size()), settings.uiScale, settings.mapSize, combine);
    }
    const double s = m_composition.scale;
    m_uiScale = s;
    m_panelLayout->setSettings(s, settings.mapSize, combine);
    refreshHud(s, m_composition.hudScale);
    m_storyHeader->move(m_composition.storyHeader.toPoint());

    // Panels are laid out from the first show on.
    if (!m_started)
        return;
    if (!m_layoutLoaded && m_state->settingsLoaded()) {
        // Within this rebuild: the next layout step applies the stored layout.
        m_layoutLoaded = true;
        m_panelLayout->loadPanelLayoutPrefs();
    }
    const PanelLayout& layout = m_panelLayout->layout();
    const auto& rects = m_panelLayout->layoutHost(m_composition.host.size());
    const QPointF origin = m_composition.host.topLeft();
    for (PanelId id : kPanelOrder) {
        FloatingPanel* panel = m_panels[panelIndex(id)];
        panel->setUiScale(s);
        panel->setLocked(layout.isLocked(id));
        m_cards[panelIndex(id)]->setUiScale(s);
        panel->setGeometry(pixelRect(rects[panelIndex(id)], origin));
    }
    m_cards[panelIndex(PanelId::Minimap)]->setPadding(8 * s);
    m_cards[panelIndex(PanelId::Targets)]->setPadding(8 * s);
    m_cards[panelIndex(PanelId::Buffs)]->setPadding(8 * s);
    // The player banner lies over the main panel's top-left corner: the main output's lines start
    // below it, so none is ever drawn under it.
    const QRectF mainText = QRectF(pixelRect(rects[panelIndex(PanelId::Main)], origin))
                                .adjusted(kLogPadding, kLogPadding, -kLogPadding, -kLogPadding);
    m_mainView->setTopInset(textInsetBelowCover(mainText, QRectF(m_storyHeader->geometry())));
    // The combat panel is laid out even while combined, but only shown apart.
    m_panels[panelIndex(PanelId::Combat)]->setVisible(!combine);

    refreshMap(s);
    m_mainView->setTitle(QString());
    m_combatView->setTitle(layout.isLocked(PanelId::Combat) ? QString() : QStringLiteral("Combat"));
    m_commView->setTitle(layout.isLocked(PanelId::Communication) ? QString()
                                                                 : QStringLiteral("Communication"));
    for (LogView* v : {m_mainView, m_commView, m_combatView})
        v->setTextStyle(settings.selectedFont, settings.fontSize, s);
    // Lines waiting for the outputs' next frame keep waiting for it, so a flood that also changes the
    // HUD lays the outputs out at their own pace.
    if (!m_outputPacer->isPending())
        refreshOutputs();
    placeFindBar();
    refreshItemCard(s);
    m_bossOverlay->setUiScale(s);
    m_bossOverlay->refresh();
    // Whatever raised itself since (a card showing, a veil coming back) goes back to its layer.
    m_layers->restack();
    for (Overlay layer : {Overlay::BossVideo, Overlay::MapOverlay})
        if (QWidget* w = overlay(layer))
            w->setGeometry(rect());
    scheduleFocusGuard();
}

void MudHomePage::scheduleFocusGuard() {
    if (m_focusGuardPending)
        return;
    m_focusGuardPending = true;
    QTimer::singleShot(0, this, [this] {
        m_focusGuardPending = false;
        // Keys must keep reaching the screen after a dialog or a click elsewhere took focus away.
        // The window's own focus is asked, so a window in the background keeps the command line as
        // the widget that gets the keys when it comes back.
        QWidget* focus = window()->focusWidget();
        if (isVisible() && (!focus || (focus != this && !isAncestorOf(focus))))
            setFocus(Qt::OtherFocusReason);
    });
}

void MudHomePage::focusCommandLine() {
    // The focus keeper waits while a menu or dialog has the keyboard; it comes back when they close.
    if (m_menus && m_menus->anyLayerOpen())
        return;
    // So does it while the player types in the search.
    if (m_findView && m_findBar->isAncestorOf(QApplication::focusWidget()))
        return;
    m_commandLine->setFocus(Qt::OtherFocusReason);
}
bool MudHomePage::commandLineHasFocus() const {
    return m_commandLine->hasFocus();
}
void MudHomePage::clearCommandLine() {
    m_commandLine->clear();
}
void MudHomePage::setCommandLineText(const QString& text) {
    m_commandLine->setText(text);
    m_commandLine->setCursorPosition(static_cast<int>(text.size()));
}
void MudHomePage::setCommandLinePasswordMode(bool on) {
    m_commandLine->setPasswordMode(on);
}
QString MudHomePage::commandLineText() const {
    return m_commandLine->text();
}
void MudHomePage::setCommandLineLocked(bool locked) {
    m_commandLine->setInputLocked(locked);
}

} // namespace quenlor
