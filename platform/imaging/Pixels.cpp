// Pixel access. These calls run once per pixel of a whole image, so they do no
// allocation and no call into Qt: a lookup by index, a bounds check and a few byte
// moves through the record's cached rows.

#include "platform/imaging/ErrorCodes.h"
#include "platform/imaging/ImageLibrary.h"
#include "platform/imaging/LibraryState.h"

#include <cstring>

namespace imaging {

int PixelRead(ImageHandle image, int x, int y, PixelValue& pixel)
{
    LibraryState& library = libraryState();
    // A null record means beginCall could not accept the handle; the error count is returned.
    const ImageRecord* record = library.beginCall(image);
    if (record == nullptr) {
        return library.errors.count();
    }
    ErrorStack& stack = library.errors;
    if (!record->contains(x, y)) {
        return stack.push(error::kBadArgument, x, y);
    }
    const std::uint8_t* row = record->row(y);
    // 24-bit pixels are three stored bytes in blue, green, red order.
    if (record->bitsPerPixel() == 24) {
        const std::uint8_t* p = row + 3 * static_cast<std::size_t>(x);
        pixel = {p[0], p[1], p[2]};
    } else {
        // Palette images return the index byte itself, not its colour, with the other two bytes
        // zero.
        pixel = {row[x], 0, 0};
    }
    return 0;
}

int PixelWrite(ImageHandle image, int x, int y, const PixelValue& pixel)
{
    LibraryState& library = libraryState();
    ImageRecord* record = library.beginCall(image);
    if (record == nullptr) {
        return library.errors.count();
    }
    ErrorStack& stack = library.errors;
    if (!record->contains(x, y)) {
        return stack.push(error::kBadArgument, x, y);
    }
    // An index outside the palette would have no colour.
    if (record->bitsPerPixel() != 24 && pixel[0] >= record->colorCount()) {
        return stack.push(error::kBadArgument, pixel[0], record->colorCount());
    }
    // Reads pixel's bytes as the stored layout: three bytes at 24 bits, and only byte 0 for
    // palette images.
    record->writePixel(x, y, pixel.data());
    return 0;
}

int PixelWriteRow(ImageHandle image, int x, int y, const PixelValue* pixels, int count)
{
    LibraryState& library = libraryState();
    ImageRecord* record = library.beginCall(image);
    if (record == nullptr) {
        return library.errors.count();
    }
    ErrorStack& stack = library.errors;
    if (count <= 0) {
        // An empty row is a successful no-op; a negative count is an error.
        return count == 0 ? 0 : stack.push(error::kBadArgument, count);
    }
    // Written as count > width - x rather than x + count > width, so a large count cannot
    // overflow.
    if (pixels == nullptr || !record->contains(x, y) || count > record->width() - x) {
        return stack.push(error::kBadArgument, x, count);
    }
    if (record->bitsPerPixel() == 24) {
        static_assert(sizeof(PixelValue) == 3, "a row of pixel values is a row of stored bytes");
        // The static_assert guarantees the PixelValue array has no padding, so it is passed to
        // writeRow as raw bytes.
        record->writeRow(x, y, reinterpret_cast<const std::uint8_t*>(pixels), count);
        return 0;
    }
    // The whole row is validated before the first write, so a bad index leaves the row untouched.
    for (int i = 0; i < count; ++i) {
        if (pixels[i][0] >= record->colorCount()) {
            return stack.push(error::kBadArgument, pixels[i][0], record->colorCount());
        }
    }
    for (int i = 0; i < count; ++i) {
        record->writePixel(x + i, y, pixels[i].data());
    }
    return 0;
}

int PixelReadColumn(ImageHandle image, int x, int y0, int y1, std::uint8_t* buffer, std::size_t size,
                    std::int32_t& count)
{
    count = 0;
    LibraryState& library = libraryState();
    ImageRecord* record = library.beginCall(image);
    if (record == nullptr) {
        return library.errors.count();
    }
    ErrorStack& stack = library.errors;
    // Also rejects y1 < y0: the column is read top down only.
    if (!record->contains(x, y0) || !record->contains(x, y1) || y1 < y0) {
        return stack.push(error::kBadArgument, y0, y1);
    }
    const auto rows = static_cast<std::size_t>(y1 - y0 + 1);
    // Output is always 3 bytes per row, even for palette images.
    if (buffer == nullptr || size < 3 * rows) {
        return stack.push(error::kBadArgument, static_cast<std::int32_t>(size), static_cast<std::int32_t>(3 * rows));
    }
    const std::size_t n = record->pixelBytes();
    // A cached contiguous copy of column x, if one exists, where consecutive rows are n bytes
    // apart.
    const std::uint8_t* column = record->column(x);
    std::size_t step = n;  // from one row's pixel to the next's
    const std::uint8_t* p = nullptr;
    if (column != nullptr) {
        p = column + n * static_cast<std::size_t>(y0);
    } else {
        // no memory for the column copy: read down the rows
        p = record->row(y0) + n * static_cast<std::size_t>(x);
        step = record->stride();
    }
    std::uint8_t* out = buffer;
    // Only a 24-bit column from the contiguous copy is one block and can be copied at once.
    if (n == 3 && step == 3) {
        std::memcpy(out, p, 3 * rows);
    } else if (n == 3) {
        for (std::size_t i = 0; i < rows; ++i, p += step, out += 3) {
            out[0] = p[0];
            out[1] = p[1];
            out[2] = p[2];
        }
    } else {
        for (std::size_t i = 0; i < rows; ++i, p += step, out += 3) {
            // A palette index goes in byte 0, padded with zeros to the 3-byte layout.
            out[0] = *p;
            out[1] = 0;
            out[2] = 0;
        }
    }
    // count is set only on success; every failing path leaves the 0 set at entry.
    count = static_cast<std::int32_t>(rows);
    return 0;
}

}  // namespace imaging
