#pragma once
// printf-style formatting of the numbers the program shows and writes. It always
// uses the C locale's decimal point, whatever locale the process runs under, so a
// report never depends on the user's language settings.

#include <QString>

namespace zelvora {

[[nodiscard, gnu::format(printf, 1, 2)]] QString CFormat(const char* layout, ...);

}  // namespace zelvora
