#pragma once
// Turning any QImage into the two pixel layouts the library keeps.

#include <QImage>

namespace imaging {

struct LibraryPixels {
    QImage pixels;         // Format_BGR888 or Format_Indexed8; null when source was null
    int bitsPerPixel = 0;  // 24, or 1, 4, 8 for palette images
};

// The depth rule:
// - Format_Mono / Format_MonoLSB: 1 bit, kept as Indexed8 with its two colours.
// - Format_Indexed8: paletteBits when it is 1, 4 or 8 (the depth the file gave), else 8.
// - Format_Grayscale8 / Format_Grayscale16: 8 bits with a 256-entry grey palette.
// - every other format: 24 bits, alpha dropped, 16-bit channels reduced to 8.
// Palette entries lose their alpha too; an empty palette becomes the grey ramp.
[[nodiscard]] LibraryPixels toLibraryPixels(const QImage& source, int paletteBits = 0);

// The bytes of one row of an image of bitsPerPixel, rounded up to 4 as in a bitmap.
[[nodiscard]] std::uint32_t bitmapStride(int width, int bitsPerPixel);

}  // namespace imaging
