#pragma once
// What the system layer keeps for the whole process, in one object: the C locale
// that number formatting switches to. Made on first use (from any thread); the locale
// is never freed, so formatting still works while other objects are destroyed at exit.

#include <locale.h>

namespace zelvora {

class SystemState {
public:
    SystemState() noexcept;
    SystemState(const SystemState&) = delete;
    SystemState& operator=(const SystemState&) = delete;

    // The C locale, or nullptr when it could not be made (formatting then keeps the
    // thread's locale).
    [[nodiscard]] locale_t cLocale() const noexcept { return cLocale_; }

private:
    locale_t cLocale_;
};

// The one state of the process.
[[nodiscard]] SystemState& systemState();

}  // namespace zelvora
