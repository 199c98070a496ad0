// The generated art against the client's own naming rules: every picture, sound and clip the rules can
// ask for while playing the demo world exists in the built-in resources or in the demo pack, the pack
// unpacks with the client's installer, the sounds and clips decode, and the built-in fonts register.

#include "../../tools/artgen/demo_pack_sounds.h"
#include "downloadable_assets_service/asset_pack_extractor.h"
#include "downloadable_assets_service/asset_paths.h"
#include "hud/effect_icons.h"
#include "hud/portraits.h"
#include "output/item_card_icons.h"
#include "platform/builtin_fonts.h"
#include "support/debug_log_capture.h"
#include "support/test_env.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QDirIterator>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace quenlor;

namespace {

// The demo world's creatures as its rooms name them, with the keyword the server may send as a hint.
struct DemoCreature {
    // The name as the demo world's rooms show it, with its article.
    const char* name;
    // The same name without the article.
    const char* shortName;
    // Passed to the portrait rules as the optional hint.
    const char* keyword;
};
// Each creature is tried under both names, as boss and not, with and without its hint: eight
// lookups for each creature.
constexpr DemoCreature kDemoCreatures[] = {{"a giant rat", "giant rat", "rat"},
                                           {"a mangy wolf", "mangy wolf", "wolf"}};
constexpr const char* kDemoAbilities[] = {"slash", "firebolt", "mend"};
// Both also appear in kAreaThemes; they are listed again so their rows carry their own label.
constexpr const char* kDemoThemes[] = {"abandoned_town", "dark_woods"};

// Paired with male and female below, these give twelve player portraits.
constexpr const char* kRaces[] = {"human", "dwarf", "elf", "drow", "goblin", "orc"};
constexpr const char* kAreaThemes[] = {
    "dark_woods",      "enchanted_forest", "abandoned_fields", "abandoned_town", "abandoned_fortress",
    "corrupted_swamp", "dark_lands",       "dark_battlefield", "black_fortress", "black_tower"};
constexpr const char* kSpecialTiles[] = {"portal", "healing", "auction",  "bar",   "boss",  "treasure",
                                         "temple", "shop",    "workshop", "arena", "event", "player"};
// Encounter names whose portrait keys are the shared generic portraits.
constexpr const char* kEncounterNames[] = {"Fierce Orc Warrior", "Valiant Fighter",       "Bold Combatant",
                                           "Savage Gladiator",   "Gruff Guard",           "Watchful Sentinel",
                                           "Tough Officer",      "Hardened Warden",       "Severe Overseer",
                                           "Gruff Chief Guard",  "Ancient Dustbound Lich"};

// These literals are plain ASCII, so Latin-1 reads them unchanged.
QString s(const char* text) {
    return QString::fromLatin1(text);
}

} // namespace

// Checks the art against the client's own path rules. initTestCase unpacks the demo pack once, and
// the data functions expand the rules into one row per file.
class ArtgenAssetsTest : public QObject {
    Q_OBJECT

  private:
    // Where initTestCase unpacks the demo pack; it is removed with the test object.
    QTemporaryDir m_installed;
    // Already exists when initTestCase registers the fonts, so fontsRegister can count the notices
    // that registration logs.
    test::DebugLogCapture m_logged;
    // Filled by initTestCase and read by fontsRegister.
    BuiltinFonts m_fonts;

    // Asset paths are relative to the pack root, so "assets/music/background1.mp3" becomes that
    // same path inside the unpacked folder.
    QString installedFile(const QString& assetPath) const { return m_installed.filePath(assetPath); }

    // Every asset path the client's rules produce for the demo world, with the rule that produced it.
    QList<QPair<QString, QString>> rulePaths() const {
        // Each pair holds a label for the test row and an asset path; the same path may appear
        // under more than one label.
        QList<QPair<QString, QString>> paths;
        auto add = [&paths](const QString& rule, const QString& path) { paths.append({rule, path}); };

        // Each effect name that the icon table knows gives its own row, named after the effect.
        for (const QString& name : effectIconAssets().keys())
            add(QStringLiteral("effect ") + name, *effectIconAsset(name));
        for (const char* ability : kDemoAbilities)
            add(QStringLiteral("ability"), QStringLiteral("assets/ui/icons/%1.png").arg(s(ability)));
        // Rarity frames such as assets/ui/rare.png.
        for (const char* rarity : {"normal", "magical", "rare", "legendary"})
            add(QStringLiteral("rarity frame"), QStringLiteral("assets/ui/%1.png").arg(s(rarity)));
        // Fixed HUD files; travelling.mp4 is a clip, so assetExists only checks that it exists and
        // mediaDecodes decodes it.
        for (const char* picture : {"icon.png",
                                    "background_img.jpg",
                                    "ui/orb.png",
                                    "ui/potions_bg.png",
                                    "ui/healthpotion.png",
                                    "ui/manapotion.png",
                                    "ui/banner_left.png",
                                    "ui/banner_center.png",
                                    "ui/banner_right.png",
                                    "ui/title_bg.png",
                                    "ui/map-border.png",
                                    "ui/portal.png",
                                    "ui/ultimate.png",
                                    "ui/hourglass.png",
                                    "ui/pickup.png",
                                    "ui/attack.png",
                                    "ui/look.png",
                                    "ui/chest.png",
                                    "ui/treasurechest.png",
                                    "ui/tombstone.png",
                                    "ui/wishlist.png",
                                    "ui/travelling.mp4"})
            add(QStringLiteral("hud"), QStringLiteral("assets/") + s(picture));

        add(QStringLiteral("room"), QStringLiteral("assets/map_tiles/inside_room.png"));
        add(QStringLiteral("room"), QStringLiteral("assets/map_tiles/outside_room.png"));
        for (const char* theme : kAreaThemes)
            add(QStringLiteral("theme"), QStringLiteral("assets/map_tiles/%1.png").arg(s(theme)));
        for (const char* theme : kDemoThemes)
            add(QStringLiteral("demo theme"), QStringLiteral("assets/map_tiles/%1.png").arg(s(theme)));
        // Wall tiles impassible1.png to impassible5.png.
        for (int wall = 1; wall <= 5; ++wall)
            add(QStringLiteral("wall"), QStringLiteral("assets/map_tiles/impassible%1.png").arg(wall));
        for (const char* special : kSpecialTiles)
            add(QStringLiteral("special place"), QStringLiteral("assets/map_tiles/%1.png").arg(s(special)));

        for (const DemoCreature& creature : kDemoCreatures) {
            for (const char* name : {creature.name, creature.shortName}) {
                for (bool boss : {false, true}) {
                    for (const auto& hint :
                         {std::optional<QString>(), std::optional<QString>(s(creature.keyword))}) {
                        for (const QString& candidate :
                             portraits::creaturePortraitCandidates(s(name), boss, hint)) {
                            // A candidate ending in "/.png" has an empty file stem and is not
                            // checked.
                            if (!candidate.endsWith(QLatin1String("/.png")))
                                add(QStringLiteral("portrait of ") + s(name), candidate);
                        }
                    }
                }
            }
        }
        // Encounter names map to a shared portrait key; when the key comes back empty, the name
        // itself becomes the file name under kMonsterFolder.
        for (const char* name : kEncounterNames) {
            const QString key = portraits::encounterPortraitKeyFromName(s(name));
            add(QStringLiteral("encounter ") + s(name), QString::fromLatin1(portraits::kMonsterFolder) +
                                                            (key.isEmpty() ? s(name) : key) +
                                                            QStringLiteral(".png"));
        }

        // Six races by two sexes: twelve paths such as assets/ui/player/elf_female.png.
        for (const char* race : kRaces)
            for (const char* sex : {"male", "female"})
                add(QStringLiteral("player"),
                    QStringLiteral("assets/ui/player/%1_%2.png").arg(s(race), s(sex)));
        for (const char* picture :
             {"player.png", "male.png", "female.png", "darkelf_female.png", "human_male.png"})
            add(QStringLiteral("player"), QStringLiteral("assets/ui/player/") + s(picture));
        for (const char* picture : {"male.png", "female.png"})
            add(QStringLiteral("camp"), QStringLiteral("assets/ui/camp/") + s(picture));

        // Item cards: one name or card text per branch of the icon rules, plus the demo inventory.
        QList<QPair<QString, QString>> items = {
            {{}, QStringLiteral("Waystone")},
            {{}, QStringLiteral("Scroll of Return")},
            {{}, QStringLiteral("Iron Strongbox")},
            {{}, QStringLiteral("Strange Essence")},
            {{}, QStringLiteral("Silver Ring")},
            {{}, QStringLiteral("Bone Amulet")},
            {{}, QStringLiteral("Heavy Crossbow")},
            {{}, QStringLiteral("Longbow")},
            {{}, QStringLiteral("Oak Staff")},
            {{}, QStringLiteral("Ember Wand")},
            {{}, QStringLiteral("Hand Axe")},
            {{}, QStringLiteral("Iron Mace")},
            {QStringLiteral("Requires two hands"), QStringLiteral("War Hammer")},
            {{}, QStringLiteral("Dagger")},
            {{}, QStringLiteral("Short Sword")},
            {QStringLiteral("Requires two hands"), QStringLiteral("Greatsword")},
            {{}, QStringLiteral("Loaf of bread")},
        };
        // The demo world's things: the guessed icon of each, and the icons it sends itself.
        for (const char* name :
             {"Weathered Notice", "Iron Sword", "Offering Chest", "Hermit's Diary", "Notched Short Sword",
              "Travel-stained Cloak", "Small Healing Draught", "Greywick Waystone", "Greater Fire Essence"})
            items.append({{}, s(name)});
        for (const char* icon : {"ui/equipment/scroll.png", "ui/readables/diary.png",
                                 "ui/equipment/weapon_slash.png", "ui/equipment/supplies.png"})
            add(QStringLiteral("demo icon"), QStringLiteral("assets/") + s(icon));
        // Camp characters go through the same key rule as monster icons, so each name checks
        // whatever file that rule gives under assets/ui/camp.
        for (const char* campNpc : {"Old Maren", "Tired Merchant"})
            add(QStringLiteral("camp npc ") + s(campNpc),
                QStringLiteral("assets/ui/camp/%1.png").arg(portraits::monsterIconKeyFromName(s(campNpc))));
        // Three tiers by five elements give fifteen essences, from "Minor Fire Essence" to
        // "Greater Physical Essence".
        for (const char* tier : {"Minor", "Lesser", "Greater"})
            for (const char* element : {"Fire", "Cold", "Holy", "Poison", "Physical"})
                items.append({{}, QStringLiteral("%1 %2 Essence").arg(s(tier), s(element))});
        // Seven slots by three materials give twenty-one armour pieces, each with its material as
        // card text, such as "Material: leather" for "Worn boots".
        for (const char* slot : {"helm", "shoulder", "tunic", "greaves", "gloves", "boots", "cloak"})
            for (const char* material : {"cloth", "leather", "metal"})
                items.append({QStringLiteral("Material: %1").arg(s(material)),
                              QStringLiteral("Worn %1").arg(s(slot))});
        // The card text goes first and the name last; the middle argument stays empty for every
        // item here.
        for (const auto& [card, name] : items)
            add(QStringLiteral("item ") + name, resolveEquipmentIconAsset(card, {}, name));

        // Track numbers start at 1, so the count itself is the number of the last track.
        for (int track = 1; track <= artgen::kBackgroundTrackCount; ++track)
            add(QStringLiteral("music"), QStringLiteral("assets/music/background%1.mp3").arg(track));
        for (const char* ambience : artgen::kAmbienceSounds)
            add(QStringLiteral("ambience"), QStringLiteral("assets/") + s(ambience));
        for (const char* effect : artgen::kDemoEffectSounds)
            add(QStringLiteral("effect sound"), QStringLiteral("assets/") + s(effect));
        add(QStringLiteral("boss clip"), QStringLiteral("assets/videos/boss.mp4"));
        add(QStringLiteral("picture line"), QStringLiteral("assets/images/boss.png"));
        add(QStringLiteral("demo picture line"), QStringLiteral("assets/images/greywick_square.png"));
        return paths;
    }

    // Runs ffmpeg over several files at once; returns its complaint, empty when all decode cleanly.
    static QString decode(const QStringList& files) {
        // "-v error" leaves only errors in the output, and "-nostdin" keeps ffmpeg from reading
        // the test's input.
        QStringList args{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-nostdin")};
        for (const QString& file : files)
            args << QStringLiteral("-i") << file;
        // Each input gets its own null output, so two files give "-map 0 -f null - -map 1 -f null
        // -", and every file is decoded in full and thrown away.
        for (int i = 0; i < files.size(); ++i)
            args << QStringLiteral("-map") << QString::number(i) << QStringLiteral("-f")
                 << QStringLiteral("null") << QStringLiteral("-");
        QProcess ffmpeg;
        ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
        ffmpeg.start(QStringLiteral("ffmpeg"), args);
        // Two minutes for the whole group.
        if (!ffmpeg.waitForFinished(120000))
            return QStringLiteral("ffmpeg did not finish");
        const QString output = QString::fromLocal8Bit(ffmpeg.readAll()).trimmed();
        // Any text left after trimming counts as a complaint, even with exit code 0, because "-v
        // error" lets only errors through.
        if (ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0 || !output.isEmpty())
            return QStringLiteral("exit %1: %2").arg(ffmpeg.exitCode()).arg(output);
        return {};
    }

  private slots:
    void initTestCase() {
        m_fonts = registerBuiltinFonts();
        QVERIFY(m_installed.isValid());
        // The demo pack is looked for under test::binDir().
        QFile pack(test::binDir() + QStringLiteral("/demo-pack/assets.zip"));
        QVERIFY2(pack.open(QIODevice::ReadOnly), qPrintable(pack.fileName()));
        const AssetPackExtraction result = AssetPackExtractor::extract(pack.readAll(), m_installed.path());
        QVERIFY2(result.ok, qPrintable(result.error));
        QVERIFY(result.filesWritten > 0);
        // A skipped entry would be a pack file that the client's installer leaves out.
        QCOMPARE(result.entriesSkipped, 0);
    }

    void assetExists_data() {
        QTest::addColumn<QString>("path");
        // Row names join label and path, so a failing row names the rule that asked for the file.
        for (const auto& [rule, path] : rulePaths())
            QTest::newRow(qPrintable(rule + QStringLiteral(": ") + path)) << path;
    }

    // Built-in paths must be in the resources (the client never looks for them in the pack) and all
    // others in the pack; pictures must also load.
    void assetExists() {
        QFETCH(QString, path);
        // A bundled path is looked up only in the resources and any other path only in the
        // unpacked pack, the same split the client uses.
        const bool builtIn = AssetPaths::isBundled(path);
        const QString file = builtIn ? AssetPaths::resourcePath(path) : installedFile(path);
        QVERIFY2(
            QFile::exists(file),
            qPrintable((builtIn ? QStringLiteral("no resource ") : QStringLiteral("not in pack ")) + file));
        // Only pictures are opened here; sounds and clips are decoded in mediaDecodes.
        if (path.endsWith(QLatin1String(".png")) || path.endsWith(QLatin1String(".jpg")))
            QVERIFY2(!QImage(file).isNull(), qPrintable(QStringLiteral("does not load: ") + file));
    }

    void packHoldsNoBuiltInPaths() {
        QDirIterator it(m_installed.path(), QDir::Files, QDirIterator::Subdirectories);
        int files = 0;
        while (it.hasNext()) {
            const QString path = QDir(m_installed.path()).relativeFilePath(it.next());
            // Every unpacked file must lie under assets/, where the rule paths point.
            QVERIFY2(path.startsWith(QLatin1String("assets/")), qPrintable(path));
            QVERIFY2(!AssetPaths::isBundled(path),
                     qPrintable(path + QStringLiteral(" would never be read from the pack")));
            ++files;
        }
        // An empty pack would pass the loop without checking anything.
        QVERIFY(files > 0);
    }

    // One row per group, so each group costs one ffmpeg run.
    void mediaDecodes_data() {
        QTest::addColumn<QStringList>("assets");
        QStringList music;
        for (int track = 1; track <= artgen::kBackgroundTrackCount; ++track)
            music << QStringLiteral("assets/music/background%1.mp3").arg(track);
        QStringList ambience;
        for (const char* a : artgen::kAmbienceSounds)
            ambience << QStringLiteral("assets/") + s(a);
        QStringList effects;
        for (const char* e : artgen::kDemoEffectSounds)
            effects << QStringLiteral("assets/") + s(e);
        QTest::newRow("music") << music;
        QTest::newRow("ambience") << ambience;
        QTest::newRow("effects") << effects;
        QTest::newRow("clips") << QStringList{QStringLiteral("assets/videos/boss.mp4"),
                                              QStringLiteral("assets/ui/travelling.mp4")};
    }

    void mediaDecodes() {
        QFETCH(QStringList, assets);
        QTemporaryDir copies;
        QStringList files;
        for (const QString& asset : assets) {
            if (!AssetPaths::isBundled(asset)) {
                files << installedFile(asset);
                continue;
            }
            // Built-in media is read from the resources; ffmpeg needs a real file.
            const QString copy = copies.filePath(QFileInfo(asset).fileName());
            // The copy keeps only the file name and sits in a temporary folder that is removed
            // when the row ends.
            QVERIFY(QFile::copy(AssetPaths::resourcePath(asset), copy));
            files << copy;
        }
        const QString complaint = decode(files);
        QVERIFY2(complaint.isEmpty(), qPrintable(complaint));
    }

    // The same files played by the client's own media stack, as the game plays them.
    void soundsPlayWithTheAudioBackend_data() {
        QTest::addColumn<QString>("asset");
        QTest::newRow("music") << QStringLiteral("assets/music/background1.mp3");
        QTest::newRow("ambience") << QStringLiteral("assets/") + s(artgen::kAmbienceSounds[0]);
        QTest::newRow("effect") << QStringLiteral("assets/") + s(artgen::kDemoEffectSounds[0]);
    }

    void soundsPlayWithTheAudioBackend() {
        QFETCH(QString, asset);
        // With no output device the player cannot advance, so the row is skipped instead of
        // failed.
        if (QMediaDevices::audioOutputs().isEmpty())
            QSKIP("no sound device here; the decoding itself is checked by mediaDecodes");
        QMediaPlayer player;
        QAudioOutput output;
        // The sound is silent, but the backend still decodes it and moves the position on.
        output.setVolume(0.0f);
        player.setAudioOutput(&output);
        QString error;
        connect(&player, &QMediaPlayer::errorOccurred, this,
                [&](QMediaPlayer::Error, const QString& text) { error = text; });
        player.setSource(QUrl::fromLocalFile(installedFile(asset)));
        player.play();
        // Passes once playback is past 200 ms or an error has come in; after 15 s it fails and
        // shows the media status as a number.
        QVERIFY2(QTest::qWaitFor([&] { return player.position() > 200 || !error.isEmpty(); }, 15000),
                 qPrintable(QStringLiteral("status %1").arg(int(player.mediaStatus()))));
        // Ending the wait through an error still fails the row.
        QVERIFY2(error.isEmpty(), qPrintable(error));
        player.stop();
    }

    void fontsRegister() {
        QVERIFY2(m_fonts.families.contains(QStringLiteral("JetBrains Mono")),
                 qPrintable(m_fonts.families.join(", ")));
        // The no-ligature face must have registered as well as the standard one.
        QVERIFY(m_fonts.monoNl);
        QVERIFY(m_fonts.families.contains(QStringLiteral("JetBrains Mono NL")));
        const bool cinzelBundled = QFile::exists(QStringLiteral(":/assets/fonts/Cinzel_700Bold.ttf"));
        // Cinzel is optional: the flag must match whether its file is bundled.
        QCOMPARE(m_fonts.cinzel, cinzelBundled);
        const int notices = int(m_logged.lines().filter(QStringLiteral("Cinzel")).size());
        // Without Cinzel, exactly one logged line mentions it; with Cinzel, none does.
        QCOMPARE(notices, cinzelBundled ? 0 : 1);
        for (const char* licence : {"JetBrainsMono-LICENSE.txt"})
            QVERIFY(QFile::exists(QStringLiteral(":/assets/fonts/") + s(licence)));
        // Cinzel's licence is only required when the font itself is bundled.
        if (cinzelBundled)
            QVERIFY(QFile::exists(QStringLiteral(":/assets/fonts/Cinzel-OFL.txt")));
    }

    // The NL face draws "->" as the two characters side by side; the standard face joins them.
    void monoNlHasNoLigatures_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("joined");
        QTest::newRow("NL") << "JetBrains Mono NL" << false;
        QTest::newRow("standard") << "JetBrains Mono" << true;
    }

    void monoNlHasNoLigatures() {
        QFETCH(QString, family);
        QFETCH(bool, joined);
        QFont font(family);
        font.setPixelSize(40);
        // Compares the family Qt actually chose, so a fallback font fails here instead of passing
        // the drawing check by chance.
        QCOMPARE(QFontInfo(font).family(), family);
        const QFontMetricsF metrics(font);
        // Draws each piece in black on a white 120 by 60 image at baseline 44, starting 10 px from
        // the left plus the piece's offset.
        auto render = [&font](const QList<QPair<QString, double>>& pieces) {
            QImage image(120, 60, QImage::Format_ARGB32);
            image.fill(Qt::white);
            QPainter p(&image);
            p.setFont(font);
            p.setPen(Qt::black);
            for (const auto& [text, x] : pieces)
                p.drawText(QPointF(10 + x, 44), text);
            return image;
        };
        const QImage whole = render({{QStringLiteral("->"), 0.0}});
        // Draws "-" and then ">" one "-" advance later; for a face without a ligature the test
        // expects the same pixels as "->" drawn whole.
        const QImage apart = render(
            {{QStringLiteral("-"), 0.0}, {QStringLiteral(">"), metrics.horizontalAdvance(QLatin1Char('-'))}});
        // Any differing pixel counts as joined: the standard face must differ and the NL face must
        // not.
        QCOMPARE(whole != apart, joined);
    }
};

// Creates a GUI application object, which loading fonts and painting text need.
QTEST_MAIN(ArtgenAssetsTest)
#include "artgen_assets_test.moc"
