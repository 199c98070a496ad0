/*
 * Draws a small fallback asset pack with QPainter and packs it into an in-memory zip with libzip.
 * Each entry pairs an archive name with a generator lambda and a compression choice.
 * fallbackDemoPackEntries only reads the names, while buildFallbackDemoPack runs every generator
 * in list order. The archive is written into a kept buffer source, which is read back into a
 * QByteArray once the archive closes. Every failure path frees what libzip handed out and returns
 * an empty array.
 */
#include "demo_pack_builder.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <functional>
#include <list>
#include <zip.h>

namespace quenlor::demo {

namespace {

// Side length in pixels of every map tile drawn here; the tile drawing code below assumes 64.
constexpr int kTile = 64;

// Encodes the image as PNG into memory through a QBuffer over the returned array. If saving fails
// the array comes back empty.
QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A fully transparent canvas, so marker tiles that paint only a circle keep see-through corners.
QImage canvas(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Speckles of lighter and darker shades: enough texture to tell tiles apart at a glance.
void speckle(QPainter& p, const QRect& area, QColor base, int count, quint32 seed) {
    // Seeding per tile makes every build draw the same speckles. Two tiles with the same colour
    // still differ when their seeds differ.
    QRandomGenerator random(seed);
    for (int i = 0; i < count; ++i) {
        const int x = area.left() + int(random.bounded(area.width()));
        const int y = area.top() + int(random.bounded(area.height()));
        const bool light = random.bounded(2) == 0;
        // Each speckle is a 2x2 block, 25% lighter or darker than the base, chosen by a coin flip.
        p.fillRect(QRect(x, y, 2, 2), light ? base.lighter(125) : base.darker(125));
    }
}

QImage floorTile(QColor base, quint32 seed, bool flagstones) {
    QImage image = canvas(kTile, kTile);
    QPainter p(&image);
    p.fillRect(image.rect(), base);
    speckle(p, image.rect(), base, 90, seed);
    // Flagstones are laid in a running bond. Horizontal joints fall every 16 px, with vertical
    // joints every 32 px on each row. On odd rows the joints shift by 16: at y = 16, (16/16) % 2
    // is 1, so the joints fall at x = 16 and 48.
    if (flagstones) {
        p.setPen(QPen(base.darker(150), 2));
        for (int y = 0; y < kTile; y += 16) {
            p.drawLine(0, y, kTile, y);
            const int shift = (y / 16) % 2 ? 16 : 0;
            for (int x = shift; x < kTile; x += 32)
                p.drawLine(x, y, x, y + 16);
        }
    }
    return image;
}

QImage rockTile() {
    // A dark speckled floor with seed 7 and no joints, overlaid with three rounded boulders lit
    // from the top left.
    QImage image = floorTile(QColor(38, 40, 46), 7, false);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (const QRect& r : {QRect(4, 8, 26, 22), QRect(30, 26, 30, 28), QRect(8, 36, 20, 20)}) {
        QLinearGradient g(r.topLeft(), r.bottomRight());
        g.setColorAt(0, QColor(112, 114, 122));
        g.setColorAt(1, QColor(52, 54, 60));
        p.setBrush(g);
        p.setPen(QPen(QColor(24, 24, 28), 1.5));
        p.drawRoundedRect(r, 7, 7);
    }
    return image;
}

QImage markerTile(QColor ring, QColor fill) {
    QImage image = canvas(kTile, kTile);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The glow fades from the fill colour at the centre to the same colour at zero alpha at radius
    // 30. A darker disc of radius 14 with the ring colour as outline then sits on top.
    QRadialGradient glow(QPointF(32, 32), 30);
    glow.setColorAt(0, fill);
    glow.setColorAt(1, QColor(fill.red(), fill.green(), fill.blue(), 0));
    p.setBrush(glow);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(32, 32), 30, 30);
    p.setBrush(fill.darker(140));
    p.setPen(QPen(ring, 3));
    p.drawEllipse(QPointF(32, 32), 14, 14);
    return image;
}

QImage buildingTile(QColor roof) {
    // Buildings stand on a grass floor with seed 11. The wall is drawn before the roof triangle,
    // which overlaps the top of the wall, and the door goes last.
    QImage image = floorTile(QColor(74, 92, 56), 11, false);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 22, 16), 2));
    p.setBrush(QColor(150, 120, 84));
    p.drawRect(QRect(14, 30, 36, 26));
    QPainterPath top;
    top.moveTo(8, 32);
    top.lineTo(32, 10);
    top.lineTo(56, 32);
    top.closeSubpath();
    p.setBrush(roof);
    p.drawPath(top);
    p.setBrush(QColor(60, 40, 24));
    p.drawRect(QRect(28, 42, 8, 14));
    return image;
}

// The village square at dusk, shown by the demo world's picture line.
QImage villageSquare() {
    // This canvas is not cleared first, but the sky gradient below fills every pixel.
    QImage image(360, 200, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 200);
    sky.setColorAt(0.0, QColor(28, 30, 66));
    sky.setColorAt(0.55, QColor(196, 110, 84));
    sky.setColorAt(1.0, QColor(60, 44, 40));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 226, 160, 200));
    p.drawEllipse(QPointF(290, 54), 16, 16);
    // Houses along the horizon.
    const QList<QRect> houses{QRect(10, 96, 70, 70), QRect(84, 84, 60, 82), QRect(216, 90, 64, 76),
                              QRect(284, 100, 70, 66)};
    for (const QRect& h : houses) {
        p.setBrush(QColor(38, 30, 34));
        p.drawRect(h);
        QPainterPath roof;
        roof.moveTo(h.left() - 6, h.top());
        roof.lineTo(h.center().x(), h.top() - 26);
        roof.lineTo(h.right() + 6, h.top());
        roof.closeSubpath();
        p.setBrush(QColor(28, 22, 26));
        p.drawPath(roof);
        p.setBrush(QColor(255, 196, 96));
        p.drawRect(QRect(h.left() + 14, h.top() + 20, 10, 12));
    }
    // Flagstones and the dry fountain.
    p.fillRect(QRect(0, 160, 360, 40), QColor(70, 62, 60));
    p.setBrush(QColor(120, 112, 108));
    p.drawEllipse(QRectF(140, 146, 80, 26));
    p.setBrush(QColor(90, 84, 82));
    p.drawRect(QRectF(174, 118, 12, 36));
    p.drawEllipse(QRectF(160, 110, 40, 14));
    return image;
}

// One archive member: make produces its bytes only when called, and deflate picks compression over
// plain storage.
struct Entry {
    QString name;
    std::function<QByteArray()> make;
    bool deflate = false;
};

// The order of this list is the archive order, and both public functions rely on it. Only the
// final text note sets deflate; every PNG is stored.
QList<Entry> entries() {
    return {
        {QStringLiteral("assets/map_tiles/outside_room.png"),
         [] { return png(floorTile(QColor(70, 104, 52), 1, false)); }},
        {QStringLiteral("assets/map_tiles/inside_room.png"),
         [] { return png(floorTile(QColor(118, 108, 96), 2, true)); }},
        {QStringLiteral("assets/map_tiles/impassible3.png"), [] { return png(rockTile()); }},
        {QStringLiteral("assets/map_tiles/player.png"),
         [] { return png(markerTile(QColor(255, 236, 150), QColor(255, 190, 60, 220))); }},
        {QStringLiteral("assets/map_tiles/portal.png"),
         [] { return png(markerTile(QColor(200, 170, 255), QColor(130, 80, 255, 220))); }},
        {QStringLiteral("assets/map_tiles/shop.png"), [] { return png(buildingTile(QColor(160, 60, 40))); }},
        {QStringLiteral("assets/map_tiles/temple.png"),
         [] { return png(buildingTile(QColor(200, 200, 220))); }},
        {QStringLiteral("assets/images/greywick_square.png"), [] { return png(villageSquare()); }},
        {QStringLiteral("assets/demo_pack.txt"),
         [] {
             return QByteArray(
                 "A small asset pack generated by quenlor_demo_server because no generated pack "
                 "was found next to it. Build the art generator's pack for the full set.\n");
         },
         true},
    };
}

} // namespace

// Only the names are read, so no picture is drawn here.
QStringList fallbackDemoPackEntries() {
    QStringList names;
    for (const Entry& e : entries())
        names << e.name;
    return names;
}

QByteArray buildFallbackDemoPack() {
    zip_error_t error;
    zip_error_init(&error);
    // An empty growable memory buffer; the zip archive is written into it.
    zip_source_t* source = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return {};
    }
    zip_t* archive = zip_open_from_source(source, ZIP_TRUNCATE, &error);
    // The archive did not take the source, so the source is freed here by hand.
    if (!archive) {
        zip_source_free(source);
        zip_error_fini(&error);
        return {};
    }
    // zip_source_keep adds a reference, so the buffer survives zip_close and zip_discard. That is
    // why every later exit path still frees the source.
    zip_source_keep(source); // read back after the archive is closed

    // libzip reads the bytes only when the archive is closed: keep them alive until then.
    std::list<QByteArray> contents;
    bool ok = true;
    for (const Entry& e : entries()) {
        contents.push_back(e.make());
        const QByteArray& bytes = contents.back();
        zip_source_t* data = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        const QByteArray name = e.name.toUtf8();
        const zip_int64_t index = data ? zip_file_add(archive, name.constData(), data, ZIP_FL_ENC_UTF_8) : -1;
        // When zip_file_add fails, the data source still belongs to this code and has to be freed
        // here. One failed entry aborts the whole pack.
        if (index < 0) {
            if (data)
                zip_source_free(data);
            ok = false;
            break;
        }
        zip_set_file_compression(archive, zip_uint64_t(index), e.deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    }
    if (!ok) {
        zip_discard(archive);
        zip_source_free(source);
        zip_error_fini(&error);
        return {};
    }
    // A failed close leaves the archive open, so it is discarded to release it.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        zip_source_free(source);
        zip_error_fini(&error);
        return {};
    }

    QByteArray out;
    // After closing, the kept source holds the finished zip. Its size is found by seeking to the
    // end. Anything other than a full read of exactly that many bytes yields an empty result.
    if (zip_source_open(source) == 0) {
        zip_source_seek(source, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(source);
        zip_source_seek(source, 0, SEEK_SET);
        if (size > 0) {
            out.resize(qsizetype(size));
            if (zip_source_read(source, out.data(), zip_uint64_t(size)) != size)
                out.clear();
        }
        zip_source_close(source);
    }
    zip_source_free(source);
    zip_error_fini(&error);
    return out;
}

} // namespace quenlor::demo
