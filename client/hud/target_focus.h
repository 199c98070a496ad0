#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace quenlor {

// Which target card is focused. The first card is, until the player clicks one: that creature stays
// focused for as long as it is listed. A frame whose list no longer bears the clicked name clears the
// choice right after that frame, so focus falls back to the first card at the next rebuild.
class TargetFocus : public QObject {
    Q_OBJECT
  public:
    explicit TargetFocus(QObject* parent = nullptr);

    // The name last clicked (ANSI codes removed, trimmed); none at first.
    const std::optional<QString>& overrideName() const { return m_override; }

    // Whether the card at `index` of a list with these names is focused. Asking about a list in which
    // no card bears the clicked name schedules the clearing.
    bool isTargetFocused(const QString& name, int index, const QStringList& names);
    // The focus of every card of a list (several cards may share the clicked name).
    QList<bool> focusOf(const QStringList& names);

    // A click on a card: focuses it at once and asks for "target <name>" to be written to the server.
    // Blank names and the placeholder's "No Target" do nothing.
    void sendTargetOverrideCommand(const QString& name);

  signals:
    // The focus changed: the screen should be rebuilt.
    void changed();
    // The line to write straight to the connection, newline included (not echoed, not in the history).
    void targetLineRequested(const QString& line);

  private:
    void scheduleClear(const QString& name);

    std::optional<QString> m_override;
    std::optional<QString> m_pendingClear;
};

} // namespace quenlor
