#include "platform/imaging/ImageRecord.h"

#include "platform/imaging/LibraryState.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace imaging {

ImageRecord::ImageRecord(QImage pixels, int bitsPerPixel) : pixels_(std::move(pixels)), bitsPerPixel_(bitsPerPixel)
{
    refresh();
}

void ImageRecord::setPixels(QImage pixels)
{
    pixels_ = std::move(pixels);
    refresh();
}

std::uint64_t ImageRecord::nextRevision() noexcept
{
    return libraryState().nextRevision();
}

void ImageRecord::refresh()
{
    revision_ = nextRevision();
    written_ = false;
    writable_ = nullptr;
    columns_ = {};
    width_ = pixels_.width();
    height_ = pixels_.height();
    colorCount_ = pixels_.colorCount();
    stride_ = static_cast<std::size_t>(pixels_.bytesPerLine());
    constBits_ = pixels_.constBits();
}

namespace {

// Copies the rows of a tile into their columns; Bytes is the pixel size, fixed so
// the inner copy is a few plain moves.
template <std::size_t Bytes>
void transpose(const std::uint8_t* rows, std::size_t stride, std::size_t width, std::size_t height,
               std::uint8_t* columns)
{
    // In tiles, so that both the rows read and the columns written stay in cache.
    constexpr std::size_t kTile = 8;
    for (std::size_t y0 = 0; y0 < height; y0 += kTile) {
        const std::size_t y1 = std::min(height, y0 + kTile);
        for (std::size_t x0 = 0; x0 < width; x0 += kTile) {
            const std::size_t x1 = std::min(width, x0 + kTile);
            for (std::size_t y = y0; y < y1; ++y) {
                const std::uint8_t* in = rows + y * stride + Bytes * x0;
                std::uint8_t* out = columns + Bytes * (x0 * height + y);
                for (std::size_t x = x0; x < x1; ++x, in += Bytes, out += Bytes * height) {
                    std::memcpy(out, in, Bytes);
                }
            }
        }
    }
}

}  // namespace

bool ImageRecord::prepareColumns() noexcept
{
    const auto width = static_cast<std::size_t>(width_);
    const auto height = static_cast<std::size_t>(height_);
    try {
        columns_.resize(pixelBytes() * width * height);
    } catch (const std::bad_alloc&) {
        columns_ = {};
        return false;
    }
    if (pixelBytes() == 3) {
        transpose<3>(constBits_, stride_, width, height, columns_.data());
    } else {
        transpose<1>(constBits_, stride_, width, height, columns_.data());
    }
    return !columns_.empty();
}

void ImageRecord::makeWritable()
{
    writable_ = pixels_.bits();  // detaches from any copy handed out
    constBits_ = writable_;
}

}  // namespace imaging
