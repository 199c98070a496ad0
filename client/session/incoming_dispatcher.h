#pragma once

#include "session/control_event.h"
#include "session/item_card.h"
#include "session/line_batch.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <boost/json/object.hpp>

namespace quenlor {

// What the incoming stream needs of the game screen's owner.
class IncomingDispatcherHost {
  public:
    virtual ~IncomingDispatcherHost() = default;
    virtual bool isConnected() const = 0;
    virtual void startOnConnected() = 0; // started, not awaited
    // One screen update; an empty pushKey keeps the stored key.
    virtual void applyVoiceConfig(bool enabled, const QString& pushKey, bool alwaysListen) = 0;
    virtual bool combineMainCombat() const = 0;
    virtual bool mainOutputEndsWithSpacer() const = 0; // the last line of the main buffer is a spacer
    virtual void setPasswordPromptActive() = 0;
    virtual void maybeClearQueuedOnCastFailure(const QString& line) = 0;
    virtual void applyStatusUpdate(const boost::json::object& update) = 0; // marks the rebuild itself
    // Replaces the card, shows the pop-up when its text is not empty, marks the rebuild.
    virtual void setItemCard(const ItemCard& card) = 0;
    virtual void toggleMapOverlay() = 0;
    virtual void markNeedsRebuild() = 0;
    // One screen update at the end of a message; only called when at least one batch is non-empty.
    virtual void appendBatches(const Batch& mainBatch, const QStringList& commBatch,
                               const Batch& combatBatch) = 0;
};

// Turns the server's text messages into lines, routes control lines to their handlers and hands the
// lines to show to the host in one batch per message.
class IncomingDispatcher {
  public:
    // The longest unfinished line kept, far above any line or status report the game sends: past it
    // the line keeps its start and loses the rest up to its end.
    static constexpr qsizetype kMaxLineChars = 1024 * 1024;
    // The lines an output keeps until the host says otherwise.
    static constexpr qsizetype kDefaultOutputLines = 1500;

    explicit IncomingDispatcher(IncomingDispatcherHost& host);

    void handleIncomingData(const QString& message);

    // How many lines each output keeps: a skim hands no more than that per output.
    void setOutputLineLimit(qsizetype lines) { m_outputLines = std::max<qsizetype>(1, lines); }
    qsizetype outputLineLimit() const { return m_outputLines; }

    // A backlog handled at once: the messages until endSkim() are classified as usual (control lines
    // handled in order, every line logged), but their lines to show are gathered, only the last ones
    // each output can keep, and handed to the host in one batch at the end; the older ones would be
    // trimmed before anyone saw them, so they are never laid out.
    void beginSkim();
    void endSkim();
    bool skimming() const { return m_skimming; }
    // Hands what the skim gathered so far, so that what comes next lands after it; the skim goes on.
    void handOverSkimmed();

    // The feature that takes a control event: a line with its marker is decoded and handed to
    // `handler`; what cannot be decoded, or throws, is logged and dropped. Lines of markers nobody
    // registered are unhandled control lines.
    void addEventHandler(ControlEvent event, ControlEventHandler handler);

    // The unterminated tail of the stream, completed by a later message.
    const QString& partialLine() const { return m_partialLine; }
    // Forgets the unfinished line and whatever a skim gathered: they belong to the closed connection.
    void resetPartialLine();

  private:
    // What one message hands to the host.
    struct Batches {
        Batch main;
        QStringList comm;
        Batch combat;
        // The main lines before this were examined by an earlier "__MAPCMD__" and are not map text.
        qsizetype mapChecked = 0;

        bool isEmpty() const { return main.isEmpty() && comm.isEmpty() && combat.isEmpty(); }
    };

    bool handleVoiceConfig(const QString& message);
    void handleLine(QStringView line, Batches& batches);
    void handleDisplayLine(const QString& line, Batches& batches);
    void routeText(QStringView payload, Batches& batches, int route);
    struct EventRoute {
        ControlEvent event;
        ControlEventHandler handler;
    };
    void handleEvent(QStringView payload, const EventRoute& route);
    void keepForReuse(Batches& batches);
    void appendPartial(QStringView text);
    void handleLines(const QString& data, qsizetype lastBreak, Batches& batches);
    // Drops the oldest gathered lines beyond `keep` per output.
    void trimSkimmed(qsizetype keep);

    IncomingDispatcherHost& m_host;
    QList<EventRoute> m_events;
    QString m_partialLine;
    // The unfinished line passed its cap: what arrives up to its end is dropped.
    bool m_droppingLine = false;
    qsizetype m_outputLines = kDefaultOutputLines;
    bool m_skimming = false;
    Batches m_skimmed;
    qint64 m_skimDropped = 0;
    // The lists of the last message, emptied, kept for the next so their room is not allocated anew.
    Batches m_spare;
};

} // namespace quenlor
