/*
 * Turns an Image Colors choice into channel roles and writes them into the engine's analysis
 * state: probe colour codes always, channel offsets only when the roles carry them, and, for an
 * accepted choice, a zero spot threshold for the colour without a probe.
 */
#include "core/ProbeColors.h"

#include "core/AnalysisEngine.h"
#include "core/AnalysisState.h"

namespace zelvora {

ChannelRoles ProbeColors::Apply(const ImageColorsChoice& choice)
{
    AnalysisState& s = engine_.writableState();
    const ChannelRoles roles = ChannelRolesFor(choice);
    s.centromereColor = roles.centromereColor;
    s.telomereColor = roles.telomereColor;
    if (roles.offsets) {
        s.dnaChannelOffset = roles.offsets->dna;
        s.centromereChannelOffset = roles.offsets->centromere;
        s.telomereChannelOffset = roles.offsets->telomere;
    }
    // A refused choice returns here, so neither spot threshold is touched.
    if (!roles.unique())
        return roles;
    // The spot threshold of a colour no probe has plays no part.
    if (roles.zeroesGreenThreshold())
        s.thresholdGreen = 0.0f;
    if (roles.zeroesRedThreshold())
        s.thresholdRed = 0.0f;
    return roles;
}

}  // namespace zelvora
