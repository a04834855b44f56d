#pragma once
// What an image open does with the analysis once the pixel map stands: replay the
// nuclei of an analysis file just read, or drop an analysis that can no longer be
// replayed.

namespace zelvora {

class AnalysisEngine;

class ImageOpenAnalysis {
public:
    explicit ImageOpenAnalysis(AnalysisEngine& engine) : engine_(engine) {}

    // Stores and measures again every nucleus read from the file, group A then B, in
    // their stored order (numbers close up over rejected ones), then runs the red and
    // green spot checks and clears analysisLoaded. The caller redraws the views.
    void ReplayAnalysis();
    // An analysis waiting for its replay is dropped: both groups empty and
    // analysisLoaded cleared. Nothing happens when none is waiting.
    void DiscardWaitingAnalysis();

private:
    void replayGroup(int groupCode);

    AnalysisEngine& engine_;
};

}  // namespace zelvora
