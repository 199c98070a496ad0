#pragma once

#include <QObject>
#include <QPointer>
#include <boost/json/object.hpp>

namespace quenlor {

class PetsPanel;
class QuestLog;
class StoryHeader;
class TargetFocus;
class TargetsStrip;
class UnderMinimapPanel;

// The HUD displays around the panels: the targets strip (content of the "targets" panel), the player
// banner with the group row (the story header at the top left), and under the minimap the objective,
// quests and pets. The game screen creates it once, puts its widgets where they belong and refreshes
// it with the status snapshot and the UI scale at every rebuild. The only state it keeps is which
// target the player clicked; everything else is read from the snapshot afresh.
class GameHud : public QObject {
    Q_OBJECT
  public:
    explicit GameHud(QObject* parent = nullptr);
    ~GameHud() override;

    TargetsStrip* targetsStrip() const;
    StoryHeader* storyHeader() const;
    UnderMinimapPanel* underMinimap() const;
    QuestLog* questLog() const;
    PetsPanel* petsPanel() const;
    TargetFocus& targetFocus() const { return *m_focus; }

    // Reads the snapshot (null: none yet) into every display.
    void refresh(const boost::json::object* stats, double uiScale);

  signals:
    // The clicked target changed: the screen should rebuild.
    void rebuildRequested();
    // "target <name>\n", to write straight to the connection (no echo, no history).
    void targetLineRequested(const QString& line);
    // A command for the ordinary command path ("quest complete 1").
    void commandRequested(const QString& command);

  private:
    TargetFocus* m_focus;
    QPointer<TargetsStrip> m_targets;
    QPointer<StoryHeader> m_header;
    QPointer<UnderMinimapPanel> m_underMinimap;
};

} // namespace quenlor
