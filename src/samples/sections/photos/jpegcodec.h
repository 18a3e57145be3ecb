#pragma once
// JPEG in and out of the photo section, through libjpeg-turbo with an error
// handler of our own: a corrupt, truncated or foreign file, or one that declares
// an absurd size, is refused and the program goes on.
//
// Decoding gives 24-bit pixels (QImage::Format_RGB888) turned upright by the
// file's EXIF orientation, so that phone and camera pictures are stored as they
// were seen; the re-encoded picture carries no EXIF to turn it again.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QtGlobal>

namespace samples {

// pictures declaring more pixels than this are refused before any pixel is read
inline constexpr qint64 maxDecodedPixels = 120'000'000;

struct DecodedJpeg {
    QImage image;         // upright, 24-bit; null when refused
    int orientation = 1;  // the EXIF orientation that was applied (1: none)
    QString error;        // why it was refused
    bool ok() const { return !image.isNull(); }
};

// The whole picture. scaleDenom 2, 4 or 8 decodes at that fraction of the size
// (for showing only; a stored picture is resampled from the full decode).
DecodedJpeg decodeJpeg(const QByteArray& data, int scaleDenom = 1, qint64 maxPixels = maxDecodedPixels);

// The EXIF orientation (1 … 8) of an APP1 segment's payload ("Exif\0\0" and the
// TIFF structure); 1 when it holds none or is malformed.
int exifOrientation(const QByteArray& app1);
// the picture turned as orientation says (the EXIF meaning of 1 … 8)
QImage applyOrientation(const QImage& image, int orientation);

struct EncodedJpeg {
    QByteArray bytes;  // empty on failure
    QString error;
    bool ok() const { return !bytes.isEmpty(); }
};
// baseline JPEG of a picture at the quality (75 for stored photos)
EncodedJpeg encodeJpeg(const QImage& image, int quality = 75);

}  // namespace samples
