#pragma once
// The fixed description of one annotation mark: the 164-byte attributes record.
// The same bytes describe a mark handed to creation, the tool template of the
// palette, and the fixed part of a mark in streams, files and clipboard blocks,
// so encode() and decode() are exact inverses over all 164 bytes (reserved bytes
// included). Every integer is little-endian in the byte form.

#include <QColor>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace annotation {

// A mark's handle within its image: positive for a mark; kNoMark ends every
// enumeration.
using MarkHandle = std::int32_t;
inline constexpr MarkHandle kNoMark = -1;

// The mark types (the names are the texts of the tool palette). Type 0 is no mark
// but the selection tool.
namespace mark_type {
inline constexpr std::int32_t kSelect = 0;
inline constexpr std::int32_t kEmbeddedImage = 1;
inline constexpr std::int32_t kImageReference = 2;
inline constexpr std::int32_t kStraightLine = 3;
inline constexpr std::int32_t kFreehandLine = 4;
inline constexpr std::int32_t kHollowRectangle = 5;
inline constexpr std::int32_t kFilledRectangle = 6;
inline constexpr std::int32_t kTypedText = 7;
inline constexpr std::int32_t kTextFromFile = 8;
inline constexpr std::int32_t kTextStamp = 9;
inline constexpr std::int32_t kAttachANote = 10;
inline constexpr std::int32_t kFilledPolygon = 500;
inline constexpr std::int32_t kHollowPolygon = 501;
inline constexpr std::int32_t kPolyline = 502;
inline constexpr std::int32_t kAudio = 503;
inline constexpr std::int32_t kFilledEllipse = 504;
inline constexpr std::int32_t kHollowEllipse = 505;
inline constexpr std::int32_t kArrow = 506;
inline constexpr std::int32_t kHotSpot = 507;
inline constexpr std::int32_t kRedaction = 508;
inline constexpr std::int32_t kEncryption = 509;
inline constexpr std::int32_t kRuler = 510;
inline constexpr std::int32_t kProtractor = 511;
inline constexpr std::int32_t kButton = 512;
inline constexpr std::int32_t kPinUpText = 513;
inline constexpr std::int32_t kHighlighter = 514;
}  // namespace mark_type

// The palette text of a mark type ("Typed Text"); empty for an unknown type.
[[nodiscard]] const char* MarkTypeName(std::int32_t markType) noexcept;

// A colour as the record stores it: blue, green, red, then a zero byte.
struct MarkColour {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t zero = 0;

    [[nodiscard]] static constexpr MarkColour fromRgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) noexcept
    {
        return {blue, green, red, 0};
    }
    [[nodiscard]] QColor toQColor() const { return QColor(red, green, blue); }
    friend bool operator==(const MarkColour&, const MarkColour&) = default;
};
static_assert(sizeof(MarkColour) == 4);

// The font of a text mark: the fields of a Windows LOGFONTA, 60 bytes.
struct LogFont {
    std::int32_t height = 0;  // < 0: character height in image pixels; > 0: cell height
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = 0;  // 400 normal, 700 bold; 0 the default
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    std::array<char, 32> faceName{};  // NUL-terminated

    // Copies at most 31 characters and NUL-fills the rest.
    void setFaceName(std::string_view face) noexcept;
    // The face name up to its NUL (all 32 bytes when there is none).
    [[nodiscard]] std::string_view face() const noexcept;
    friend bool operator==(const LogFont&, const LogFont&) = default;
};
static_assert(sizeof(LogFont) == 60);

struct MarkAttributes {
    static constexpr std::size_t kSize = 164;
    using Bytes = std::array<std::uint8_t, kSize>;

    std::int32_t markType = 0;
    std::int32_t left = 0;    // left edge, image column
    std::int32_t top = 0;     // top edge, image row
    std::int32_t right = 0;   // one past the right-most column
    std::int32_t bottom = 0;  // one past the bottom row
    MarkColour primaryColor;
    MarkColour secondaryColor;
    std::int32_t highlight = 0;    // 1: drawn as a highlight
    std::int32_t transparent = 0;  // 1: an image mark is drawn transparent
    std::int32_t lineWidth = 0;    // in image pixels
    std::array<std::uint8_t, 8> reserved1{};
    LogFont font;
    std::int32_t markFlags = 0;    // set by the kit when it creates a mark
    std::int32_t createdTime = 0;  // seconds since 1970-01-01 UTC; 0: the kit fills it in
    std::int32_t visible = 0;      // 1 shown, 0 hidden
    std::array<std::uint8_t, 44> reserved2{};

    [[nodiscard]] Bytes encode() const noexcept;
    [[nodiscard]] static MarkAttributes decode(std::span<const std::uint8_t, kSize> bytes) noexcept;
    friend bool operator==(const MarkAttributes&, const MarkAttributes&) = default;
};

// The struct mirrors the byte form field for field, so a mistake in either shows here.
static_assert(sizeof(MarkAttributes) == MarkAttributes::kSize);
static_assert(offsetof(MarkAttributes, primaryColor) == 20);
static_assert(offsetof(MarkAttributes, lineWidth) == 36);
static_assert(offsetof(MarkAttributes, font) == 48);
static_assert(offsetof(MarkAttributes, markFlags) == 108);
static_assert(offsetof(MarkAttributes, visible) == 116);
static_assert(offsetof(MarkAttributes, reserved2) == 120);

// The flags the kit gives every mark it creates.
inline constexpr std::int32_t kCreatedMarkFlags = 0x000FF83F;

}  // namespace annotation
