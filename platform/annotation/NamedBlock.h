#pragma once
// Named blocks: data of free length that belongs to one mark or to the kit as a
// whole, known by a name of exactly 8 bytes.

#include <QByteArray>

#include <algorithm>
#include <array>
#include <cstdint>

namespace annotation {

// A block name: 8 bytes, zero-padded, compared over all 8 bytes ("OiDib" is the five
// letters and three zero bytes).
class BlockName {
public:
    static constexpr std::size_t kSize = 8;

    constexpr BlockName() = default;
    // From text: at most the first 8 characters, up to a NUL; the rest zero.
    constexpr BlockName(const char* text) noexcept  // NOLINT: names are written as literals
    {
        for (std::size_t i = 0; text != nullptr && i < kSize && text[i] != '\0'; ++i)
            bytes_[i] = static_cast<std::uint8_t>(text[i]);
    }
    // From the 8 bytes of a stream, as they stand.
    [[nodiscard]] static BlockName fromBytes(const std::uint8_t* bytes) noexcept
    {
        BlockName name;
        std::copy_n(bytes, kSize, name.bytes_.begin());
        return name;
    }

    [[nodiscard]] const std::array<std::uint8_t, kSize>& bytes() const noexcept { return bytes_; }
    // All eight bytes zero: no name (the end of a block enumeration).
    [[nodiscard]] bool isNull() const noexcept
    {
        return std::all_of(bytes_.begin(), bytes_.end(), [](std::uint8_t b) { return b == 0; });
    }
    // The name up to its first zero byte, for messages and tests.
    [[nodiscard]] QByteArray text() const
    {
        const auto end = std::find(bytes_.begin(), bytes_.end(), std::uint8_t{0});
        return {reinterpret_cast<const char*>(bytes_.data()), static_cast<qsizetype>(end - bytes_.begin())};
    }

    friend constexpr bool operator==(const BlockName&, const BlockName&) = default;

private:
    std::array<std::uint8_t, kSize> bytes_{};
};

struct NamedBlock {
    BlockName name;
    QByteArray data;
    friend bool operator==(const NamedBlock&, const NamedBlock&) = default;
};

// The names the program and the kit use.
namespace block_name {
inline constexpr BlockName kText("OiAnText");
inline constexpr BlockName kMarkData("OiAnoDat");
inline constexpr BlockName kFileName("OiFilNam");
inline constexpr BlockName kDib("OiDib");
inline constexpr BlockName kIndex("OiIndex");
inline constexpr BlockName kGroup("OiGroup");
inline constexpr BlockName kStreamIndex("KTIndex");
inline constexpr BlockName kOrientation("KTOrient");
}  // namespace block_name

}  // namespace annotation
