#include "core/ThresholdWorkflow.h"

#include "core/AnalysisEngine.h"
#include "core/AnalysisRules.h"
#include "core/PixelMap.h"
#include "core/SpotAnalysis.h"
#include "core/SpotOutlines.h"
#include "core/StatisticSummary.h"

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

namespace {

float moved(float threshold, bool up, float step)
{
    return up ? ThresholdWorkflow::Raised(threshold, step) : ThresholdWorkflow::Lowered(threshold, step);
}

}  // namespace

void ThresholdWorkflow::stepBlue(const AnalysedView& view, bool up, float step)
{
    float& t = engine_.writableState().thresholdBlue;
    t = moved(t, up, step);
    RepaintEdges(view);
}

void ThresholdWorkflow::stepGreen(const AnalysedView& view, bool up, float step)
{
    SpotOutlines& outlines = engine_.spotOutlines();
    outlines.HideGreenSpotOutlines(view);
    float& t = engine_.writableState().thresholdGreen;
    t = moved(t, up, step);
    outlines.ShowGreenSpotOutlines(view);
}

void ThresholdWorkflow::stepRed(const AnalysedView& view, bool up, float step)
{
    SpotOutlines& outlines = engine_.spotOutlines();
    outlines.HideRedSpotOutlines(view);
    float& t = engine_.writableState().thresholdRed;
    t = moved(t, up, step);
    outlines.ShowRedSpotOutlines(view);
}

void ThresholdWorkflow::RaiseBlueThreshold(const AnalysedView& view) { stepBlue(view, true, kWheelStep); }
void ThresholdWorkflow::LowerBlueThreshold(const AnalysedView& view) { stepBlue(view, false, kWheelStep); }
void ThresholdWorkflow::RaiseBlueThresholdBy10(const AnalysedView& view) { stepBlue(view, true, kKeyStep); }
void ThresholdWorkflow::LowerBlueThresholdBy10(const AnalysedView& view) { stepBlue(view, false, kKeyStep); }
void ThresholdWorkflow::RaiseGreenThreshold(const AnalysedView& view) { stepGreen(view, true, kWheelStep); }
void ThresholdWorkflow::LowerGreenThreshold(const AnalysedView& view) { stepGreen(view, false, kWheelStep); }
void ThresholdWorkflow::RaiseGreenThresholdBy10(const AnalysedView& view) { stepGreen(view, true, kKeyStep); }
void ThresholdWorkflow::LowerGreenThresholdBy10(const AnalysedView& view) { stepGreen(view, false, kKeyStep); }
void ThresholdWorkflow::RaiseRedThreshold(const AnalysedView& view) { stepRed(view, true, kWheelStep); }
void ThresholdWorkflow::LowerRedThreshold(const AnalysedView& view) { stepRed(view, false, kWheelStep); }
void ThresholdWorkflow::RaiseRedThresholdBy10(const AnalysedView& view) { stepRed(view, true, kKeyStep); }
void ThresholdWorkflow::LowerRedThresholdBy10(const AnalysedView& view) { stepRed(view, false, kKeyStep); }

void ThresholdWorkflow::stepAdjusted(const AnalysedView& view, bool up, float step)
{
    AnalysisState& s = engine_.writableState();
    // The DNA threshold and a spot offset may both be under adjustment: one event
    // moves both.
    if (!s.adjustingBlue) {
        if (s.adjustingGreen)
            stepGreen(view, up, step);
        else if (s.adjustingRed)
            stepRed(view, up, step);
        return;
    }
    stepBlue(view, up, step);
    // The DNA step may have dropped the map (a build the image no longer allows), so
    // the view is asked for again: the offset then moves without outlines, which
    // would be drawn from a map of other pixels.
    const std::optional<AnalysedView> analysed = AnalysedViewOf(s, view.context());
    if (s.adjustingGreen) {
        if (analysed)
            stepGreen(*analysed, up, step);
        else
            s.thresholdGreen = moved(s.thresholdGreen, up, step);
    } else if (s.adjustingRed) {
        if (analysed)
            stepRed(*analysed, up, step);
        else
            s.thresholdRed = moved(s.thresholdRed, up, step);
    }
}

void ThresholdWorkflow::OnMouseWheel(const AnalysedView& view, bool up)
{
    stepAdjusted(view, up, kWheelStep);
}

void ThresholdWorkflow::OnThresholdUp(const AnalysedView& view)
{
    stepAdjusted(view, true, kKeyStep);
}

void ThresholdWorkflow::OnThresholdDown(const AnalysedView& view)
{
    stepAdjusted(view, false, kKeyStep);
}

void ThresholdWorkflow::RepaintEdges(const AnalysedView& view)
{
    AnalysisState& s = engine_.writableState();
    const imaging::ImageHandle image = view.documentImage();
    const imaging::ImageHandle source = view.mapSource();
    // The edge cells hold the channel values as read; writing them back takes the edge
    // colour of the old threshold away, only while the image has the map's size. An
    // image tool may have moved the pixels since the build (a flip): then the
    // untouched copy, which the tools keep in step, has the values for each place.
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bits = 0;
    if (imaging::ImageGetDimensions(image, width, height, bits) == 0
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
    if (!engine_.pixelMap().BuildPixelMap(view.context()))
        s.mapImage = 0;
    view.notifications().refreshViews();
}

// ---- dialogs and commits ----------------------------------------------------------------

void ThresholdWorkflow::DnaThresholdStep(const AnalysedView& /*view*/)
{
    AnalysisState& s = engine_.writableState();
    // Clicks that reach the view while a dialog is up change nothing.
    AnalysisEngine::BusyScope busy(engine_);
    if (engine_.prompts().setBlueThreshold(s.thresholdBlue, s.excludeDonutHoles)) {
        s.adjustingBlue = 0;
        engine_.prompts().selectGroupNuclei();
    } else {
        s.adjustingBlue = 1;
    }
}

void ThresholdWorkflow::CommitBlueThreshold(const AnalysedView& /*view*/)
{
    AnalysisEngine::BusyScope busy(engine_);
    engine_.writableState().adjustingBlue = 0;
    engine_.prompts().selectGroupNuclei();
}

void ThresholdWorkflow::CommitGreenThreshold(const AnalysedView& view)
{
    AnalysisState& s = engine_.writableState();
    if (!s.adjustingGreen)
        return;
    AnalysisEngine::BusyScope busy(engine_);
    SpotOutlines& outlines = engine_.spotOutlines();
    s.adjustingGreen = 0;
    outlines.HideGreenSpotOutlines(view);
    if (engine_.spots().CheckGreenSpots(view) != 0) {
        // On to the red offset, also without a red probe: its commit then finishes.
        outlines.HideRedSpotOutlines(view);
        outlines.ShowRedSpotOutlines(view);
        s.adjustingRed = 1;
    } else {
        // The user lowers the green offset by hand.
        outlines.HideGreenSpotOutlines(view);
        outlines.ShowGreenSpotOutlines(view);
        s.adjustingGreen = 1;
    }
}

void ThresholdWorkflow::CommitRedThreshold(const AnalysedView& view)
{
    AnalysisState& s = engine_.writableState();
    AnalysisEngine::BusyScope busy(engine_);
    SpotOutlines& outlines = engine_.spotOutlines();
    s.adjustingGreen = 0;
    s.adjustingRed = 0;
    outlines.HideRedSpotOutlines(view);
    if (engine_.spots().CheckRedSpots(view) != 0) {
        // Not looked at: a green check that fails has already asked the user, and
        // the summary shows nothing it cannot fill.
        (void)engine_.spots().CheckGreenSpots(view);
        view.notifications().refreshViews();
        (void)RefreshStatistics(view);
    } else {
        // The user lowers the red offset by hand.
        outlines.HideGreenSpotOutlines(view);
        outlines.ShowRedSpotOutlines(view);
        s.adjustingRed = 1;
    }
    alignSpotOverlays(view);
}

void ThresholdWorkflow::alignSpotOverlays(const AnalysedView& view)
{
    const AnalysisState& s = engine_.state();
    SpotOutlines& outlines = engine_.spotOutlines();
    for (int group = 0; group < 2; ++group) {
        if (s.showDoublePositive)
            outlines.PaintDoublePositiveOutlines(view, group);
        else
            outlines.RestoreDoublePositiveOutlines(view, group);
    }
    for (int group = 0; group < 2; ++group) {
        if (s.tagGreenPositive)
            outlines.PaintGreenSpotOutlines(view, group);
        else
            outlines.RestoreGreenSpotOutlines(view, group);
    }
    for (int group = 0; group < 2; ++group) {
        if (s.tagRedPositive)
            outlines.PaintRedSpotOutlines(view, group);
        else
            outlines.RestoreRedSpotOutlines(view, group);
    }
}

void ThresholdWorkflow::OnSetSpotThresholds(const AnalysedView& view)
{
    AnalysisState& s = engine_.writableState();
    AnalysisEngine::BusyScope busy(engine_);
    view.fields().spotPromptDone = 1;
    s.spotPromptOff = 1;
    if (ProbeIsGreen(s)) {
        SpotOutlines& outlines = engine_.spotOutlines();
        outlines.ShowGreenSpotOutlines(view);
        if (engine_.prompts().setGreenThreshold(s.thresholdGreen)) {
            s.adjustingGreen = 0;
            outlines.HideGreenSpotOutlines(view);
            if (ProbeIsRed(s))
                redSpotStep(view);
        } else {
            // The user adjusts the green offset and commits it.
            s.adjustingGreen = 1;
            s.lastSelectionOk = 1;
        }
    } else if (ProbeIsRed(s)) {
        redSpotStep(view);
    }
}

void ThresholdWorkflow::redSpotStep(const AnalysedView& view)
{
    AnalysisState& s = engine_.writableState();
    SpotOutlines& outlines = engine_.spotOutlines();
    outlines.ShowRedSpotOutlines(view);
    if (engine_.prompts().setRedThreshold(s.thresholdRed)) {
        // Keeping the offset commits it: checks, statistics and overlays.
        CommitRedThreshold(view);
        // A commit that sent the user back to lowering it by hand ends here too.
        s.adjustingRed = 0;
        outlines.HideRedSpotOutlines(view);
        // Not looked at: the checks only bring the spot values up to date; what
        // they had to ask, they have asked.
        (void)engine_.spots().CheckRedSpots(view);
        (void)engine_.spots().CheckGreenSpots(view);
        view.notifications().refreshViews();
    } else {
        s.adjustingRed = 1;
        s.lastSelectionOk = 1;
    }
}

bool ThresholdWorkflow::OnCommitThreshold(const AnalysedView& view)
{
    const AnalysisState& s = engine_.state();
    if (s.adjustingBlue)
        CommitBlueThreshold(view);
    else if (s.adjustingGreen)
        CommitGreenThreshold(view);
    else if (s.adjustingRed)
        CommitRedThreshold(view);
    else
        return false;
    return true;
}

void ThresholdWorkflow::EndAdjustment(const AnalysedView& /*view*/)
{
    AnalysisState& s = engine_.writableState();
    s.adjustingBlue = 0;
    s.adjustingGreen = 0;
    s.adjustingRed = 0;
}

namespace {

// The offer stands until the view's question has been answered or Set Spot Thresholds
// has run.
bool SpotPromptOffered(const AnalysisState& s, const ViewFields& view)
{
    return view.spotPromptDone == 0 && s.spotPromptOff == 0;
}

}  // namespace

bool ThresholdWorkflow::SpotPromptDue(const ViewContext& view) const
{
    const AnalysisState& s = engine_.state();
    return AnalysedViewOf(s, view).has_value() && SpotPromptOffered(s, view.fields) && GroupsHoldANucleus(s);
}

void ThresholdWorkflow::SpotThresholdPrompt(const AnalysedView& view)
{
    // The groups are not looked at again: the release after the double click may
    // have just removed the only nucleus, and the question was due all the same.
    if (!SpotPromptOffered(engine_.state(), view.fields()))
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
        OnSetSpotThresholds(view);
    view.fields().spotPromptDone = 1;
}

int ThresholdWorkflow::RefreshStatistics(const AnalysedView& view)
{
    Method method = engine_.state().currentMethod;
    StatisticGrid grid;
    const int filled = engine_.statistics().Refresh(view, method, grid);
    AnalysisNotifications& notifications = view.notifications();
    notifications.setStatisticMethod(method);
    if (filled == 0)
        return 0;
    notifications.showStatisticSummary(grid);
    // An export that found no statistics waited for this.
    if (engine_.state().exportPending)
        notifications.runWaitingExport();
    return filled;
}

}  // namespace zelvora
