#pragma once
// The threshold workflow of one image: the DNA threshold step that ends an image
// open; the adjusting mode, in which the mouse wheel moves the threshold being
// adjusted by 1 and the Up and Down keys by 10 while the image shows the effect;
// the commits of that threshold (a left click or Enter), each running what follows
// it; Set Spot Thresholds and the double-click question that offers it; and the
// statistics refresh that ends a finished workflow. Each runs for the analysed view it
// is handed: the thresholds and flags are the analysis' own. Every dialog goes through
// the user prompts.

#include "core/AnalysedView.h"
#include "core/ViewContext.h"

namespace zelvora {

class AnalysisEngine;

class ThresholdWorkflow {
public:
    // The double-click question about the spot thresholds (OK and Cancel).
    static const char* const kSpotPromptText;
    static const char* const kSpotPromptCaption;

    // A notch of the mouse wheel, and the Up and Down keys.
    static constexpr float kWheelStep = 1.0f;
    static constexpr float kKeyStep = 10.0f;

    // A threshold raised by step, exactly 255 when that passes 255; lowered by step,
    // exactly 0 when that passes below 0. A fraction stays until a clamp hits.
    [[nodiscard]] static float Raised(float threshold, float step);
    [[nodiscard]] static float Lowered(float threshold, float step);

    explicit ThresholdWorkflow(AnalysisEngine& engine) : engine_(engine) {}
    ThresholdWorkflow(const ThresholdWorkflow&) = delete;
    ThresholdWorkflow& operator=(const ThresholdWorkflow&) = delete;

    // ---- one step of one threshold --------------------------------------------------
    // The DNA threshold repaints the edges for its new value; a spot offset takes its
    // outlines away before the change and draws them again after it.
    void RaiseBlueThreshold(const AnalysedView& view);
    void LowerBlueThreshold(const AnalysedView& view);
    void RaiseBlueThresholdBy10(const AnalysedView& view);
    void LowerBlueThresholdBy10(const AnalysedView& view);
    void RaiseGreenThreshold(const AnalysedView& view);
    void LowerGreenThreshold(const AnalysedView& view);
    void RaiseGreenThresholdBy10(const AnalysedView& view);
    void LowerGreenThresholdBy10(const AnalysedView& view);
    void RaiseRedThreshold(const AnalysedView& view);
    void LowerRedThreshold(const AnalysedView& view);
    void RaiseRedThresholdBy10(const AnalysedView& view);
    void LowerRedThresholdBy10(const AnalysedView& view);

    // ---- the adjusting mode ---------------------------------------------------------
    // One notch of the wheel (up: turned away from the user), the Up and the Down key:
    // the DNA threshold moves while it is being adjusted, and then the green offset
    // while it is, else the red one while it is. Nothing moves otherwise.
    void OnMouseWheel(const AnalysedView& view, bool up);
    void OnThresholdUp(const AnalysedView& view);
    void OnThresholdDown(const AnalysedView& view);

    // After a change of the DNA threshold: the old edges get the pixel map's channel
    // values back, the map is built again for the new threshold (painting the new
    // edges) and the views are redrawn.
    void RepaintEdges(const AnalysedView& view);

    // ---- dialogs and commits ----------------------------------------------------------
    // Asks for the DNA threshold of the image just opened: kept, the selection
    // instructions follow; otherwise the DNA threshold is adjusted from now on.
    void DnaThresholdStep(const AnalysedView& view);
    void CommitBlueThreshold(const AnalysedView& view);
    // Runs the green spot check: passed, the red offset is adjusted next; otherwise
    // the green one again. Nothing unless the green offset is being adjusted.
    void CommitGreenThreshold(const AnalysedView& view);
    // Runs the red spot check: passed, the green check and the statistics follow;
    // otherwise the red offset is adjusted again. Then the spot overlays follow their
    // toggles. Also what a full group runs, so that the user sees the statistics of
    // the nuclei already stored.
    void CommitRedThreshold(const AnalysedView& view);
    // Set Spot Thresholds: walks through the green and then the red threshold, each
    // only for a probe shown in that colour.
    void OnSetSpotThresholds(const AnalysedView& view);

    // Commits the threshold being adjusted: DNA before green before red. False, with
    // nothing done, when none is being adjusted.
    bool OnCommitThreshold(const AnalysedView& view);

    // The analysed image goes (its last window closes): an adjustment in progress ends
    // uncommitted, with no check, question or statistics, as a cancel would leave it.
    void EndAdjustment(const AnalysedView& view);

    // The view's left double click: whether it is to ask about the spot thresholds
    // (once per view, while the question is not switched off and a group holds a
    // nucleus). Decided when the double click comes; the view asks once the release
    // that follows it has been handled.
    [[nodiscard]] bool SpotPromptDue(const ViewContext& view) const;
    // Asks the question a double click found due, whether to revise the spot
    // thresholds; OK runs Set Spot Thresholds. Any answer ends the offer for the view;
    // nothing is asked once it has ended.
    void SpotThresholdPrompt(const AnalysedView& view);

    // Refreshes the view's Statistic Summary for the current method; when that
    // succeeds the summary comes up and an export that waited for it runs. Returns
    // the refresh's result (1 filled, 0 nothing shown).
    int RefreshStatistics(const AnalysedView& view);

private:
    // The wheel and keys: step (kWheelStep or kKeyStep) up or down.
    void stepAdjusted(const AnalysedView& view, bool up, float step);
    void stepBlue(const AnalysedView& view, bool up, float step);
    void stepGreen(const AnalysedView& view, bool up, float step);
    void stepRed(const AnalysedView& view, bool up, float step);
    // The red part of Set Spot Thresholds.
    void redSpotStep(const AnalysedView& view);
    // Paints or restores the double-positive, green and red spot overlays of both
    // groups as their toggles say.
    void alignSpotOverlays(const AnalysedView& view);

    AnalysisEngine& engine_;
};

}  // namespace zelvora
