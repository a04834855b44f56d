#pragma once
// The packed device-independent bitmap (DIB) as pictures travel in the program's
// byte layouts (an embedded picture mark, a window capture for printing): a header
// of 40 bytes or longer (little-endian: size, width, height, planes 1, bit count,
// compression, image size, resolutions, used and important colours), the colour
// table (4 bytes an entry: blue, green, red, 0), bit-field masks where the header
// asks for them, then the pixel rows, each padded to a multiple of 4 bytes, bottom
// row first (top row first for a negative height).

#include <QByteArrayView>
#include <QImage>
#include <QtGlobal>

namespace imaging {

// The largest picture decoded, so that a wild header cannot make the program
// allocate gigabytes.
inline constexpr int kMaxPackedDibSide = 32768;
inline constexpr qint64 kMaxPackedDibPixels = 64LL * 1024 * 1024;

// The bitmap as an image; a null image for anything malformed (planes other than 1,
// no width or height, a bit count other than 1, 4, 8, 16, 24 or 32, more colours
// than the bit count has), compressed beyond bit fields, larger than the limits
// above or shorter than its header says.
[[nodiscard]] QImage DecodePackedDib(QByteArrayView data);

}  // namespace imaging
