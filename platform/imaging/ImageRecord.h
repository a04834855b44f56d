#pragma once
// One image of the registry: its pixels, depth and display.
//
// The per-pixel calls use the cached row pointers here instead of QImage's
// accessors, which would check for sharing on every call. The cache is dropped
// whenever the pixels are handed out (they may then be shared) or replaced, so a
// write never reaches another QImage.
//
// Column reads go through a column-major copy of the pixels, made on the first
// column read (or by prepareColumns) and kept up to date by writePixel: reading a
// column of the rows would touch a new cache line and memory page per pixel.
//
// The revision is a number taken afresh from the library's one counter when the
// pixels are set, and when it is asked for after a write (a write only marks the
// record, so that it stays a few byte moves), so no two states of any images share
// one.

#include "platform/imaging/DisplayState.h"

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <cstring>
#include <vector>

namespace imaging {

class ImageRecord {
public:
    // pixels: Format_BGR888 for 24 bits (bytes blue, green, red) or Format_Indexed8
    // for 1, 4 and 8 bits.
    ImageRecord(QImage pixels, int bitsPerPixel);

    [[nodiscard]] const QImage& pixels() const noexcept { return pixels_; }
    // A copy sharing the pixels until one side writes.
    [[nodiscard]] QImage sharedPixels() noexcept
    {
        writable_ = nullptr;
        return pixels_;
    }
    void setPixels(QImage pixels);

    [[nodiscard]] std::uint64_t revision() noexcept
    {
        if (written_) {
            revision_ = nextRevision();
            written_ = false;
        }
        return revision_;
    }

    // The annotation tag (32932) of the TIFF file the image was loaded from, until
    // the annotation kit takes it as the image's marks (ImageTakeAnnotationTag).
    QByteArray annotationTag;

    [[nodiscard]] int width() const noexcept { return width_; }
    [[nodiscard]] int height() const noexcept { return height_; }
    [[nodiscard]] int bitsPerPixel() const noexcept { return bitsPerPixel_; }
    [[nodiscard]] int colorCount() const noexcept { return colorCount_; }
    [[nodiscard]] std::size_t stride() const noexcept { return stride_; }
    [[nodiscard]] bool contains(int x, int y) const noexcept
    {
        return x >= 0 && y >= 0 && x < width_ && y < height_;
    }
    [[nodiscard]] const std::uint8_t* row(int y) const noexcept
    {
        return constBits_ + static_cast<std::size_t>(y) * stride_;
    }
    // Bytes per pixel as stored: 3 (blue, green, red) or 1 (palette index).
    [[nodiscard]] std::size_t pixelBytes() const noexcept { return bitsPerPixel_ == 24 ? 3 : 1; }

    // Writes one pixel's stored bytes (pixelBytes() of them); x, y must be inside.
    void writePixel(int x, int y, const std::uint8_t* bytes)
    {
        if (writable_ == nullptr) {
            makeWritable();
        }
        const std::size_t n = pixelBytes();
        std::uint8_t* p = writable_ + static_cast<std::size_t>(y) * stride_ + n * static_cast<std::size_t>(x);
        for (std::size_t i = 0; i < n; ++i) {
            p[i] = bytes[i];
        }
        written_ = true;
        if (!columns_.empty()) {
            std::uint8_t* c = columns_.data() + n * (static_cast<std::size_t>(x) * static_cast<std::size_t>(height_) +
                                                     static_cast<std::size_t>(y));
            for (std::size_t i = 0; i < n; ++i) {
                c[i] = bytes[i];
            }
        }
    }

    // Writes count pixels of row y from x rightwards; the run must be inside.
    void writeRow(int x, int y, const std::uint8_t* bytes, int count)
    {
        if (writable_ == nullptr) {
            makeWritable();
        }
        const std::size_t n = pixelBytes();
        std::memcpy(writable_ + static_cast<std::size_t>(y) * stride_ + n * static_cast<std::size_t>(x), bytes,
                    n * static_cast<std::size_t>(count));
        written_ = true;
        if (!columns_.empty()) {
            for (int i = 0; i < count; ++i) {
                std::memcpy(columns_.data() + n * (static_cast<std::size_t>(x + i) * static_cast<std::size_t>(height_) +
                                                   static_cast<std::size_t>(y)),
                            bytes + n * static_cast<std::size_t>(i), n);
            }
        }
    }

    // The stored bytes of column x from row 0 down (x must be inside), or nullptr
    // when there was no memory for the column copy.
    [[nodiscard]] const std::uint8_t* column(int x)
    {
        if (columns_.empty() && !prepareColumns()) {
            return nullptr;
        }
        return columns_.data() + pixelBytes() * static_cast<std::size_t>(x) * static_cast<std::size_t>(height_);
    }
    // Makes the column copy; false (and no copy) when memory runs short.
    bool prepareColumns() noexcept;

    DisplayState display;

private:
    [[nodiscard]] static std::uint64_t nextRevision() noexcept;

    void refresh();
    void makeWritable();

    QImage pixels_;
    int bitsPerPixel_ = 24;
    int width_ = 0;
    int height_ = 0;
    int colorCount_ = 0;
    std::size_t stride_ = 0;
    const std::uint8_t* constBits_ = nullptr;
    std::uint8_t* writable_ = nullptr;
    std::vector<std::uint8_t> columns_;  // empty until the first column read
    std::uint64_t revision_ = 0;
    bool written_ = false;  // since revision_ was taken
};

}  // namespace imaging
