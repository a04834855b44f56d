#pragma once
// Numbers typed into the fields of the image-tool dialogs. A field that does not
// hold a whole number in range reads as 0.

#include <QLineEdit>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace zelvora::fields {

[[nodiscard]] inline std::int32_t readSigned(const QLineEdit& edit)
{
    bool ok = false;
    const int value = edit.text().trimmed().toInt(&ok);
    return ok ? value : 0;
}

// An unsigned field, held as a non-negative int32 (larger values stop at its top).
[[nodiscard]] inline std::int32_t readUnsigned(const QLineEdit& edit)
{
    bool ok = false;
    const std::uint32_t value = edit.text().trimmed().toUInt(&ok);
    if (!ok)
        return 0;
    return static_cast<std::int32_t>(std::min<std::uint32_t>(value, std::numeric_limits<std::int32_t>::max()));
}

// The low byte of a signed field (a colour level typed as 300 keeps 44).
[[nodiscard]] inline std::uint8_t readLowByte(const QLineEdit& edit)
{
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(readSigned(edit)) & 0xffU);
}

}  // namespace zelvora::fields
