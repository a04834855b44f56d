#pragma once
// The library's error stack: a fixed table of entries, cleared at the start of
// every call that can fail. Clearing and checking an empty stack costs one store,
// so the per-pixel calls can clear it on every call.

#include <array>
#include <cstdint>

namespace imaging {

struct ErrorEntry;

// The source file and line of a call, taken where the call is written (the default
// arguments are evaluated there). The compilers' builtins work with every standard
// library, which std::source_location does not with clang 14 and libstdc++.
struct SourceLine {
    const char* file = "";
    std::int32_t line = 0;

    [[nodiscard]] static constexpr SourceLine current(const char* file = __builtin_FILE(),
                                                      int line = __builtin_LINE()) noexcept
    {
        return {file, line};
    }
};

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
             SourceLine where = SourceLine::current()) noexcept;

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
