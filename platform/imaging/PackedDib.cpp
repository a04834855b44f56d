/*
 * Checks a packed bitmap's header fields and sizes against the buffer. It then puts a 14-byte file
 * header in front and lets Qt's BMP reader decode the result. The two small readers take
 * little-endian fields at byte offsets from the start of the data.
 */
#include "platform/imaging/PackedDib.h"

#include "platform/system/LittleEndian.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

namespace imaging {

namespace {

namespace le = zelvora::le;

std::int32_t int32At(QByteArrayView data, qsizetype offset)
{
    return le::getInt32(reinterpret_cast<const std::uint8_t*>(data.data()) + offset);
}

std::uint16_t uint16At(QByteArrayView data, qsizetype offset)
{
    return le::getUint16(reinterpret_cast<const std::uint8_t*>(data.data()) + offset);
}

}  // namespace

QImage DecodePackedDib(QByteArrayView data)
{
    constexpr qsizetype kInfoSize = 40;
    constexpr qsizetype kFileHeaderSize = 14;
    if (data.size() < kInfoSize)
        return {};
    // These fields lie inside the first 40 bytes, which the size check above guarantees are
    // present.
    const std::int32_t headerSize = int32At(data, 0);
    const std::int32_t width = int32At(data, 4);
    const std::int32_t height = int32At(data, 8);
    const std::uint16_t planes = uint16At(data, 12);
    const std::uint16_t bits = uint16At(data, 14);
    const std::int32_t compression = int32At(data, 16);
    const std::int32_t coloursUsed = int32At(data, 32);
    // A header longer than the data is refused, so pixelsAt below can never start past the end.
    if (headerSize < kInfoSize || headerSize > data.size() || planes != 1)
        return {};
    if (width <= 0 || width > kMaxPackedDibSide || height == 0 || height < -kMaxPackedDibSide ||
        height > kMaxPackedDibSide)
        return {};
    // A negative height means top row first; its magnitude is the row count, widened before
    // negating.
    const qint64 rows = std::abs(static_cast<qint64>(height));
    // Both factors are at most 32768, so the 64-bit product cannot overflow before the pixel limit
    // is checked.
    if (width * rows > kMaxPackedDibPixels)
        return {};
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return {};
    // Plain rows, or bit fields for 16 and 32 bits (three masks after a 40-byte header).
    qint64 masks = 0;
    if (compression == 3) {
        if (bits != 16 && bits != 32)
            return {};
        // A longer header already holds the masks, so only a 40-byte header is followed by three
        // 4-byte masks.
        masks = headerSize == kInfoSize ? 12 : 0;
    } else if (compression != 0) {
        return {};
    }
    qint64 colours = 0;
    if (bits <= 8) {
        // Example: 4 bits allows 16 colours; a coloursUsed of 0 means the full 16.
        const qint64 most = qint64{1} << bits;
        if (coloursUsed < 0 || coloursUsed > most)
            return {};
        colours = coloursUsed == 0 ? most : coloursUsed;
    }
    // Example: width 10 at 24 bits is 240 bits, which rounds up to 8 words, or 32 bytes per row.
    const qint64 stride = ((static_cast<qint64>(width) * bits + 31) / 32) * 4;
    // The pixels start after the header, any masks, and 4 bytes per colour entry.
    const qint64 pixelsAt = headerSize + masks + 4 * colours;
    if (pixelsAt + stride * rows > data.size())
        return {};

    // The packed form plus a file header is a bitmap file, which Qt reads.
    QByteArray file(kFileHeaderSize, '\0');
    file[0] = 'B';
    file[1] = 'M';
    const qint64 used = pixelsAt + stride * rows;
    // Offset 2 takes the whole file size and offset 10 the start of the pixels, both counted from
    // the start of the file header.
    le::putInt32(reinterpret_cast<std::uint8_t*>(file.data()) + 2, static_cast<std::int32_t>(kFileHeaderSize + used));
    le::putInt32(reinterpret_cast<std::uint8_t*>(file.data()) + 10,
                 static_cast<std::int32_t>(kFileHeaderSize + pixelsAt));
    // Only the bytes in use are appended, so any trailing bytes after the last row are left out.
    file.append(data.first(used).toByteArray());
    QImage picture;
    if (!picture.loadFromData(file, "BMP"))
        return {};
    return picture;
}

}  // namespace imaging
