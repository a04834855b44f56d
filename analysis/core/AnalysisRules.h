#pragma once
// Rules that decide what the analysis does, each written once for every layer that
// asks: how a value is truncated to a whole number, which pixels are DNA, which window's pixels the map describes, and whether
// File Open is offered.

#include "analysis/core/AnalysisState.h"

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

// The pixel map describes image: it was built from it and the image still exists.
// Only a window showing that image selects nuclei and shows their values.
[[nodiscard]] inline bool MapDescribesImage(const AnalysisState& state, imaging::ImageHandle image)
{
    return image != 0 && state.mapImage == image && imaging::ImageIsValid(image);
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

// File Open is offered until the first image open of the run has begun; choosing a
// file in File Open offers it again.
[[nodiscard]] inline bool FileOpenOffered(const AnalysisState& state)
{
    return state.imageOpened <= 0;
}

}  // namespace zelvora
