// Measurement and spot checks on a 1280 x 1280 field of 120 traced nuclei (60 a
// group). Argument 1: scans over each nucleus' extent (what the program does);
// 0: whole-map scans, for comparison.

#include "core/Measurement.h"
#include "core/SpotAnalysis.h"
#include "bench/SelectedField.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace zelvora;


using Field = bench::SelectedField;

Field& field()
{
    static Field f("bench_measure");
    return f;
}

// Both spot checks over all 120 nuclei, as every Statistic Summary refresh runs them.
void BM_SpotChecks(benchmark::State& bench)
{
    Field& f = field();
    AnalysisEngine& engine = f.scanning(bench.range(0) != 0);
    for (auto _ : bench) {
        f.prompts.redChoices = {UserPrompts::SpotCheckChoice::AcceptAsIs};
        f.prompts.greenChoices = {UserPrompts::SpotCheckChoice::LowerByHand};
        benchmark::DoNotOptimize(engine.spots().CheckRedSpots(f.analysedView()));
        benchmark::DoNotOptimize(engine.spots().CheckGreenSpots(f.analysedView()));
    }
}
BENCHMARK(BM_SpotChecks)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The measurement of one stored nucleus: fill, histograms, DNA values, levels and
// the Top-Bottom methods (measured again in place, which gives the same record).
void BM_MeasureOneNucleus(benchmark::State& bench)
{
    Field& f = field();
    AnalysisEngine& engine = f.scanning(bench.range(0) != 0);
    AnalysisState& s = *f.state;
    for (auto _ : bench) {
        bench.PauseTiming();  // what storing hands over, not part of the measurement
        s.selectGroup = s.selectMode = kGroupB;
        s.currentNuclei = s.nucleiB[s.lastNucleiB];
        bench.ResumeTiming();
        benchmark::DoNotOptimize(engine.measurement().AnalyseNuclei(f.analysedView()));
    }
}
BENCHMARK(BM_MeasureOneNucleus)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
