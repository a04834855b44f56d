/*
 * Turns the Image Colors choice into channel byte offsets and probe colour codes. It also tells
 * whether the red or green threshold is zeroed. A red and green pair of probes gets a fixed
 * layout. Otherwise each present probe writes the offsets in turn, telomere last.
 */
#include "core/ChannelRoles.h"

#include "core/AnalysisState.h"

namespace zelvora {

bool ChannelRoles::zeroesRedThreshold() const
{
    // Holds only when unique() holds and neither probe is red. Example: a green centromere with no
    // telomere.
    return unique() && centromereColor != kColorRed && telomereColor != kColorRed;
}

bool ChannelRoles::zeroesGreenThreshold() const
{
    return unique() && centromereColor != kColorGreen && telomereColor != kColorGreen;
}

ChannelRoles ChannelRolesFor(const ImageColorsChoice& choice)
{
    // With no probe present, both codes stay absent and offsets stay nullopt.
    ChannelRoles roles{kColorAbsent, kColorAbsent, std::nullopt};
    const ProbeColor centromere = choice.centromere.present();
    const ProbeColor telomere = choice.telomere.present();

    if (centromere == ProbeColor::Red && telomere == ProbeColor::Green) {
        roles.offsets = ChannelOffsets{0, 2, 1};
        roles.centromereColor = kColorRed;
        roles.telomereColor = kColorGreen;
        return roles;
    }
    if (centromere == ProbeColor::Green && telomere == ProbeColor::Red) {
        roles.offsets = ChannelOffsets{0, 1, 2};
        roles.centromereColor = kColorGreen;
        roles.telomereColor = kColorRed;
        return roles;
    }
    // One probe (or two of one colour): each present probe in turn sets the offsets,
    // the centromere first; the absent one gets the byte nobody else reads.
    if (centromere == ProbeColor::Green) {
        roles.offsets = ChannelOffsets{0, 1, 2};
        roles.centromereColor = kColorGreen;
    } else if (centromere == ProbeColor::Red) {
        roles.offsets = ChannelOffsets{0, 2, 1};
        roles.centromereColor = kColorRed;
    }
    // With two green probes, the centromere's {0, 1, 2} is overwritten by {0, 2, 1}, and both
    // codes are green.
    if (telomere == ProbeColor::Green) {
        roles.offsets = ChannelOffsets{0, 2, 1};
        roles.telomereColor = kColorGreen;
    } else if (telomere == ProbeColor::Red) {
        roles.offsets = ChannelOffsets{0, 1, 2};
        roles.telomereColor = kColorRed;
    }
    return roles;
}

}  // namespace zelvora
