#pragma once
// Small helpers of the image library tests: tiny images made in code and the codes
// on the error stack.

#include "platform/imaging/ImageLibrary.h"

#include <QImage>

#include <vector>

namespace zelvora::test {

// Colour of pixel (x, y) of the pattern image: every pixel differs from its neighbours.
inline QRgb patternColour(int x, int y)
{
    return qRgb((x * 37 + y * 11) & 0xff, (x * 5 + y * 53) & 0xff, (x * 91 + y * 7 + 13) & 0xff);
}

// A 24-bit image whose pixels all differ, so a wrong offset shows.
inline QImage patternImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, patternColour(x, y));
        }
    }
    return image;
}

// An 8-bit palette image of `colours` entries; pixel (x, y) holds index (x + 3y) % colours.
inline QImage paletteImage(int width, int height, int colours)
{
    QImage image(width, height, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < colours; ++i) {
        table.push_back(qRgb(255 - i, (i * 7) & 0xff, i));
    }
    image.setColorTable(table);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, static_cast<uint>((x + 3 * y) % colours));
        }
    }
    return image;
}

inline std::vector<int> errorCodes()
{
    std::vector<int> codes;
    for (int i = 0; i < imaging::ErrorStackCount(); ++i) {
        imaging::ErrorEntry entry;
        if (imaging::ErrorStackGet(i, entry) == 0) {
            codes.push_back(entry.code);
        }
    }
    return codes;
}

}  // namespace zelvora::test
