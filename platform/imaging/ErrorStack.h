#pragma once
// The library's error stack: a fixed table of entries, cleared at the start of
// every call that can fail. Clearing and checking an empty stack costs one store,
// so the per-pixel calls can clear it on every call.

#include <array>
#include <cstdint>
#include <source_location>

namespace imaging {

struct ErrorEntry;

class ErrorStack {
public:
    constexpr ErrorStack() = default;

    // More entries than this in one failure are dropped; one failure pushes two or three.
    static constexpr int kCapacity = 32;

    void clear() noexcept { count_ = 0; }
    [[nodiscard]] int count() const noexcept { return count_; }

    // Pushes one entry and returns the number of entries now on the stack, so a
    // failing call can end with `return stack.push(...)`.
    int push(std::int32_t code, std::int32_t value1 = 0, std::int32_t value2 = 0,
             std::source_location where = std::source_location::current()) noexcept;

    [[nodiscard]] bool get(int index, ErrorEntry& entry) const;

private:
    struct Slot {
        const char* file = nullptr;  // static storage of the compiler's file name
        std::int32_t line = 0;
        std::int32_t code = 0;
        std::int32_t value1 = 0;
        std::int32_t value2 = 0;
    };
    std::array<Slot, kCapacity> slots_{};
    int count_ = 0;
};

// The library's stack (held by its LibraryState), for code outside the library
// that reports entries of its own; the library's calls reach it through
// libraryState().
[[nodiscard]] ErrorStack& errorStack() noexcept;

}  // namespace imaging
