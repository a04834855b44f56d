#pragma once
// The descriptions of the image library's error codes, as the Error Report window
// shows them.

#include <QString>

#include <cstdint>
#include <span>

namespace zelvora {

struct ErrorTableRow {
    std::int32_t code;
    const char* text;
};

inline constexpr std::int32_t kErrorTableEnd = -9999;

// Every row in search order, the end row (kErrorTableEnd, "") last.
[[nodiscard]] std::span<const ErrorTableRow> ErrorTable();

// The text of the first row whose code matches; "No error description" when the
// scan reaches the end row without a match. The end code itself matches the end
// row and gives its empty text.
[[nodiscard]] QString ErrorText(std::int32_t code);

}  // namespace zelvora
