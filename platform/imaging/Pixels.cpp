// Pixel access. These calls run once per pixel of a whole image, so they do no
// allocation: a lookup by index, a bounds check and a few byte moves.

#include "platform/imaging/ErrorCodes.h"
#include "platform/imaging/ErrorStack.h"
#include "platform/imaging/ImageLibrary.h"
#include "platform/imaging/ImageRegistry.h"

namespace imaging {

namespace {

bool inside(const QImage& pixels, int x, int y)
{
    return x >= 0 && y >= 0 && x < pixels.width() && y < pixels.height();
}

}  // namespace

int PixelRead(ImageHandle image, int x, int y, PixelValue& pixel)
{
    ErrorStack& stack = errorStack();
    stack.clear();
    const ImageRecord* record = imageRegistry().find(image);
    if (record == nullptr) {
        return stack.push(error::kInvalidHandle, image);
    }
    const QImage& pixels = record->pixels;
    if (!inside(pixels, x, y)) {
        return stack.push(error::kBadArgument, x, y);
    }
    const std::uint8_t* row = pixels.constScanLine(y);
    if (record->bitsPerPixel == 24) {
        const std::uint8_t* p = row + 3 * x;
        pixel = {p[0], p[1], p[2]};
    } else {
        pixel = {row[x], 0, 0};
    }
    return 0;
}

int PixelWrite(ImageHandle image, int x, int y, const PixelValue& pixel)
{
    ErrorStack& stack = errorStack();
    stack.clear();
    ImageRecord* record = imageRegistry().find(image);
    if (record == nullptr) {
        return stack.push(error::kInvalidHandle, image);
    }
    QImage& pixels = record->pixels;
    if (!inside(pixels, x, y)) {
        return stack.push(error::kBadArgument, x, y);
    }
    if (record->bitsPerPixel == 24) {
        std::uint8_t* p = pixels.scanLine(y) + 3 * x;
        p[0] = pixel[0];
        p[1] = pixel[1];
        p[2] = pixel[2];
    } else {
        // An index outside the palette would have no colour.
        if (pixel[0] >= pixels.colorCount()) {
            return stack.push(error::kBadArgument, pixel[0], pixels.colorCount());
        }
        pixels.scanLine(y)[x] = pixel[0];
    }
    return 0;
}

int PixelReadColumn(ImageHandle image, int x, int y0, int y1, std::uint8_t* buffer, std::size_t size,
                    std::int32_t& count)
{
    ErrorStack& stack = errorStack();
    stack.clear();
    count = 0;
    const ImageRecord* record = imageRegistry().find(image);
    if (record == nullptr) {
        return stack.push(error::kInvalidHandle, image);
    }
    const QImage& pixels = record->pixels;
    if (!inside(pixels, x, y0) || !inside(pixels, x, y1) || y1 < y0) {
        return stack.push(error::kBadArgument, y0, y1);
    }
    const auto rows = static_cast<std::size_t>(y1 - y0 + 1);
    if (buffer == nullptr || size < 3 * rows) {
        return stack.push(error::kBadArgument, static_cast<std::int32_t>(size), static_cast<std::int32_t>(3 * rows));
    }
    const std::uint8_t* bits = pixels.constBits();
    const auto stride = static_cast<std::size_t>(pixels.bytesPerLine());
    std::uint8_t* out = buffer;
    if (record->bitsPerPixel == 24) {
        const std::uint8_t* p = bits + static_cast<std::size_t>(y0) * stride + 3 * static_cast<std::size_t>(x);
        for (std::size_t i = 0; i < rows; ++i, p += stride, out += 3) {
            out[0] = p[0];
            out[1] = p[1];
            out[2] = p[2];
        }
    } else {
        const std::uint8_t* p = bits + static_cast<std::size_t>(y0) * stride + static_cast<std::size_t>(x);
        for (std::size_t i = 0; i < rows; ++i, p += stride, out += 3) {
            out[0] = *p;
            out[1] = 0;
            out[2] = 0;
        }
    }
    count = static_cast<std::int32_t>(rows);
    return 0;
}

}  // namespace imaging
