#pragma once
// The decimal-comma tests need a German locale. Where it is generated on purpose (CI
// and the README's test command set ZELVORA_REQUIRE_DE_LOCALE=1) a missing locale is
// a fault of the set-up, and the tests fail instead of skipping.

#include <cstdlib>
#include <string_view>

namespace zelvora::test {

[[nodiscard]] inline bool decimalCommaLocaleRequired()
{
    const char* value = std::getenv("ZELVORA_REQUIRE_DE_LOCALE");
    return value != nullptr && std::string_view(value) == "1";
}

}  // namespace zelvora::test
