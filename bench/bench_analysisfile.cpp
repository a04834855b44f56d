// Writing and reading analysis files: a typical one (120 nuclei of 100 rows, an
// outline crossing each row twice) and the largest one the tables allow (120 nuclei
// of 3072 rows of 256 positions, about 190 MB). Reading includes the check of the
// whole file and its copy into the shared state, as an open does it.

#include "analysis/core/AnalysisFile.h"
#include "analysis/core/AnalysisState.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace zelvora;

std::unique_ptr<AnalysisState> makeAnalysis(int rows, int positions)
{
    auto state = AnalysisState::create();
    state->thresholdBlue = 61.0f;
    state->thresholdGreen = 12.0f;
    state->thresholdRed = 15.0f;
    state->lastNucleiA = kMaxNuclei - 1;
    state->lastNucleiB = kMaxNuclei - 1;
    for (NucleiRecord* group : {state->nucleiA, state->nucleiB}) {
        for (int i = 0; i < kMaxNuclei; ++i) {
            NucleiRecord& record = group[i];
            record.loopStart = {i * 20, i * 20};
            record.lastBlock = static_cast<std::int16_t>(rows - 1);
            for (int j = 0; j < rows; ++j) {
                OutlineBlock& block = record.blocks[j];
                block.y = static_cast<std::int16_t>(j % kMapSize);
                block.lastX = static_cast<std::int16_t>(positions - 1);
                for (int k = 0; k < positions; ++k)
                    block.x[k] = static_cast<std::int16_t>((i * 20 + k * 4) % kMapSize);
            }
        }
    }
    return state;
}

void BM_WriteAnalysisFile(benchmark::State& run)
{
    const auto analysis = makeAnalysis(static_cast<int>(run.range(0)), static_cast<int>(run.range(1)));
    const QByteArray path("/data/microscope/cells 2024-03-01.tif");
    std::int64_t bytes = 0;
    for (auto _ : run) {
        const std::optional<QByteArray> file = WriteAnalysisFile(*analysis, path);
        bytes = file ? file->size() : 0;
        benchmark::DoNotOptimize(file);
    }
    run.SetBytesProcessed(run.iterations() * bytes);
}

void BM_ReadAnalysisFile(benchmark::State& run)
{
    const auto analysis = makeAnalysis(static_cast<int>(run.range(0)), static_cast<int>(run.range(1)));
    const QByteArray file = WriteAnalysisFile(*analysis, "/data/microscope/cells 2024-03-01.tif").value();
    auto target = AnalysisState::create();
    for (auto _ : run) {
        const std::optional<AnalysisFile> read = ReadAnalysisFile(file);
        if (!read) {
            run.SkipWithError("the file was refused");
            break;
        }
        read->ApplyTo(*target);
        benchmark::ClobberMemory();
    }
    run.SetBytesProcessed(run.iterations() * file.size());
}

}  // namespace

BENCHMARK(BM_WriteAnalysisFile)->Args({100, 2})->Args({kMaxBlocks, kMaxBlockX})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAnalysisFile)->Args({100, 2})->Args({kMaxBlocks, kMaxBlockX})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
