// Reading picture files: what cannot be read is refused without ending the
// program, EXIF orientation turns pictures upright, and the stored encoding is
// quality 75.

#include "samples/sections/photos/jpegcodec.h"
#include "support/jpegcheck.h"

#include <gtest/gtest.h>
#include <QBuffer>

using namespace samples;
using testing_support::gradientPicture;
using testing_support::jpegOf;

TEST(PhotoJpeg, EncodesAtTheQualityAndDecodesBack)
{
    const QImage picture = gradientPicture(64, 48);
    const EncodedJpeg e = encodeJpeg(picture, 75);
    ASSERT_TRUE(e.ok()) << e.error.toStdString();
    EXPECT_EQ(testing_support::jpegQuality(e.bytes), 75);
    EXPECT_EQ(testing_support::jpegQuality(jpegOf(picture, 90)), 90);
    const DecodedJpeg d = decodeJpeg(e.bytes);
    ASSERT_TRUE(d.ok()) << d.error.toStdString();
    EXPECT_EQ(d.image.size(), QSize(64, 48));
    EXPECT_EQ(d.image.format(), QImage::Format_RGB888);
    // lossy, but close: the middle of the gradient
    const QColor c = d.image.pixelColor(32, 24);
    EXPECT_NEAR(c.red(), 32 * 255 / 63, 8);
    EXPECT_NEAR(c.green(), 24 * 255 / 47, 8);
    // display decodes at a fraction of the size
    EXPECT_EQ(decodeJpeg(e.bytes, 4).image.size(), QSize(16, 12));
    EXPECT_FALSE(encodeJpeg(QImage()).ok());
}

TEST(PhotoJpeg, RefusesWhatIsNotAWholeJpeg)
{
    const QByteArray good = jpegOf(gradientPicture(200, 150));
    ASSERT_TRUE(decodeJpeg(good).ok());

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(gradientPicture(20, 20).save(&buffer, "PNG"));

    QByteArray corrupt = good;
    // the tables and frame header overwritten with noise
    for (int i = 4; i < 300; ++i) corrupt[i] = char((i * 37) & 0xFF);

    QByteArray scrambled = good;
    // the entropy-coded data broken by a stray marker
    for (qsizetype i = good.size() / 2; i < good.size() / 2 + 40; i += 2) {
        scrambled[i] = char(0xFF);
        scrambled[i + 1] = char(0xD9 - (i & 1));
    }

    // a frame header that declares 65500 x 65500 pixels (about 12 GB): refused
    // before a single row is allocated
    QByteArray huge = good;
    const qsizetype sof = huge.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    for (int i = 0; i < 4; ++i) huge[sof + 5 + i] = char(i % 2 ? 0xDC : 0xFF);

    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"empty", QByteArray()},
        {"a PNG named .jpg", png},
        {"noise in the headers", corrupt},
        {"a broken scan", scrambled},
        {"truncated", good.left(good.size() / 2)},
        {"only the start", good.left(20)},
        {"a huge declared size", huge},
    };
    for (const auto& [what, bytes] : cases) {
        const DecodedJpeg d = decodeJpeg(bytes);
        EXPECT_FALSE(d.ok()) << what;
        EXPECT_FALSE(d.error.isEmpty()) << what;
    }
    // stray bytes between two segments, as some cameras write them, still decode
    QByteArray stray = good;
    const qsizetype dqt = stray.indexOf(QByteArray("\xFF\xDB", 2));
    ASSERT_GT(dqt, 0);
    stray.insert(dqt, QByteArray("\x00\x00", 2));
    EXPECT_TRUE(decodeJpeg(stray).ok()) << decodeJpeg(stray).error.toStdString();
    // the limit is the caller's: a small picture over a small limit is refused too
    EXPECT_FALSE(decodeJpeg(good, 1, 200 * 150 - 1).ok());
    EXPECT_TRUE(decodeJpeg(good, 1, 200 * 150).ok());
}

TEST(PhotoJpeg, ExifOrientationTurnsThePictureUpright)
{
    // left half red, right half blue, 32 x 16: after the turn the red half is where
    // the viewer of the camera saw it
    QImage picture(32, 16, QImage::Format_RGB888);
    picture.fill(Qt::blue);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) picture.setPixelColor(x, y, Qt::red);
    const QByteArray plain = jpegOf(picture, 95);
    struct Case {
        int orientation;
        QSize size;
        QPoint red;  // a point well inside the red half
        QPoint blue;
    };
    const std::vector<Case> cases = {
        {1, {32, 16}, {4, 8}, {28, 8}},
        {2, {32, 16}, {28, 8}, {4, 8}},
        {3, {32, 16}, {28, 8}, {4, 8}},
        {4, {32, 16}, {4, 8}, {28, 8}},
        {5, {16, 32}, {8, 4}, {8, 28}},
        {6, {16, 32}, {8, 4}, {8, 28}},
        {7, {16, 32}, {8, 28}, {8, 4}},
        {8, {16, 32}, {8, 28}, {8, 4}},
    };
    for (bool bigEndian : {false, true})
        for (const Case& c : cases) {
            const DecodedJpeg d = decodeJpeg(testing_support::withExifOrientation(plain, c.orientation, bigEndian));
            ASSERT_TRUE(d.ok()) << c.orientation;
            EXPECT_EQ(d.orientation, c.orientation);
            EXPECT_EQ(d.image.size(), c.size) << c.orientation;
            EXPECT_GT(d.image.pixelColor(c.red).red(), 200) << c.orientation;
            EXPECT_GT(d.image.pixelColor(c.blue).blue(), 200) << c.orientation;
        }
    // malformed or foreign segments leave the picture as it is
    EXPECT_EQ(exifOrientation(QByteArray("Exif\0\0II*\0\xFF\xFF\0\0", 14)), 1);
    EXPECT_EQ(exifOrientation(QByteArray("JFIF\0\0", 6)), 1);
    EXPECT_EQ(decodeJpeg(testing_support::withExifOrientation(plain, 9)).image.size(), QSize(32, 16));
}
