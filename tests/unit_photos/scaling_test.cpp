// The fit into 1024 x 768 and the bilinear filter that does it, pixel for pixel.

#include "samples/sections/photos/bilinear.h"

#include <gtest/gtest.h>
#include <vector>

using namespace samples;

// fitSteps gives the intermediate sizes in order. For 1000 x 2000 only the height is too large, so
// it becomes 768 and the width 1000 * 768 / 2000 = 384.
TEST(PhotoScaling, SizesFitInto1024By768)
{
    struct Case {
        QSize source;
        std::vector<QSize> steps;
    };
    const std::vector<Case> cases = {
        {{3000, 2000}, {{1024, 683}}},
        {{1000, 2000}, {{384, 768}}},
        // wider than 1024 and, at that width, still too high: the second step scales the first
        {{2000, 3000}, {{1024, 1536}, {512, 768}}},
        {{800, 600}, {}},
        {{1024, 768}, {}},
        // a side that would round to 0 stays 1
        {{3, 5000}, {{1, 768}}},
        {{5000, 3}, {{1024, 1}}},
        {{4000, 3000}, {{1024, 768}}},
        {{1025, 769}, {{1024, 768}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fitSteps(c.source), c.steps) << c.source.width() << "x" << c.source.height();
        // fitSize is the last step, or the source itself when nothing needs scaling.
        EXPECT_EQ(fitSize(c.source), c.steps.empty() ? c.source : c.steps.back());
    }
    // 1024 * 2000 / 3000 is 682.67, which rounds to 683.
    EXPECT_EQ(mulDiv(1024, 2000, 3000), 683);
    EXPECT_EQ(mulDiv(1, 1, 2), 1);  // a half rounds away from zero
    EXPECT_EQ(mulDiv(-1, 1, 2), -1);
    // 768 * 3 / 5000 is 0.46, which rounds to 0; fitSteps keeps such a side at 1, as the 3 x 5000
    // case expects.
    EXPECT_EQ(mulDiv(768, 3, 5000), 0);
}

namespace {
// Builds an RGB888 image from rows of grey levels, writing each level into all three bytes of a
// pixel. Its width comes from the first row, so every row must be non-empty and of that length. It
// addresses pixels through scanLine because QImage pads each row to a multiple of 4 bytes.
QImage grey(const std::vector<std::vector<int>>& rows)
{
    QImage img(int(rows[0].size()), int(rows.size()), QImage::Format_RGB888);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            uchar* p = img.scanLine(y) + 3 * x;
            p[0] = p[1] = p[2] = uchar(rows[size_t(y)][size_t(x)]);
        }
    return img;
}
// Reads one byte of each pixel back into rows, so the expected grey table can be compared for each
// channel on its own.
std::vector<std::vector<int>> channel(const QImage& img, int ch)
{
    std::vector<std::vector<int>> rows(size_t(img.height()));
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) rows[size_t(y)].push_back(img.constScanLine(y)[3 * x + ch]);
    return rows;
}
}  // namespace

TEST(PhotoScaling, BilinearGivesTheFiltersExactValues)
{
    struct Case {
        const char* catches;
        std::vector<std::vector<int>> source;
        QSize size;
        std::vector<std::vector<int>> expected;
    };
    const std::vector<std::vector<int>> square = {{0, 127}, {127, 255}};
    // The tables are exact values, so any change to the weights or to the rounding shows here. In
    // the 3 x 2 case the last column is 84, not 127: the last output pixel is not mapped onto the
    // last source pixel.
    const std::vector<Case> cases = {
        {"weights by a rounding multiply-divide", square, {3, 2}, {{0, 42, 84}, {63, 106, 148}}},
        {"steps by a rounding multiply-divide", square, {6, 2}, {{0, 21, 42, 63, 84, 105}, {63, 84, 106, 127, 148, 169}}},
        {"the lower row's weight fy + 1", {{0, 63, 127}, {127, 191, 255}}, {5, 3}, {{0, 25, 50, 75, 101}, {42, 67, 93, 118, 144}, {84, 110, 135, 161, 186}}},
        // one column: its right neighbour is itself, not the next row's first byte
        {"a one-pixel-wide source", {{0}, {100}, {200}}, {2, 5}, {{0, 0}, {40, 40}, {80, 80}, {120, 120}, {160, 160}}},
        {"equal sizes copy", square, {2, 2}, square},
    };
    for (const Case& c : cases) {
        const QImage out = resampleBilinear(grey(c.source), c.size);
        ASSERT_EQ(out.size(), c.size) << c.catches;
        EXPECT_EQ(out.format(), QImage::Format_RGB888);
        // grey gives all three channels the same input, so all three must come out equal to the
        // same table.
        for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(channel(out, ch), c.expected) << c.catches << ", channel " << ch;
    }
}

TEST(PhotoScaling, ChannelsStayApartAndOddFormatsBecome24Bits)
{
    QImage argb(4, 2, QImage::Format_ARGB32);
    // The half-transparent fill must come out as 200, 100, 50 with the alpha dropped, not blended
    // or premultiplied into the colour.
    argb.fill(QColor(200, 100, 50, 128));
    const QImage out = resampleBilinear(argb, {3, 1});
    ASSERT_EQ(out.format(), QImage::Format_RGB888);
    for (int x = 0; x < 3; ++x) EXPECT_EQ(out.pixelColor(x, 0), QColor(200, 100, 50)) << x;
}

TEST(PhotoScaling, TallNarrowPictureStoresAsOneColumn)
{
    QImage tall(3, 5000, QImage::Format_RGB888);
    tall.fill(QColor(10, 20, 30));
    // 3 x 5000 has a width that would round to 0, so it becomes one column of 768 rows; the
    // uniform fill must survive down to the last row.
    const QImage out = scaleToFit(tall);
    ASSERT_EQ(out.size(), QSize(1, 768));
    EXPECT_EQ(out.pixelColor(0, 767), QColor(10, 20, 30));
    // An RGB32 source is accepted too and follows the same fit as 3000 x 2000.
    const QImage wide = scaleToFit(QImage(3000, 2000, QImage::Format_RGB32));
    EXPECT_EQ(wide.size(), QSize(1024, 683));
}
