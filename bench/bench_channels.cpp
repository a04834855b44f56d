// The channel toggles on a 1280 x 1280 field of 120 traced nuclei: what one repaint
// of the document image from the pixel map costs.

#include "core/DisplayToggles.h"
#include "bench/SelectedField.h"

#include <benchmark/benchmark.h>

namespace {

using namespace zelvora;

void BM_RepaintChannels(benchmark::State& bench)
{
    static bench::SelectedField field("bench_channels");
    DisplayToggles toggles(*field.engine);
    for (auto _ : bench)
        toggles.OnTurnOnBlue(field.context());
}
BENCHMARK(BM_RepaintChannels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
