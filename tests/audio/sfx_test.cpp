// Sound effects and ambience: the request rules, and the ambience that follows the area theme, played
// by the game screen's owner on recording players (the sound card is the one part faked) with a real
// WebSocket server on loopback. The pool and its timing are driven alone in audio_director_test.
#include "audio/sfx_rules.h"
#include "downloadable_assets_service/downloadable_assets_service.h"
#include "main_windows/mud_home_page_state.h"
#include "platform/audio_player.h"
#include "platform/debug_log.h"
#include "platform/preference_store.h"
#include "platform/user_folders.h"
#include "support/installed_pack.h"
#include "support/loopback_server.h"
#include "support/manual_clock.h"
#include "support/recording_audio.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <boost/json/parse.hpp>

using namespace quenlor;

namespace {

using test::QuietView;
using test::RecordingFactory;

// A game screen owner connected to a loopback server.
struct Session {
    // The server is constructed first, so its URL exists when the constructor sets the environment
    // variable.
    test::LoopbackServer server;
    test::ManualClock clock;
    RecordingFactory audio;
    QuietView view;
    std::unique_ptr<platform::PreferenceStore> store;
    // Declared last so it is destroyed first, before the server, clock, players, view and store it
    // uses.
    std::unique_ptr<MudHomePageState> state;

    // The state is not built here but in open(), so a test can change preferences between the two.
    explicit Session(const QString& prefs) {
        qputenv("QUENLOR_SERVER_URL", server.url().toString().toUtf8());
        store = std::make_unique<platform::PreferenceStore>(prefs);
    }
    // Returns false on a 5-second timeout instead of asserting, so the caller's QVERIFY reports
    // the failure. "Welcome." is the first data, which starts the session.
    bool open() {
        state = std::make_unique<MudHomePageState>(*store, &audio, clock);
        state->attachView(&view);
        state->start();
        if (!QTest::qWaitFor([&] { return server.connectionCount() == 1; }, 5000))
            return false;
        server.sendToLast(QStringLiteral("Welcome.\n"));
        return QTest::qWaitFor([&] { return state->session().connected(); }, 5000);
    }
    // Sends lines and waits until the client has read the last one.
    void send(const QStringList& lines) {
        for (const QString& line : lines)
            server.sendToLast(line + QLatin1Char('\n'));
        // The main buffer's size is taken before the marker is sent; since lines are read in
        // order, growth past it means every line sent before the marker was read.
        const int marker = int(state->buffers().main.lines().size());
        server.sendToLast(QStringLiteral("marker\n"));
        QVERIFY(QTest::qWaitFor([&] { return int(state->buffers().main.lines().size()) > marker; }, 3000));
    }
};

} // namespace

class SfxTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Counter behind prefs(): each call gives a new file, p1.json, p2.json and so on, so each
    // Session starts from fresh preferences.
    int m_prefs = 0;
    QString prefs() { return m_dir.filePath(QStringLiteral("p%1.json").arg(++m_prefs)); }

  private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        test::isolateUserFolders();
        test::seedInstalledAssetPack();
        // The effect and ambience files the session tests play are written into the installed
        // pack.
        for (const char* f : {"sfx/combat/hit.ogg", "sfx/abilities/firebolt.ogg", "sfx/background/forest.wav",
                              "sfx/background/swamp.wav", "sfx/background/tower.mp3"})
            QVERIFY(test::writeInstalledPackFile(QStringLiteral("assets/") + QLatin1String(f)));
    }

    // The theme is trimmed and matched in any case ("Dark Woods" with spaces gives forest.wav); an
    // unknown theme falls back to tower.mp3.
    void themes_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("file");
        QTest::newRow("padded any case") << " Dark Woods " << "sfx/background/forest.wav";
        QTest::newRow("fortress") << "abandoned fortress" << "sfx/background/haunted.wav";
        QTest::newRow("battlefield") << "dark battlefield" << "sfx/background/haunted-house.wav";
        QTest::newRow("tower") << "black tower" << "sfx/background/haunted-inn.wav";
        QTest::newRow("unknown") << "crystal caves" << "sfx/background/tower.mp3";
    }
    void themes() {
        QFETCH(QString, theme);
        QFETCH(QString, file);
        QCOMPARE(ambienceForTheme(theme), file);
    }

    // A delay may be a number or a numeric string; negative or unparsable values become 0. A
    // non-string asset or a list category rejects the request. The queued path drops spaces and a
    // leading "assets/".
    void requests_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("delay");
        QTest::addColumn<QString>("queued");
        QTest::newRow("string delay") << R"({"asset":" assets/sfx/a.ogg ","delay":"0.5"})" << true << 0.5
                                      << "sfx/a.ogg";
        QTest::newRow("negative delay") << R"({"asset":"sfx/a.ogg","delay":-1})" << true << 0.0 << "sfx/a.ogg";
        QTest::newRow("unparsable delay") << R"({"asset":"sfx/a.ogg","delay":"soon"})" << true << 0.0
                                          << "sfx/a.ogg";
        QTest::newRow("numeric asset") << R"({"asset":5})" << false << 0.0 << "";
        QTest::newRow("list category") << R"({"asset":"a","category":[]})" << false << 0.0 << "";
    }
    void requests() {
        QFETCH(QString, json);
        QFETCH(bool, valid);
        QFETCH(double, delay);
        QFETCH(QString, queued);
        // The returned value tests false when the request is rejected, so the delay and path are
        // read only for valid rows.
        const auto r = SfxRequest::from(boost::json::parse(json.toStdString()).as_object());
        QCOMPARE(bool(r), valid);
        if (r) {
            QCOMPARE(r->delaySeconds, delay);
            // " assets/sfx/a.ogg " comes out as "sfx/a.ogg".
            QCOMPARE(sfxQueuePath(r->asset), queued);
        }
    }

    void ambienceFollowsTheTheme() {
        Session s(prefs());
        QVERIFY(s.open());
        // Builds a status line carrying only hp and the given theme.
        auto stats = [](const char* theme) {
            return QStringLiteral("__STATS__ {\"hp\":1,\"theme\":\"%1\"}").arg(QLatin1String(theme));
        };
        // The loop starts only after its file is read, so the count is polled.
        s.send({stats(" Dark Woods ")});
        // The loop plays once its file has been read.
        QTRY_COMPARE(s.audio.ambience().plays.size(), 1);
        QCOMPARE(s.audio.ambience().plays.last().data, QByteArray("assets/sfx/background/forest.wav"));
        // Same theme in another case maps to the same file, so there is no second play; send has
        // already waited for the marker, so the count is final.
        s.send({stats("dark woods")});
        QCOMPARE(s.audio.ambience().plays.size(), 1);
        // A different theme maps to swamp.wav, which starts a new loop.
        s.send({stats("enchanted forest")});
        QTRY_COMPARE(s.audio.ambience().plays.size(), 2);
        QCOMPARE(s.audio.ambience().plays.last().data, QByteArray("assets/sfx/background/swamp.wav"));
        // Same loop, no restart.
        s.send({stats("corrupted swamp")});
        QCOMPARE(s.audio.ambience().plays.size(), 2);
        // Falls back to tower.mp3; the current file is kept without the "assets/" prefix.
        s.send({stats("crystal caves")});
        QTRY_COMPARE(s.audio.ambience().plays.size(), 3);
        QCOMPARE(s.audio.ambience().plays.last().data, QByteArray("assets/sfx/background/tower.mp3"));
        QCOMPARE(s.state->audio().currentAmbientFile(), std::optional<QString>(QStringLiteral("sfx/background/tower.mp3")));

        // A loop that cannot start switches ambience off with one notice.
        s.send({stats("dark lands")});
        // The failure is shown to the player as a line in the main buffer rather than raised.
        QTRY_VERIFY(std::any_of(s.state->buffers().main.lines().begin(), s.state->buffers().main.lines().end(),
                                [](const auto& l) {
                                    return l->text.startsWith(QLatin1String("[Audio] Could not start ambient SFX: "));
                                }));
        // After the failure no ambient file is current.
        QVERIFY(!s.state->audio().currentAmbientFile());
        // Ambience stays off: even a theme that played before starts nothing.
        s.send({stats("dark woods")});
        QCOMPARE(s.audio.ambience().plays.size(), 3);
    }

    void nothingPlaysWithAllAudioOff() {
        Session s(prefs());
        // Set before open(), so the state starts with all audio already off.
        s.store->setBool(QStringLiteral("allAudioEnabled"), false);
        QVERIFY(s.open());
        s.send({QStringLiteral("__SFX__ {\"asset\":\"sfx/combat/hit.ogg\"}"),
                QStringLiteral("__STATS__ {\"hp\":1,\"theme\":\"dark woods\"}")});
        // Neither the effect nor the themed ambience started, and the effect was not even queued.
        QCOMPARE(s.audio.effectsPlayed(), 0);
        QCOMPARE(s.state->audio().queuedSfxCount(), 0);
        QVERIFY(s.audio.ambience().plays.isEmpty());
    }
};

// The class is declared in this .cpp, so its moc output is included below.
QTEST_MAIN(SfxTest)
#include "sfx_test.moc"
