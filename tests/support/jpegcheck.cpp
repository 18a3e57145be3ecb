/*
 * Reads back the quality a JPEG was encoded at and builds test JPEGs. jpegQuality walks the marker
 * segments to the first 8-bit quantisation table and compares it with the standard luminance table
 * rescaled at every quality from 1 to 100. gradientPicture and jpegOf produce input through the
 * program's encoder. withExifOrientation splices a minimal EXIF segment after the start marker so
 * that orientation handling can be tested without a camera file.
 */
#include "support/jpegcheck.h"

#include "samples/sections/photos/jpegcodec.h"

#include <QtEndian>
#include <algorithm>
#include <array>

namespace testing_support {

namespace {
// libjpeg's standard luminance table in zig-zag order, as DQT stores it
constexpr std::array<int, 64> luminance = {16, 11, 12, 14, 12, 10, 16, 14, 13, 14, 18, 17, 16, 19, 24, 40,
                                           26, 24, 22, 22, 24, 49, 35, 37, 29, 40, 58, 51, 61, 60, 57, 51,
                                           56, 55, 64, 72, 92, 78, 64, 68, 87, 69, 55, 56, 80, 109, 81, 87,
                                           95, 98, 103, 104, 103, 62, 77, 113, 121, 112, 100, 120, 92, 101, 103, 99};

bool tableOfQuality(const uchar* table, int quality)
{
    // Below 50 the scale grows as 5000/quality, otherwise it shrinks linearly. At quality 75 the
    // scale is 50, so the first entry 16 becomes (16·50+50)/100 = 8. At quality 10 the scale is
    // 500, and 16 becomes 80.
    const int scale = quality < 50 ? 5000 / quality : 200 - quality * 2;
    for (int i = 0; i < 64; ++i) {
        // The +50 rounds to the nearest integer, and the clamp keeps entries in the range a byte
        // table can hold with no zero divisor.
        const int q = std::clamp((luminance[size_t(i)] * scale + 50) / 100, 1, 255);
        if (table[i] != q) return false;
    }
    return true;
}
}  // namespace

int jpegQuality(const QByteArray& jpeg)
{
    const auto* p = reinterpret_cast<const uchar*>(jpeg.constData());
    const qsizetype n = jpeg.size();
    // The walk starts at 2 to skip the start-of-image marker. The i+4 bound guarantees the marker,
    // its length and one more byte are readable.
    for (qsizetype i = 2; i + 4 < n;) {
        // Anything other than 0xFF where a segment should begin means the bytes are not a plain
        // marker sequence, so the result is 0.
        if (p[i] != 0xFF) return 0;
        const int marker = p[i + 1];
        const int length = (p[i + 2] << 8) | p[i + 3];
        // A DQT segment counts only if a full 64-byte table follows and the high nibble of its
        // precision/id byte is 0 (8-bit entries). Only this first such table is compared.
        if (marker == 0xDB && i + 5 + 64 <= n && (p[i + 4] & 0xF0) == 0) {
            for (int q = 1; q <= 100; ++q)
                if (tableOfQuality(p + i + 5, q)) return q;
            return 0;
        }
        // After start-of-scan comes entropy-coded data, which cannot be walked as segments.
        if (marker == 0xDA) return 0;
        // The stored length counts itself but not the two marker bytes. For example, a DQT of
        // length 67 (2 + 1 + 64) advances i by 69.
        i += 2 + length;
    }
    return 0;
}

QImage gradientPicture(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y) {
        uchar* d = img.scanLine(y);
        for (int x = 0; x < w; ++x, d += 3) {
            // The max(1, …) keeps a one-pixel-wide or one-pixel-high picture from dividing by
            // zero. For w = 256 the red channel runs 0 … 255 across the row.
            d[0] = uchar(x * 255 / std::max(1, w - 1));
            d[1] = uchar(y * 255 / std::max(1, h - 1));
            // Blue peaks at 127 in the far corner, where x+y equals w+h-2.
            d[2] = uchar((x + y) * 127 / std::max(1, w + h - 2));
        }
    }
    return img;
}

QByteArray jpegOf(const QImage& picture, int quality) { return samples::encodeJpeg(picture, quality).bytes; }

QByteArray withExifOrientation(const QByteArray& jpeg, int orientation, bool bigEndian)
{
    // "Exif\0\0", a TIFF header, an IFD of one entry (0x0112, SHORT, 1, value), no next IFD
    QByteArray tiff(8 + 2 + 12 + 4, '\0');
    auto* t = reinterpret_cast<uchar*>(tiff.data());
    // Both helpers write in the byte order the header announces, so the same entries are tested
    // big- and little-endian.
    auto put16 = [&](int at, quint16 v) {
        bigEndian ? qToBigEndian(v, t + at) : qToLittleEndian(v, t + at);
    };
    auto put32 = [&](int at, quint32 v) {
        bigEndian ? qToBigEndian(v, t + at) : qToLittleEndian(v, t + at);
    };
    t[0] = t[1] = bigEndian ? 'M' : 'I';
    put16(2, 42);
    // The offset 8 points the first IFD straight after the 8-byte header.
    put32(4, 8);
    put16(8, 1);
    put16(10, 0x0112);
    put16(12, 3);
    put32(14, 1);
    // The SHORT value occupies the first two bytes of the 4-byte value field at 18. Bytes 22 … 25
    // stay zero from the initialisation, marking no next IFD.
    put16(18, quint16(orientation));
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    // The APP1 length counts its own two bytes: 6 + 26 payload bytes give 34.
    const int length = int(payload.size()) + 2;
    segment.append(char(length >> 8)).append(char(length & 0xFF)).append(payload);
    // The segment goes right after the two-byte start marker, ahead of every existing segment.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

}  // namespace testing_support
