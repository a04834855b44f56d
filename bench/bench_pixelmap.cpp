// The pixel-map build on a full-size field of nuclei. Every wheel step of the DNA
// threshold rebuilds the map and repaints the edges, so this is what the user waits
// on while tuning it.

#include "core/AnalysisState.h"
#include "core/PixelMap.h"
#include "platform/imaging/ImageLibrary.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/SyntheticImage.h"

#include <benchmark/benchmark.h>

namespace {

using namespace zelvora;

struct Field {
    Field()
        : pixels(test::makeNucleusField(kMapSize, kMapSize, 120, 2024).image),
          other(test::makeNucleusField(kMapSize, kMapSize, 120, 77).image),
          source(test::createImage(pixels)),
          otherSource(test::createImage(other)),
          display(test::createImage(pixels))
    {
    }
    ~Field()
    {
        imaging::ImageDelete(source);
        imaging::ImageDelete(otherSource);
        imaging::ImageDelete(display);
    }
    QImage pixels;
    QImage other;
    imaging::ImageHandle source;
    imaging::ImageHandle otherSource;
    imaging::ImageHandle display;
};

// Wheel steps: the threshold moves by one between builds of the same image.
void BM_BuildPixelMapThresholdStep(benchmark::State& run)
{
    Field field;
    auto state = AnalysisState::create();
    test::ScriptedPrompts prompts;
    PixelMap map(*state, prompts);
    PixelMap::ChannelHistogram histogram{};
    int step = 0;
    for (auto _ : run) {
        state->thresholdBlue = (step++ & 1) ? 61.0f : 60.0f;
        const bool built = map.BuildPixelMap(field.source, field.display, histogram);
        benchmark::DoNotOptimize(built);
        prompts.calls.clear();
    }
    run.counters["dnaBackground"] = state->dnaBackground;
}

// Image opens: every build follows one of another image, so every cell changes.
void BM_BuildPixelMapNewImage(benchmark::State& run)
{
    Field field;
    auto state = AnalysisState::create();
    test::ScriptedPrompts prompts;
    PixelMap map(*state, prompts);
    PixelMap::ChannelHistogram histogram{};
    state->thresholdBlue = 60.0f;
    int step = 0;
    for (auto _ : run) {
        const imaging::ImageHandle source = (step++ & 1) ? field.otherSource : field.source;
        const bool built = map.BuildPixelMap(source, field.display, histogram);
        benchmark::DoNotOptimize(built);
        prompts.calls.clear();
    }
}

}  // namespace

BENCHMARK(BM_BuildPixelMapThresholdStep)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BuildPixelMapNewImage)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
