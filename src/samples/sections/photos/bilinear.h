#pragma once
// Fitting a picture into 1024 x 768 before it is stored, with the program's own
// bilinear filter on 24-bit pixels: 16.16 fixed-point steps, integer weights and
// a shift per channel, so that the stored bytes do not depend on the platform's
// image library.

#include <QImage>
#include <QSize>
#include <QtGlobal>
#include <vector>

namespace samples {

// a * b / c rounded to nearest, halves away from zero, in 64 bits (c > 0)
qint64 mulDiv(qint64 a, qint64 b, qint64 c);

// The sizes a picture passes through on its way into 1024 x 768: wider than 1024,
// first to width 1024 (height in proportion), and when that is still higher than
// 768, that again to height 768; otherwise higher than 768, to height 768. No side
// ever becomes 0. A picture within both limits gives no step.
std::vector<QSize> fitSteps(QSize source);
// the last of the steps, or the source size itself
QSize fitSize(QSize source);

// The bilinear resample of a 24-bit picture (QImage::Format_RGB888) to the size;
// equal sizes are a plain copy. Other formats are converted to 24 bits first.
QImage resampleBilinear(const QImage& source, QSize size);

// the picture through its fitSteps
QImage scaleToFit(const QImage& source);

// the largest limit the stored pictures are fitted into
inline constexpr int storedMaxWidth = 1024;
inline constexpr int storedMaxHeight = 768;

}  // namespace samples
