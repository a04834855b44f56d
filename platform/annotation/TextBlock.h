#pragma once
// The "OiAnText" block of a text mark: int32 orientation in tenths of a degree
// (0, 900, 1800, 2700), int32 kept by the kit, int32 0, int32 text length with its
// NUL, then the text and its NUL. Writers hand the text length + 20 as the size, so
// three zero bytes follow the NUL; an all-zero block of 20 bytes is an empty text.

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <optional>

namespace annotation {

struct TextBlock {
    std::int32_t orientation = 0;  // tenths of a degree, counter-clockwise
    std::int32_t kitValue = 0;     // the second field, kept as it stands
    QByteArray text;               // without its NUL
};

// The block for `text` (taken up to any NUL in it): text length + 20 bytes.
[[nodiscard]] QByteArray EncodeTextBlock(const QByteArray& text, std::int32_t orientation = 0,
                                         std::int32_t kitValue = 0);

// Reads a block of any size: the text ends at its NUL, at its stated length or at
// the end of the data, whichever comes first. Nothing when the block is shorter
// than its 16-byte head or states a negative length.
[[nodiscard]] std::optional<TextBlock> DecodeTextBlock(QByteArrayView data);

}  // namespace annotation
