#pragma once
// The threshold workflow of one image: the DNA threshold step that ends an image
// open, the commits of the threshold being adjusted (a left click or Enter), Set Spot
// Thresholds and the double-click question that offers it. The steps that show the
// threshold dialogs come with those dialogs and do nothing until then; the dispatch
// of a commit and the question are here already. Virtual so that tests can watch the
// steps.

namespace zelvora {

class AnalysisEngine;

class ThresholdWorkflow {
public:
    // The double-click question about the spot thresholds (OK and Cancel).
    static const char* const kSpotPromptText;
    static const char* const kSpotPromptCaption;

    explicit ThresholdWorkflow(AnalysisEngine& engine) : engine_(engine) {}
    virtual ~ThresholdWorkflow() = default;
    ThresholdWorkflow(const ThresholdWorkflow&) = delete;
    ThresholdWorkflow& operator=(const ThresholdWorkflow&) = delete;

    // Asks for the DNA threshold of the image just opened.
    virtual void DnaThresholdStep();
    virtual void CommitBlueThreshold();
    virtual void CommitGreenThreshold();
    // Also what a full group runs, so that the user sees the statistics of the nuclei
    // already stored.
    virtual void CommitRedThreshold();
    // Set Spot Thresholds: walks through the green and the red threshold.
    virtual void OnSetSpotThresholds();

    // Commits the threshold being adjusted: DNA before green before red. False, with
    // nothing done, when none is being adjusted.
    bool OnCommitThreshold();

    // The view's double click: once per view, while the question is not switched off
    // and a group holds a nucleus, asks whether to revise the spot thresholds; OK runs
    // Set Spot Thresholds. Any answer ends the offer for the view.
    void SpotThresholdPrompt();

protected:
    [[nodiscard]] AnalysisEngine& engine() { return engine_; }

private:
    AnalysisEngine& engine_;
};

}  // namespace zelvora
