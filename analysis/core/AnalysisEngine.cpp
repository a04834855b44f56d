/*
 * Gathers the analysis operations over one shared state, each part built over this engine so it
 * reaches the state, prompts and view through it. setView must come before an operation, so that
 * the document image, source image and view() belong to that view. releaseView drops the pointer,
 * and view() then falls back to fresh fields.
 */
#include "analysis/core/AnalysisEngine.h"

#include "analysis/core/AnalysisRules.h"
#include "analysis/core/ImageOpenAnalysis.h"
#include "analysis/core/Measurement.h"
#include "analysis/core/NucleusSelection.h"
#include "analysis/core/NucleusTags.h"
#include "analysis/core/PixelMap.h"
#include "analysis/core/SpotAnalysis.h"
#include "analysis/core/SpotOutlines.h"
#include "analysis/core/StatisticSummary.h"
#include "analysis/core/ThresholdWorkflow.h"
#include "analysis/core/Tracing.h"

namespace zelvora {

// Members are built in declaration order, so state_ and prompts_ are set before any part's
// constructor runs and may already be read through the engine.
AnalysisEngine::AnalysisEngine(AnalysisState& state, UserPrompts& prompts)
    : state_(state),
      prompts_(&prompts),
      pixelMap_(std::make_unique<PixelMap>(state, prompts)),
      tracing_(std::make_unique<Tracing>(*this)),
      measurement_(std::make_unique<Measurement>(*this)),
      spots_(std::make_unique<SpotAnalysis>(*this)),
      imageOpen_(std::make_unique<ImageOpenAnalysis>(*this)),
      selection_(std::make_unique<NucleusSelection>(*this)),
      tags_(std::make_unique<NucleusTags>(*this)),
      spotOutlines_(std::make_unique<SpotOutlines>(*this)),
      thresholds_(std::make_unique<ThresholdWorkflow>(*this)),
      statistics_(std::make_unique<StatisticSummary>(*this))
{
}

AnalysisEngine::~AnalysisEngine() = default;

void AnalysisEngine::usePrompts(UserPrompts& prompts)
{
    prompts_ = &prompts;
    // The pixel map holds its own prompts, so it is switched along with the engine.
    pixelMap_->usePrompts(prompts);
}

void AnalysisEngine::setNucleusTags(std::unique_ptr<NucleusTags> tags)
{
    // A null argument leaves the current part in place, so the accessor keeps returning a live
    // object.
    if (tags)
        tags_ = std::move(tags);
}

void AnalysisEngine::setSpotOutlines(std::unique_ptr<SpotOutlines> outlines)
{
    if (outlines)
        spotOutlines_ = std::move(outlines);
}

void AnalysisEngine::setThresholdWorkflow(std::unique_ptr<ThresholdWorkflow> thresholds)
{
    if (thresholds)
        thresholds_ = std::move(thresholds);
}

void AnalysisEngine::setView(imaging::ImageHandle documentImage, ViewFields& view, imaging::ImageHandle sourceImage)
{
    documentImage_ = documentImage;
    sourceImage_ = sourceImage;
    setCurrentImage(documentImage);
    view_ = &view;
}

bool AnalysisEngine::analysesDocumentImage() const
{
    return MapDescribesImage(state_, documentImage_);
}

void AnalysisEngine::releaseView(const ViewFields& view)
{
    // Only the view set last is forgotten; releasing any other view changes nothing.
    if (view_ == &view)
        view_ = nullptr;
}

}  // namespace zelvora
