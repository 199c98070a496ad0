/*
 * Draws the item pop-up as a child widget that floats over its parent. The card is rounded glass
 * with a bold title and a close cross, a rule in the rarity's colour, a scrollable body holding a
 * picture beside rich text, and an optional row of action tabs. Setters pass in the card, its
 * context and the text style, and each real change runs rebuild(), which derives the model once
 * and then refreshes pictures, body text, visibility and placement from it. updatePlacement()
 * sizes the card and centres it in the watched parent, and layoutParts() then computes the rects
 * that painting and the mouse handlers share. Clicks close the card, run tab commands or, while
 * pinned, drag it by its title, and the results leave through signals.
 */
#include "output/item_card_view.h"

#include "output/color_tags.h"
#include "platform/debug_log.h"
#include "session/ansi_strip.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace quenlor {

namespace {

// Sizes before they are multiplied by s(). The card is at most kCardWidth times s() wide and
// kMaxHeightShare of the parent's height tall, except where the minimum height in
// updatePlacement() wins. kOuterMargin is the gap kept from the parent's edges when centring.
constexpr double kCardWidth = 525.0;
constexpr double kOuterMargin = 16.0;
constexpr double kMaxHeightShare = 0.70;
constexpr double kPadding = 14.0;
constexpr double kCornerRadius = 16.0;
// The log panels' glass where no backdrop is given: translucent dark fill, white border at 24 %.
const QColor kGlassFill = QColor::fromRgba(0xB010141Eu);
const QColor kGlassBorder = QColor::fromRgba(0x3DFFFFFFu);
// The action row's height before scaling. actionRowHeight() gives zero when the model has no
// action row, and then no tab rect exists.
constexpr double kActionRowHeight = 56.0;
constexpr double kPictureGap = 10.0;
constexpr double kCloseSide = 22.0;
// The scroll area reaches this far into the right padding, and the body gets the same right
// margin, so the bar sits beside the text rather than over it.
constexpr double kScrollBarRoom = 9.0;
const QString kMonoFamily = QStringLiteral("JetBrains Mono NL");

// The resting and hovered tab fills; a hovered tab also gets a glow in the rarity's colour over
// its fill.
const QColor kTabFill = QColor::fromRgba(0x4010141Eu);
const QColor kTabFillHovered = QColor::fromRgba(0x60212A3Au);

// The accent of the frame and the title rule, by the card's rarity.
QColor rarityAccent(const std::optional<QString>& rarity) {
    // Matching ignores case and surrounding spaces, so " Rare " and "RARE" both give the rare
    // colour. An absent or unknown rarity falls through to the grey at the end.
    const QString r = rarity ? rarity->trimmed().toLower() : QString();
    if (r == QLatin1String("legendary"))
        return QColor(255, 146, 48);
    if (r == QLatin1String("rare"))
        return QColor(246, 208, 84);
    // Both spellings give the same colour.
    if (r == QLatin1String("magical") || r == QLatin1String("magic"))
        return QColor(104, 156, 255);
    if (r == QLatin1String("epic"))
        return QColor(196, 112, 255);
    if (r == QLatin1String("uncommon"))
        return QColor(96, 214, 120);
    return QColor(150, 162, 182);
}

QColor withAlpha(QColor c, int alpha) {
    c.setAlpha(alpha);
    return c;
}

QFont fontAtPixels(const QStringList& families, double px, bool bold) {
    QFont f;
    f.setFamilies(families);
    // The size is rounded to whole pixels and clamped to at least 1, so a size of 0.4 or 0 still
    // gives a 1-pixel font instead of an invalid one.
    f.setPixelSize(std::max(1, int(std::lround(px))));
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// CSS-style rgba for the label's rich text. Alpha is written as a fraction with three decimals, so
// an alpha of 255 becomes 1.000.
QString htmlColor(const QColor& c) {
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(QString::number(c.alphaF(), 'f', 3));
}

// The card text as rich text for the label: one styled run per span, line breaks kept, no links.
QString bodyHtml(const QString& shownText) {
    // Links are removed first. Each remaining line is then split into colour-tagged spans, and
    // every span's text is HTML-escaped, so characters in the card text cannot turn into markup.
    const QString text = popupTextWithoutLinks(shownText);
    const QStringList lines = text.split(QLatin1Char('\n'));
    QString html = QStringLiteral("<div style=\"white-space:pre-wrap\">");
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        // A blank or whitespace-only line becomes a single <br> and skips the separator below. For
        // the lines "A", "" and "B" the result is A<br><br>B, so the empty line survives.
        if (line.trimmed().isEmpty()) {
            html += QStringLiteral("<br>");
            continue;
        }
        for (const StyledSpan& span : parseWithColorTags(line)) {
            const QColor color = span.color.value_or(QColor(Qt::white));
            html += QStringLiteral("<span style=\"color:") + htmlColor(color) + QLatin1Char(';');
            if (span.bold)
                html += QStringLiteral("font-weight:700;");
            html += QStringLiteral("\">") + span.text.toHtmlEscaped() + QStringLiteral("</span>");
        }
        // Breaks go only between lines, so the last line gets no trailing break.
        if (i + 1 < lines.size())
            html += QStringLiteral("<br>");
    }
    html += QStringLiteral("</div>");
    return html;
}

// Compares only the fields listed here. A card that differs in any other field counts as the same
// card, and setCard() skips the rebuild.
bool sameCard(const ItemCard& a, const ItemCard& b) {
    return a.name == b.name && a.nameTagged == b.nameTagged && a.text == b.text && a.loc == b.loc &&
           a.uid == b.uid && a.iconAsset == b.iconAsset && a.kind == b.kind && a.isCampNpc == b.isCampNpc &&
           a.sex == b.sex && a.race == b.race && a.rarity == b.rarity;
}

} // namespace

// The picture on the card's left: a rounded square, or for a fighting creature a portrait inside its
// rarity frame.
class ItemCardPicture : public QWidget {
  public:
    // The picture never takes the pointer, so hover and clicks over it go to the widgets beneath.
    explicit ItemCardPicture(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void setContent(ItemCardPictureKind kind, double scale, QColor accent) {
        m_kind = kind;
        m_scale = scale;
        m_accent = accent;
        // A fighting creature's box is 90 times scale, which leaves room for a frame around the 78
        // portrait; every other kind gets 86. At scale 1.5 a creature's side is 135.
        const int side = int(std::lround((kind == ItemCardPictureKind::FightingNpc ? 90.0 : 86.0) * scale));
        setFixedSize(side, side);
        update();
    }

    // These images are filled and loaded by ItemCardView::reloadPictures(); paintEvent only paints
    // what has been loaded.
    AssetImageWithFallbacks image;
    AssetImageWithFallbacks frame;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, true);
        const QRectF all = QRectF(rect());
        if (m_kind == ItemCardPictureKind::FightingNpc) {
            // At scale 1 the portrait is 78 wide inside a 90 box, which leaves 6 on each side for
            // the frame or the painted ring.
            const double portrait = 78.0 * m_scale;
            const QRectF inner(all.center().x() - portrait / 2, all.center().y() - portrait / 2, portrait,
                               portrait);
            paintTile(p, inner, 5.0 * m_scale);
            if (frame.hasImage()) {
                frame.paint(p, all);
            } else {
                // No frame picture: a painted ring in the rarity's colour.
                QPainterPath ring;
                // With odd-even fill, drawing the outer and inner rounded rects fills only the
                // band between them. The inner rect is grown by 1 so that the ring overlaps the
                // tile's edge and leaves no gap.
                ring.setFillRule(Qt::OddEvenFill);
                ring.addRoundedRect(all.adjusted(1.5, 1.5, -1.5, -1.5), 8.0 * m_scale, 8.0 * m_scale);
                ring.addRoundedRect(inner.adjusted(-1, -1, 1, 1), 5.0 * m_scale, 5.0 * m_scale);
                QLinearGradient metal(all.topLeft(), all.bottomRight());
                metal.setColorAt(0.0, m_accent.lighter(135));
                metal.setColorAt(0.5, m_accent.darker(160));
                metal.setColorAt(1.0, m_accent.lighter(110));
                p.setPen(QPen(withAlpha(m_accent.lighter(150), 200), 1.0));
                p.setBrush(metal);
                p.drawPath(ring);
            }
            return;
        }
        // The half-pixel inset keeps the 1-pixel border on pixel centres and inside the widget;
        // paintEvent does the same for the card's shape.
        paintTile(p, all.adjusted(0.5, 0.5, -0.5, -0.5), 6.0 * m_scale);
    }

  private:
    // The order matters. The well is filled first, then the image is painted under a clip to the
    // rounded box, and the border is stroked after restore(). If the clip were still active, it
    // would cut away the outer half of the border.
    void paintTile(QPainter& p, const QRectF& box, double radius) {
        QPainterPath clip;
        clip.addRoundedRect(box, radius, radius);
        QRadialGradient well(box.center(), box.width() * 0.75);
        well.setColorAt(0.0, withAlpha(m_accent, 46));
        well.setColorAt(1.0, QColor(8, 10, 16, 200));
        p.setPen(Qt::NoPen);
        p.setBrush(well);
        p.drawPath(clip);
        p.save();
        p.setClipPath(clip);
        image.paint(p, box);
        p.restore();
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(withAlpha(m_accent, 150), 1.0));
        p.drawPath(clip);
    }

    ItemCardPictureKind m_kind = ItemCardPictureKind::Item;
    double m_scale = 1.0;
    QColor m_accent;
};

ItemCardView::ItemCardView(QWidget* parent) : QWidget(parent), m_resolver(defaultAssetFileResolver()) {
    setMouseTracking(true);
    setObjectName(QStringLiteral("itemCard"));

    // The scroll area holds only the body. The title, the close cross and the tabs are painted by
    // paintEvent around it, in the rects that layoutParts() computes.
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Nothing below the card's own paint fills a background: the glass shows through.
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setStyleSheet(QStringLiteral(
        "QScrollArea, QScrollArea > QWidget, QScrollArea > QWidget > QWidget { background: transparent; }"
        "QScrollBar:vertical { background: transparent; width: 6px; margin: 0; }"
        "QScrollBar::handle:vertical { background: rgba(255, 255, 255, 70); border-radius: 3px; min-height: "
        "24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));

    m_body = new QWidget;
    m_body->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(m_body);
    row->setContentsMargins(0, 0, 0, 0);
    m_picture = new ItemCardPicture(m_body);
    row->addWidget(m_picture, 0, Qt::AlignTop);
    m_text = new QLabel(m_body);
    m_text->setObjectName(QStringLiteral("itemCardText"));
    m_text->setTextFormat(Qt::RichText);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Expanding lets the label take the width left beside the picture, and word wrap lets
    // heightForWidth() report the wrapped height that preferredHeight() needs.
    m_text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_text->setStyleSheet(QStringLiteral("QLabel { background: transparent; color: white; }"));
    row->addWidget(m_text, 1, Qt::AlignTop);
    m_scroll->setWidget(m_body);

    // The card starts hidden. rebuild() derives the model and places the card, and
    // refreshVisibility() shows it only once shouldShow() holds.
    hide();
    watchParent();
    rebuild();
}

ItemCardView::~ItemCardView() = default;

// Moves the resize filter when the parent has changed. updatePlacement() calls this again, so a
// reparented card follows its new parent and the old parent stops sending events here.
void ItemCardView::watchParent() {
    QWidget* p = parentWidget();
    if (p == m_watchedParent)
        return;
    if (m_watchedParent)
        m_watchedParent->removeEventFilter(this);
    m_watchedParent = p;
    if (p)
        p->installEventFilter(this);
}

// A parent resize re-centres the card. The event is never consumed, so the parent still handles it
// as usual.
bool ItemCardView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_watchedParent && event->type() == QEvent::Resize)
        updatePlacement();
    return QWidget::eventFilter(watched, event);
}

void ItemCardView::setCard(const ItemCard& card) {
    // The game screen hands the card over on every redraw; only a different card is rebuilt.
    if (sameCard(m_card, card))
        return;
    m_card = card;
    rebuild();
    // This check has to follow rebuild(), which is what sets m_model.cut. The log records only
    // lengths, never the card's text.
    if (m_model.cut) {
        debugLog(QStringLiteral("[OUTPUT] An item card of %1 characters under a name of %2 was cut")
                     .arg(card.text.size())
                     .arg(card.nameTagged.size()));
    }
}

void ItemCardView::setPopupVisible(bool visible) {
    // wasShown is read before the flag changes, so pictures reload only on a change from hidden to
    // shown and not on every call while the card is shown.
    const bool wasShown = shouldShow();
    m_popupVisible = visible;
    // Pictures are looked up afresh each time the card appears (a pack may have arrived meanwhile).
    if (!wasShown && shouldShow())
        reloadPictures();
    refreshVisibility();
}

void ItemCardView::setPopupAttrs(const std::optional<QString>& attrs) {
    if (m_context.popupAttrs == attrs)
        return;
    m_context.popupAttrs = attrs;
    rebuild();
}

void ItemCardView::setSnapshot(const boost::json::object* stats) {
    // The snapshot supplies the rest of the context and the current popupAttrs are carried over;
    // setContext() rebuilds only if a compared field differs.
    setContext(ItemCardContext::fromSnapshot(stats, m_context.popupAttrs));
}

void ItemCardView::setContext(const ItemCardContext& context) {
    // Only these four fields decide the change. A context that differs only elsewhere is neither
    // stored nor rebuilt.
    if (context.popupAttrs == m_context.popupAttrs && context.roomId == m_context.roomId &&
        context.mapType == m_context.mapType && context.inGroup == m_context.inGroup)
        return;
    m_context = context;
    rebuild();
}

void ItemCardView::setPinned(bool pinned) {
    if (m_pinned == pinned)
        return;
    m_pinned = pinned;
    // Unpinning drops any drag in progress, so pinning the card again later does not resume the
    // old drag.
    if (!pinned)
        m_dragStart.reset();
    update();
}

void ItemCardView::setTextStyle(const QString& family, double fontSize, double uiScale) {
    // Non-positive values fall back to 13 and 1. The fallback values are what gets compared and
    // stored, so repeated calls with zero do not rebuild.
    const double size = fontSize > 0 ? fontSize : 13.0;
    const double scale = uiScale > 0 ? uiScale : 1.0;
    // Called on every redraw of the game screen: only a different style rebuilds the card.
    if (family == m_family && size == m_fontSize && scale == m_uiScale)
        return;
    m_family = family;
    m_fontSize = size;
    m_uiScale = scale;
    rebuild();
}

void ItemCardView::setGlassPainter(GlassPainter painter) {
    m_glass = std::move(painter);
    update();
}

double ItemCardView::cornerRadius() const {
    return kCornerRadius * s();
}

void ItemCardView::setAssetResolver(AssetFileResolver resolver) {
    m_resolver = std::move(resolver);
    reloadPictures();
}

bool ItemCardView::shouldShow() const {
    // All three are needed: the visible flag, body text and a tagged name. A card that has a name
    // but empty text stays hidden.
    return m_popupVisible && !m_card.text.isEmpty() && !m_card.nameTagged.isEmpty();
}

void ItemCardView::resetOffset() {
    // The early return stops a zero offset from emitting offsetChanged again.
    if (m_offset.isNull())
        return;
    m_offset = QPointF();
    m_dragStart.reset();
    emit offsetChanged(m_offset);
    updatePlacement();
}

QRectF ItemCardView::tabRect(int index) const {
    const int n = int(m_model.tabs.size());
    if (index < 0 || index >= n || m_actionRect.isEmpty())
        return {};
    // The tabs split the action row equally. With a row 525 wide and 3 tabs, each tab is 175 wide
    // and tab 2 starts 350 from the left. An out-of-range index or a missing action row gives an
    // empty rect, which contains no point.
    const double w = m_actionRect.width() / n;
    return QRectF(m_actionRect.left() + w * index, m_actionRect.top(), w, m_actionRect.height());
}

QRect ItemCardView::bodyRect() const {
    return m_scroll->geometry();
}

const AssetImageWithFallbacks& ItemCardView::picture() const {
    return m_picture->image;
}

QString ItemCardView::bodyPlainText() const {
    // Rebuilt from the label's rich text, so it holds the body as bodyHtml left it: without links
    // and without colour tags.
    QTextDocument doc;
    doc.setHtml(m_text->text());
    return doc.toPlainText();
}

void ItemCardView::rebuild() {
    // Every step below reads m_model, so the model is derived first. A hovered tab whose label is
    // gone from the new tabs is dropped, so paintEvent does not highlight a stale label.
    m_model = deriveItemCardModel(m_card, m_context);
    if (m_hoveredTab) {
        const bool stillThere =
            std::any_of(m_model.tabs.cbegin(), m_model.tabs.cend(),
                        [this](const ItemActionTab& t) { return t.label == *m_hoveredTab; });
        if (!stillThere)
            m_hoveredTab.reset();
    }
    m_picture->setContent(m_model.pictureKind, s(), rarityAccent(m_card.rarity));
    reloadPictures();
    // The body text is set before updatePlacement(), because the height it uses comes from the
    // label's heightForWidth() on this text.
    updateBodyText();
    refreshVisibility();
    updatePlacement();
    update();
}

void ItemCardView::reloadPictures() {
    // Creatures fall back to the insect icon, items to the box and every other kind to the person.
    // Items are fitted whole, while other pictures fill the box and are cut by the tile's clip.
    const FallbackIcon fallback = m_model.pictureKind == ItemCardPictureKind::FightingNpc
                                      ? FallbackIcon::Insect
                                  : m_model.pictureKind == ItemCardPictureKind::Item ? FallbackIcon::Box
                                                                                     : FallbackIcon::Person;
    const Qt::AspectRatioMode fit = m_model.pictureKind == ItemCardPictureKind::Item
                                        ? Qt::KeepAspectRatio
                                        : Qt::KeepAspectRatioByExpanding;
    m_picture->image = AssetImageWithFallbacks(m_model.pictureCandidates, fallback, fit);
    m_picture->image.load(m_resolver);
    // Without a frame name the frame is emptied, and paintEvent draws the ring whenever the frame
    // has no image.
    if (m_model.rarityFrame.isEmpty()) {
        m_picture->frame = AssetImageWithFallbacks();
    } else {
        m_picture->frame =
            AssetImageWithFallbacks({m_model.rarityFrame}, FallbackIcon::Box, Qt::IgnoreAspectRatio);
        m_picture->frame.load(m_resolver);
    }
    m_picture->update();
}

void ItemCardView::updateBodyText() {
    // The body font tries kMonoFamily first, then the chosen family, then any monospace font, at
    // 95 % of the font size times s().
    QFont font =
        fontAtPixels({kMonoFamily, m_family, QStringLiteral("monospace")}, m_fontSize * s() * 0.95, false);
    m_text->setFont(font);
    m_text->setText(bodyHtml(m_model.shownText));
    // The gap follows s() the same way preferredHeight() computes it, so both agree on the text
    // width.
    if (auto* row = qobject_cast<QHBoxLayout*>(m_body->layout()))
        row->setSpacing(int(std::lround(kPictureGap * s())));
}

void ItemCardView::refreshVisibility() {
    const bool show = shouldShow();
    // Comparing with isVisible() means setVisible() runs only on a real change. Hiding also clears
    // a hovered tab, so that tab is not highlighted when the card returns.
    if (show == isVisible())
        return;
    if (!show && m_hoveredTab)
        m_hoveredTab.reset();
    setVisible(show);
}

int ItemCardView::titleHeight() const {
    const QFontMetricsF fm(fontAtPixels({m_family}, m_fontSize * s(), true));
    // The title is at least 38 times s() tall. With s() at 1 and a bold font 17 high, 17 + 18 = 35
    // is below 38, so the title is 38.
    return int(std::ceil(std::max(38.0 * s(), fm.height() + 18.0 * s())));
}

int ItemCardView::actionRowHeight() const {
    return m_model.hasActionRow ? int(std::lround(kActionRowHeight * s())) : 0;
}

int ItemCardView::preferredHeight(int width) const {
    // Mirrors layoutParts(): the title, the 1-pixel rule, a 12 gap, the body (the taller of the
    // picture and the wrapped text), a 14 gap and the action row. The text width is what is left
    // beside the picture, but never less than 40.
    const int pad = int(std::lround(kPadding * s()));
    const int textWidth =
        std::max(40, width - 2 * pad - m_picture->width() - int(std::lround(kPictureGap * s())));
    const int textHeight = m_text->heightForWidth(textWidth);
    const int bodyHeight = std::max(m_picture->height(), textHeight);
    return titleHeight() + 1 + int(std::lround(12 * s())) + bodyHeight + int(std::lround(14 * s())) +
           actionRowHeight();
}

void ItemCardView::updatePlacement() {
    watchParent();
    QWidget* p = parentWidget();
    const double margin = kOuterMargin * s();
    int width = int(std::lround(kCardWidth * s()));
    int maxHeight = 0;
    QPointF origin;
    if (p) {
        // The card shrinks to the parent's width minus both margins, but never below 120. With s()
        // at 1 and a parent 400 wide, the width is min(525, 368) = 368.
        width = std::min(width, std::max(120, int(p->width() - 2 * margin)));
        // The height is capped at 70 % of the parent, so a parent 600 high allows 420.
        maxHeight = int(p->height() * kMaxHeightShare);
    } else {
        maxHeight = int(std::lround(800 * kMaxHeightShare * s()));
    }
    const int height =
        std::max(titleHeight() + actionRowHeight() + 40, std::min(preferredHeight(width), maxHeight));
    if (p) {
        // The card is centred but kept at least the margin away from the top and left edges. The
        // drag offset is added afterwards, so a moved card keeps its shift from the centre across
        // resizes.
        const double x = std::max(margin, (p->width() - width) / 2.0);
        const double y = std::max(margin, (p->height() - height) / 2.0);
        origin = QPointF(x, y) + m_offset;
    } else {
        // Without a parent the card stays where it is and only resizes.
        origin = QPointF(pos());
    }
    setGeometry(QRect(origin.toPoint(), QSize(width, height)));
    layoutParts();
}

void ItemCardView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Size changes that do not come through updatePlacement() still re-lay the parts, which keeps
    // the hit rects in step with the size.
    layoutParts();
}

void ItemCardView::layoutParts() {
    const double pad = kPadding * s();
    const int title = titleHeight();
    const double close = kCloseSide * s();
    m_titleRect = QRectF(0, 0, width(), title);
    // The cross sits at the title's right end, vertically centred and pushed 4 times s() into the
    // padding. At width 525 with s() at 1, its left edge is 525 - 14 - 22 + 4 = 493.
    m_closeRect = QRectF(width() - pad - close + 4 * s(), (title - close) / 2.0, close, close);
    const int actions = actionRowHeight();
    // With no action row this rect is empty, which paintEvent and tabRect() treat as having no
    // tabs.
    m_actionRect = actions > 0 ? QRectF(0, height() - actions, width(), actions) : QRectF();
    // These are the same gaps that preferredHeight() counts. The scroll area keeps at least 10 in
    // each direction, so it never gets a negative size.
    const int top = title + 1 + int(std::lround(12 * s()));
    const int bottom = height() - actions - int(std::lround(14 * s()));
    // The scroll bar lives in the right padding; the text keeps the full padding from the frame.
    const int bar = int(std::lround(kScrollBarRoom * s()));
    m_scroll->setGeometry(
        QRect(int(pad), top, std::max(10, width() - 2 * int(pad) + bar), std::max(10, bottom - top)));
    if (m_body->layout())
        m_body->layout()->setContentsMargins(0, 0, bar, 0);
}

void ItemCardView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const QColor accent = rarityAccent(m_card.rarity);
    const QRectF card = QRectF(rect());
    const double radius = cornerRadius();
    QPainterPath shape;
    shape.addRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);

    // The log panels' glass: the blurred screen behind, a translucent dark fill, a faint white border.
    if (m_glass) {
        // A supplied glass painter draws the backdrop itself; otherwise a flat fill and a border
        // are drawn.
        m_glass(p, this, card, radius);
    } else {
        p.fillPath(shape, kGlassFill);
        p.setPen(QPen(kGlassBorder, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
    }

    // Title: the tagged name in bold, one line, cut with an ellipsis before the close cross.
    const double pad = kPadding * s();
    const QFont titleFont = fontAtPixels({m_family}, m_fontSize * s(), true);
    const QFontMetricsF fm(titleFont);
    const double titleWidth = std::max(10.0, m_closeRect.left() - pad - 8 * s());
    // The tags are parsed into spans and the plain concatenation of their text is elided. Each
    // span's colour becomes a format range over the same character positions, which still line up
    // in the elided text up to the ellipsis.
    const QList<StyledSpan> spans = parseWithColorTags(m_model.title);
    QString plain;
    for (const StyledSpan& span : spans)
        plain += span.text;
    const QString elided = fm.elidedText(plain, Qt::ElideRight, titleWidth);
    QList<QTextLayout::FormatRange> formats;
    int at = 0;
    QColor lastColor = Qt::white;
    for (const StyledSpan& span : spans) {
        QTextLayout::FormatRange range;
        range.start = at;
        range.length = int(span.text.size());
        lastColor = span.color.value_or(QColor(Qt::white));
        range.format.setForeground(lastColor);
        formats << range;
        at += range.length;
    }
    if (elided != plain && !elided.isEmpty()) {
        // The ellipsis takes the colour of the text it follows.
        QTextLayout::FormatRange tail;
        // The ellipsis is the last character of the elided string. It takes the format of the last
        // range that starts before it: for "Sword of Ash" elided to "Sword o…", tail.start is 7.
        // An elided text that is only the ellipsis keeps the default format.
        tail.start = int(elided.size()) - 1;
        tail.length = 1;
        const int visible = tail.start;
        for (const auto& range : formats) {
            if (visible > 0 && range.start < visible)
                tail.format = range.format;
        }
        formats << tail;
    }
    const QPointF titlePos(pad, (m_titleRect.height() - fm.height()) / 2.0);
    // A soft shadow under the name keeps bright names readable over the sheen.
    QList<QTextLayout::FormatRange> shadowFormats = formats;
    for (auto& range : shadowFormats)
        range.format.setForeground(QColor(0, 0, 0, 150));
    // The same text is drawn twice: first with the shadow formats shifted down by s(), then with
    // the real colours on top.
    for (const auto& [ranges, shift] :
         {std::pair{&shadowFormats, QPointF(0, 1.0 * s())}, std::pair{&formats, QPointF()}}) {
        QTextLayout layout(elided, titleFont, this);
        layout.setFormats(*ranges);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        // The line gets two average character widths more than the elided width, so that one line
        // holds all of the already elided text.
        if (line.isValid())
            line.setLineWidth(titleWidth + fm.averageCharWidth() * 2);
        layout.endLayout();
        layout.draw(&p, titlePos + shift);
    }

    // Close cross in a round button.
    p.setPen(Qt::NoPen);
    p.setBrush(m_closeHovered ? QColor(255, 255, 255, 40) : QColor(255, 255, 255, 14));
    p.drawEllipse(m_closeRect);
    const double arm = m_closeRect.width() * 0.22;
    const QPointF c = m_closeRect.center();
    p.setPen(QPen(QColor(255, 255, 255, m_closeHovered ? 240 : 190), 1.6 * s(), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-arm, -arm), c + QPointF(arm, arm));
    p.drawLine(c + QPointF(-arm, arm), c + QPointF(arm, -arm));

    // The divider under the title: the rarity's colour fading out to the right.
    QLinearGradient rule(QPointF(pad, 0), QPointF(width() - pad, 0));
    rule.setColorAt(0.0, withAlpha(accent, 190));
    rule.setColorAt(0.6, withAlpha(accent, 60));
    rule.setColorAt(1.0, withAlpha(accent, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(rule);
    p.drawRect(QRectF(pad, m_titleRect.bottom(), width() - 2 * pad, std::max(1.0, s())));

    // Action tabs along the bottom, clipped to the card's rounded corners.
    if (!m_actionRect.isEmpty()) {
        p.save();
        p.setClipPath(shape);
        const QFont tabFont = fontAtPixels({kMonoFamily, m_family, QStringLiteral("monospace")},
                                           m_fontSize * s() * 0.85, false);
        p.setFont(tabFont);
        const int n = int(m_model.tabs.size());
        // An action row with no tabs is still filled as one plain strip.
        if (n == 0) {
            p.fillRect(m_actionRect, kTabFill);
        }
        for (int i = 0; i < n; ++i) {
            const ItemActionTab& t = m_model.tabs.at(i);
            const QRectF r = tabRect(i);
            const bool hovered = m_hoveredTab && *m_hoveredTab == t.label;
            p.fillRect(r, hovered ? kTabFillHovered : kTabFill);
            if (hovered) {
                QLinearGradient glow(r.topLeft(), r.bottomLeft());
                glow.setColorAt(0.0, withAlpha(accent, 60));
                glow.setColorAt(1.0, withAlpha(accent, 0));
                p.fillRect(r, glow);
            }
            // From the second tab on, a faint 1-pixel divider marks the tab's left edge across the
            // middle 56 % of its height.
            if (i > 0)
                p.fillRect(QRectF(r.left(), r.top() + r.height() * 0.22, 1.0, r.height() * 0.56),
                           QColor(255, 255, 255, 30));
            p.setPen(QColor(Qt::white));
            p.drawText(r, Qt::AlignCenter, t.label);
        }
        p.fillRect(QRectF(m_actionRect.left(), m_actionRect.top(), m_actionRect.width(), 1.0),
                   QColor(255, 255, 255, 61)); // white at 24 %
        p.restore();
    }
}

int ItemCardView::tabAt(const QPointF& pos) const {
    // Returns the first tab whose rect contains pos, or -1. Without an action row every tab rect
    // is empty, so no point hits.
    for (int i = 0; i < m_model.tabs.size(); ++i) {
        if (tabRect(i).contains(pos))
            return i;
    }
    return -1;
}

void ItemCardView::setHoveredTab(std::optional<QString> label) {
    if (m_hoveredTab == label)
        return;
    m_hoveredTab = std::move(label);
    update(m_actionRect.toAlignedRect());
}

void ItemCardView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPointF pos = event->position();
    if (m_closeRect.contains(pos)) {
        event->accept();
        return; // acts on release, like a button
    }
    if (m_titleRect.contains(pos) && m_pinned) {
        // Drags start only from the title of a pinned card. The global position is recorded
        // because the widget itself moves during the drag.
        m_dragStart = event->globalPosition();
        m_offsetAtDragStart = m_offset;
        event->accept();
        return;
    }
    // Any other left press is accepted, so it does not reach the parent beneath the card.
    event->accept();
}

void ItemCardView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF pos = event->position();
    if (m_dragStart && m_pinned) {
        // The new offset is the offset at the press plus the pointer's global travel: moving 30
        // right from an offset of (10, 0) gives (40, 0). Hover tracking is skipped while dragging.
        m_offset = m_offsetAtDragStart + (event->globalPosition() - *m_dragStart);
        emit offsetChanged(m_offset);
        updatePlacement();
        event->accept();
        return;
    }
    const int index = tabAt(pos);
    setHoveredTab(index >= 0 ? std::optional<QString>(m_model.tabs.at(index).label) : std::nullopt);
    const bool overClose = m_closeRect.contains(pos);
    if (overClose != m_closeHovered) {
        m_closeHovered = overClose;
        update(m_closeRect.toAlignedRect().adjusted(-2, -2, 2, 2));
    }
    // Tabs and the cross show the pointing hand. The move cursor appears only over the title of a
    // pinned card.
    if (index >= 0 || overClose)
        setCursor(Qt::PointingHandCursor);
    else if (m_pinned && m_titleRect.contains(pos))
        setCursor(Qt::SizeAllCursor);
    else
        unsetCursor();
}

void ItemCardView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QPointF pos = event->position();
    // Releasing after a drag only ends the drag. It never triggers the cross or a tab, even when
    // the pointer is over one.
    if (m_dragStart) {
        m_dragStart.reset();
        event->accept();
        return;
    }
    if (m_closeRect.contains(pos)) {
        closeFromButton();
        event->accept();
        return;
    }
    const int index = tabAt(pos);
    if (index >= 0)
        activateTab(index);
    event->accept();
}

void ItemCardView::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    // While the card is pinned it reports no pointer entry or exit.
    if (!m_pinned)
        emit pointerEntered();
}

void ItemCardView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // Tab hover and close hover are cleared on every leave, whether or not the card is pinned.
    setHoveredTab(std::nullopt);
    if (m_closeHovered) {
        m_closeHovered = false;
        update();
    }
    if (!m_pinned)
        emit pointerLeft();
}

void ItemCardView::putAway() {
    // Resets the local state and hides the card. The only signal it can send is offsetChanged from
    // resetOffset(), and only when the card had been moved; callers emit their own signal after
    // it.
    m_pinned = false;
    m_popupVisible = false;
    m_dragStart.reset();
    m_hoveredTab.reset();
    resetOffset();
    refreshVisibility();
}

void ItemCardView::closeFromButton() {
    // The card is put away before closeRequested is emitted, so a handler already sees it hidden.
    putAway();
    emit closeRequested();
}

void ItemCardView::activateTab(int index) {
    if (index < 0 || index >= m_model.tabs.size())
        return;
    // Copied: the signals below may replace the card and with it the tab list.
    const ItemActionTab t = m_model.tabs.at(index);
    // A tab without a command does nothing, not even its after-step.
    if (t.command.isEmpty())
        return;
    emit commandRequested(t.command, t.displayCmd.value_or(QString()));
    // After the command is sent, Close hides the card and emits closedAfterAction. Refresh and
    // ReopenByName both ask to examine the tab's name and uid again, with an empty third argument.
    switch (t.after) {
    case ItemActionTab::After::Nothing:
        break;
    case ItemActionTab::After::Close:
        putAway();
        emit closedAfterAction();
        break;
    case ItemActionTab::After::Refresh:
    case ItemActionTab::After::ReopenByName:
        emit popupExamineRequested(t.examineName, t.examineUid, QString());
        break;
    }
}

} // namespace quenlor
