#pragma once
// Rules that decide what the analysis does, each written once for every layer that
// asks: how a value is truncated to a whole number, which pixels are DNA, whether the
// groups hold a nucleus, and whether File Open is offered. Which view's image the map
// was built from: AnalysedView.h.

#include "core/AnalysisState.h"
#include "core/ViewContext.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace zelvora {

// A value becomes a whole number by truncation toward zero, saturating at the ends of
// int32 (not a number gives INT32_MIN): spot thresholds and the "%d" numbers of the
// Statistic Summary, however large or damaged the float.
[[nodiscard]] inline std::int32_t truncateToInt(float value)
{
    if (std::isnan(value))
        return std::numeric_limits<std::int32_t>::min();
    if (value >= 2147483648.0f)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// A pixel is DNA when its DNA channel value, compared as a 32-bit float, reaches the
// DNA threshold.
[[nodiscard]] inline bool IsDna(int value, float thresholdBlue)
{
    return static_cast<float>(value) >= thresholdBlue;
}

// A probe shows in green (red) when either probe has that colour: the green (red)
// spot checks, outlines and threshold steps apply only then.
[[nodiscard]] inline bool ProbeIsGreen(const AnalysisState& state)
{
    return state.centromereColor == kColorGreen || state.telomereColor == kColorGreen;
}
[[nodiscard]] inline bool ProbeIsRed(const AnalysisState& state)
{
    return state.centromereColor == kColorRed || state.telomereColor == kColorRed;
}

// The groups hold a nucleus: at least one of group A and group B has a record. The
// group statistics, the exports and the spot checks need one.
[[nodiscard]] inline bool GroupsHoldANucleus(const AnalysisState& state)
{
    return state.lastNucleiA >= 0 || state.lastNucleiB >= 0;
}

// File Open is offered until the first image open of the run has begun; choosing a
// file in File Open offers it again.
[[nodiscard]] inline bool FileOpenOffered(const AnalysisState& state)
{
    return state.imageOpened <= 0;
}

}  // namespace zelvora
