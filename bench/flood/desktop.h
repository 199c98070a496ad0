#pragma once

#include <QProcess>
#include <QString>
#include <cstdint>

namespace quenlor::bench {

// A virtual screen (Xvfb) for the client's window and one key tool (xdotool) that types into it, as a
// player at the keyboard would.
class Desktop {
  public:
    ~Desktop();

    // An error message, or empty when the screen and the key tool run.
    QString start(const QString& logFolder);
    void stop();
    QString display() const { return m_display; }

    // Finds the visible window of `pid`, makes it fill the screen and gives it the keyboard; the
    // window's id, or empty when none shows within the time.
    QString focusWindowOf(qint64 pid, int timeoutMs);
    // The window's size as the screen shows it ("1920x1080"); empty when unknown.
    QString windowSize(const QString& window);
    // Clicks into the window: the client then puts the keyboard in its command line.
    void clickInto(const QString& window);
    // Types `command` and presses Return; false when the key tool failed. *returnNs is the moment just
    // before the Return key.
    bool typeCommand(const QString& command, std::int64_t* returnNs = nullptr);

  private:
    bool keys(const QString& command, int timeoutMs = 5000);

    QString m_xdotool;
    QProcess m_xvfb;
    QProcess m_keys;
    QString m_display;
};

} // namespace quenlor::bench
