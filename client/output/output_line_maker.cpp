#include "output/output_line_maker.h"

#include "output/log_image_row.h"
#include "output/message_spans.h"
#include "platform/text_cut.h"
#include "platform/debug_log.h"
#include "platform/json_text.h"
#include "session/map_text.h"

#include <algorithm>
#include <boost/json/object.hpp>
#include <cmath>

namespace quenlor {

namespace {

const QString kImagePrefix = QStringLiteral("__IMAGE__");
const QString kMapWidgetMarker = QStringLiteral("__MAPWIDGET__");

OutputLinePtr hiddenLine(const QString& text) {
    auto line = std::make_shared<OutputLine>();
    line->text = text;
    line->isHidden = true;
    return line;
}

bool isBool(const boost::json::object& o, std::string_view key, bool value) {
    const auto* v = o.if_contains(key);
    return v && v->is_bool() && v->get_bool() == value;
}

// The value of `key`, or of `fallback` when `key` is missing or null.
const boost::json::value* fieldOr(const boost::json::object& o, std::string_view key,
                                  std::string_view fallback) {
    if (const auto* v = json::field(o, key))
        return v;
    return json::field(o, fallback);
}

// A picture box side past this (logical pixels) is far beyond any screen; it is held there, so that
// row heights and the scroll range stay ordinary numbers.
constexpr double kMaxPictureSide = 10000;

std::optional<double> positiveDimension(const boost::json::value* v) {
    const double d = toD(v);
    if (d > 0)
        return std::min(d, kMaxPictureSide);
    return std::nullopt;
}

// An "__IMAGE__" line, or nullptr when its payload is not a JSON object (then it is ordinary text).
OutputLinePtr makeImageLine(const QString& text) {
    qsizetype start = kImagePrefix.size();
    while (start < text.size() && text[start].isSpace())
        ++start;
    const auto payload = json::parseObject(text.mid(start));
    if (!payload)
        return nullptr;
    const boost::json::object& o = *payload;

    if (isBool(o, "hide", true) || isBool(o, "visible", false))
        return hiddenLine(text);

    const auto* file = fieldOr(o, "file", "filename");
    QString path = file ? json::toText(*file) : QString();
    if (path.isEmpty()) {
        auto line = std::make_shared<OutputLine>();
        LineSpans notice = buildMessageSpans(QStringLiteral("[Image] Missing file name."));
        line->text = std::move(notice.text);
        line->spans = std::move(notice.spans);
        return line;
    }

    auto line = std::make_shared<OutputLine>();
    line->text = text;
    line->isImage = true;
    line->imageWidth = positiveDimension(fieldOr(o, "width", "w"));
    line->imageHeight = positiveDimension(fieldOr(o, "height", "h"));
    if (!path.startsWith(QLatin1String("assets/")))
        path.prepend(QLatin1String("assets/images/"));
    line->imagePath = path;
    if (const auto* title = json::field(o, "title")) {
        const QString t = json::toText(*title);
        if (!t.trimmed().isEmpty()) {
            if (t.size() > LogImageRow::kMaxTitleChars) {
                debugLog(QStringLiteral("[OUTPUT] A picture title of %1 characters was cut to %2")
                             .arg(t.size())
                             .arg(LogImageRow::kMaxTitleChars));
            }
            line->imageTitle = cutWithMark(t, LogImageRow::kMaxTitleChars);
        }
    }
    return line;
}

// The first character a reader would see: leading white space and colour sequences (as the map-row
// test strips them) skipped. Null when there is none.
QChar firstShownChar(const QString& text) {
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c.isSpace())
            continue;
        if (c.unicode() == 0x1B && i + 1 < n && text[i + 1] == u'[') {
            qsizetype j = i + 2;
            while (j < n && ((text[j] >= u'0' && text[j] <= u'9') || text[j] == u';'))
                ++j;
            if (j < n && text[j] == u'm') {
                i = j;
                continue;
            }
        }
        return c;
    }
    return QChar();
}

// A row of the server's text map. Every character of a map row is a map glyph, so a line whose first
// shown character is not one is ruled out before the full test, which copies the line.
bool isHiddenMapRow(const QString& text) {
    const QChar first = firstShownChar(text);
    if (first.isNull() || !isMapGlyphOrSpace(first))
        return false;
    return isMapTextLine(text) && !isMapLevelLine(text) && !isObjectiveLine(text);
}

} // namespace

const OutputLinePtr& spacerLine() {
    static const OutputLinePtr line = [] {
        auto l = std::make_shared<OutputLine>();
        l->text = QString(QChar(0x00A0));
        l->isSpacer = true;
        return OutputLinePtr(std::move(l));
    }();
    return line;
}

const OutputLinePtr& mapMarkerLine() {
    static const OutputLinePtr line = hiddenLine(kMapWidgetMarker);
    return line;
}

double toD(const boost::json::value* v) {
    if (!v)
        return 0;
    double d = 0;
    if (v->is_int64())
        d = static_cast<double>(v->get_int64());
    else if (v->is_uint64())
        d = static_cast<double>(v->get_uint64());
    else if (v->is_double())
        d = v->get_double();
    else if (v->is_string()) {
        bool ok = false;
        d = json::toQString(v->get_string()).trimmed().toDouble(&ok);
        if (!ok)
            return 0;
    }
    return std::isfinite(d) ? d : 0;
}

bool isSafeImageAssetPath(const QString& path) {
    // Absolute forms: a leading separator, or a drive / scheme colon anywhere.
    if (path.isEmpty() || path.startsWith(u'/') || path.startsWith(u'\\') || path.contains(u':'))
        return false;
    qsizetype segmentStart = 0;
    for (qsizetype i = 0; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != u'/' && path[i] != u'\\')
            continue;
        if (QStringView(path).mid(segmentStart, i - segmentStart) == u"..")
            return false;
        segmentStart = i + 1;
    }
    return true;
}

OutputLinePtr makeOutputLine(const QString& whole, const std::optional<QString>& combatOutcome,
                             LinePool* pool) {
    const qsizetype outcomeSize = combatOutcome ? combatOutcome->size() : 0;
    if (whole.size() > kMaxOutputLineChars || outcomeSize > kMaxOutputLineChars) {
        debugLog(QStringLiteral("[OUTPUT] A line of %1 characters (outcome %2) was cut to %3")
                     .arg(whole.size())
                     .arg(outcomeSize)
                     .arg(kMaxOutputLineChars));
    }
    const QString text = cutWithMark(whole, kMaxOutputLineChars);
    if (text == QLatin1String(" "))
        return spacerLine();

    // Both markers start with an underscore, which few lines do.
    if (!text.isEmpty() && text.front() == u'_') {
        if (text.startsWith(kImagePrefix)) {
            if (auto image = makeImageLine(text))
                return image;
        }
        if (text.startsWith(kMapWidgetMarker))
            return mapMarkerLine();
    }

    if (isHiddenMapRow(text))
        return hiddenLine(text);

    auto line = pool ? std::allocate_shared<OutputLine>(LinePoolAllocator<OutputLine>(*pool))
                     : std::make_shared<OutputLine>();
    LineSpans shown = buildMessageSpans(text);
    line->text = std::move(shown.text);
    line->spans = std::move(shown.spans);
    if (combatOutcome)
        line->combatOutcome = cutWithMark(*combatOutcome, kMaxOutputLineChars);
    return line;
}

} // namespace quenlor
