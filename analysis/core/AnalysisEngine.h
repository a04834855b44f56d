#pragma once
// The analysis operations, grouped by what they work on, over the one shared state.
// A view sets the document image and forwards its commands here.

#include "analysis/core/AnalysisHooks.h"
#include "analysis/core/AnalysisState.h"
#include "analysis/core/UserPrompts.h"

#include <memory>

namespace zelvora {

class PixelMap;
class Tracing;
class Measurement;
class SpotAnalysis;
class ImageOpenAnalysis;

class AnalysisEngine {
public:
    AnalysisEngine(AnalysisState& state, UserPrompts& prompts, AnalysisHooks& hooks);
    ~AnalysisEngine();
    AnalysisEngine(const AnalysisEngine&) = delete;
    AnalysisEngine& operator=(const AnalysisEngine&) = delete;

    [[nodiscard]] AnalysisState& state() { return state_; }
    [[nodiscard]] UserPrompts& prompts() { return prompts_; }
    [[nodiscard]] AnalysisHooks& hooks() { return hooks_; }

    [[nodiscard]] PixelMap& pixelMap() { return *pixelMap_; }
    [[nodiscard]] Tracing& tracing() { return *tracing_; }
    [[nodiscard]] Measurement& measurement() { return *measurement_; }
    [[nodiscard]] SpotAnalysis& spots() { return *spots_; }
    [[nodiscard]] ImageOpenAnalysis& imageOpen() { return *imageOpen_; }

    // The document image the operations paint into (the view sets it first).
    [[nodiscard]] imaging::ImageHandle documentImage() const { return documentImage_; }
    void setDocumentImage(imaging::ImageHandle image) { documentImage_ = image; }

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
    UserPrompts& prompts_;
    AnalysisHooks& hooks_;
    imaging::ImageHandle documentImage_ = 0;
    int busyDepth_ = 0;
    std::unique_ptr<PixelMap> pixelMap_;
    std::unique_ptr<Tracing> tracing_;
    std::unique_ptr<Measurement> measurement_;
    std::unique_ptr<SpotAnalysis> spots_;
    std::unique_ptr<ImageOpenAnalysis> imageOpen_;
};

}  // namespace zelvora
