// Crop, rotate and flip. Each makes the new pixels in one pass over the old ones and
// replaces them whole, so a failure (no memory) leaves the image as it was.
// Palette images keep one index byte a pixel, so every depth is one of two pixel
// sizes here.

#include "platform/imaging/ErrorCodes.h"
#include "platform/imaging/ImageLibrary.h"
#include "platform/imaging/LibraryState.h"

#include <QImage>

#include <algorithm>
#include <cstring>

namespace imaging {

namespace {

// An empty image like record's (format, palette, resolution) of the given size.
QImage blankLike(const ImageRecord& record, int width, int height, bool swapResolution)
{
    const QImage& old = record.pixels();
    QImage made(width, height, old.format());
    if (made.isNull()) {
        return made;
    }
    if (old.format() == QImage::Format_Indexed8) {
        made.setColorTable(old.colorTable());
    }
    made.setDotsPerMeterX(swapResolution ? old.dotsPerMeterY() : old.dotsPerMeterX());
    made.setDotsPerMeterY(swapResolution ? old.dotsPerMeterX() : old.dotsPerMeterY());
    return made;
}

// The display stays as it was, its scroll position kept within the new size.
void replacePixels(ImageRecord& record, QImage pixels)
{
    record.setPixels(std::move(pixels));
    DisplayState& display = record.display;
    display.scrollX = std::clamp(display.scrollX, 0, std::max(0, record.width() - 1));
    display.scrollY = std::clamp(display.scrollY, 0, std::max(0, record.height() - 1));
}

// Destination pixel (X, Y) takes source pixel (x, y) = origin + X * stepX + Y * stepY,
// where the steps are whole source pixels and rows. Done in tiles so that both the
// rows read and the rows written stay in cache.
template <std::size_t Bytes>
void remap(const ImageRecord& source, QImage& target, std::ptrdiff_t origin, std::ptrdiff_t stepX,
           std::ptrdiff_t stepY)
{
    constexpr int kTile = 32;
    const std::uint8_t* base = source.row(0);
    const int width = target.width();
    const int height = target.height();
    for (int y0 = 0; y0 < height; y0 += kTile) {
        const int y1 = std::min(height, y0 + kTile);
        for (int x0 = 0; x0 < width; x0 += kTile) {
            const int x1 = std::min(width, x0 + kTile);
            for (int y = y0; y < y1; ++y) {
                std::uint8_t* out = target.scanLine(y) + Bytes * static_cast<std::size_t>(x0);
                const std::uint8_t* in = base + origin + stepX * x0 + stepY * y;
                for (int x = x0; x < x1; ++x, out += Bytes, in += stepX) {
                    std::memcpy(out, in, Bytes);
                }
            }
        }
    }
}

}  // namespace

int ImageCrop(ImageHandle image, const PixelRect& rect)
{
    LibraryState& library = libraryState();
    ImageRecord* record = library.beginCall(image);
    if (record == nullptr) {
        return library.errors.count();
    }
    ErrorStack& stack = library.errors;
    const int left = std::max(rect.left, 0);
    const int top = std::max(rect.top, 0);
    const int right = std::min(rect.right, record->width() - 1);
    const int bottom = std::min(rect.bottom, record->height() - 1);
    if (right < left || bottom < top) {
        return stack.push(error::kRectOutsideImage, rect.left, rect.top);
    }
    const int width = right - left + 1;
    const int height = bottom - top + 1;
    if (width == record->width() && height == record->height()) {
        return 0;  // the whole image: every byte stays
    }
    QImage cropped = blankLike(*record, width, height, false);
    if (cropped.isNull()) {
        return stack.push(error::kOutOfMemory, width, height);
    }
    const std::size_t n = record->pixelBytes();
    for (int y = 0; y < height; ++y) {
        std::memcpy(cropped.scanLine(y), record->row(top + y) + n * static_cast<std::size_t>(left),
                    n * static_cast<std::size_t>(width));
    }
    replacePixels(*record, std::move(cropped));
    return 0;
}

int ImageRotate(ImageHandle image, int code)
{
    LibraryState& library = libraryState();
    ImageRecord* record = library.beginCall(image);
    if (record == nullptr) {
        return library.errors.count();
    }
    ErrorStack& stack = library.errors;
    if (code < 1 || code > 3) {
        return stack.push(error::kRotationInvalid, code);
    }
    const int width = record->width();
    const int height = record->height();
    const bool quarter = code != 2;
    QImage rotated = blankLike(*record, quarter ? height : width, quarter ? width : height, quarter);
    if (rotated.isNull()) {
        return stack.push(error::kOutOfMemory, width, height);
    }
    const auto n = static_cast<std::ptrdiff_t>(record->pixelBytes());
    const auto stride = static_cast<std::ptrdiff_t>(record->stride());
    // Where target pixel (0, 0) comes from and how far one step right and one step
    // down in the target moves in the source.
    std::ptrdiff_t origin = 0;
    std::ptrdiff_t stepX = 0;
    std::ptrdiff_t stepY = 0;
    switch (code) {
    case 1:  // clockwise: the target's rows are the source's columns, read bottom up
        origin = (height - 1) * stride;
        stepX = -stride;
        stepY = n;
        break;
    case 2:
        origin = (height - 1) * stride + (width - 1) * n;
        stepX = -n;
        stepY = -stride;
        break;
    default:  // 270 clockwise: the source's columns from the right, read top down
        origin = (width - 1) * n;
        stepX = stride;
        stepY = -n;
        break;
    }
    if (n == 3) {
        remap<3>(*record, rotated, origin, stepX, stepY);
    } else {
        remap<1>(*record, rotated, origin, stepX, stepY);
    }
    replacePixels(*record, std::move(rotated));
    return 0;
}

int ImageFlip(ImageHandle image, int mode)
{
    LibraryState& library = libraryState();
    ImageRecord* record = library.beginCall(image);
    if (record == nullptr) {
        return library.errors.count();
    }
    ErrorStack& stack = library.errors;
    if (mode != 0 && mode != 1) {
        return stack.push(error::kBadArgument, mode);
    }
    const int width = record->width();
    const int height = record->height();
    QImage flipped = blankLike(*record, width, height, false);
    if (flipped.isNull()) {
        return stack.push(error::kOutOfMemory, width, height);
    }
    const std::size_t n = record->pixelBytes();
    const std::size_t rowBytes = n * static_cast<std::size_t>(width);
    if (mode == 1) {
        for (int y = 0; y < height; ++y) {
            std::memcpy(flipped.scanLine(y), record->row(height - 1 - y), rowBytes);
        }
    } else {
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* in = record->row(y) + rowBytes - n;
            std::uint8_t* out = flipped.scanLine(y);
            if (n == 3) {
                for (int x = 0; x < width; ++x, in -= 3, out += 3) {
                    out[0] = in[0];
                    out[1] = in[1];
                    out[2] = in[2];
                }
            } else {
                std::reverse_copy(record->row(y), record->row(y) + width, out);
            }
        }
    }
    replacePixels(*record, std::move(flipped));
    return 0;
}

}  // namespace imaging
