#pragma once
// The analysis operations, grouped by what they work on, over the one shared state.
// A view hands over its document image and its own fields (setView) before it runs
// an operation; the operations put every question to the user prompts.

#include "analysis/core/AnalysisState.h"
#include "analysis/core/UserPrompts.h"
#include "analysis/core/ViewFields.h"

#include <memory>

namespace zelvora {

class PixelMap;
class Tracing;
class Measurement;
class SpotAnalysis;
class ImageOpenAnalysis;
class NucleusSelection;
class NucleusTags;
class SpotOutlines;
class ThresholdWorkflow;
class StatisticSummary;

class AnalysisEngine {
public:
    AnalysisEngine(AnalysisState& state, UserPrompts& prompts);
    ~AnalysisEngine();
    AnalysisEngine(const AnalysisEngine&) = delete;
    AnalysisEngine& operator=(const AnalysisEngine&) = delete;

    [[nodiscard]] AnalysisState& state() { return state_; }
    [[nodiscard]] UserPrompts& prompts() { return *prompts_; }
    // Puts every question to these prompts from now on (tests answer from a script);
    // not while an operation runs.
    void usePrompts(UserPrompts& prompts);

    [[nodiscard]] PixelMap& pixelMap() { return *pixelMap_; }
    [[nodiscard]] Tracing& tracing() { return *tracing_; }
    [[nodiscard]] Measurement& measurement() { return *measurement_; }
    [[nodiscard]] SpotAnalysis& spots() { return *spots_; }
    [[nodiscard]] ImageOpenAnalysis& imageOpen() { return *imageOpen_; }
    [[nodiscard]] NucleusSelection& selection() { return *selection_; }
    [[nodiscard]] NucleusTags& tags() { return *tags_; }
    [[nodiscard]] SpotOutlines& spotOutlines() { return *spotOutlines_; }
    [[nodiscard]] ThresholdWorkflow& thresholds() { return *thresholds_; }
    [[nodiscard]] StatisticSummary& statistics() { return *statistics_; }

    // Tests watch the tags, the spot outlines and the threshold workflow through
    // subclasses put in here.
    void setNucleusTags(std::unique_ptr<NucleusTags> tags);
    void setSpotOutlines(std::unique_ptr<SpotOutlines> outlines);
    void setThresholdWorkflow(std::unique_ptr<ThresholdWorkflow> thresholds);

    // ---- the view the operations work for --------------------------------------------
    // Its document image becomes the image the operations paint into and the current
    // image; its fields are the ones the operations read and write. sourceImage: the
    // document's untouched copy of the image's pixels, which pixel-map builds read (0:
    // none kept; builds then read the document image itself).
    void setView(imaging::ImageHandle documentImage, ViewFields& view, imaging::ImageHandle sourceImage = 0);
    // A view that goes away: the operations no longer use its fields.
    void releaseView(const ViewFields& view);
    // The fields of the view set last, or fields as a new view has them when none is.
    [[nodiscard]] ViewFields& view() { return view_ != nullptr ? *view_ : noView_; }
    // The document image the operations paint into.
    [[nodiscard]] imaging::ImageHandle documentImage() const { return documentImage_; }
    void setDocumentImage(imaging::ImageHandle image)
    {
        documentImage_ = image;
        sourceImage_ = 0;
    }
    // The pixels a pixel-map build of the document image reads.
    [[nodiscard]] imaging::ImageHandle sourceImage() const
    {
        return sourceImage_ != 0 ? sourceImage_ : documentImage_;
    }
    // The pixel map was built from the document image: only then may an operation
    // write the image's pixels or marks, or change the groups, for this view. A
    // window showing another image is left as it is.
    [[nodiscard]] bool analysesDocumentImage() const;
    // The current image (the one the view shows that handles the user's input now).
    void setCurrentImage(imaging::ImageHandle image) { state_.imageHandle = image; }

    // True while an operation runs (a question may be up inside it): the view
    // ignores clicks, keys and wheel steps meanwhile.
    [[nodiscard]] bool busy() const { return busyDepth_ > 0; }

    class BusyScope {
    public:
        explicit BusyScope(AnalysisEngine& engine) : engine_(engine) { ++engine_.busyDepth_; }
        ~BusyScope() { --engine_.busyDepth_; }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        AnalysisEngine& engine_;
    };

private:
    AnalysisState& state_;
    UserPrompts* prompts_;
    imaging::ImageHandle documentImage_ = 0;
    imaging::ImageHandle sourceImage_ = 0;
    ViewFields* view_ = nullptr;
    ViewFields noView_;
    int busyDepth_ = 0;
    std::unique_ptr<PixelMap> pixelMap_;
    std::unique_ptr<Tracing> tracing_;
    std::unique_ptr<Measurement> measurement_;
    std::unique_ptr<SpotAnalysis> spots_;
    std::unique_ptr<ImageOpenAnalysis> imageOpen_;
    std::unique_ptr<NucleusSelection> selection_;
    std::unique_ptr<NucleusTags> tags_;
    std::unique_ptr<SpotOutlines> spotOutlines_;
    std::unique_ptr<ThresholdWorkflow> thresholds_;
    std::unique_ptr<StatisticSummary> statistics_;
};

}  // namespace zelvora
