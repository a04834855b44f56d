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

}  // namespace

QString CFormat(const char* layout, ...)
{
    const CLocaleScope scope;
    char text[512];
    va_list arguments;
    va_start(arguments, layout);
    va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(text, sizeof text, layout, arguments);
    va_end(arguments);
    QString result;
    if (length < 0) {
        result = QString();
    } else if (static_cast<std::size_t>(length) < sizeof text) {
        result = QString::fromLatin1(text, length);
    } else {
        std::vector<char> longer(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(longer.data(), longer.size(), layout, again);
        result = QString::fromLatin1(longer.data(), length);
    }
    va_end(again);
    return result;
}

void CFormatAppend(QByteArray& out, const char* layout, ...)
{
    const CLocaleScope scope;
    char text[512];
    va_list arguments;
    va_start(arguments, layout);
    va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(text, sizeof text, layout, arguments);
    va_end(arguments);
    if (length >= 0 && static_cast<std::size_t>(length) < sizeof text) {
        out.append(text, length);
    } else if (length > 0) {
        std::vector<char> longer(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(longer.data(), longer.size(), layout, again);
        out.append(longer.data(), length);
    }
    va_end(again);
}

}  // namespace zelvora
