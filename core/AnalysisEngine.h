#pragma once
// The analysis operations, grouped by what they work on, over the one shared state.
// An operation that acts for a view takes that view's context (its document image,
// the analysis copy of its pixels and its fields) as an argument; the engine keeps no
// view between calls; what an operation tells the windows goes to the notifications
// of the view it runs for. The operations put every question to the user prompts.
// Only the operations write the state: everyone else is handed it read-only.

#include "core/AnalysisNotifications.h"
#include "core/AnalysisState.h"
#include "core/NucleusScan.h"
#include "core/UserPrompts.h"
#include "core/ViewContext.h"

#include <memory>

namespace zelvora {

class DisplayToggles;
class PixelMap;
class ProbeColors;
class Tracing;
class Measurement;
class SpotAnalysis;
class ImageOpenAnalysis;
class NucleusSelection;
class NucleusTags;
class SpotOutlines;
class ThresholdWorkflow;
class StatisticSummary;
class WaitingExport;

class AnalysisEngine {
public:
    // What the engine is given at construction besides its prompts.
    struct Parts {
        // The scans over one nucleus that the measurement, the spot checks, the spot
        // outlines and the removal run: the program's own unless a differential test
        // gives the literal ones it compares them with.
        NucleusScans scans;
    };

    // The program's engine, over a state of its own.
    explicit AnalysisEngine(UserPrompts& prompts, const Parts& parts = {});
    // An engine over a state the caller owns (tests and benchmarks set one up, and
    // compare two engines over one).
    AnalysisEngine(AnalysisState& state, UserPrompts& prompts, const Parts& parts = {});
    ~AnalysisEngine();
    AnalysisEngine(const AnalysisEngine&) = delete;
    AnalysisEngine& operator=(const AnalysisEngine&) = delete;

    [[nodiscard]] const AnalysisState& state() const { return state_; }
    [[nodiscard]] UserPrompts& prompts() { return prompts_; }
    [[nodiscard]] const NucleusScans& scans() const { return scans_; }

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
    [[nodiscard]] ProbeColors& probeColors() { return *probeColors_; }
    [[nodiscard]] WaitingExport& waitingExport() { return *waitingExport_; }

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
    // The classes of the operations, and nothing else, write the state.
    friend class DisplayToggles;
    friend class ImageOpenAnalysis;
    friend class Measurement;
    friend class NucleusSelection;
    friend class NucleusTags;
    friend class ProbeColors;
    friend class SpotAnalysis;
    friend class SpotOutlines;
    friend class StatisticSummary;
    friend class ThresholdWorkflow;
    friend class Tracing;
    friend class WaitingExport;
    // Tests set up states that only the engine writes in the program (an analysis
    // waiting for its replay, groups, flags). Defined in the test fixtures alone, which
    // the program does not link.
    friend AnalysisState& WritableStateForTests(AnalysisEngine& engine);

    AnalysisEngine(std::unique_ptr<AnalysisState> owned, AnalysisState* state, UserPrompts& prompts,
                   const Parts& parts);
    [[nodiscard]] AnalysisState& writableState() { return state_; }

    std::unique_ptr<AnalysisState> ownState_;  // the program's engine keeps its state here
    AnalysisState& state_;
    UserPrompts& prompts_;
    const NucleusScans scans_;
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
    std::unique_ptr<ProbeColors> probeColors_;
    std::unique_ptr<WaitingExport> waitingExport_;
};

}  // namespace zelvora
