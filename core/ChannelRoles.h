#pragma once
// The channel-role rule of the Image Colors dialog: from which colour each probe was
// given, the colour codes of the two probes and the byte each field of the pixel map
// reads. The dialog collects the choice; ProbeColors puts what this returns into the
// analysis.

#include <cstdint>
#include <optional>

namespace zelvora {

// The DNA stain is always the blue byte, so a probe is red, green or has no colour.
enum class ProbeColor { None, Red, Green };

// One probe's row of the dialog: its check box and the colour button selected in it.
struct ProbeChoice {
    bool ticked = false;
    ProbeColor color = ProbeColor::None;
    // A ticked box with no colour (cleared and ticked again) is no probe.
    [[nodiscard]] ProbeColor present() const { return ticked ? color : ProbeColor::None; }
};

// What the Image Colors dialog holds when OK is pressed.
struct ImageColorsChoice {
    ProbeChoice centromere;
    ProbeChoice telomere;
};

// Byte indexes of a 24-bit pixel (0 blue, 1 green, 2 red) read into the blue, red and
// green fields of the pixel map.
struct ChannelOffsets {
    std::int16_t dna = 0;
    std::int16_t centromere = 0;
    std::int16_t telomere = 0;
    friend bool operator==(const ChannelOffsets&, const ChannelOffsets&) = default;
};

struct ChannelRoles {
    std::int16_t centromereColor;  // kColorRed, kColorGreen or kColorAbsent
    std::int16_t telomereColor;
    // Empty when no probe is present: then no offset is written.
    std::optional<ChannelOffsets> offsets;

    // The two probes have different codes; otherwise (no probe, or two of one colour)
    // the choice is refused, though the codes and offsets are still published.
    [[nodiscard]] bool unique() const { return centromereColor != telomereColor; }
    // An accepted choice whose only probe is green (red) sets the red (green) spot
    // threshold to 0: no probe shows in that colour.
    [[nodiscard]] bool zeroesRedThreshold() const;
    [[nodiscard]] bool zeroesGreenThreshold() const;
};

[[nodiscard]] ChannelRoles ChannelRolesFor(const ImageColorsChoice& choice);

}  // namespace zelvora
