#pragma once
// What the photo tests ask of JPEG bytes: the quality they were encoded at (read
// back from the luminance quantisation table, which libjpeg scales from the
// standard table by the quality) and test pictures made in memory.

#include <QByteArray>
#include <QImage>

namespace testing_support {

// the quality 1 … 100 whose scaled standard luminance table the first DQT holds;
// 0 when the bytes hold no such table
int jpegQuality(const QByteArray& jpeg);
// a picture of w x h with a smooth colour gradient (so that it compresses like a photo)
QImage gradientPicture(int w, int h);
// the picture as JPEG bytes at quality 90, through the program's encoder
QByteArray jpegOf(const QImage& picture, int quality = 90);
// the JPEG with an EXIF APP1 segment holding this orientation inserted after its SOI
QByteArray withExifOrientation(const QByteArray& jpeg, int orientation, bool bigEndian = false);

}  // namespace testing_support
