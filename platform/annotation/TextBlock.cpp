/*
 * Writes and reads the little-endian text block of a text mark. Encoding fills the 16-byte head
 * and copies the text after it. Decoding checks only the head's size and the length's sign, then
 * bounds the text by what the data actually holds.
 */
#include "platform/annotation/TextBlock.h"

#include "platform/system/LittleEndian.h"

#include <algorithm>

namespace annotation {

namespace le = zelvora::le;

namespace {
constexpr qsizetype kHeadSize = 16;
constexpr qsizetype kPadding = 3;  // zero bytes after the NUL
}  // namespace

QByteArray EncodeTextBlock(const QByteArray& text, std::int32_t orientation, std::int32_t kitValue)
{
    const qsizetype nul = text.indexOf('\0');
    const QByteArray body = nul < 0 ? text : text.left(nul);
    // The block starts zero-filled, so the NUL and the three padding bytes need no writes; "AB"
    // gives 22 bytes with a length field of 3.
    QByteArray block(kHeadSize + body.size() + 1 + kPadding, '\0');
    auto* out = reinterpret_cast<std::uint8_t*>(block.data());
    le::putInt32(out + 0, orientation);
    le::putInt32(out + 4, kitValue);
    le::putInt32(out + 8, 0);
    le::putInt32(out + 12, static_cast<std::int32_t>(body.size() + 1));
    std::copy(body.begin(), body.end(), block.begin() + kHeadSize);
    return block;
}

std::optional<TextBlock> DecodeTextBlock(QByteArrayView data)
{
    if (data.size() < kHeadSize)
        return std::nullopt;
    const auto* in = reinterpret_cast<const std::uint8_t*>(data.data());
    const std::int32_t length = le::getInt32(in + 12);
    if (length < 0)
        return std::nullopt;
    TextBlock block;
    block.orientation = le::getInt32(in + 0);
    block.kitValue = le::getInt32(in + 4);
    const QByteArrayView rest = data.sliced(kHeadSize);
    // The text stops at the stated length, the end of the data or a NUL, whichever comes first, so
    // a length larger than the data is never read past.
    QByteArrayView text = rest.first(std::min<qsizetype>(rest.size(), length));
    if (const qsizetype nul = text.indexOf('\0'); nul >= 0)
        text = text.first(nul);
    block.text = text.toByteArray();
    return block;
}

}  // namespace annotation
