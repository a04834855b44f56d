#pragma once
// Little-endian reads and writes of the program's byte layouts (the annotation
// kit's records, blocks, streams and files, bitmap headers, palette files), the
// same on every host. The one place that knows the byte order; callers check that
// the bytes are there.

#include <cstdint>

namespace zelvora::le {

inline void putInt32(std::uint8_t* out, std::int32_t value) noexcept
{
    const auto bits = static_cast<std::uint32_t>(value);
    out[0] = static_cast<std::uint8_t>(bits);
    out[1] = static_cast<std::uint8_t>(bits >> 8);
    out[2] = static_cast<std::uint8_t>(bits >> 16);
    out[3] = static_cast<std::uint8_t>(bits >> 24);
}

inline void putUint16(std::uint8_t* out, std::uint16_t value) noexcept
{
    out[0] = static_cast<std::uint8_t>(value);
    out[1] = static_cast<std::uint8_t>(value >> 8);
}

[[nodiscard]] inline std::uint32_t getUint32(const std::uint8_t* in) noexcept
{
    return static_cast<std::uint32_t>(in[0]) | static_cast<std::uint32_t>(in[1]) << 8 |
           static_cast<std::uint32_t>(in[2]) << 16 | static_cast<std::uint32_t>(in[3]) << 24;
}

[[nodiscard]] inline std::int32_t getInt32(const std::uint8_t* in) noexcept
{
    return static_cast<std::int32_t>(getUint32(in));
}

[[nodiscard]] inline std::uint16_t getUint16(const std::uint8_t* in) noexcept
{
    return static_cast<std::uint16_t>(in[0] | in[1] << 8);
}

[[nodiscard]] inline std::int16_t getInt16(const std::uint8_t* in) noexcept
{
    return static_cast<std::int16_t>(getUint16(in));
}

}  // namespace zelvora::le
