#include "platform/system/CFormat.h"

#include "platform/system/SystemState.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <locale.h>
#include <vector>

namespace zelvora {

namespace {

// Switches this thread to the C locale for as long as it lives.
class CLocaleScope {
public:
    CLocaleScope()
    {
        const locale_t c = systemState().cLocale();
        previous_ = c != nullptr ? uselocale(c) : nullptr;
    }
    ~CLocaleScope()
    {
        if (previous_ != nullptr)
            uselocale(previous_);
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t previous_ = nullptr;
};

// Formats in the C locale and hands the text (without its NUL) to take; nothing when
// the layout cannot be formatted. Most texts fit the buffer on the stack; a longer
// one is formatted again into one of its length.
template <typename Take>
void formatInCLocale(const char* layout, va_list arguments, Take take)
{
    const CLocaleScope scope;
    char text[512];
    va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(text, sizeof text, layout, arguments);
    if (length >= 0 && static_cast<std::size_t>(length) < sizeof text) {
        take(text, length);
    } else if (length >= 0) {
        std::vector<char> longer(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(longer.data(), longer.size(), layout, again);
        take(longer.data(), length);
    }
    va_end(again);
}

}  // namespace

QString CFormat(const char* layout, ...)
{
    QString result;
    va_list arguments;
    va_start(arguments, layout);
    formatInCLocale(layout, arguments, [&result](const char* text, int length) {
        result = QString::fromLatin1(text, length);
    });
    va_end(arguments);
    return result;
}

void CFormatAppend(QByteArray& out, const char* layout, ...)
{
    va_list arguments;
    va_start(arguments, layout);
    formatInCLocale(layout, arguments, [&out](const char* text, int length) { out.append(text, length); });
    va_end(arguments);
}

}  // namespace zelvora
