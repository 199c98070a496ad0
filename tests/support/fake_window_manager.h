/*
 * Stands in for the platform window manager in tests: each call appends a short text to calls,
 * including the argument where there is one. Only readyToShow, show, setFullScreen and setContent
 * change anything besides calls. The content widget is resized to 1400 by 900 when set, shown on
 * show, and deleted with the manager.
 */
#pragma once

#include "platform/window_manager.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace quenlor::test {

// Records the window manager calls in order; keeps the content widget as the window.
class FakeWindowManager final : public platform::WindowManager {
public:
    QStringList calls;
    // The options passed to the latest readyToShow, for tests to inspect.
    platform::WindowOptions lastOptions;
    QPointer<QWidget> content;
    bool fullScreen = false;

    // A QPointer becomes null once its widget is deleted elsewhere, and deleting null does
    // nothing, so the widget is never freed twice.
    ~FakeWindowManager() override { delete content.data(); }

    void ensureInitialized() override { calls << QStringLiteral("init"); }
    void readyToShow(const platform::WindowOptions& o) override {
        lastOptions = o;
        calls << QStringLiteral("readyToShow");
    }
    void setResizable(bool r) override { calls << QStringLiteral("resizable:%1").arg(r); }
    void setSkipTaskbar(bool s) override { calls << QStringLiteral("skipTaskbar:%1").arg(s); }
    void show() override {
        calls << QStringLiteral("show");
        if (content)
            content->show();
    }
    void focus() override { calls << QStringLiteral("focus"); }
    void setFullScreen(bool on) override {
        fullScreen = on;
        calls << QStringLiteral("fullscreen:%1").arg(on);
    }
    bool isFullScreen() const override { return fullScreen; }
    void restore() override { calls << QStringLiteral("restore"); }
    void center() override { calls << QStringLiteral("center"); }
    void setSize(QSize s) override { calls << QStringLiteral("size:%1x%2").arg(s.width()).arg(s.height()); }
    void setTitle(const QString& t) override { calls << QStringLiteral("title:") + t; }
    void close() override { calls << QStringLiteral("close"); }
    void destroy() override { calls << QStringLiteral("destroy"); }
    // Setting null clears the window; show then records the call without showing anything.
    void setContent(QWidget* w) override {
        content = w;
        if (w)
            w->resize(1400, 900);
    }
};

} // namespace quenlor::test
