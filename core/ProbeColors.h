#pragma once
// What the Image Colors dialog's OK does with the analysis: the colour codes of the
// two probes and the channel offsets the pixel map reads, and the spot threshold of a
// colour no probe has.

#include "core/ChannelRoles.h"

namespace zelvora {

class AnalysisEngine;

class ProbeColors {
public:
    explicit ProbeColors(AnalysisEngine& engine) : engine_(engine) {}

    // Puts the roles of the choice into the analysis and returns them. The codes and
    // offsets go in even when the choice is refused (two probes of one colour, or
    // none): the analysis reads what the last OK computed until a choice is accepted.
    // An accepted choice whose only probe is green (red) sets the red (green) spot
    // threshold to 0.
    ChannelRoles Apply(const ImageColorsChoice& choice);

private:
    AnalysisEngine& engine_;
};

}  // namespace zelvora
