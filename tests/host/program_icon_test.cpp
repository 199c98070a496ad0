// The program icon: six drawings, one per size, in the program's resources (window icon) and in the
// .ico file that becomes the Windows icon resource; for the desktop's icon theme a 128 pixel drawing
// besides and the emblem as SVG.
#include "program_icon.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QtEndian>
#include <QtTest>

using namespace quenlor;

namespace {

QString iconFile(const QString& name) {
    return QDir(test::binDir()).filePath(QStringLiteral("../artgen/program_icon/") + name);
}

QImage drawing(int size) {
    return QImage(QStringLiteral(":/quenlor/icons/quenlor_%1.png").arg(size))
        .convertToFormat(QImage::Format_ARGB32);
}

// Mean difference per channel between two pictures of one size.
double meanDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
        }
    return sum / (4.0 * a.width() * a.height());
}

} // namespace

class ProgramIconTest : public QObject {
    Q_OBJECT
  private slots:
    void eachSizeIsARoundEmblem_data() {
        QTest::addColumn<int>("size");
        for (int size : host::kProgramIconSizes)
            QTest::newRow(qPrintable(QString::number(size))) << size;
    }
    void eachSizeIsARoundEmblem() {
        QFETCH(int, size);
        const QImage image = drawing(size);
        QCOMPARE(image.size(), QSize(size, size));
        QVERIFY(host::programIcon().availableSizes().contains(QSize(size, size)));
        // Round: clear corners, a solid centre.
        for (QPoint corner :
             {QPoint(0, 0), QPoint(size - 1, 0), QPoint(0, size - 1), QPoint(size - 1, size - 1)})
            QCOMPARE(qAlpha(image.pixel(corner)), 0);
        QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
        // The metal ring: bright pixels along the rim's top.
        int bright = 0;
        for (int y = 0; y < std::max(2, size / 8); ++y)
            bright += qGray(image.pixel(size / 2, y)) > 120 && qAlpha(image.pixel(size / 2, y)) > 128;
        QVERIFY(bright > 0);
    }

    void smallSizesAreDrawnNotShrunk() {
        // The 16 and 32 pixel drawings leave out detail, so they differ from the big one scaled down.
        const QImage big = drawing(256);
        for (int size : {16, 32}) {
            const QImage scaled = big.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            QVERIFY2(meanDifference(drawing(size), scaled) > 4.0, qPrintable(QString::number(size)));
        }
    }

    void scalableIconIsTheSameEmblem() {
        // The SVG, drawn at the theme's large sizes, looks like the pictures drawn for those sizes.
        for (int size : {128, 256}) {
            const QImage picture(iconFile(QStringLiteral("quenlor_%1.png").arg(size)));
            QCOMPARE(picture.size(), QSize(size, size));
            QImageReader reader(iconFile(QStringLiteral("quenlor.svg")));
            reader.setScaledSize(QSize(size, size));
            const QImage vector = reader.read();
            QVERIFY2(!vector.isNull(), qPrintable(reader.errorString()));
            const double difference = meanDifference(vector.convertToFormat(QImage::Format_ARGB32),
                                                     picture.convertToFormat(QImage::Format_ARGB32));
            QVERIFY2(difference < 4.0, qPrintable(QStringLiteral("%1 px: %2").arg(size).arg(difference)));
        }
    }

    void windowsIconFileHoldsTheSixDrawings() {
        QFile ico(iconFile(QStringLiteral("quenlor.ico")));
        QVERIFY2(ico.open(QIODevice::ReadOnly), qPrintable(ico.fileName()));
        const QByteArray bytes = ico.readAll();
        QVERIFY(bytes.size() > 6);
        const auto le16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
        const auto le32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
        QCOMPARE(le16(0), quint16(0));
        QCOMPARE(le16(2), quint16(1));
        QCOMPARE(le16(4), quint16(6));
        for (int i = 0; i < 6; ++i) {
            const qsizetype entry = 6 + 16 * i;
            const int size = host::kProgramIconSizes[i];
            const int stored = static_cast<unsigned char>(bytes.at(entry));
            QCOMPARE(stored == 0 ? 256 : stored, size);
            QCOMPARE(le16(entry + 6), quint16(32));
            const quint32 length = le32(entry + 8);
            const quint32 offset = le32(entry + 12);
            QVERIFY(offset + length <= quint32(bytes.size()));
            const QImage picture = QImage::fromData(bytes.mid(offset, length), "PNG");
            QCOMPARE(picture.size(), QSize(size, size));
            QCOMPARE(picture.convertToFormat(QImage::Format_ARGB32), drawing(size));
        }
    }
};

QTEST_MAIN(ProgramIconTest)
#include "program_icon_test.moc"
