/*
 * Builds the bench's list of hostile inputs, each one a name, a message count or a pour time, and
 * a generator that makes the i-th message only when asked, so that hundreds of megabytes are never
 * held at once. Private helpers make the recurring pieces: readable filler, "__STATS__" status
 * lines with extra JSON members, ordinary game lines mixing ANSI colour codes with tag markup, a
 * huge list-form map, target lists and lines of bold escape pairs. welcomeStatus extends a
 * walled-map status line with one target.
 */
#include "hostile/hostile_inputs.h"

#include "support/walled_map_status.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>

namespace quenlor::bench {

namespace {

// The escape character that leads each ANSI colour code below.
const QString ESC = QString(QChar(0x1B));
// Filler is plain ASCII, so this many characters is also this many UTF-8 bytes.
constexpr qsizetype kTwoMb = 2 * 1024 * 1024;

// `size` characters of readable filler, different per seed, with no quote, backslash or line break.
QString filler(qsizetype size, int seed) {
    static const QString words = QStringLiteral("ash bramble cinder dusk ember fern gale hollow iron jade ");
    QString out;
    out.reserve(size);
    // The seed picks the starting offset in the word list, so seeds 0 and 1 give texts shifted by
    // one character; the seed is expected to be non-negative.
    qsizetype i = seed % words.size();
    // Characters are added one at a time, so the result is exactly `size` long, and a size of 0
    // gives an empty string.
    while (out.size() < size) {
        out += words.at(i);
        i = (i + 1) % words.size();
    }
    return out;
}

// A status report with the player's numbers and the given extra fields (JSON members, comma-led).
QString status(int hp, const QString& extra = {}) {
    // The extra members go straight before the closing brace, so `extra` must begin with a comma;
    // the empty default gives a plain report.
    return QStringLiteral(
               R"(__STATS__ {"name":"Ann","hp":%1,"max_hp":50,"mana":20,"max_mana":30,"level":3%2})")
               .arg(hp)
               .arg(extra) +
           u'\n';
}

QString ordinaryLines(int count, qint64 seed) {
    QString out;
    for (int i = 0; i < count; ++i) {
        // With the same count, successive seeds give runs of n that follow on: count 100 and seed
        // 2 give 200 to 299, and n % 5 cycles through the five line kinds.
        const qint64 n = seed * count + i;
        switch (n % 5) {
        case 0:
            out += ESC + QStringLiteral("[1;31mThe goblin scout") + ESC +
                   QStringLiteral("[0m hits <red>you</red> for ") + QString::number(n % 97) +
                   QStringLiteral(" damage.\n");
            break;
        case 1:
            out += QStringLiteral("You slash <lred>the giant rat</lred> for ") + ESC +
                   QStringLiteral("[33m") + QString::number(n % 89) + ESC + QStringLiteral("[0m damage.\n");
            break;
        case 2:
            out += QStringLiteral("<lprp>Mira</lprp> says, \"Watch the ridge!\"\n");
            break;
        case 3:
            out += ESC + QStringLiteral("[32mA cold wind") + ESC +
                   QStringLiteral("[0m blows through the <lgrn>Verdant Hollow</lgrn>.\n");
            break;
        default:
            out += QStringLiteral("<sbrn>The giant rat</sbrn> drops <item name=\"Rat Tail\" uid=\"") +
                   QString::number(n) + QStringLiteral("\" loc=\"room\"><brown>a rat tail</brown></item>.\n");
            break;
        }
    }
    return out;
}

// The list-form map: one row of 100,000 characters, then 10,000 short rows, the player in the long one.
QString listMapStatus(int hp) {
    // The player's '@' sits in the middle of the wide row, at column 50,000.
    QString wide(100000, u'.');
    wide[50000] = u'@';
    QString rows = u'"' + wide + u'"';
    for (int i = 0; i < 10000; ++i)
        rows += QStringLiteral(",\"#.#\"");
    return status(hp, QStringLiteral(R"(,"map_type":"dungeon","map":[%1])").arg(rows));
}

QString targets(int count, int generation) {
    QStringList list;
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list << QStringLiteral(R"({"name":"Raider %1-%2","hp":10,"max_hp":10,"level":%3})")
                    .arg(generation)
                    .arg(i)
                    .arg(1 + i % 40);
    return QStringLiteral(R"(,"targets":[%1])").arg(list.join(u','));
}

QString boldPairsLine(qsizetype bytes, int seed) {
    // Each pair is ESC[1m plus one letter chosen by the seed, five characters in all.
    const QString pair = ESC + QStringLiteral("[1m") + QChar(u'a' + seed % 26);
    QString out;
    out.reserve(bytes + 1);
    // Only whole pairs fit: 64 KB is 65,536 characters, which holds 13,107 pairs making 65,535,
    // and then the line break follows.
    while (out.size() + pair.size() <= bytes)
        out += pair;
    return out + u'\n';
}

} // namespace

QString welcomeStatus() {
    QString line = test::walledMapStatusLine(QSize(21, 15), QRect(1, 1, 19, 13), QPoint(10, 7));
    line.chop(2); // the closing brace and the line break
    // The targets member goes in before a new closing brace and line break.
    return line + QStringLiteral(R"(,"targets":[{"name":"Goblin Scout","hp":30,"max_hp":30,"level":2}]})") +
           u'\n';
}

QList<HostileInput> hostileInputs() {
    QList<HostileInput> inputs;
    inputs.append({QStringLiteral("ordinary session (yardstick): 1,000 lines, 10 reports"), 10, 0,
                   [](qint64 i) { return ordinaryLines(100, i) + status(40 - int(i)); }});
    inputs.append({QStringLiteral("list-form map: one 100,000-char row + 10,000 short rows, 5 reports"), 6, 0,
                   [](qint64 i) { return i == 0 ? listMapStatus(40) : status(40 - int(i)); }});
    inputs.append({QStringLiteral("one message: 20,000 lines then 20,000 __MAPCMD__"), 1, 0, [](qint64) {
                       QString out = ordinaryLines(20000, 0);
                       for (int i = 0; i < 20000; ++i)
                           out += QStringLiteral("__MAPCMD__\n");
                       return out;
                   }});
    inputs.append({QStringLiteral("200 MB without a line break, in 1 MB messages"), 200, 0,
                   [](qint64 i) { return filler(1024 * 1024, int(i)); }});
    inputs.append(
        {QStringLiteral("flood overload: as fast as the socket takes, 10 s"), 0, 10000, [](qint64 i) {
             // Every 50th message adds a report, with hit points cycling from 40 down to 11.
             return ordinaryLines(20, i) + (i % 50 == 0 ? status(40 - int(i / 50 % 30)) : QString());
         }});
    inputs.append({QStringLiteral("one line of 64 KB of ESC[1m-x pairs"), 1, 0,
                   [](qint64) { return boldPairsLine(64 * 1024, 0); }});
    inputs.append({QStringLiteral("1,500 lines of 64 KB of ESC[1m-x pairs"), 30, 0, [](qint64 i) {
                       QString out;
                       for (int k = 0; k < 50; ++k)
                           out += boldPairsLine(64 * 1024, int(i * 50 + k));
                       return out;
                   }});
    inputs.append(
        {QStringLiteral("5 picture lines with 2 MB titles"), 5, 0, [](qint64 i) {
             return QStringLiteral(
                        R"(__IMAGE__ {"file":"bench/scene.png","width":320,"height":180,"title":"%1"})")
                        .arg(filler(kTwoMb, int(i))) +
                    u'\n';
         }});
    inputs.append({QStringLiteral("5 missing-picture notices with 2 MB paths"), 5, 0, [](qint64 i) {
                       return QStringLiteral(R"(__IMAGE__ {"file":"bench/%1.png"})")
                                  .arg(filler(kTwoMb, int(i)).replace(u' ', u'_')) +
                              u'\n';
                   }});
    inputs.append(
        {QStringLiteral("an item card with a 2 MB body"), 1, 0, [](qint64) {
             return QStringLiteral(
                        R"(__ITEMCARD__ {"name":"Bench Blade","kind":"weapon","loc":"inventory","uid":77,"text":"%1"})")
                        .arg(filler(kTwoMb, 3)) +
                    u'\n';
         }});
    inputs.append({QStringLiteral("10,000 targets with new names, twice"), 2, 0,
                   [](qint64 i) { return status(40, targets(10000, int(i))); }});
    inputs.append(
        {QStringLiteral("100,000 delayed sounds"), 100, 0, [](qint64 i) {
             QString out;
             for (int k = 0; k < 1000; ++k)
                 out +=
                     QStringLiteral(
                         R"(__SFX__ {"asset":"sfx/bench/hit.wav","category":"combat","event":"hit","delay":%1})")
                         .arg(1 + (i * 1000 + k) % 9) +
                     u'\n';
             return out;
         }});
    inputs.append(
        {QStringLiteral("HUD names of 2 MB, 5 reports"), 5, 0, [](qint64 i) {
             const QString name = filler(kTwoMb, int(i));
             return status(40 - int(i),
                           QStringLiteral(R"(,"group_members":[{"name":"%1","hp":50,"max_hp":50}],)"
                                          R"("targets":[{"name":"%1","hp":9,"max_hp":9,"level":2}])")
                               .arg(name))
                 .replace(QStringLiteral("\"name\":\"Ann\""), QStringLiteral("\"name\":\"") + name + u'"');
         }});
    inputs.append(
        {QStringLiteral("100,000 distinct status keys (100 reports of 1,000)"), 100, 0, [](qint64 i) {
             QString extra;
             for (int k = 0; k < 1000; ++k)
                 extra += QStringLiteral(",\"bench_key_%1\":%2").arg(i * 1000 + k).arg(k);
             return status(40 - int(i % 30), extra);
         }});
    inputs.append(
        {QStringLiteral("100,000 picture lines with distinct paths and sizes"), 100, 0, [](qint64 i) {
             QString out;
             for (int k = 0; k < 1000; ++k) {
                 const qint64 n = i * 1000 + k;
                 // Even n names the existing picture with a width from 16 to 1,015 and a height of
                 // 9 + i; odd n names a file with its own path.
                 if (n % 2 == 0)
                     out += QStringLiteral(R"(__IMAGE__ {"file":"bench/scene.png","width":%1,"height":%2})")
                                .arg(16 + n % 1000)
                                .arg(9 + n / 1000);
                 else
                     out += QStringLiteral(R"(__IMAGE__ {"file":"bench/gone-%1.png","width":64})").arg(n);
                 out += u'\n';
             }
             return out;
         }});
    inputs.append({QStringLiteral("a 2 MB line for the debug log, then 1,000 lines"), 2, 0, [](qint64 i) {
                       // Message 0 is one 2 MB note line; message 1 is 1,000 ordinary lines.
                       return i == 0 ? QStringLiteral("__BENCH_NOTE__ ") + filler(kTwoMb, 5) + u'\n'
                                     : ordinaryLines(1000, 1);
                   }});
    inputs.append(
        {QStringLiteral("objective \"(\" + 20,000 spaces, 5 reports"), 5, 0, [](qint64 i) {
             return status(
                 40 - int(i),
                 QStringLiteral(R"(,"objective":"Objective: (%1x%2")").arg(QString(20000, u' ')).arg(i));
         }});
    return inputs;
}

} // namespace quenlor::bench
