#include "platform/system/SystemState.h"

namespace zelvora {

SystemState::SystemState() noexcept : cLocale_(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr))) {}

SystemState& systemState()
{
    // Nothing frees the locale: a number may still be formatted during exit.
    static SystemState state;
    return state;
}

}  // namespace zelvora
