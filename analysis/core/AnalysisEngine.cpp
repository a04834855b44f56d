#include "analysis/core/AnalysisEngine.h"

#include "analysis/core/ImageOpenAnalysis.h"
#include "analysis/core/Measurement.h"
#include "analysis/core/PixelMap.h"
#include "analysis/core/SpotAnalysis.h"
#include "analysis/core/Tracing.h"

namespace zelvora {

AnalysisEngine::AnalysisEngine(AnalysisState& state, UserPrompts& prompts, AnalysisHooks& hooks)
    : state_(state),
      prompts_(prompts),
      hooks_(hooks),
      pixelMap_(std::make_unique<PixelMap>(state, prompts)),
      tracing_(std::make_unique<Tracing>(*this)),
      measurement_(std::make_unique<Measurement>(*this)),
      spots_(std::make_unique<SpotAnalysis>(*this)),
      imageOpen_(std::make_unique<ImageOpenAnalysis>(*this))
{
}

AnalysisEngine::~AnalysisEngine() = default;

}  // namespace zelvora
