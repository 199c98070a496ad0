/*
 * Writes every line that a followed buffer takes into a text file and an HTML file per environment
 * and day, through a LogFileWriter. follow installs an observer that calls appendLine while
 * logging is on. appendLine makes the folder once per start or folder change, creates the writer
 * on first use and wires its failures to fail, works out the file names again only when the day or
 * the environment changes, and queues formatting work for the writer's thread. fail switches
 * logging off and emits stopped; setEnabled(true) is needed to try again.
 */
#include "output/session_log.h"

#include "platform/clock.h"
#include "platform/log_file_writer.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace quenlor {

namespace {
// Longer environment names are cut at this length in safeName.
constexpr int kMaxNameLength = 64;

void appendEscaped(QString& out, QStringView text) {
    // A first pass looks for any character that needs escaping; when there is none, the whole text
    // is appended at once instead of character by character.
    bool plain = true;
    for (const QChar c : text)
        if (c == u'&' || c == u'<' || c == u'>' || c == u'"') {
            plain = false;
            break;
        }
    if (plain) {
        out += text;
        return;
    }
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'<':
            out += QLatin1String("&lt;");
            break;
        case u'>':
            out += QLatin1String("&gt;");
            break;
        case u'"':
            out += QLatin1String("&quot;");
            break;
        default:
            out += c;
        }
    }
}
// "#rrggbb", as QColor::name gives it, without the temporary strings: a flood writes one per span.
void appendHexColour(QString& out, QRgb rgb) {
    // Example: rgb (255, 128, 0) gives "ff", then "80", then "00", so "#ff8000".
    static constexpr char16_t kDigits[] = u"0123456789abcdef";
    const int parts[3] = {qRed(rgb), qGreen(rgb), qBlue(rgb)};
    QChar hex[7] = {QChar(u'#')};
    for (int k = 0; k < 3; ++k) {
        hex[1 + 2 * k] = QChar(kDigits[parts[k] >> 4]);
        hex[2 + 2 * k] = QChar(kDigits[parts[k] & 0xF]);
    }
    out.append(hex, 7);
}
} // namespace

SessionLog::SessionLog(const platform::Clock& clock, std::function<QString()> environment, QObject* parent)
    : QObject(parent), m_clock(clock), m_environment(std::move(environment)) {}

SessionLog::~SessionLog() = default; // the writer writes what is left before it goes

void SessionLog::setEnabled(bool on) {
    // A repeated switch returns here, so a running writer is neither reset nor flushed again.
    if (on == m_enabled)
        return;
    m_enabled = on;
    if (on) {
        // Each start tries afresh, also after a failure.
        m_folderReady = false;
        if (m_writer && m_writer->hasFailed())
            m_writer.reset();
    } else if (m_writer) {
        // Turning logging off flushes the queued lines to their files but keeps the writer.
        m_writer->flush();
    }
}

void SessionLog::follow(OutputBuffer& buffer) {
    buffer.setLineObserver([this](const OutputLinePtr& line) {
        if (m_enabled)
            appendLine(line);
    });
}

QString SessionLog::safeName(const QString& environment) {
    QString name;
    for (const QChar c : environment) {
        // The code point must be below 128, because isLetterOrNumber alone also accepts letters of
        // other scripts. For example, "prod eu/1" becomes "prod_eu_1".
        const bool safe = (c.unicode() < 128 && c.isLetterOrNumber()) || c == u'-' || c == u'_' || c == u'.';
        name += safe ? c : QChar(u'_');
        if (name.size() >= kMaxNameLength)
            break;
    }
    // Example: "..x" becomes "x", while "..." becomes empty and so falls back to "session".
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    return name.isEmpty() ? QStringLiteral("session") : name;
}

QString SessionLog::basePath(const QString& environment, const QDate& day) const {
    return QDir(m_folder).filePath(safeName(environment) + u'-' + day.toString(QStringLiteral("yyyy-MM-dd")));
}

QString SessionLog::textLine(const OutputLine& line) {
    if (line.isImage)
        return (line.imageTitle ? QStringLiteral("[Image] ") + *line.imageTitle : QStringLiteral("[Image]")) +
               u'\n';
    // A text line's text is its spans' texts end to end.
    return line.spans.isEmpty() ? QStringLiteral("\n") : line.text + u'\n';
}

QString SessionLog::htmlLine(const OutputLine& line) {
    QString html = QStringLiteral("<div>");
    if (line.isImage) {
        html += QLatin1String("<i>");
        appendEscaped(html, line.imageTitle ? QStringLiteral("[Image] ") + *line.imageTitle
                                            : QStringLiteral("[Image]"));
        html += QLatin1String("</i>");
    }
    for (const MessageSpan& span : line.spans) {
        // Spans of length zero add nothing, not even an empty span element.
        if (span.length == 0)
            continue;
        const bool styled = span.color || span.bold;
        if (styled) {
            html += QLatin1String("<span style=\"");
            if (span.color) {
                html += QLatin1String("color:");
                appendHexColour(html, span.color->rgb());
                html += u';';
            }
            if (span.bold)
                html += QLatin1String("font-weight:bold;");
            html += QLatin1String("\">");
        }
        appendEscaped(html, line.spanText(span));
        if (styled)
            html += QLatin1String("</span>");
    }
    // An empty text line gets a <br> so that its div still takes up a row.
    if (line.spans.isEmpty() && !line.isImage)
        html += QLatin1String("<br>");
    html += QLatin1String("</div>\n");
    return html;
}

QString SessionLog::htmlHeader(const QString& title) {
    QString escaped;
    appendEscaped(escaped, title);
    return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>") + escaped +
           QStringLiteral("</title>\n<style>body{background:#0b0f17;color:#ffffff;margin:16px;"
                          "font:13px/1.35 'JetBrains Mono',Consolas,monospace}"
                          "div{white-space:pre-wrap;word-wrap:break-word}</style></head><body>\n");
}

void SessionLog::appendLine(const OutputLinePtr& line) {
    if (!m_enabled || line->isHidden)
        return;
    if (!m_folderReady) {
        // Failure is reported both when mkpath fails and when the path exists but is not a folder.
        if (!QDir().mkpath(m_folder) || !QFileInfo(m_folder).isDir()) {
            fail(m_folder, tr("the folder cannot be made"));
            return;
        }
        m_folderReady = true;
        // Zeroing the day's span forces the file names to be worked out again for this line.
        m_dayEndMs = m_dayStartMs = 0;
    }
    if (!m_writer) {
        m_writer = std::make_unique<platform::LogFileWriter>();
        // Write failures from the writer go to fail, which stops logging.
        connect(m_writer.get(), &platform::LogFileWriter::writeFailed, this, &SessionLog::fail);
    }
    // The file names change with the environment and the day only; working them out for every line
    // of a flood would cost more than the line itself.
    const QString environment = m_environment ? m_environment() : QString();
    const qint64 now = m_clock.nowMs();
    // The cached names hold while the clock stays inside the cached local day and the environment
    // is unchanged.
    if (now < m_dayStartMs || now >= m_dayEndMs || environment != m_baseEnvironment) {
        const QDate day = QDateTime::fromMSecsSinceEpoch(now).date();
        m_dayStartMs = day.startOfDay().toMSecsSinceEpoch();
        m_dayEndMs = day.addDays(1).startOfDay().toMSecsSinceEpoch();
        m_baseEnvironment = environment;
        m_base = basePath(environment, day);
        m_htmlHeader = htmlHeader(safeName(environment) + u' ' + day.toString(Qt::ISODate));
    }
    // The lines are made into text on the writer's thread; a line never changes once made.
    m_writer->append(m_base + QStringLiteral(".txt"),
                     [line] { return line->isSpacer ? QStringLiteral("\n") : textLine(*line); });
    m_writer->append(
        m_base + QStringLiteral(".html"),
        [line] { return line->isSpacer ? QStringLiteral("<div><br></div>\n") : htmlLine(*line); },
        m_htmlHeader);
}

void SessionLog::flush() {
    if (m_writer)
        m_writer->flush();
}

void SessionLog::fail(const QString& path, const QString& reason) {
    // A failure while logging is already off says nothing, so each start reports at most one
    // failure.
    if (!m_enabled)
        return;
    // Off before the notice, which itself goes to an output.
    m_enabled = false;
    emit stopped(
        tr("Session logging stopped: cannot write %1 (%2).").arg(QDir::toNativeSeparators(path), reason));
}

} // namespace quenlor
