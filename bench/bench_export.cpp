// Write Data to Excel on a 1280 x 1280 field of 120 traced nuclei (60 a group):
// composing the summary and the raw-histogram texts and appending both to files.

#include "core/StatisticSummary.h"
#include "core/TextExport.h"

#include "bench/SelectedField.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace zelvora;

using Field = bench::SelectedField;

Field& field()
{
    static Field f("bench_export");
    static const bool prepared = [] {
        // The statistics the export writes: one refresh, as the export runs first.
        f.state->lastSelectionOk = 0;
        StatisticGrid grid;
        Method comboMethod = Method::Top5Bot20;
        if (f.engine->statistics().Refresh(f.analysedView(), comboMethod, grid) != 1)
            std::fprintf(stderr, "bench_export: the statistics were not computed\n");
        return true;
    }();
    (void)prepared;
    return f;
}

void BM_Export(benchmark::State& bench)
{
    Field& f = field();
    QTemporaryDir folder;
    const QString summary = QStringLiteral("results.xls");
    const TextExport text(*f.state, f.prompts,
                          {QDateTime::currentDateTime(), QStringLiteral("/data/field/cells 120.tif"),
                           QStringLiteral("/usr/bin/zelvora")});
    for (auto _ : bench) {
        if (!text.WriteSummaryFile(folder.path(), summary) || !text.WriteRawFile(folder.path(), summary)) {
            bench.SkipWithError("the export files were not written");
            break;
        }
        bench.PauseTiming();
        // Each round writes new files rather than growing the same ones.
        QFile::remove(folder.filePath(summary));
        QFile::remove(folder.filePath(RawFileName(summary)));
        bench.ResumeTiming();
    }
}
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
