// Background and one-off music: the pick without repetition, the "__MUSIC__" rules, where a sound's
// bytes come from, and the game screen's owner playing them on recording players (the machine's sound
// card is the one part faked) against a real WebSocket server on loopback.
#include "audio/music_rules.h"
#include "downloadable_assets_service/downloadable_assets_service.h"
#include "main_windows/mud_home_page_state.h"
#include "platform/audio_player.h"
#include "platform/clock.h"
#include "platform/preference_store.h"
#include "platform/user_folders.h"
#include "support/debug_log_capture.h"
#include "support/installed_pack.h"
#include "support/loopback_server.h"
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

// Parses the text and returns its top-level object; the throwing parse overload and as_object both
// throw unless the text is valid JSON whose top level is an object, so every table row below must
// be one.
boost::json::object object(const char* json) {
    return boost::json::parse(json).as_object();
}

} // namespace

class MusicTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Real wall-clock time is shared by the session tests, since nothing here steps time forward
    // by hand.
    platform::SystemClock m_clock;

  private slots:
    // Folders are isolated and the pack seeded before any file is written, so the writes land in
    // the test's own installed pack. The checks below expect each written file's bytes to equal
    // its "assets/"-prefixed path.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        test::isolateUserFolders();
        test::seedInstalledAssetPack();
        // Every name backgroundTracks returns gets a file, so whichever track the session picks
        // can be read.
        for (const QString& track : backgroundTracks())
            QVERIFY(test::writeInstalledPackFile(QStringLiteral("assets/") + track));
        QVERIFY(test::writeInstalledPackFile(QStringLiteral("assets/music/boss_theme.ogg")));
    }

    // The seed 7 makes the 600 picks the same on every run, so a failure can be reproduced.
    void picksNeverRepeatTheLastTrack() {
        QRandomGenerator random(7);
        const QStringList tracks = backgroundTracks();
        QCOMPARE(tracks.size(), 12);
        QCOMPARE(tracks.first(), QStringLiteral("music/background1.mp3"));
        QCOMPARE(tracks.last(), QStringLiteral("music/background12.mp3"));
        // Starts empty, so the first pick has nothing to avoid.
        std::optional<QString> last;
        QSet<QString> seen;
        for (int i = 0; i < 600; ++i) {
            const QString pick = pickNonRepeating(tracks, last, random);
            // On the first pass last is empty and any pick differs; after that no two picks in a
            // row may match.
            QVERIFY(pick != last);
            seen << pick;
            last = pick;
        }
        // 600 picks over 12 tracks must reach every track, so avoiding the last one never locks
        // the pick onto a subset.
        QCOMPARE(seen.size(), 12);
        // With one track there is nothing else to choose, so the repeat is allowed rather than
        // returning nothing.
        QCOMPARE(pickNonRepeating({QStringLiteral("only.mp3")}, QStringLiteral("only.mp3"), random),
                 QStringLiteral("only.mp3"));
        // An empty list yields an empty string instead of failing.
        QCOMPARE(pickNonRepeating({}, std::nullopt, random), QString());
    }

    // The track column holds what plays; empty means the payload is rejected. Rows: the track is
    // trimmed, mode may be missing or once, one_shot or oneshot in any case, but "loop" and an
    // untrimmed mode are rejected, as are a non-string, blank or missing track.
    void oneOffPayloads_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("track"); // empty: ignored
        QTest::newRow("no mode plays once") << R"({"track":" music/boss.mp3 "})" << "music/boss.mp3";
        QTest::newRow("once") << R"({"track":"a.mp3","mode":"once"})" << "a.mp3";
        QTest::newRow("one_shot any case") << R"({"track":"a.mp3","mode":"ONE_SHOT"})" << "a.mp3";
        QTest::newRow("oneshot") << R"({"track":"a.mp3","mode":"oneshot"})" << "a.mp3";
        QTest::newRow("loop is ignored") << R"({"track":"a.mp3","mode":"loop"})" << "";
        QTest::newRow("mode is not trimmed") << R"({"track":"a.mp3","mode":" once "})" << "";
        QTest::newRow("numeric track") << R"({"track":12})" << "";
        QTest::newRow("blank track") << R"({"track":"   "})" << "";
        QTest::newRow("no track") << R"({"mode":"once"})" << "";
    }
    void oneOffPayloads() {
        QFETCH(QString, json);
        QFETCH(QString, track);
        // The table stores QString, so the text goes back to UTF-8 bytes for the JSON parser.
        const auto result = oneOffTrackOf(object(json.toUtf8().constData()));
        // value_or folds a rejected payload into an empty string, which is what the empty track
        // column expects.
        QCOMPARE(result.value_or(QString()), track);
    }

    // A boolean in_combat decides on its own, even against a target list; without it, a non-empty
    // targets list means fighting; a flag of another type with no targets counts as not fighting.
    void combatState_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("fighting");
        QTest::newRow("flag wins over targets") << R"({"in_combat":false,"targets":[{"name":"rat"}]})" << false;
        QTest::newRow("targets without flag") << R"({"targets":[{"name":"rat"}]})" << true;
        QTest::newRow("flag of another kind") << R"({"in_combat":"yes","targets":[]})" << false;
        QTest::newRow("flag true") << R"({"in_combat":true})" << true;
    }
    void combatState() {
        QFETCH(QString, json);
        QFETCH(bool, fighting);
        QCOMPARE(isInCombat(object(json.toUtf8().constData())), fighting);
    }

    // The extension is matched in any case (.OGG gives audio/ogg); an unrecognised extension such
    // as .flac, or none at all, falls back to audio/mpeg.
    void soundsComeFromThePackThenTheBuiltInAssets() {
        QCOMPARE(audioMimeType(QStringLiteral("a/b.OGG")), QStringLiteral("audio/ogg"));
        QCOMPARE(audioMimeType(QStringLiteral("b.wav")), QStringLiteral("audio/wav"));
        QCOMPARE(audioMimeType(QStringLiteral("b.flac")), QStringLiteral("audio/mpeg"));
        QCOMPARE(audioMimeType(QStringLiteral("noext")), QStringLiteral("audio/mpeg"));

        // A bare asset name is looked up under "assets/" in the installed pack; its data is the
        // file's bytes, here its own path as initTestCase wrote it.
        const auto packed = audioSourceForAsset(QStringLiteral("music/boss_theme.ogg"));
        QVERIFY(packed);
        QCOMPARE(packed->data, QByteArray("assets/music/boss_theme.ogg"));
        QCOMPARE(packed->mimeType, QStringLiteral("audio/ogg"));
        // Built in: the travel clip ships inside the client.
        const auto builtIn = audioSourceForAsset(QStringLiteral("assets/ui/travelling.mp4"));
        QVERIFY(builtIn && !builtIn->data.isEmpty());
        QString error;
        // A miss returns nothing and fills the error with the full "assets/"-prefixed path that
        // was looked for.
        QVERIFY(!audioSourceForAsset(QStringLiteral("music/nowhere.mp3"), &error));
        QVERIFY(error.contains(QLatin1String("assets/music/nowhere.mp3")));
        // A path that climbs out is never read.
        QVERIFY(!audioSourceForAsset(QStringLiteral("../../etc/passwd"), &error));
    }

    // Each session test builds its own loopback server, preferences file and recording players, so
    // nothing carries over between tests.
    void sessionPlaysBackgroundThenOneOffThenAFreshPick() {
        test::LoopbackServer server;
        // Set before start(), which is when the client reads where to connect.
        qputenv("QUENLOR_SERVER_URL", server.url().toString().toUtf8());
        platform::PreferenceStore store(m_dir.filePath(QStringLiteral("music.json")));
        RecordingFactory audio;
        QuietView view;
        MudHomePageState state(store, &audio, m_clock);
        state.attachView(&view);
        state.start();
        QTRY_COMPARE(server.connectionCount(), 1);
        // Connecting alone starts no music; the session begins with its first data.
        QVERIFY(audio.music().plays.isEmpty());

        // The first data starts the session and its music.
        server.sendToLast(QStringLiteral("Welcome.\n"));
        // The first play is a background pick: its bytes are its pack path, .mp3 gives audio/mpeg,
        // volume is 0.5, and the combat player is stopped as the background starts.
        QTRY_COMPARE(audio.music().plays.size(), 1);
        const QString first = QString::fromUtf8(audio.music().plays.last().data);
        QVERIFY2(first.startsWith(QLatin1String("assets/music/background")), qPrintable(first));
        QCOMPARE(audio.music().plays.last().mimeType, QStringLiteral("audio/mpeg"));
        QCOMPARE(audio.music().volumes.last(), 0.5);
        QVERIFY(audio.combat().stops > 0);

        // A one-off track interrupts it.
        const int stopsBefore = audio.music().stops;
        server.sendToLast(QStringLiteral("__MUSIC__ {\"track\":\"music/boss_theme.ogg\"}\n"));
        QTRY_COMPARE(audio.music().plays.size(), 2);
        QCOMPARE(audio.music().plays.last().data, QByteArray("assets/music/boss_theme.ogg"));
        QVERIFY(audio.music().stops > stopsBefore);
        // The recorded track is the name as sent, without the "assets/" prefix.
        QCOMPARE(state.audio().lastMusicTrack(), std::optional<QString>(QStringLiteral("music/boss_theme.ogg")));
        // A looping request is not for the client.
        server.sendToLast(QStringLiteral("__MUSIC__ {\"track\":\"music/background1.mp3\",\"mode\":\"loop\"}\n"));
        // Lines are handled in order, so once this marker reaches the main output the loop request
        // before it has been handled too.
        server.sendToLast(QStringLiteral("ping\n"));
        // The marker sent after it shows: everything before it was handled.
        QTRY_VERIFY(test::mainOutputContains(state, QStringLiteral("ping")));
        // Still two plays: the loop-mode request was dropped.
        QCOMPARE(audio.music().plays.size(), 2);

        // When it ends, the background goes on with a fresh pick.
        QVERIFY(audio.music().onCompleted);
        // Calling the recorded completion handler stands for the one-off finishing; the background
        // then resumes with a new pick as the third play.
        audio.music().onCompleted();
        QTRY_COMPARE(audio.music().plays.size(), 3);
        QVERIFY(QString::fromUtf8(audio.music().plays.last().data).startsWith(QLatin1String("assets/music/background")));

        // A missing one-off track changes nothing and is only logged.
        test::DebugLogCapture logged;
        // A missing file leaves the current music alone; the log line names both the requested
        // track and the path looked up.
        server.sendToLast(QStringLiteral("__MUSIC__ {\"track\":\"music/missing.mp3\"}\n"));
        QTRY_VERIFY(logged.contains(QStringLiteral(
            "[MUSIC] Failed to play one-off track music/missing.mp3: asset not found: assets/music/missing.mp3")));
        // Capture is stopped before the remaining checks so later log output is not collected.
        logged.stop();
        QCOMPARE(audio.music().plays.size(), 3);

        // Status lines feed the combat hook.
        server.sendToLast(QStringLiteral("__STATS__ {\"hp\":5,\"targets\":[{\"name\":\"rat\"}]}\n"));
        // Targets without an in_combat flag mean fighting, as in the combatState table.
        QTRY_VERIFY(state.audio().inCombat());
        // The session is ended while the server and players are still alive.
        state.end();
    }

    // The session is live before the lines of its first message are handled.
    void aOneOffTrackInTheLoginBurstPlays() {
        test::LoopbackServer server;
        qputenv("QUENLOR_SERVER_URL", server.url().toString().toUtf8());
        platform::PreferenceStore store(m_dir.filePath(QStringLiteral("burst.json")));
        RecordingFactory audio;
        QuietView view;
        MudHomePageState state(store, &audio, m_clock);
        state.attachView(&view);
        state.start();
        QTRY_COMPARE(server.connectionCount(), 1);
        // Both lines arrive in one message, so the session must already count as connected when
        // the __MUSIC__ line is handled.
        server.sendToLast(QStringLiteral("Welcome.\n__MUSIC__ {\"track\":\"music/boss_theme.ogg\"}\n"));
        QTRY_VERIFY(state.session().connected());
        QTRY_COMPARE(state.audio().lastMusicTrack(), std::optional<QString>(QStringLiteral("music/boss_theme.ogg")));
        // Played once read; the background track asked for just before it never starts.
        QTRY_VERIFY(!audio.music().plays.isEmpty() &&
                    audio.music().plays.last().data == QByteArray("assets/music/boss_theme.ogg"));
        // Waiting until no sound file read is pending ensures the background read requested by
        // "Welcome." has settled before plays are counted.
        QTRY_COMPARE(state.audio().soundFiles().readsInFlight(), 0);
        // Only the one-off played; the background pick asked for just before it was superseded.
        QCOMPARE(audio.music().plays.size(), 1);
        state.end();
    }

    void mutedMusicStillStartsSilently() {
        test::LoopbackServer server;
        qputenv("QUENLOR_SERVER_URL", server.url().toString().toUtf8());
        platform::PreferenceStore store(m_dir.filePath(QStringLiteral("muted.json")));
        // Written before the state is built, so the session starts with music already off.
        store.setBool(QStringLiteral("musicEnabled"), false);
        RecordingFactory audio;
        QuietView view;
        MudHomePageState state(store, &audio, m_clock);
        state.attachView(&view);
        state.start();
        QTRY_COMPARE(server.connectionCount(), 1);
        server.sendToLast(QStringLiteral("Welcome.\n"));
        QTRY_COMPARE(audio.music().plays.size(), 1);
        // Background music still starts, at volume 0.0, so turning music back on needs no new
        // pick.
        QCOMPARE(audio.music().volumes.last(), 0.0);
        // One-off tracks are not even started while music is off.
        server.sendToLast(QStringLiteral("__MUSIC__ {\"track\":\"music/boss_theme.ogg\"}\n"));
        // Marker after the one-off; once it shows, the one-off line has been handled.
        server.sendToLast(QStringLiteral("ping\n"));
        // The marker sent after it shows: everything before it was handled.
        QTRY_VERIFY(test::mainOutputContains(state, QStringLiteral("ping")));
        // Still one play: while music is off, a one-off is not started at all.
        QCOMPARE(audio.music().plays.size(), 1);
        state.end();
    }
};

// The class is declared in this .cpp, so its moc output is included below for Q_OBJECT and the
// slots.
QTEST_MAIN(MusicTest)
#include "music_test.moc"
