// One refresh of the Statistic Summary on a 1280 x 1280 field of 120 traced nuclei (60
// a group): both spot checks, the statistics of all eleven methods and the grid texts.
// Argument 1: scans over each nucleus' extent (what the program does); 0: whole-map
// scans, for comparison.

#include "core/StatisticSummary.h"

#include "bench/SelectedField.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace zelvora;

using Field = bench::SelectedField;

Field& field()
{
    static Field f("bench_statistic");
    static const bool prepared = [] {
        // As after the first refresh: the checks measure, no dialog comes up.
        f.state->lastSelectionOk = 0;
        // The method with the most rows: the colocalization tables as well.
        f.state->currentMethod = Method::ColocalAreaView;
        return true;
    }();
    (void)prepared;
    return f;
}

void BM_StatisticRefresh(benchmark::State& bench)
{
    Field& f = field();
    AnalysisEngine& engine = f.scanning(bench.range(0) != 0);
    StatisticGrid grid;
    Method comboMethod = Method::Top5Bot20;
    for (auto _ : bench) {
        if (engine.statistics().Refresh(f.analysedView(), comboMethod, grid) != 1) {
            bench.SkipWithError("the refresh did not fill the grid");
            break;
        }
        benchmark::DoNotOptimize(grid);
    }
}
BENCHMARK(BM_StatisticRefresh)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
