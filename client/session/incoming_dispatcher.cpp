#include "session/incoming_dispatcher.h"

#include "platform/debug_log.h"
#include "platform/json_text.h"
#include "platform/text_cut.h"
#include "session/map_text.h"
#include "session/routed_payload.h"
#include "session/text_scan.h"

#include <algorithm>
#include <boost/json/stream_parser.hpp>
#include <exception>
#include <string_view>
#include <utility>

namespace quenlor {

namespace {

// Rows of the control-line table that share a handler.
enum Route { RoomRoute, MeleeRoute, AbilityRoute, CommRoute };

QStringView leftTrimmed(QStringView s) {
    qsizetype i = 0;
    while (i < s.size() && s[i].isSpace())
        ++i;
    return s.sliced(i);
}

std::string_view utf8View(const QByteArray& bytes) {
    return {bytes.constData(), size_t(bytes.size())};
}

std::optional<boost::json::object> decodeObject(QStringView text) {
    const QByteArray utf8 = text.toUtf8();
    return json::parseObject(utf8View(utf8));
}

const char* kindName(const boost::json::value& v) {
    switch (v.kind()) {
    case boost::json::kind::array:
        return "an array";
    case boost::json::kind::string:
        return "a string";
    case boost::json::kind::bool_:
        return "a boolean";
    case boost::json::kind::null:
        return "null";
    case boost::json::kind::object:
        return "an object";
    default:
        return "a number";
    }
}

// Decodes an event payload as a JSON object. On failure `error` says what went wrong and `where` where
// in the payload it happened, which is what the log needs to find the fault in a captured stream.
std::optional<boost::json::object> decodeEventObject(QStringView payload, QString& error, QString& where) {
    const QByteArray utf8 = payload.toUtf8();
    boost::json::stream_parser parser;
    boost::system::error_code ec;
    const size_t consumed = parser.write(utf8.constData(), size_t(utf8.size()), ec);
    if (!ec)
        parser.finish(ec);
    if (ec) {
        const qsizetype at = QString::fromUtf8(utf8.constData(), qsizetype(consumed)).size();
        error = QString::fromStdString(ec.message());
        where = QStringLiteral("at character %1 of %2, before \"%3\"")
                    .arg(at)
                    .arg(payload.size())
                    .arg(payload.sliced(std::min(at, payload.size())).left(40));
        return std::nullopt;
    }
    boost::json::value value = parser.release();
    if (!value.is_object()) {
        error = QStringLiteral("expected a JSON object, got %1").arg(QLatin1String(kindName(value)));
        where = QStringLiteral("at character 0 of %1").arg(payload.size());
        return std::nullopt;
    }
    return std::move(value.get_object());
}

// The test of "__MAPCMD__" for text still waiting to be shown: map rows, "map level:" lines and
// objective lines go, since the overlay shows them instead.
bool isMapLine(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace())
        --end;
    if (end == 0)
        return false;
    return isMapTextLine(text) || isMapLevelLine(text) || isObjectiveLine(text);
}

// Whether `word` (lower case ASCII) stands in `text` at `at`, in any case.
bool matchesAsciiNoCase(QStringView text, qsizetype at, std::string_view word) {
    if (at < 0 || at + qsizetype(word.size()) > text.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i) {
        char16_t c = text[at + qsizetype(i)].unicode();
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c + 32);
        if (c != char16_t(word[i]))
            return false;
    }
    return true;
}

bool isPasswordPrompt(QStringView line) {
    // Every line passes here, so the test looks only at the colons, which few lines have.
    static constexpr std::string_view kPrompts[] = {"enter password", "enter a password", "confirm password"};
    const QChar* data = line.data();
    for (qsizetype colon = findChar(data, 0, line.size(), u':'); colon >= 0;
         colon = findChar(data, colon + 1, line.size(), u':')) {
        for (std::string_view prompt : kPrompts)
            if (matchesAsciiNoCase(line, colon - qsizetype(prompt.size()), prompt))
                return true;
    }
    return false;
}

// Where "__SFX__" first stands in the line, or -1; looks only at underscores.
// Where `marker` first stands in `line`, or -1. Most lines hold no underscore at all, so only the
// underscores are visited.
qsizetype findMarker(QStringView line, QStringView marker) {
    const qsizetype length = marker.size();
    const QChar* data = line.data();
    for (qsizetype at = findChar(data, 0, line.size(), u'_'); at >= 0 && at + length <= line.size();
         at = findChar(data, at + 1, line.size(), u'_')) {
        if (line.sliced(at, length) == marker)
            return at;
    }
    return -1;
}

} // namespace

IncomingDispatcher::IncomingDispatcher(IncomingDispatcherHost& host) : m_host(host) {}

void IncomingDispatcher::addEventHandler(ControlEvent event, ControlEventHandler handler) {
    m_events.append({std::move(event), std::move(handler)});
}

void IncomingDispatcher::handleIncomingData(const QString& message) {
    if (handleVoiceConfig(message))
        return;
    if (!m_host.isConnected())
        m_host.startOnConnected();

    QStringView incoming(message);
    if (m_droppingLine) {
        const qsizetype end = incoming.indexOf(u'\n');
        if (end < 0)
            return;
        // The cut line ends here, with the start it kept.
        incoming = incoming.sliced(end);
        m_droppingLine = false;
    }
    // Only the new text is searched for a break: a long line that arrives in many pieces is appended
    // piece by piece, not copied and searched again with every piece.
    const qsizetype breakInMessage = incoming.lastIndexOf(u'\n');
    if (breakInMessage < 0) {
        appendPartial(incoming);
        return;
    }
    QString data = std::exchange(m_partialLine, QString());
    const qsizetype lastBreak = data.size() + breakInMessage;
    // Without a tail waiting, the message is read where it is instead of copied.
    if (data.isEmpty() && incoming.size() == message.size())
        data = message;
    else
        data += incoming;
    appendPartial(QStringView(data).sliced(lastBreak + 1));

    if (m_skimming) {
        handleLines(data, lastBreak, m_skimmed);
        // Trimmed in steps, so each gathered line is moved a bounded number of times.
        if (m_skimmed.main.size() > 2 * m_outputLines || m_skimmed.comm.size() > 2 * m_outputLines ||
            m_skimmed.combat.size() > 2 * m_outputLines)
            trimSkimmed(m_outputLines);
        return;
    }
    // Taken out while in use, so a message handled from inside a host call gets lists of its own.
    Batches batches = std::exchange(m_spare, Batches());
    handleLines(data, lastBreak, batches);
    if (!batches.isEmpty())
        m_host.appendBatches(batches.main, batches.comm, batches.combat);
    keepForReuse(batches);
}

void IncomingDispatcher::handleLines(const QString& data, qsizetype lastBreak, Batches& batches) {
    const QStringView all(data);
    for (qsizetype start = 0; start <= lastBreak;) {
        const qsizetype end = findChar(data.constData(), start, lastBreak + 1, u'\n');
        handleLine(all.sliced(start, end - start), batches);
        start = end + 1;
    }
}

void IncomingDispatcher::appendPartial(QStringView text) {
    const qsizetype room = kMaxLineChars - m_partialLine.size();
    if (text.size() <= room) {
        m_partialLine += text;
        return;
    }
    const qsizetype kept = keptByCut(text, std::max<qsizetype>(0, room));
    m_partialLine += text.first(kept);
    m_droppingLine = true;
    debugLog(QStringLiteral("[CTRL] A line passed %1 characters: its start is kept, the rest up to its end dropped")
                 .arg(kMaxLineChars));
}

void IncomingDispatcher::resetPartialLine() {
    m_partialLine.clear();
    m_droppingLine = false;
    m_skimmed = Batches();
    m_skimDropped = 0;
}

void IncomingDispatcher::beginSkim() {
    m_skimming = true;
}

void IncomingDispatcher::endSkim() {
    if (!m_skimming)
        return;
    handOverSkimmed();
    m_skimming = false;
}

void IncomingDispatcher::handOverSkimmed() {
    trimSkimmed(m_outputLines);
    if (const qint64 dropped = std::exchange(m_skimDropped, 0); dropped > 0)
        debugLog(QStringLiteral("[CTRL] A backlog was handled at once: %1 lines dropped unseen").arg(dropped));
    Batches gathered = std::exchange(m_skimmed, Batches());
    if (!gathered.isEmpty())
        m_host.appendBatches(gathered.main, gathered.comm, gathered.combat);
}

void IncomingDispatcher::trimSkimmed(qsizetype keep) {
    const auto trim = [&](auto& list) {
        const qsizetype excess = list.size() - keep;
        if (excess <= 0)
            return qsizetype(0);
        list.remove(0, excess);
        m_skimDropped += excess;
        return excess;
    };
    const qsizetype droppedMain = trim(m_skimmed.main);
    m_skimmed.mapChecked = std::max<qsizetype>(0, m_skimmed.mapChecked - droppedMain);
    trim(m_skimmed.comm);
    trim(m_skimmed.combat);
}

void IncomingDispatcher::keepForReuse(Batches& batches) {
    // A flood's huge message leaves its room behind only up to an ordinary size.
    constexpr qsizetype kKeptEntries = 1024;
    const auto keep = [](auto& spare, auto& used) {
        used.clear();
        if (used.capacity() <= kKeptEntries)
            spare = std::move(used);
    };
    keep(m_spare.main, batches.main);
    keep(m_spare.comm, batches.comm);
    keep(m_spare.combat, batches.combat);
}

bool IncomingDispatcher::handleVoiceConfig(const QString& message) {
    const QStringView trimmed = QStringView(message).trimmed();
    if (!trimmed.startsWith(u'{'))
        return false;
    const auto event = decodeObject(trimmed);
    if (!event)
        return false;
    const auto* name = json::field(*event, "type");
    if (!name)
        name = json::field(*event, "event");
    if (!name || json::toText(*name) != QLatin1String("voice_config"))
        return false;
    const auto isTrue = [&](std::string_view key) {
        const auto* v = event->if_contains(key);
        return v && v->is_bool() && v->get_bool();
    };
    const auto* pushKey = json::field(*event, "push_key");
    m_host.applyVoiceConfig(isTrue("enabled"), pushKey ? json::toText(*pushKey).trimmed() : QString(),
                            isTrue("always_listen"));
    return true;
}

void IncomingDispatcher::handleLine(QStringView line, Batches& batches) {
    qsizetype length = line.size();
    while (length > 0 && (line[length - 1] == u'\r' || line[length - 1] == u'\n'))
        --length;
    line.truncate(length);

    if (std::all_of(line.begin(), line.end(), [](QChar c) { return c.isSpace(); })) {
        // A run of blank lines is one spacer, also across messages.
        const bool afterSpacer = batches.main.isEmpty() ? m_host.mainOutputEndsWithSpacer()
                                                        : batches.main.constLast().text == QLatin1String(" ");
        if (!afterSpacer)
            batches.main.append(BatchEntry::plain(QStringLiteral(" ")));
        return;
    }

    const QString text = line.toString();
    debugLog(u"[LINE] ", text);

    const QStringView trimmedStart = leftTrimmed(line);
    const bool mayBeControl = trimmedStart.size() >= 2 && trimmedStart[0] == u'_' && trimmedStart[1] == u'_';
    // An event that may stand anywhere in the line (the first registered that does).
    const EventRoute* inLine = nullptr;
    qsizetype inLineAt = -1;
    for (const EventRoute& route : m_events) {
        if (route.event.anywhere && (inLineAt = findMarker(line, route.event.marker)) >= 0) {
            inLine = &route;
            break;
        }
    }
    if (!mayBeControl && !inLine) {
        handleDisplayLine(text, batches);
        return;
    }

    // The routed rows and images are recognised after leading blanks ...
    if (trimmedStart.startsWith(u"__ROOM__"))
        return routeText(trimmedStart.sliced(8), batches, RoomRoute);
    if (trimmedStart.startsWith(u"__IMAGE__")) {
        batches.main.append(BatchEntry::plain(trimmedStart.toString()));
        return;
    }
    if (trimmedStart.startsWith(u"__MELEE__"))
        return routeText(trimmedStart.sliced(9), batches, MeleeRoute);
    if (trimmedStart.startsWith(u"__ABILITY__"))
        return routeText(trimmedStart.sliced(11), batches, AbilityRoute);
    if (trimmedStart.startsWith(u"__COMM__"))
        return routeText(trimmedStart.sliced(8), batches, CommRoute);

    // ... every other control line only at the very start of the line.
    if (line.startsWith(u"__DAMAGE__ ")) {
        if (parseDamageNotice(line.sliced(11)))
            m_host.markNeedsRebuild();
        return;
    }
    if (line.startsWith(u"__HEAL__ ")) {
        if (parseHealNotice(line.sliced(8)))
            m_host.markNeedsRebuild();
        return;
    }
    if (inLine) {
        debugLog(inLine->event.logTag + QStringLiteral(" raw line: ") + text);
        return handleEvent(leftTrimmed(line.sliced(inLineAt + inLine->event.marker.size())), *inLine);
    }
    for (const EventRoute& route : m_events) {
        if (!route.event.anywhere && line.startsWith(route.event.marker))
            return handleEvent(leftTrimmed(line.sliced(route.event.marker.size())), route);
    }
    if (line.startsWith(u"__STATS__ ")) {
        if (const auto update = decodeObject(line.sliced(9))) {
            try {
                m_host.applyStatusUpdate(*update);
            } catch (const std::exception&) {
                // A status update that breaks a handler is dropped like a malformed one.
            }
        }
        return;
    }
    if (line.startsWith(u"__ITEMCARD__ ")) {
        if (const auto card = parseItemCard(line.sliced(12))) {
            try {
                m_host.setItemCard(*card);
                return;
            } catch (const std::exception&) {
                // Shown as a plain line below.
            }
        }
        m_host.maybeClearQueuedOnCastFailure(text);
        batches.main.append(BatchEntry::plain(text));
        return;
    }
    if (line.startsWith(u"__MAPCMD__")) {
        // Each line is examined by one toggle only: those before mapChecked were kept by an earlier one.
        Batch& main = batches.main;
        const auto kept = std::remove_if(main.begin() + batches.mapChecked, main.end(),
                                         [](const BatchEntry& e) { return !e.isCombat && isMapLine(e.text); });
        main.erase(kept, main.end());
        batches.mapChecked = main.size();
        m_host.toggleMapOverlay();
        m_host.markNeedsRebuild();
        return;
    }
    if (line.startsWith(u"__")) {
        debugLog(QStringLiteral("[CTRL] Unhandled control line: ") + text);
        return;
    }
    handleDisplayLine(text, batches);
}

void IncomingDispatcher::handleDisplayLine(const QString& line, Batches& batches) {
    if (isPasswordPrompt(line))
        m_host.setPasswordPromptActive();
    m_host.maybeClearQueuedOnCastFailure(line);
    batches.main.append(BatchEntry::plain(line));
}

void IncomingDispatcher::routeText(QStringView payload, Batches& batches, int route) {
    payload = leftTrimmed(payload);
    if (payload.isEmpty())
        return;
    RoutedPayload routed = parseRoutedPayload(payload.toString());
    if (routed.text.isEmpty())
        return;
    m_host.maybeClearQueuedOnCastFailure(routed.text);
    switch (route) {
    case RoomRoute:
        batches.main.append(BatchEntry::plain(std::move(routed.text)));
        break;
    case CommRoute:
        batches.comm.append(std::move(routed.text));
        break;
    default: {
        BatchEntry entry = BatchEntry::combat(std::move(routed.text), std::move(routed.outcome));
        if (m_host.combineMainCombat())
            batches.main.append(std::move(entry));
        else
            batches.combat.append(std::move(entry));
    }
    }
}

void IncomingDispatcher::handleEvent(QStringView payload, const EventRoute& route) {
    QString error, where;
    if (auto event = decodeEventObject(payload, error, where)) {
        try {
            route.handler(*event);
            return;
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
            where = QStringLiteral("thrown by the event handler");
        }
    }
    const ControlEvent& named = route.event;
    debugLog(named.logTag + QStringLiteral(" Failed to parse ") + named.logName + QStringLiteral(" JSON: ") + error);
    debugLog(named.logTag + QStringLiteral(" Stack: ") + where);
}

} // namespace quenlor
