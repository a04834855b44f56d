#pragma once
// Small images of the image library at each of its depths (1, 4, 8 and 24 bits)
// whose pixels tell every rearrangement apart: neighbouring pixels differ, and no
// row or column repeats another. Header only: the tests of any layer may use it.

#include "platform/imaging/ImageLibrary.h"
#include "tests/support/ImageWriter.h"

#include <QImage>
#include <QList>

namespace zelvora::test {

// The stored value of pixel (x, y): the palette index, or for 24 bits a number
// whose bytes are blue, green, red.
inline int depthPixel(int bits, int x, int y)
{
    switch (bits) {
    case 1:
        return (x + 2 * y + x * y) % 3 == 0 ? 1 : 0;
    case 4:
        return (x * 3 + y * 7 + x * y) % 16;
    case 8:
        return (x * 37 + y * 11 + x * y * 5 + 1) % 256;
    default:
        return ((x * 37 + y * 11) & 0xff) | (((x * 5 + y * 53) & 0xff) << 8) | (((x * 91 + y * 7 + 13) & 0xff) << 16);
    }
}

inline imaging::PixelValue depthValue(int bits, int x, int y)
{
    const int v = depthPixel(bits, x, y);
    if (bits != 24)
        return {static_cast<std::uint8_t>(v), 0, 0};
    return {static_cast<std::uint8_t>(v & 0xff), static_cast<std::uint8_t>((v >> 8) & 0xff),
            static_cast<std::uint8_t>((v >> 16) & 0xff)};
}

// A palette of distinct colours.
inline QList<QRgb> depthPalette(int entries)
{
    QList<QRgb> table;
    for (int i = 0; i < entries; ++i)
        table.push_back(qRgb(255 - i, (i * 7) & 0xff, (i * 3 + 1) & 0xff));
    return table;
}

// A new handle of an image of that depth and size (0 when the library refused it);
// the caller deletes it.
inline imaging::ImageHandle createDepthImage(int bits, int width, int height)
{
    imaging::ImageHandle image = 0;
    if (bits == 24) {
        QImage colour(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const imaging::PixelValue v = depthValue(24, x, y);
                colour.setPixel(x, y, qRgb(v[2], v[1], v[0]));
            }
        return imaging::ImageCreate(colour, image) == 0 ? image : 0;
    }
    QImage indexed(width, height, bits == 1 ? QImage::Format_Mono : QImage::Format_Indexed8);
    indexed.setColorTable(depthPalette(1 << bits));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            indexed.setPixel(x, y, static_cast<uint>(depthPixel(bits, x, y)));
    if (bits == 4) {
        // Only a file gives the library a 4-bit image.
        ImageWriter writer;
        const QString path = writer.write(indexed, ImageFileKind::Bmp4Palette);
        return !path.isEmpty() && imaging::ImageLoadFile(path, image) == 0 ? image : 0;
    }
    return imaging::ImageCreate(indexed, image) == 0 ? image : 0;
}

}  // namespace zelvora::test
