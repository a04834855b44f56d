// The positive-spot outline overlays on a 1280 x 1280 field of 120 traced nuclei
// (60 a group): what one toggle of all three overlays costs. Argument 1: scans over
// each nucleus' extent (what the program does); 0: whole-map scans, for comparison.

#include "core/SpotOutlines.h"
#include "bench/SelectedField.h"

#include <benchmark/benchmark.h>

namespace {

using namespace zelvora;

using Field = bench::SelectedField;

Field& field()
{
    static Field f("bench_overlays");
    return f;
}

// Paint and restore the green, red and double-positive outlines of both groups.
void BM_SpotOutlineOverlays(benchmark::State& bench)
{
    Field& f = field();
    SpotOutlines& outlines = f.scanning(bench.range(0) != 0).spotOutlines();
    for (auto _ : bench) {
        for (const int group : {0, 1}) {
            outlines.PaintGreenSpotOutlines(f.analysedView(), group);
            outlines.PaintRedSpotOutlines(f.analysedView(), group);
            outlines.PaintDoublePositiveOutlines(f.analysedView(), group);
        }
        for (const int group : {0, 1}) {
            outlines.RestoreDoublePositiveOutlines(f.analysedView(), group);
            outlines.RestoreRedSpotOutlines(f.analysedView(), group);
            outlines.RestoreGreenSpotOutlines(f.analysedView(), group);
        }
    }
}
BENCHMARK(BM_SpotOutlineOverlays)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
