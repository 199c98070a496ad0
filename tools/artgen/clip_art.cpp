// The two clips: the travel tunnel shown in the minimap while the player travels (built in, silent)
// and the boss entrance of the pack (with a synthesised soundtrack). Frames are painted here and
// piped to ffmpeg as raw RGBA.

#include "art.h"
#include "paint_kit.h"
#include "sound_art.h"

#include <QDir>
#include <QFile>
#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>

namespace quenlor::artgen {

using namespace palette;

namespace {

constexpr int kFps = 15;

// Paints one square tunnel frame at time t of a clip lasting length seconds. The layers go from
// back to front: a radial gradient, six spiral bands, 90 streaking stars, and a bright core over
// everything. The image is RGBA8888 because videoArgs declares rgba input to ffmpeg.
QImage travelFrame(int size, double t, double length) {
    QImage frame(size, size, QImage::Format_RGBA8888);
    frame.fill(Qt::black);
    QPainter p(&frame);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(size / 2.0, size / 2.0);
    const double phase = t / length; // one full cycle per clip, so the end meets the start
    QRadialGradient tunnel(c, size * 0.75);
    tunnel.setColorAt(0, QColor(0x02, 0x02, 0x08));
    tunnel.setColorAt(0.3, QColor(0x1a, 0x10, 0x3a));
    tunnel.setColorAt(0.65, QColor(0x3a, 0x1a, 0x6a));
    tunnel.setColorAt(1, QColor(0x0a, 0x06, 0x18));
    p.fillRect(frame.rect(), tunnel);
    // Spiral bands turning around the centre.
    for (int arm = 0; arm < 6; ++arm) {
        QPainterPath spiral;
        for (int i = 0; i <= 48; ++i) {
            const double u = i / 48.0;
            // The arms start 60 degrees apart (arm * pi / 3), each twists 4 radians from centre to
            // rim, and the whole set turns once per clip. The radius grows with u squared, so the
            // bands stay tight near the centre: for size 320, r runs from 6.4 to 230.4.
            const double a = arm * M_PI / 3 + u * 4.0 + phase * 2 * M_PI;
            const double r = size * (0.02 + 0.7 * u * u);
            const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
            i == 0 ? spiral.moveTo(pt) : spiral.lineTo(pt);
        }
        p.setPen(QPen(withAlpha(arm % 2 ? QColor(0xa0, 0x80, 0xff) : QColor(0x60, 0xb0, 0xff), 0.22),
                      size * 0.04, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(spiral);
    }
    // Stars rushing outward; each star's distance cycles with the clip.
    for (int i = 0; i < 90; ++i) {
        const double a = hashNoise(i, 0, 301) * 2 * M_PI;
        const double offset = hashNoise(i, 1, 301);
        // Each star passes through twice per clip (phase * 2), starting from its own offset. The
        // radius grows exponentially with u: for size 320 it runs from 9.6 at u = 0 to about 260
        // at u = 1, so stars seem to speed up as they leave. Opacity reaches 1 at u = 0.625, and
        // the stroke width grows with u.
        const double u = std::fmod(offset + phase * 2, 1.0);
        const double r = size * 0.03 * std::exp(u * 3.3);
        const double tail = r * 0.18;
        const QPointF head(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        const QPointF back(c.x() + (r - tail) * std::cos(a), c.y() + (r - tail) * std::sin(a));
        p.setPen(QPen(withAlpha(QColor(0xe8, 0xe8, 0xff), std::min(1.0, u * 1.6)), 0.6 + u * 2.2,
                      Qt::SolidLine, Qt::RoundCap));
        p.drawLine(back, head);
    }
    QRadialGradient core(c, size * 0.16);
    core.setColorAt(0, withAlpha(QColor(0xff, 0xf0, 0xff), 0.9));
    core.setColorAt(1, withAlpha(QColor(0xb0, 0x80, 0xff), 0.0));
    p.fillRect(frame.rect(), core);
    return frame;
}

// The red halo behind the boss is the same picture in every frame, only brighter; made once.
const QImage& bossHalo() {
    // Built on the first call through a static local and reused for every later frame; bossFrame
    // only changes the opacity it is drawn with.
    static const QImage halo = [] {
        QImage image = canvas(640, 360);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        glow(p, circle(QPointF(320, 220), 150), QColor(0xff, 0x40, 0x10), 50, 1.0);
        return image;
    }();
    return halo;
}

// Paints the 640 x 360 boss frame at time t. The sky gradient covers the whole frame, so the image
// needs no fill first.
QImage bossFrame(double t, double length) {
    const int w = 640;
    const int h = 360;
    QImage frame(w, h, QImage::Format_RGBA8888);
    QPainter p(&frame);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(0x12, 0x02, 0x02));
    sky.setColorAt(1, QColor(0x46, 0x0c, 0x06));
    p.fillRect(frame.rect(), sky);
    // rise goes linearly from 0 to 1 over the first 60 % of the clip, and the smoothstep ease
    // softens both ends. With length 4 at t = 1.2, rise and ease are both 0.5: the halo is drawn
    // at opacity 0.75 and the silhouette sits at y = 285, scaled by 0.925.
    const double rise = std::clamp(t / (length * 0.6), 0.0, 1.0);
    const double ease = rise * rise * (3 - 2 * rise);
    p.setOpacity(0.5 + 0.5 * ease);
    p.drawImage(0, 0, bossHalo());
    p.setOpacity(1.0);
    // The silhouette climbs into view and grows.
    p.save();
    // The origin moves to the head centre, which starts on the bottom edge and climbs 150 units;
    // the body and head paths below are drawn around it. Save and restore keep this transform off
    // the embers.
    p.translate(320, 360 - ease * 150);
    p.scale(0.8 + 0.25 * ease, 0.8 + 0.25 * ease);
    QPainterPath body;
    body.moveTo(-190, 200);
    body.cubicTo(-160, 90, -80, 60, -40, 40);
    body.lineTo(40, 40);
    body.cubicTo(80, 60, 160, 90, 190, 200);
    body.closeSubpath();
    QPainterPath head;
    head.addEllipse(QPointF(0, 0), 56, 62);
    // Each horn is united into the head path, so the silhouette fills as one shape with no seams.
    for (int side : {-1, 1}) {
        QPainterPath horn;
        horn.moveTo(side * 40, -40);
        horn.cubicTo(side * 110, -50, side * 130, -120, side * 100, -150);
        horn.cubicTo(side * 100, -100, side * 70, -70, side * 30, -60);
        horn.closeSubpath();
        head = head.united(horn);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x0a, 0x03, 0x05));
    p.drawPath(body.united(head));
    // The eyes brighten over half a second, starting at 45 % of the clip. With length 4 they are
    // off until t = 1.8 and at full strength from t = 2.3. The same value scales both the glow and
    // the alpha of the eye.
    const double eyes = std::clamp((t - length * 0.45) / 0.5, 0.0, 1.0);
    if (eyes > 0) {
        for (int side : {-1, 1}) {
            QPainterPath eye;
            eye.addEllipse(QPointF(side * 22, -4), 12, 6);
            glow(p, eye, QColor(0xff, 0x60, 0x10), 10, 1.5 * eyes);
            p.setBrush(withAlpha(QColor(0xff, 0xd8, 0x70), eyes));
            p.drawPath(eye);
        }
    }
    p.restore();
    // Embers drifting up.
    for (int i = 0; i < 70; ++i) {
        const double x = hashNoise(i, 0, 311) * w + std::sin(t * 2 + i) * 8;
        // Embers rise with time, and x sways by up to 8. Adding h * 4 keeps the dividend positive
        // for noise values up to 1, since the drift over 4 s is at most 70 * 4 = 280. fmod
        // therefore yields 0..h, and an ember leaving the top comes back at the bottom.
        const double y =
            std::fmod(hashNoise(i, 1, 311) * h - t * (30 + 40 * hashNoise(i, 2, 311)) + h * 4, double(h));
        p.setBrush(withAlpha(QColor(0xff, 0xb0, 0x40), 0.4 + 0.5 * hashNoise(i, 3, 311)));
        p.drawEllipse(QPointF(x, y), 1.5, 1.5);
    }
    // Fades in over the first half second and out over the last. At t = 0 the frame is fully
    // black; the last frame (i = 59, t about 3.93) is still under black at about 0.87 alpha. max
    // guards against a negative fade if t passes length.
    const double fade = std::min({1.0, t / 0.5, (length - t) / 0.5});
    if (fade < 1.0)
        p.fillRect(frame.rect(), withAlpha(Qt::black, 1.0 - std::max(0.0, fade)));
    return frame;
}

// Concatenates the raw pixels of count frames into one buffer for ffmpeg's stdin. Each frame must
// match the -s size. RGBA8888 rows hold whole 4-byte pixels and need no padding, so sizeInBytes is
// w * h * 4: 409,600 bytes per travel frame, about 18 MB for its 45 frames.
QByteArray frames(int count, const std::function<QImage(int)>& frame) {
    QByteArray raw;
    for (int i = 0; i < count; ++i) {
        const QImage image = frame(i);
        raw.append(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
    }
    return raw;
}

// Builds the ffmpeg command: raw RGBA frames from stdin at kFps, encoded as H.264 in yuv420p, with
// faststart placing the index at the front of the file. With an audio path, the WAV becomes the
// second input, encoded as AAC, and -shortest ends the file with the shorter stream. Without one,
// -an writes no audio track.
QStringList videoArgs(int w, int h, const QString& audio, const QString& out) {
    QStringList args{
        QStringLiteral("-y"),   QStringLiteral("-v"),       QStringLiteral("error"),
        QStringLiteral("-f"),   QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"),
        QStringLiteral("rgba"), QStringLiteral("-s"),       QStringLiteral("%1x%2").arg(w).arg(h),
        QStringLiteral("-r"),   QString::number(kFps),      QStringLiteral("-i"),
        QStringLiteral("-")};
    if (!audio.isEmpty())
        args << QStringLiteral("-i") << audio;
    args << QStringLiteral("-c:v") << QStringLiteral("libx264") << QStringLiteral("-preset")
         << QStringLiteral("veryfast") << QStringLiteral("-crf") << QStringLiteral("26")
         << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p") << QStringLiteral("-movflags")
         << QStringLiteral("+faststart");
    if (!audio.isEmpty())
        args << QStringLiteral("-c:a") << QStringLiteral("aac") << QStringLiteral("-b:a")
             << QStringLiteral("96k") << QStringLiteral("-shortest");
    else
        args << QStringLiteral("-an");
    return args << out;
}

} // namespace

// Builds both clips in order. First comes the 45-frame 320 x 320 travel clip (3 s at 15 fps),
// written to the sink's path for assets/ui/travelling.mp4. Then comes the 60-frame 640 x 360 boss
// clip with its soundtrack. All frames of a clip are rendered into memory before its job is
// started.
QStringList makeClips(AssetSink& sink, MediaJobs& jobs, const QString& workFolder) {
    QStringList failures;
    QDir().mkpath(workFolder);

    const int travelSize = 320;
    const double travelLength = 3.0;
    const int travelFrames = int(travelLength * kFps);
    jobs.start(
        QStringLiteral("ffmpeg"),
        videoArgs(travelSize, travelSize, {}, sink.filePath(QStringLiteral("assets/ui/travelling.mp4"))),
        frames(travelFrames, [&](int i) { return travelFrame(travelSize, double(i) / kFps, travelLength); }));

    const double bossLength = 4.0;
    const QString bossAudio = workFolder + QStringLiteral("/boss_clip.wav");
    QFile wav(bossAudio);
    const QByteArray audioBytes = synth::wavBytes(bossClipSound(bossLength));
    // The soundtrack must be on disk before the boss job starts, since ffmpeg reads it by path. A
    // failed or short write returns at once with the WAV path as the only failure; by then the
    // travel job has been started and the boss job has not.
    if (!wav.open(QIODevice::WriteOnly) || wav.write(audioBytes) != audioBytes.size()) {
        failures << bossAudio;
        return failures;
    }
    wav.close();
    jobs.start(
        QStringLiteral("ffmpeg"),
        videoArgs(640, 360, bossAudio, sink.filePath(QStringLiteral("assets/videos/boss.mp4"))),
        frames(int(bossLength * kFps), [&](int i) { return bossFrame(double(i) / kFps, bossLength); }));
    return failures;
}

} // namespace quenlor::artgen
