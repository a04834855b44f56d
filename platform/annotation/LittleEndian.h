#pragma once
// Little-endian reads and writes of the kit's byte layouts (records, blocks,
// streams), the same on every host.

#include <cstdint>

namespace annotation::le {

inline void putInt32(std::uint8_t* out, std::int32_t value) noexcept
{
    const auto bits = static_cast<std::uint32_t>(value);
    out[0] = static_cast<std::uint8_t>(bits);
    out[1] = static_cast<std::uint8_t>(bits >> 8);
    out[2] = static_cast<std::uint8_t>(bits >> 16);
    out[3] = static_cast<std::uint8_t>(bits >> 24);
}

[[nodiscard]] inline std::int32_t getInt32(const std::uint8_t* in) noexcept
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(in[0]) | static_cast<std::uint32_t>(in[1]) << 8 |
                                     static_cast<std::uint32_t>(in[2]) << 16 |
                                     static_cast<std::uint32_t>(in[3]) << 24);
}

}  // namespace annotation::le
