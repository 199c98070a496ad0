#pragma once

// Video players that the test steers by hand: what they were asked to do is recorded, and their
// state (loaded, playing, position, frame, failure) is set by the test, which then fires the change
// notification as a real player would.

#include "platform/video_player.h"

#include <QImage>
#include <QList>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>

namespace quenlor::test {

struct FakeVideoPlayer final : platform::VideoPlayer {
    QStringList calls;
    QUrl source;
    bool prepared = false;
    bool playing = false;
    qint64 duration = 0;
    qint64 position = 0;
    double volume = 1.0;
    bool looping = true;
    QImage frame;
    QString error;
    // Set to make the named call throw.
    QString throwOn;
    std::function<void()> onChanged;
    bool* destroyedFlag = nullptr;

    ~FakeVideoPlayer() override {
        if (destroyedFlag)
            *destroyedFlag = true;
    }
    void record(const QString& call) {
        calls << call;
        if (call.startsWith(throwOn) && !throwOn.isEmpty())
            throw std::runtime_error("player refused " + call.toStdString());
    }
    void setSource(const QUrl& s) override {
        source = s;
        record(QStringLiteral("setSource"));
    }
    void play() override {
        record(QStringLiteral("play"));
        playing = true;
    }
    void pause() override {
        record(QStringLiteral("pause"));
        playing = false;
    }
    void seek(qint64 ms) override {
        record(QStringLiteral("seek %1").arg(ms));
        position = ms;
    }
    void setVolume(double v) override {
        record(QStringLiteral("volume %1").arg(v));
        volume = v;
    }
    void setLooping(bool loop) override {
        record(QStringLiteral("looping %1").arg(loop));
        looping = loop;
    }
    bool isPrepared() const override { return prepared; }
    bool isPlaying() const override { return playing; }
    qint64 durationMs() const override { return duration; }
    qint64 positionMs() const override { return position; }
    QSize videoSize() const override { return frame.size(); }
    QImage currentFrame() const override { return frame; }
    QString errorString() const override { return error; }
    void setOnChanged(std::function<void()> f) override { onChanged = std::move(f); }
    void changed() {
        if (onChanged)
            onChanged();
    }
    // Loaded with a picture of one colour.
    void load(qint64 ms, QColor colour, QSize size = QSize(32, 32)) {
        prepared = true;
        duration = ms;
        frame = QImage(size, QImage::Format_ARGB32_Premultiplied);
        frame.fill(colour);
        changed();
    }
};

struct FakeVideoFactory final : platform::VideoPlayerFactory {
    QList<FakeVideoPlayer*> created;
    bool refuse = false;
    std::unique_ptr<platform::VideoPlayer> createPlayer() override {
        if (refuse)
            return nullptr;
        auto p = std::make_unique<FakeVideoPlayer>();
        created.append(p.get());
        return p;
    }
};

} // namespace quenlor::test
