#include "targets.h"

#include "samples/sections/photos/jpegcodec.h"

namespace fuzz {

// first byte: the scale of the decode; then the file
void jpeg(const uint8_t* data, size_t size)
{
    if (size < 1) return;
    static const int scales[] = {1, 2, 4, 8};
    const int scale = scales[data[0] & 3];
    const QByteArray file(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    // a smaller limit than the program's keeps the runs fast; the refusal is the same code
    constexpr qint64 limit = 4'000'000;

    const int orientation = samples::exifOrientation(file);
    require(orientation >= 1 && orientation <= 8, "an orientation outside 1 to 8");

    const samples::DecodedJpeg decoded = samples::decodeJpeg(file, scale, limit);
    if (!decoded.ok()) {
        require(!decoded.error.isEmpty(), "a refusal without a reason");
        return;
    }
    require(decoded.image.format() == QImage::Format_RGB888, "a picture not in 24-bit pixels");
    require(decoded.orientation >= 1 && decoded.orientation <= 8, "an applied orientation outside 1 to 8");
    require(qint64(decoded.image.width()) * decoded.image.height() <= limit, "more pixels than the limit");

    // what was read can be written and read again, at the same size
    if (scale == 1 && qint64(decoded.image.width()) * decoded.image.height() <= 64 * 64) {
        const samples::EncodedJpeg encoded = samples::encodeJpeg(decoded.image);
        require(encoded.ok(), "a decoded picture that cannot be encoded");
        const samples::DecodedJpeg again = samples::decodeJpeg(encoded.bytes);
        require(again.ok() && again.image.size() == decoded.image.size() && again.orientation == 1,
                "a re-encoded picture that reads back otherwise");
    }
}

}  // namespace fuzz
