#pragma once
// Rules that decide what the analysis does, each written once for every layer that
// asks: which pixels are DNA, which window's pixels the map describes, and whether
// File Open is offered.

#include "analysis/core/AnalysisState.h"

namespace zelvora {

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

// File Open is offered until the first image open of the run has begun; choosing a
// file in File Open offers it again.
[[nodiscard]] inline bool FileOpenOffered(const AnalysisState& state)
{
    return state.imageOpened <= 0;
}

}  // namespace zelvora
