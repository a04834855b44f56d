#include "analysis/core/ThresholdWorkflow.h"

#include "analysis/core/AnalysisEngine.h"
#include "analysis/core/AnalysisRules.h"
#include "analysis/core/PixelMap.h"
#include "analysis/core/SpotAnalysis.h"
#include "analysis/core/SpotOutlines.h"
#include "analysis/core/StatisticSummary.h"

#include <QString>

#include <algorithm>
#include <cstdint>

namespace zelvora {

const char* const ThresholdWorkflow::kSpotPromptText =
    "Revise Spot Detection Threshold? [Y]/N? ([Y]=Revise; N=Accept default).";
const char* const ThresholdWorkflow::kSpotPromptCaption = "Spot Threshold ?";

float ThresholdWorkflow::Raised(float threshold, float step)
{
    const float raised = threshold + step;
    return raised > kMaxThreshold ? kMaxThreshold : raised;
}

float ThresholdWorkflow::Lowered(float threshold, float step)
{
    const float lowered = threshold - step;
    return lowered < 0.0f ? 0.0f : lowered;
}

// ---- steps ---------------------------------------------------------------------------

void ThresholdWorkflow::stepBlue(bool up, float step)
{
    float& t = engine_.state().thresholdBlue;
    t = up ? Raised(t, step) : Lowered(t, step);
    RepaintEdges();
}

void ThresholdWorkflow::stepGreen(bool up, float step)
{
    SpotOutlines& outlines = engine_.spotOutlines();
    outlines.HideGreenSpotOutlines();
    float& t = engine_.state().thresholdGreen;
    t = up ? Raised(t, step) : Lowered(t, step);
    outlines.ShowGreenSpotOutlines();
}

void ThresholdWorkflow::stepRed(bool up, float step)
{
    SpotOutlines& outlines = engine_.spotOutlines();
    outlines.HideRedSpotOutlines();
    float& t = engine_.state().thresholdRed;
    t = up ? Raised(t, step) : Lowered(t, step);
    outlines.ShowRedSpotOutlines();
}

void ThresholdWorkflow::RaiseBlueThreshold() { stepBlue(true, kWheelStep); }
void ThresholdWorkflow::LowerBlueThreshold() { stepBlue(false, kWheelStep); }
void ThresholdWorkflow::RaiseBlueThresholdBy10() { stepBlue(true, kKeyStep); }
void ThresholdWorkflow::LowerBlueThresholdBy10() { stepBlue(false, kKeyStep); }
void ThresholdWorkflow::RaiseGreenThreshold() { stepGreen(true, kWheelStep); }
void ThresholdWorkflow::LowerGreenThreshold() { stepGreen(false, kWheelStep); }
void ThresholdWorkflow::RaiseGreenThresholdBy10() { stepGreen(true, kKeyStep); }
void ThresholdWorkflow::LowerGreenThresholdBy10() { stepGreen(false, kKeyStep); }
void ThresholdWorkflow::RaiseRedThreshold() { stepRed(true, kWheelStep); }
void ThresholdWorkflow::LowerRedThreshold() { stepRed(false, kWheelStep); }
void ThresholdWorkflow::RaiseRedThresholdBy10() { stepRed(true, kKeyStep); }
void ThresholdWorkflow::LowerRedThresholdBy10() { stepRed(false, kKeyStep); }

void ThresholdWorkflow::stepAdjusted(bool up, float step)
{
    const AnalysisState& s = engine_.state();
    if (!engine_.analysesDocumentImage())
        return;
    // The DNA threshold and a spot offset may both be under adjustment: one event
    // moves both.
    if (s.adjustingBlue)
        stepBlue(up, step);
    if (s.adjustingGreen)
        stepGreen(up, step);
    else if (s.adjustingRed)
        stepRed(up, step);
}

void ThresholdWorkflow::OnMouseWheel(bool up)
{
    stepAdjusted(up, kWheelStep);
}

void ThresholdWorkflow::OnThresholdUp()
{
    stepAdjusted(true, kKeyStep);
}

void ThresholdWorkflow::OnThresholdDown()
{
    stepAdjusted(false, kKeyStep);
}

void ThresholdWorkflow::RepaintEdges()
{
    AnalysisState& s = engine_.state();
    const imaging::ImageHandle image = engine_.documentImage();
    const imaging::ImageHandle source = engine_.sourceImage();
    engine_.setCurrentImage(image);
    // The edge cells hold the channel values as read; writing them back takes the edge
    // colour of the old threshold away. Only into the image the map was built from
    // (another image's pixels are not the cells'), and only while it has the map's
    // size. An image tool may have moved the pixels since the build (a flip): then the
    // untouched copy, which the tools keep in step, has the values for each place.
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bits = 0;
    if (MapDescribesImage(s, image) && imaging::ImageGetDimensions(image, width, height, bits) == 0
        && width == s.imageWidth && height == s.imageHeight) {
        const bool fromCells = source == image || engine_.pixelMap().readPixelsOf(source);
        for (int x = 0; x < width && x < kMapSize; ++x) {
            const PixelInfo* column = s.pixelMap[x];
            for (int y = 0; y < height && y < kMapSize; ++y) {
                const PixelInfo& cell = column[y];
                if (!cell.isEdge)
                    continue;
                if (fromCells) {
                    imaging::PixelWrite(image, x, y,
                                        Bgr{static_cast<std::uint8_t>(cell.blue), static_cast<std::uint8_t>(cell.green),
                                            static_cast<std::uint8_t>(cell.red)});
                } else if (imaging::PixelValue value{}; imaging::PixelRead(source, x, y, value) == 0) {
                    imaging::PixelWrite(image, x, y, value);
                }
            }
        }
    }
    // A build the image no longer allows (one the tools made larger than the map, or a
    // copy that could not follow them) leaves no map of it: nothing is painted or
    // measured there until an image is analysed again.
    if (!engine_.pixelMap().BuildPixelMap(source, image, engine_.view().channelHistogram)
        && MapDescribesImage(s, image))
        s.mapImage = 0;
    engine_.prompts().refreshViews();
}

// ---- dialogs and commits ----------------------------------------------------------------

void ThresholdWorkflow::DnaThresholdStep()
{
    AnalysisState& s = engine_.state();
    // Clicks that reach the view while a dialog is up change nothing.
    AnalysisEngine::BusyScope busy(engine_);
    if (engine_.prompts().setBlueThreshold(s.thresholdBlue, s.excludeDonutHoles)) {
        s.adjustingBlue = 0;
        engine_.prompts().selectGroupNuclei();
    } else {
        s.adjustingBlue = 1;
    }
}

void ThresholdWorkflow::CommitBlueThreshold()
{
    AnalysisEngine::BusyScope busy(engine_);
    engine_.state().adjustingBlue = 0;
    engine_.prompts().selectGroupNuclei();
}

void ThresholdWorkflow::CommitGreenThreshold()
{
    AnalysisState& s = engine_.state();
    if (!s.adjustingGreen)
        return;
    AnalysisEngine::BusyScope busy(engine_);
    SpotOutlines& outlines = engine_.spotOutlines();
    s.adjustingGreen = 0;
    outlines.HideGreenSpotOutlines();
    if (engine_.spots().CheckGreenSpots() != 0) {
        // On to the red offset, also without a red probe: its commit then finishes.
        outlines.HideRedSpotOutlines();
        outlines.ShowRedSpotOutlines();
        s.adjustingRed = 1;
    } else {
        // The user lowers the green offset by hand.
        outlines.HideGreenSpotOutlines();
        outlines.ShowGreenSpotOutlines();
        s.adjustingGreen = 1;
    }
}

void ThresholdWorkflow::CommitRedThreshold()
{
    AnalysisState& s = engine_.state();
    AnalysisEngine::BusyScope busy(engine_);
    SpotOutlines& outlines = engine_.spotOutlines();
    s.adjustingGreen = 0;
    s.adjustingRed = 0;
    outlines.HideRedSpotOutlines();
    if (engine_.spots().CheckRedSpots() != 0) {
        (void)engine_.spots().CheckGreenSpots();
        engine_.prompts().refreshViews();
        (void)RefreshStatistics();
    } else {
        // The user lowers the red offset by hand.
        outlines.HideGreenSpotOutlines();
        outlines.ShowRedSpotOutlines();
        s.adjustingRed = 1;
    }
    alignSpotOverlays();
}

void ThresholdWorkflow::alignSpotOverlays()
{
    const AnalysisState& s = engine_.state();
    SpotOutlines& outlines = engine_.spotOutlines();
    for (int group = 0; group < 2; ++group) {
        if (s.showDoublePositive)
            outlines.PaintDoublePositiveOutlines(group);
        else
            outlines.RestoreDoublePositiveOutlines(group);
    }
    for (int group = 0; group < 2; ++group) {
        if (s.tagGreenPositive)
            outlines.PaintGreenSpotOutlines(group);
        else
            outlines.RestoreGreenSpotOutlines(group);
    }
    for (int group = 0; group < 2; ++group) {
        if (s.tagRedPositive)
            outlines.PaintRedSpotOutlines(group);
        else
            outlines.RestoreRedSpotOutlines(group);
    }
}

void ThresholdWorkflow::OnSetSpotThresholds()
{
    AnalysisState& s = engine_.state();
    if (!engine_.analysesDocumentImage())
        return;
    AnalysisEngine::BusyScope busy(engine_);
    engine_.view().spotPromptDone = 1;
    s.spotPromptOff = 1;
    if (ProbeIsGreen(s)) {
        SpotOutlines& outlines = engine_.spotOutlines();
        outlines.ShowGreenSpotOutlines();
        if (engine_.prompts().setGreenThreshold(s.thresholdGreen)) {
            s.adjustingGreen = 0;
            outlines.HideGreenSpotOutlines();
            if (ProbeIsRed(s))
                redSpotStep();
        } else {
            // The user adjusts the green offset and commits it.
            s.adjustingGreen = 1;
            s.lastSelectionOk = 1;
        }
    } else if (ProbeIsRed(s)) {
        redSpotStep();
    }
}

void ThresholdWorkflow::redSpotStep()
{
    AnalysisState& s = engine_.state();
    SpotOutlines& outlines = engine_.spotOutlines();
    outlines.ShowRedSpotOutlines();
    if (engine_.prompts().setRedThreshold(s.thresholdRed)) {
        // Keeping the offset commits it: checks, statistics and overlays.
        CommitRedThreshold();
        // A commit that sent the user back to lowering it by hand ends here too.
        s.adjustingRed = 0;
        outlines.HideRedSpotOutlines();
        (void)engine_.spots().CheckRedSpots();
        (void)engine_.spots().CheckGreenSpots();
        engine_.prompts().refreshViews();
    } else {
        s.adjustingRed = 1;
        s.lastSelectionOk = 1;
    }
}

bool ThresholdWorkflow::OnCommitThreshold()
{
    const AnalysisState& s = engine_.state();
    if (!engine_.analysesDocumentImage())
        return false;
    if (s.adjustingBlue)
        CommitBlueThreshold();
    else if (s.adjustingGreen)
        CommitGreenThreshold();
    else if (s.adjustingRed)
        CommitRedThreshold();
    else
        return false;
    return true;
}

void ThresholdWorkflow::SpotThresholdPrompt()
{
    const AnalysisState& s = engine_.state();
    if (!engine_.analysesDocumentImage())
        return;
    if (engine_.view().spotPromptDone != 0 || s.spotPromptOff != 0 || (s.lastNucleiA < 0 && s.lastNucleiB < 0))
        return;
    UserPrompts::Answer answer;
    {
        // Clicks that reach the view while the question is up change nothing.
        AnalysisEngine::BusyScope busy(engine_);
        answer = engine_.prompts().messageBox(QString::fromLatin1(kSpotPromptText),
                                              QString::fromLatin1(kSpotPromptCaption),
                                              UserPrompts::Buttons::OkCancel, UserPrompts::Icon::Warning);
    }
    if (answer == UserPrompts::Answer::Ok)
        OnSetSpotThresholds();
    engine_.view().spotPromptDone = 1;
}

int ThresholdWorkflow::RefreshStatistics()
{
    int method = engine_.state().currentMethod;
    StatisticGrid grid;
    const int filled = engine_.statistics().Refresh(method, grid);
    UserPrompts& prompts = engine_.prompts();
    prompts.setStatisticMethod(method);
    if (filled == 0)
        return 0;
    prompts.showStatisticSummary(grid);
    // An export that found no statistics waited for this.
    if (engine_.state().exportPending)
        prompts.runWaitingExport();
    return filled;
}

}  // namespace zelvora
