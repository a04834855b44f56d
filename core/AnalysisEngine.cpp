/*
 * Builds the engine. Both public constructors hand over to one private constructor, which either
 * owns a new state or uses the caller's, then makes each operation part in declaration order. Each
 * part except the pixel map is given the engine itself; the pixel map gets only the state. The
 * tags, spot outlines and thresholds parts come from makers in Parts when these are set.
 */
#include "core/AnalysisEngine.h"

#include "core/ImageOpenAnalysis.h"
#include "core/Measurement.h"
#include "core/NucleusSelection.h"
#include "core/NucleusTags.h"
#include "core/PixelMap.h"
#include "core/ProbeColors.h"
#include "core/SpotAnalysis.h"
#include "core/SpotOutlines.h"
#include "core/StatisticSummary.h"
#include "core/ThresholdWorkflow.h"
#include "core/Tracing.h"
#include "core/WaitingExport.h"

namespace zelvora {

namespace {

// The part made by its maker when the test gave one, else the engine's own.
template <typename Part>
std::unique_ptr<Part> makePart(const std::function<std::unique_ptr<Part>(AnalysisEngine&)>& maker,
                               AnalysisEngine& engine)
{
    // A maker that returns null counts as no maker, and the engine's own part is made instead.
    if (maker)
        if (std::unique_ptr<Part> made = maker(engine))
            return made;
    return std::make_unique<Part>(engine);
}

}  // namespace

// The program's engine creates and owns its state, so state_ ends up referring into ownState_.
AnalysisEngine::AnalysisEngine(UserPrompts& prompts, const Parts& parts)
    : AnalysisEngine(AnalysisState::create(), nullptr, prompts, parts)
{
}

AnalysisEngine::AnalysisEngine(AnalysisState& state, UserPrompts& prompts, const Parts& parts)
    : AnalysisEngine(nullptr, &state, prompts, parts)
{
}

// state_ can bind to *ownState_ only because ownState_ is declared, and so initialised, first.
AnalysisEngine::AnalysisEngine(std::unique_ptr<AnalysisState> owned, AnalysisState* state, UserPrompts& prompts,
                               const Parts& parts)
    : ownState_(std::move(owned)),
      state_(state != nullptr ? *state : *ownState_),
      prompts_(prompts),
      scans_(parts.scans),
      pixelMap_(std::make_unique<PixelMap>(state_)),
      tracing_(std::make_unique<Tracing>(*this)),
      measurement_(std::make_unique<Measurement>(*this)),
      spots_(std::make_unique<SpotAnalysis>(*this)),
      imageOpen_(std::make_unique<ImageOpenAnalysis>(*this)),
      selection_(std::make_unique<NucleusSelection>(*this)),
      tags_(makePart(parts.tags, *this)),
      spotOutlines_(makePart(parts.spotOutlines, *this)),
      thresholds_(makePart(parts.thresholds, *this)),
      statistics_(std::make_unique<StatisticSummary>(*this)),
      probeColors_(std::make_unique<ProbeColors>(*this)),
      waitingExport_(std::make_unique<WaitingExport>(*this))
{
}

// Defined here, where the part classes are complete, so the unique_ptrs to parts the header only
// forward-declares can delete them.
AnalysisEngine::~AnalysisEngine() = default;

}  // namespace zelvora
