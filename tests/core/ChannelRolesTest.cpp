// The channel-role rule: which codes and byte offsets a choice of probe colours gives,
// whether it is accepted, and which spot threshold an accepted choice sets to 0.

#include "core/AnalysisState.h"
#include "core/ChannelRoles.h"

#include <gtest/gtest.h>

#include <optional>

namespace zelvora {
namespace {

constexpr ProbeChoice kOff{false, ProbeColor::None};
constexpr ProbeChoice kRed{true, ProbeColor::Red};
constexpr ProbeChoice kGreen{true, ProbeColor::Green};
constexpr ProbeChoice kNoColor{true, ProbeColor::None};   // ticked again after clearing
constexpr ProbeChoice kOffRed{false, ProbeColor::Red};    // a colour left under a cleared box
constexpr ProbeChoice kOffGreen{false, ProbeColor::Green};

constexpr ChannelOffsets kCentromereRed{0, 2, 1};    // red byte into the centromere field
constexpr ChannelOffsets kCentromereGreen{0, 1, 2};  // green byte into the centromere field

TEST(ChannelRolesTest, ChoicesGiveCodesOffsetsAndThresholds)
{
    struct Case {
        const char* name;
        ProbeChoice centromere, telomere;
        std::int16_t centromereColor, telomereColor;
        std::optional<ChannelOffsets> offsets;
        bool unique, zeroesRed, zeroesGreen;
    };
    const Case cases[] = {
        {"defaults", kRed, kGreen, kColorRed, kColorGreen, kCentromereRed, true, false, false},
        {"centromere green, telomere red", kGreen, kRed, kColorGreen, kColorRed, kCentromereGreen, true, false, false},
        {"only centromere red", kRed, kOff, kColorRed, kColorAbsent, kCentromereRed, true, false, true},
        {"only centromere green", kGreen, kOff, kColorGreen, kColorAbsent, kCentromereGreen, true, true, false},
        // Which probe is the only one does not matter: a red one clears green.
        {"only telomere red", kOff, kRed, kColorAbsent, kColorRed, kCentromereGreen, true, false, true},
        {"only telomere green", kOff, kGreen, kColorAbsent, kColorGreen, kCentromereRed, true, true, false},
        {"telomere ticked without a colour", kRed, kNoColor, kColorRed, kColorAbsent, kCentromereRed, true, false,
         true},
        {"centromere ticked without a colour", kNoColor, kGreen, kColorAbsent, kColorGreen, kCentromereRed, true, true,
         false},
        {"a colour under a cleared box is no probe", kOffGreen, kRed, kColorAbsent, kColorRed, kCentromereGreen, true,
         false, true},
        // Refused, with nothing written to the offsets.
        {"both boxes cleared", kOff, kOff, kColorAbsent, kColorAbsent, std::nullopt, false, false, false},
        {"both ticked again without colours", kNoColor, kNoColor, kColorAbsent, kColorAbsent, std::nullopt, false,
         false, false},
        {"cleared boxes over colours", kOffRed, kOffGreen, kColorAbsent, kColorAbsent, std::nullopt, false, false,
         false},
        // Refused, with the offsets the telomere, taken last, wrote.
        {"two red probes", kRed, kRed, kColorRed, kColorRed, kCentromereGreen, false, false, false},
        {"two green probes", kGreen, kGreen, kColorGreen, kColorGreen, kCentromereRed, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChannelRoles roles = ChannelRolesFor({c.centromere, c.telomere});
        EXPECT_EQ(roles.centromereColor, c.centromereColor);
        EXPECT_EQ(roles.telomereColor, c.telomereColor);
        EXPECT_EQ(roles.offsets, c.offsets);
        EXPECT_EQ(roles.unique(), c.unique);
        EXPECT_EQ(roles.zeroesRedThreshold(), c.zeroesRed);
        EXPECT_EQ(roles.zeroesGreenThreshold(), c.zeroesGreen);
    }
}

}  // namespace
}  // namespace zelvora
