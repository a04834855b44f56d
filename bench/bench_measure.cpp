// Measurement and spot checks on a 1280 x 1280 field of 120 traced nuclei (60 a
// group). Argument 1: scans over each nucleus' extent (what the program does);
// 0: whole-map scans, for comparison.

#include "analysis/core/AnalysisEngine.h"
#include "analysis/core/Measurement.h"
#include "analysis/core/PixelMap.h"
#include "analysis/core/SpotAnalysis.h"
#include "analysis/core/Tracing.h"
#include "tests/support/RecordingHooks.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/SyntheticImage.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using namespace zelvora;

struct Field {
    Field()
        : state(AnalysisState::create()),
          hooks(state.get()),
          engine(std::make_unique<AnalysisEngine>(*state, prompts))
    {
        hooks.attach(*engine);
        const test::NucleusField field = test::makeNucleusField(1280, 1280, 120, 2024);
        image = test::createImage(field.image);
        state->imageHandle = image;
        engine->setDocumentImage(image);
        state->thresholdBlue = 60.0f;
        PixelMap::ChannelHistogram histogram{};
        if (!engine->pixelMap().BuildPixelMap(image, image, histogram))
            std::fprintf(stderr, "bench_measure: the pixel map was not built\n");
        int n = 0;
        for (const QPoint& centre : field.centres) {
            int x = centre.x();
            const int groupCode = n++ % 2 == 0 ? kGroupA : kGroupB;
            engine->tracing().NearestEdgePixel(x, centre.y());
            state->selectGroup = state->selectMode = groupCode;
            engine->tracing().TraceNuclei(x, centre.y());
        }
        if (state->lastNucleiA + state->lastNucleiB + 2 != 120)
            std::fprintf(stderr, "bench_measure: %d nuclei stored, not 120\n",
                         state->lastNucleiA + state->lastNucleiB + 2);
        state->thresholdGreen = 30.0f;
        state->thresholdRed = 30.0f;
    }
    ~Field() { imaging::ImageDelete(image); }

    void scanExtents(bool on)
    {
        engine->measurement().setWholeMapScans(!on);
        engine->spots().setWholeMapScans(!on);
    }

    std::unique_ptr<AnalysisState> state;
    test::ScriptedPrompts prompts;
    test::RecordingHooks hooks;
    std::unique_ptr<AnalysisEngine> engine;
    imaging::ImageHandle image = 0;
};

Field& field()
{
    static Field f;
    return f;
}

// Both spot checks over all 120 nuclei, as every Statistic Summary refresh runs them.
void BM_SpotChecks(benchmark::State& bench)
{
    Field& f = field();
    f.scanExtents(bench.range(0) != 0);
    for (auto _ : bench) {
        f.prompts.redChoices = {UserPrompts::SpotCheckChoice::AcceptAsIs};
        f.prompts.greenChoices = {UserPrompts::SpotCheckChoice::LowerByHand};
        benchmark::DoNotOptimize(f.engine->spots().CheckRedSpots());
        benchmark::DoNotOptimize(f.engine->spots().CheckGreenSpots());
    }
    f.scanExtents(true);
}
BENCHMARK(BM_SpotChecks)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The measurement of one stored nucleus: fill, histograms, DNA values, levels and
// the Top-Bottom methods (measured again in place, which gives the same record).
void BM_MeasureOneNucleus(benchmark::State& bench)
{
    Field& f = field();
    f.scanExtents(bench.range(0) != 0);
    AnalysisState& s = *f.state;
    for (auto _ : bench) {
        bench.PauseTiming();  // what storing hands over, not part of the measurement
        s.selectGroup = s.selectMode = kGroupB;
        s.currentNuclei = s.nucleiB[s.lastNucleiB];
        bench.ResumeTiming();
        benchmark::DoNotOptimize(f.engine->measurement().AnalyseNuclei());
    }
    f.scanExtents(true);
}
BENCHMARK(BM_MeasureOneNucleus)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
