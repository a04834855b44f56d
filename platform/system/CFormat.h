#pragma once
// printf-style formatting of the numbers the program shows and writes. It always
// uses the C locale's decimal point, whatever locale the process runs under, so a
// report never depends on the user's language settings.

#include <QByteArray>
#include <QString>

namespace zelvora {

[[nodiscard, gnu::format(printf, 1, 2)]] QString CFormat(const char* layout, ...);
// The same, appended to out as bytes: for texts made of many thousands of numbers.
[[gnu::format(printf, 2, 3)]] void CFormatAppend(QByteArray& out, const char* layout, ...);

}  // namespace zelvora
