#pragma once

#include <QString>

namespace quenlor {

// The few things the session asks of the screen above it. Each is small so that a feature can
// answer it itself and a test can stand in for it with a handful of lines.

// The command line, as commands and the password prompt drive it.
class CommandLineControl {
  public:
    virtual ~CommandLineControl() = default;
    virtual void focusCommandLine() = 0;
    virtual void clearCommandLine() = 0;
    virtual void setCommandLineText(const QString& text) = 0; // caret after the last character
    virtual void setCommandLinePasswordMode(bool on) = 0;
};

// The map overlay, as the "map" command sees it: while open, the command closes it.
class MapOverlaySwitch {
  public:
    virtual ~MapOverlaySwitch() = default;
    virtual bool overlayOpen() const = 0;
    virtual void closeOverlay() = 0;
};

// What the incoming stream asks about the outputs before it batches lines.
class OutputQueries {
  public:
    virtual ~OutputQueries() = default;
    virtual bool combineMainCombat() const = 0;
    virtual bool mainOutputEndsWithSpacer() const = 0; // the last line of the main output is a spacer
};

} // namespace quenlor
