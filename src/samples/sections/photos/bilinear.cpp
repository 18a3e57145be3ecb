/*
 * Fits pictures into the stored size with integer arithmetic only. fitSteps works out the one or
 * two sizes on the way, using mulDiv for the proportional side. scaleToFit passes the picture
 * through resampleBilinear once for each of those sizes. resampleBilinear works in 16.16 fixed
 * point: it computes each column's source pair and fraction once, then each row's pair and
 * weights.
 */
#include "samples/sections/photos/bilinear.h"

#include <algorithm>
#include <vector>

namespace samples {

qint64 mulDiv(qint64 a, qint64 b, qint64 c)
{
    const qint64 p = a * b;
    // Doubling the product and adding c before dividing by 2c rounds to nearest. For example,
    // mulDiv(5, 1, 2) is 12 / 4 = 3, and mulDiv(-5, 1, 2) is -3. Negative products are rounded on
    // their magnitude, so halves go away from zero.
    return p >= 0 ? (2 * p + c) / (2 * c) : -((-2 * p + c) / (2 * c));
}

std::vector<QSize> fitSteps(QSize s)
{
    std::vector<QSize> steps;
    // a side of 0 (a 3 x 5000 picture's width) would divide by zero in the resample
    auto atLeastOne = [](qint64 v) { return int(std::max<qint64>(1, v)); };
    if (s.width() > storedMaxWidth) {
        s = QSize(storedMaxWidth, atLeastOne(mulDiv(storedMaxWidth, s.height(), s.width())));
        steps.push_back(s);
        // With 2000 x 1800, the first step is 1024 x 922 (921.6 rounded). That is still above 768,
        // so a second step of 853 x 768 follows.
        if (s.height() > storedMaxHeight) steps.push_back(QSize(atLeastOne(mulDiv(storedMaxHeight, s.width(), s.height())), storedMaxHeight));
    } else if (s.height() > storedMaxHeight) {
        steps.push_back(QSize(atLeastOne(mulDiv(storedMaxHeight, s.width(), s.height())), storedMaxHeight));
    }
    return steps;
}

QSize fitSize(QSize source)
{
    const std::vector<QSize> steps = fitSteps(source);
    return steps.empty() ? source : steps.back();
}

QImage resampleBilinear(const QImage& source, QSize size)
{
    const QImage src = source.format() == QImage::Format_RGB888 ? source : source.convertToFormat(QImage::Format_RGB888);
    if (src.isNull() || size.width() < 1 || size.height() < 1) return {};
    if (src.size() == size) return src.copy();
    const int sw = src.width(), sh = src.height(), dw = size.width(), dh = size.height();
    QImage dst(size, QImage::Format_RGB888);
    if (dst.isNull()) return {};
    // The step maps the last output column onto the last source column. For example, 2048 to 1024
    // gives xs = 2047 * 64 = 131008, so output column 1 reads source column 1 at fraction 65472.
    const qint64 xs = mulDiv(sw - 1, 65536, dw);
    const qint64 ys = mulDiv(sh - 1, 65536, dh);
    // per column: the source column, its right neighbour (the last column has
    // none: it is its own) and the fraction
    const auto n = static_cast<size_t>(dw);
    std::vector<int> col0(n), col1(n);
    std::vector<qint64> fxs(n);
    for (int x = 0; x < dw; ++x) {
        const qint64 X = qint64(x) * xs;
        const int c = int(std::min<qint64>(X >> 16, sw - 1));
        col0[size_t(x)] = c * 3;
        col1[size_t(x)] = std::min(c + 1, sw - 1) * 3;
        fxs[size_t(x)] = X & 0xFFFF;
    }
    for (int y = 0; y < dh; ++y) {
        const qint64 Y = qint64(y) * ys;
        const int r0 = int(std::min<qint64>(Y >> 16, sh - 1));
        const int r1 = r0 < sh - 1 ? r0 + 1 : r0;
        const qint64 fy = Y & 0xFFFF;
        const qint64 a = 65536 - fy;
        // a and b are the weights of the top and bottom rows. Each is split between left and right
        // by fx below.
        const qint64 b = fy + 1;
        const uchar* top = src.constScanLine(r0);
        const uchar* bottom = src.constScanLine(r1);
        uchar* out = dst.scanLine(y);
        for (int x = 0; x < dw; ++x) {
            const qint64 fx = fxs[size_t(x)];
            // mulDiv(fx, a, 65536) for these non-negative products
            const quint32 tr = quint32((fx * a + 32768) >> 16);
            const quint32 tl = quint32(a) - tr;
            const quint32 br = quint32((fx * b + 32768) >> 16);
            const quint32 bl = quint32(b) - br;
            const uchar* t0 = top + col0[size_t(x)];
            const uchar* t1 = top + col1[size_t(x)];
            const uchar* b0 = bottom + col0[size_t(x)];
            const uchar* b1 = bottom + col1[size_t(x)];
            // The four integer weights are shifted down by 16, so each channel is a weighted sum
            // of the four neighbours, truncated.
            for (int ch = 0; ch < 3; ++ch) out[ch] = uchar((tl * t0[ch] + tr * t1[ch] + bl * b0[ch] + br * b1[ch]) >> 16);
            out += 3;
        }
    }
    return dst;
}

QImage scaleToFit(const QImage& source)
{
    QImage img = source.format() == QImage::Format_RGB888 ? source : source.convertToFormat(QImage::Format_RGB888);
    // Each step resamples the result of the previous step, not the original picture.
    for (const QSize& s : fitSteps(img.size())) img = resampleBilinear(img, s);
    return img;
}

}  // namespace samples
