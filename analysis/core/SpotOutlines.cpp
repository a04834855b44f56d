/*
 * Hides the green or red spot outlines by passing the document image to the pixel map's matching
 * hide operation.
 */
#include "analysis/core/SpotOutlines.h"

#include "analysis/core/AnalysisEngine.h"
#include "analysis/core/PixelMap.h"

namespace zelvora {

void SpotOutlines::ShowGreenSpotOutlines() {}

void SpotOutlines::ShowRedSpotOutlines() {}

void SpotOutlines::HideGreenSpotOutlines()
{
    engine_.pixelMap().HideGreenSpotOutlines(engine_.documentImage());
}

void SpotOutlines::HideRedSpotOutlines()
{
    engine_.pixelMap().HideRedSpotOutlines(engine_.documentImage());
}

}  // namespace zelvora
