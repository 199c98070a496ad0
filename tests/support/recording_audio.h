#pragma once

// Audio players that record what the game asks of them (the machine's sound card is the one part the
// tests cannot have), and a game screen view that keeps the command line focused.

#include "main_windows/mud_home_page_state.h"
#include "platform/audio_player.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace quenlor::test {

struct PlayedSound {
    QByteArray data;
    QString mimeType;
};

struct RecordingPlayer final : platform::AudioPlayer {
    QList<PlayedSound> plays;
    QList<double> volumes;
    int stops = 0;
    std::function<void()> onCompleted; // the test fires it to end the sound
    void playBytes(const QByteArray& data, const QString& mimeType) override { plays.append({data, mimeType}); }
    void stop() override { ++stops; }
    void setVolume(double volume) override { volumes.append(volume); }
    void setLooping(bool) override {}
    bool isPlaying() const override { return !plays.isEmpty(); }
    int subscribeCompleted(std::function<void()> f) override {
        onCompleted = std::move(f);
        return 1;
    }
    void unsubscribeCompleted(int) override { onCompleted = nullptr; }
};

// Players in the order the game screen creates them: music, combat, ambience, then the 16 effects.
struct RecordingFactory final : platform::AudioPlayerFactory {
    QList<RecordingPlayer*> players;
    std::unique_ptr<platform::AudioPlayer> createPlayer() override {
        auto p = std::make_unique<RecordingPlayer>();
        players.append(p.get());
        return p;
    }
    RecordingPlayer& music() { return *players.at(0); }
    RecordingPlayer& combat() { return *players.at(1); }
    RecordingPlayer& ambience() { return *players.at(2); }
    RecordingPlayer& fx(int i) { return *players.at(3 + i); }
    int effectsPlayed() {
        int n = 0;
        for (int i = 3; i < players.size(); ++i)
            n += int(players[i]->plays.size());
        return n;
    }
};

struct QuietView final : GameScreenView {
    void focusCommandLine() override {}
    bool commandLineHasFocus() const override { return true; }
    void clearCommandLine() override {}
    void setCommandLineText(const QString&) override {}
    void setCommandLinePasswordMode(bool) override {}
};

} // namespace quenlor::test
