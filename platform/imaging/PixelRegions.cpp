// Pixels of lines and rectangles, and statistics of an area.

#include "platform/imaging/ErrorCodes.h"
#include "platform/imaging/ImageLibrary.h"
#include "platform/imaging/LibraryState.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace imaging {

namespace {

// a / b rounded to the nearest whole number, halves away from zero (b > 0).
int divideRounded(int a, int b)
{
    // Rounds half away from zero by working on the magnitude. For example, 5 / 2 gives (5 + 1) / 2
    // = 3, and -5 / 2 gives -((5 + 1) / 2) = -3, so a line is symmetric about its start.
    return a >= 0 ? (a + b / 2) / b : -((-a + b / 2) / b);
}

// The pixels of the line from (x0, y0) to (x1, y1): the larger distance is walked
// one pixel a step, the other rounded to the nearest pixel.
struct LinePoints {
    // steps is the larger of |dx| and |dy|, so one of the coordinates moves exactly one pixel each
    // step.
    int x0, y0, dx, dy, steps;
    // Both end points are included, so a single-pixel line (steps 0) still has one point.
    [[nodiscard]] int count() const { return steps + 1; }
    // At i == steps the rounding is exact, so the last point is always (x1, y1). For (0, 0) to (4,
    // 2), y runs 0, 1, 1, 2, 2. Dividing by zero steps is avoided by the steps == 0 branch.
    [[nodiscard]] int x(int i) const { return steps == 0 ? x0 : x0 + divideRounded(i * dx, steps); }
    [[nodiscard]] int y(int i) const { return steps == 0 ? y0 : y0 + divideRounded(i * dy, steps); }
};

LinePoints linePoints(int x0, int y0, int x1, int y1)
{
    const int dx = x1 - x0;
    const int dy = y1 - y0;
    return LinePoints{x0, y0, dx, dy, std::max(std::abs(dx), std::abs(dy))};
}

// Both corners must lie in the image and the rectangle must not be inverted. One-pixel rectangles,
// where left == right or top == bottom, are accepted.
bool rectInside(const ImageRecord& record, const PixelRect& rect)
{
    return record.contains(rect.left, rect.top) && record.contains(rect.right, rect.bottom) &&
           rect.left <= rect.right && rect.top <= rect.bottom;
}

std::size_t rectRowBytes(const PixelRect& rect, int bitsPerPixel)
{
    // Right and bottom are inclusive, hence the + 1.
    const auto width = static_cast<std::size_t>(rect.right - rect.left + 1);
    // Rounds bits up to whole bytes. For example, 5 pixels at 4 bits give (20 + 7) / 8 = 3 bytes.
    return (width * static_cast<std::size_t>(bitsPerPixel) + 7) / 8;
}

// Colour of a pixel as blue, green, red, through the palette for palette images.
struct Colours {
    const ImageRecord& record;
    QList<QRgb> table;

    // 24-bit images carry no palette, so the table stays empty and at() never consults it for
    // them.
    explicit Colours(const ImageRecord& r) : record(r), table(r.bitsPerPixel() == 24 ? QList<QRgb>() : r.pixels().colorTable()) {}

    [[nodiscard]] PixelValue at(int x, int y) const
    {
        const std::uint8_t* row = record.row(y);
        if (record.bitsPerPixel() == 24) {
            const std::uint8_t* p = row + 3 * static_cast<std::size_t>(x);
            // Stored byte order is blue, green, red, matching PixelValue's order.
            return {p[0], p[1], p[2]};
        }
        // An index past the end of the palette reads as black (0) rather than indexing out of
        // range.
        const QRgb c = row[x] < table.size() ? table[row[x]] : 0;
        return {static_cast<std::uint8_t>(qBlue(c)), static_cast<std::uint8_t>(qGreen(c)),
                static_cast<std::uint8_t>(qRed(c))};
    }
};

int intensity(const PixelValue& v)
{
    // Integer mean, truncated. For example, (10, 20, 31) gives 61 / 3 = 20.
    return (v[0] + v[1] + v[2]) / 3;
}

// Squared distance in blue, green and red. Ties keep the lowest index, and an empty table gives
// index 0.
std::uint8_t nearestIndex(const QList<QRgb>& table, const PixelValue& colour)
{
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < static_cast<int>(table.size()); ++i) {
        const int db = qBlue(table[i]) - colour[0];
        const int dg = qGreen(table[i]) - colour[1];
        const int dr = qRed(table[i]) - colour[2];
        const int distance = db * db + dg * dg + dr * dr;
        // Strict < means a later entry must be strictly closer to replace an earlier one.
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return static_cast<std::uint8_t>(best);
}

}  // namespace

int PixelReadLine(ImageHandle image, int x0, int y0, int x1, int y1, std::uint8_t* buffer, std::size_t size,
                  std::int32_t& count)
{
    // Cleared first so that every failing return reports zero pixels read.
    count = 0;
    LibraryState& library = libraryState();
    const ImageRecord* record = library.beginCall(image);
    if (record == nullptr) {
        // beginCall failed; its error count is returned as the result.
        return library.errors.count();
    }
    ErrorStack& stack = library.errors;
    if (!record->contains(x0, y0) || !record->contains(x1, y1)) {
        return stack.push(error::kBadArgument, x0, y0);
    }
    const LinePoints line = linePoints(x0, y0, x1, y1);
    const std::size_t n = record->pixelBytes();
    // n is 3 or 1 bytes, so the buffer needs one pixel's bytes for every point on the line, end
    // points included.
    const std::size_t needed = n * static_cast<std::size_t>(line.count());
    if (buffer == nullptr || size < needed) {
        return stack.push(error::kBadArgument, static_cast<std::int32_t>(size), static_cast<std::int32_t>(needed));
    }
    for (int i = 0; i < line.count(); ++i) {
        const std::uint8_t* p = record->row(line.y(i)) + n * static_cast<std::size_t>(line.x(i));
        // Pixels go out in line order from (x0, y0) to (x1, y1), whichever direction that is.
        std::copy_n(p, n, buffer + n * static_cast<std::size_t>(i));
    }
    count = line.count();
    return 0;
}

int PixelWriteLine(ImageHandle image, int x0, int y0, int x1, int y1, const std::uint8_t* buffer,
                   std::int32_t count)
{
    LibraryState& library = libraryState();
    ImageRecord* record = library.beginCall(image);
    if (record == nullptr) {
        return library.errors.count();
    }
    ErrorStack& stack = library.errors;
    if (!record->contains(x0, y0) || !record->contains(x1, y1)) {
        return stack.push(error::kBadArgument, x0, y0);
    }
    const LinePoints line = linePoints(x0, y0, x1, y1);
    if (buffer == nullptr || count < line.count()) {
        // count is a number of pixels, not bytes.
        return stack.push(error::kBadArgument, count, line.count());
    }
    const std::size_t n = record->pixelBytes();
    // All palette indices are checked before any pixel is written, so a bad one leaves the image
    // unchanged.
    if (n == 1) {
        for (int i = 0; i < line.count(); ++i) {
            if (buffer[i] >= record->colorCount()) {
                return stack.push(error::kPaletteIndexOutOfRange, buffer[i], record->colorCount());
            }
        }
    }
    // A horizontal line drawn left to right matches stored order and goes through writeRow in one
    // call. Right-to-left and other lines go pixel by pixel.
    if (line.dy == 0 && line.dx >= 0) {
        record->writeRow(x0, y0, buffer, line.count());
        return 0;
    }
    for (int i = 0; i < line.count(); ++i) {
        record->writePixel(line.x(i), line.y(i), buffer + n * static_cast<std::size_t>(i));
    }
    return 0;
}

int PixelRectBufferSize(ImageHandle image, const PixelRect& rect, int mode, std::size_t& size)
{
    LibraryState& library = libraryState();
    const ImageRecord* record = library.beginCall(image);
    if (record == nullptr) {
        return library.errors.count();
    }
    ErrorStack& stack = library.errors;
    // Only mode 1 is accepted, the same as PixelReadRect.
    if (mode != 1) {
        return stack.push(error::kBadArgument, mode);
    }
    if (!rectInside(*record, rect)) {
        return stack.push(error::kRectOutsideImage, rect.left, rect.top);
    }
    // Same byte count that PixelReadRect requires: packed row bytes times the inclusive row count.
    size = rectRowBytes(rect, record->bitsPerPixel()) * static_cast<std::size_t>(rect.bottom - rect.top + 1);
    return 0;
}

int PixelReadRect(ImageHandle image, const PixelRect& rect, std::uint8_t* buffer, std::size_t size, int mode)
{
    LibraryState& library = libraryState();
    const ImageRecord* record = library.beginCall(image);
    if (record == nullptr) {
        return library.errors.count();
    }
    ErrorStack& stack = library.errors;
    if (mode != 1) {
        return stack.push(error::kBadArgument, mode);
    }
    if (!rectInside(*record, rect)) {
        return stack.push(error::kRectOutsideImage, rect.left, rect.top);
    }
    const int bits = record->bitsPerPixel();
    const std::size_t rowBytes = rectRowBytes(rect, bits);
    const int rows = rect.bottom - rect.top + 1;
    const int width = rect.right - rect.left + 1;
    // size is checked against the same product PixelRectBufferSize reports.
    if (buffer == nullptr || size < rowBytes * static_cast<std::size_t>(rows)) {
        return stack.push(error::kBadArgument, static_cast<std::int32_t>(size));
    }
    for (int r = 0; r < rows; ++r) {
        const std::uint8_t* in = record->row(rect.top + r) + record->pixelBytes() * static_cast<std::size_t>(rect.left);
        std::uint8_t* out = buffer + rowBytes * static_cast<std::size_t>(r);
        // At 24 and 8 bits the stored row already has the output layout and is copied as is.
        if (bits == 24 || bits == 8) {
            std::copy_n(in, rowBytes, out);
            continue;
        }
        // Packed: pixelsPerByte indexes a byte, the leftmost in the high bits.
        std::fill_n(out, rowBytes, std::uint8_t{0});
        // One byte per stored pixel is packed down to bits per pixel. For example, at 4 bits: 2
        // pixels per byte, mask 15, pixel 0 shifted 4 and pixel 1 shifted 0.
        const int pixelsPerByte = 8 / bits;
        const int mask = (1 << bits) - 1;
        for (int x = 0; x < width; ++x) {
            const int shift = bits * (pixelsPerByte - 1 - x % pixelsPerByte);
            // OR builds up each byte, which is why the row is zeroed first.
            out[x / pixelsPerByte] = static_cast<std::uint8_t>(out[x / pixelsPerByte] | ((in[x] & mask) << shift));
        }
    }
    return 0;
}

int PixelAreaStatistic(ImageHandle image, const PixelRect& rect, PixelValue& result, int channel, int mode)
{
    LibraryState& library = libraryState();
    const ImageRecord* record = library.beginCall(image);
    if (record == nullptr) {
        return library.errors.count();
    }
    ErrorStack& stack = library.errors;
    if (!rectInside(*record, rect)) {
        return stack.push(error::kRectOutsideImage, rect.left, rect.top);
    }
    // With the intensity channel, all three output bytes take the intensity value; otherwise
    // channel is a bit set of colours.
    const bool byIntensity = channel == kChannelIntensity;
    if (mode < kStatisticDarkest || mode > kStatisticCentral ||
        (!byIntensity && (channel < 1 || channel > kChannelAll))) {
        return stack.push(error::kBadArgument, channel, mode);
    }
    const Colours colours(*record);
    PixelValue value{};
    if (mode == kStatisticCentral) {
        // The centre rounds toward top left. For example, left 2 and right 5 give 2 + 3 / 2 = 3.
        const int cx = rect.left + (rect.right - rect.left) / 2;
        const int cy = rect.top + (rect.bottom - rect.top) / 2;
        if (record->bitsPerPixel() != 24) {
            // For palette images the stored index at the centre is returned as is, without channel
            // masking.
            result = {record->row(cy)[cx], 0, 0};
            return 0;
        }
        value = colours.at(cx, cy);
    } else {
        // Per byte (blue, green, red) and for the intensity.
        std::array<std::uint64_t, 4> sum{};
        // Start low at the maximum and high at zero so the first pixel sets both.
        std::array<int, 4> low{255, 255, 255, 255};
        std::array<int, 4> high{};
        for (int y = rect.top; y <= rect.bottom; ++y) {
            for (int x = rect.left; x <= rect.right; ++x) {
                const PixelValue v = colours.at(x, y);
                const std::array<int, 4> levels{v[0], v[1], v[2], intensity(v)};
                for (std::size_t i = 0; i < 4; ++i) {
                    // 64-bit sums cannot overflow for any image of int dimensions at 255 per
                    // pixel.
                    sum[i] += static_cast<std::uint64_t>(levels[i]);
                    low[i] = std::min(low[i], levels[i]);
                    high[i] = std::max(high[i], levels[i]);
                }
            }
        }
        // Inclusive pixel count of the rectangle, which is always at least 1 since rectInside
        // rejects inverted rectangles.
        const std::uint64_t pixels = static_cast<std::uint64_t>(rect.right - rect.left + 1) *
                                     static_cast<std::uint64_t>(rect.bottom - rect.top + 1);
        std::array<int, 4> answer{};
        for (std::size_t i = 0; i < 4; ++i) {
            answer[i] = mode == kStatisticDarkest    ? low[i]
                        : mode == kStatisticBrightest ? high[i]
                                                      : static_cast<int>((sum[i] + pixels / 2) / pixels);
        }
        if (byIntensity) {
            value = {static_cast<std::uint8_t>(answer[3]), static_cast<std::uint8_t>(answer[3]),
                     static_cast<std::uint8_t>(answer[3])};
        } else {
            value = {static_cast<std::uint8_t>(answer[0]), static_cast<std::uint8_t>(answer[1]),
                     static_cast<std::uint8_t>(answer[2])};
        }
    }
    if (!byIntensity) {
        // Blue is byte 0, green byte 1, red byte 2.
        if ((channel & kChannelBlue) == 0) value[0] = 0;
        if ((channel & kChannelGreen) == 0) value[1] = 0;
        if ((channel & kChannelRed) == 0) value[2] = 0;
    }
    // Palette images get the nearest palette index to the computed colour in byte 0, and the other
    // bytes are zero.
    result = record->bitsPerPixel() == 24 ? value : PixelValue{nearestIndex(colours.table, value), 0, 0};
    return 0;
}

}  // namespace imaging
