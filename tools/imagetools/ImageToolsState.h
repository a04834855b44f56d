#pragma once
// The values the image tools keep between commands and share with the pixel-marking
// commands: the image the pixel dialogs read, the last pixel, line and rectangle,
// the palette buffer of palette load and save. The image size here is the tools'
// own; the analysis keeps its own and never sees this one.

#include "platform/imaging/ImageLibrary.h"

#include <cstdint>
#include <vector>

namespace zelvora {

struct ImageToolsState {
    // The image the crop, pixel-value and line dialogs read.
    imaging::ImageHandle dialogImage = 0;
    std::int32_t imageWidth = 0;
    std::int32_t imageHeight = 0;
    std::int32_t imageBitsPerPixel = 0;  // 1, 4, 8 or 24

    std::int32_t pixelX = 0;
    std::int32_t pixelY = 0;
    // Byte 0 the blue value of a 24-bit pixel or the palette index, byte 1 green,
    // byte 2 red.
    imaging::PixelValue pixelValue{};

    std::int32_t lineX0 = 0;
    std::int32_t lineY0 = 0;
    std::int32_t lineX1 = 0;
    std::int32_t lineY1 = 0;

    // The rectangle last read, and its pixels as the library packs them (kept until
    // the next read).
    imaging::PixelRect pixelRect{};
    std::vector<std::uint8_t> rectBuffer;
    std::int32_t rectWidth = 0;
    std::int32_t rectHeight = 0;
    std::int32_t rectBitsPerPixel = 0;

    imaging::PaletteTable palette{};
    std::int32_t paletteCount = 0;

    // The result of the last library call a command looked at.
    std::int32_t lastImageError = 0;
};

}  // namespace zelvora
