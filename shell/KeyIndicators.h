#pragma once
// The Caps Lock, Num Lock and Scroll Lock panes of the status bar: what they show
// for a keyboard's indicator state, and where that state comes from. Only the X
// server tells a program its keyboard's lock indicators; elsewhere (offscreen,
// Wayland) there is no reader and the panes stay empty.

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace zelvora {

// A keyboard's indicators: bit i of `on` is indicator i, called names[i] by the
// keyboard ("Caps Lock", "Num Lock", ...; empty where it gives no name).
struct KeyIndicatorState {
    std::uint32_t on = 0;
    std::array<QString, 32> names;
};

// The texts of the three panes: "CAP", "NUM" and "SCRL" while that lock is on,
// empty while it is off.
struct KeyIndicatorTexts {
    QString caps;
    QString num;
    QString scroll;
    friend bool operator==(const KeyIndicatorTexts&, const KeyIndicatorTexts&) = default;
};

// Finds each lock by its indicator name. A keyboard that names none of its
// indicators is taken to have the usual layout: Caps Lock, Num Lock, Scroll Lock
// as indicators 0, 1 and 2.
[[nodiscard]] KeyIndicatorTexts KeyIndicatorTextsFor(const KeyIndicatorState& state);

class KeyIndicatorReader {
public:
    virtual ~KeyIndicatorReader() = default;
    // The keyboard's indicators now; nullopt when they cannot be read.
    [[nodiscard]] virtual std::optional<KeyIndicatorState> read() = 0;
};

// The reader of the X server's core keyboard, or nullptr when the program does not
// run on X11, the server lacks the keyboard extension, or the program was built
// without it.
[[nodiscard]] std::unique_ptr<KeyIndicatorReader> CreateKeyIndicatorReader();

}  // namespace zelvora
