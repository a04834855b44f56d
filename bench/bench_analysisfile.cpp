// Writing and reading analysis files: a typical one (120 nuclei of 100 rows, an
// outline crossing each row twice) and the largest one the tables allow (120 nuclei
// of 3072 rows of 256 positions, about 190 MB). Reading includes the check of the
// whole file and its copy into the shared state, as an open does it.
//
// BM_OpenAnalysisFile: everything an open of a 120-nucleus analysis file does after
// the image is decoded, on a 1280 x 1280 field: read the file, build the pixel map
// of a newly loaded image, replay every nucleus and run both spot checks. The
// counter replay_ms is the part after the pixel map.

#include "core/AnalysisEngine.h"
#include "core/AnalysisFile.h"
#include "core/AnalysisState.h"
#include "core/ImageOpenAnalysis.h"
#include "core/PixelMap.h"
#include "core/Tracing.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/SyntheticImage.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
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

// A field of 120 nuclei selected into both groups, saved as an analysis file.
struct SavedField {
    SavedField() : state(AnalysisState::create()), engine(*state, prompts, prompts)
    {
        const test::NucleusField field = test::makeNucleusField(1280, 1280, 120, 2024);
        source = test::createImage(field.image);
        (void)imaging::ImageCopy(source, sourceCopy);
        (void)imaging::ImageCopy(source, display);
        state->imageHandle = display;
        state->thresholdBlue = 60.0f;
        (void)engine.pixelMap().BuildPixelMap(ViewContext{display, source, view});
        int n = 0;
        for (const QPoint& centre : field.centres) {
            int x = centre.x();
            const int groupCode = n++ % 2 == 0 ? kGroupA : kGroupB;
            engine.tracing().NearestEdgePixel(x, centre.y());
            state->selectGroup = state->selectMode = groupCode;
            engine.tracing().TraceNuclei(ViewContext{display, source, view}, x, centre.y());
        }
        state->thresholdGreen = 30.0f;
        state->thresholdRed = 30.0f;
        file = WriteAnalysisFile(*state, "/data/microscope/field.tif").value_or(QByteArray());
        stored = state->lastNucleiA + state->lastNucleiB + 2;
    }
    ~SavedField()
    {
        imaging::ImageDelete(source);
        imaging::ImageDelete(sourceCopy);
        imaging::ImageDelete(display);
    }

    std::unique_ptr<AnalysisState> state;
    test::ScriptedPrompts prompts;
    AnalysisEngine engine;
    ViewFields view;  // the fields of the view showing display
    imaging::ImageHandle source = 0;
    imaging::ImageHandle sourceCopy = 0;
    imaging::ImageHandle display = 0;
    QByteArray file;
    int stored = 0;
};

void BM_OpenAnalysisFile(benchmark::State& run)
{
    SavedField field;
    if (field.stored != 120 || field.file.isEmpty()) {
        run.SkipWithError("the field was not saved with 120 nuclei");
        return;
    }
    AnalysisState& state = *field.state;
    PixelMap::ChannelHistogram histogram{};
    double replaySeconds = 0;
    int step = 0;
    for (auto _ : run) {
        const std::optional<AnalysisFile> read = ReadAnalysisFile(field.file);
        if (!read) {
            run.SkipWithError("the file was refused");
            break;
        }
        read->ApplyTo(state);
        state.analysisLoaded = 1;
        // Alternate two copies of the pixels, so every build meets a new image.
        const imaging::ImageHandle source = (step++ & 1) ? field.sourceCopy : field.source;
        (void)field.engine.pixelMap().BuildPixelMap(source, field.display, histogram);
        const auto replayStart = std::chrono::steady_clock::now();
        field.engine.imageOpen().ReplayAnalysis(ViewContext{field.display, source, field.view});
        replaySeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - replayStart).count();
        if (state.lastNucleiA + state.lastNucleiB + 2 != 120) {
            run.SkipWithError("the replay did not store every nucleus");
            break;
        }
        field.prompts.calls.clear();
        field.prompts.messages.clear();
    }
    run.counters["replay_ms"] = benchmark::Counter(replaySeconds * 1000.0 / static_cast<double>(run.iterations()));
}

}  // namespace

BENCHMARK(BM_OpenAnalysisFile)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_WriteAnalysisFile)->Args({100, 2})->Args({kMaxBlocks, kMaxBlockX})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAnalysisFile)->Args({100, 2})->Args({kMaxBlocks, kMaxBlockX})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
