// One wheel step of the DNA threshold as the user sees it: the old edges get their
// values back, the pixel map is built for the new threshold with its edge paint, and
// the view draws the image at the 125 % an image opens with. Each step must come
// well within a frame for the wheel to feel direct.

#include "core/AnalysisEngine.h"
#include "core/AnalysisState.h"
#include "core/PixelMap.h"
#include "core/ThresholdWorkflow.h"
#include "core/ViewFields.h"
#include "platform/imaging/ImageLibrary.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/SyntheticImage.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace zelvora;

// A 1280 x 1280 field of 120 nuclei just opened: its untouched copy, the image the
// view shows, and the map of the DNA threshold of the open.
struct OpenedField {
    OpenedField()
        : state(AnalysisState::create()),
          engine(std::make_unique<AnalysisEngine>(*state, prompts, prompts))
    {
        const QImage pixels = test::makeNucleusField(kMapSize, kMapSize, 120, 2024).image;
        source = test::createImage(pixels);
        display = test::createImage(pixels);
        state->thresholdBlue = 60.0f;
        built = engine->pixelMap().BuildPixelMap(context());
        // The view of a maximised window on a 1920 x 1200 screen, at 125 %.
        QRect client(0, 0, 1880, 1040);
        (void)imaging::DisplaySetZoom(display, 125, client);
        (void)imaging::DisplaySetDeviceRect(display, client);
        screen = QImage(client.size(), QImage::Format_RGB32);
        state->adjustingBlue = 1;
    }
    ~OpenedField()
    {
        imaging::ImageDelete(source);
        imaging::ImageDelete(display);
    }

    // The view the steps run for: it shows display, whose untouched copy is source.
    [[nodiscard]] ViewContext context() { return ViewContext{display, source, view}; }

    std::unique_ptr<AnalysisState> state;
    test::ScriptedPrompts prompts;
    ViewFields view;
    std::unique_ptr<AnalysisEngine> engine;
    imaging::ImageHandle source = 0;
    imaging::ImageHandle display = 0;
    QImage screen;
    bool built = false;
};

void BM_WheelStepEndToEnd(benchmark::State& run)
{
    OpenedField field;
    if (!field.built) {
        run.SkipWithError("the pixel map was not built");
        return;
    }
    ThresholdWorkflow& workflow = field.engine->thresholds();
    int step = 0;
    for (auto _ : run) {
        // Up and down by one notch in turn, so that every step moves the edges.
        workflow.OnMouseWheel(field.context(), (step++ & 1) == 0);
        QPainter painter(&field.screen);
        (void)imaging::DisplayDrawImage(field.display, painter);
        painter.end();
        benchmark::DoNotOptimize(field.screen.constBits());
        field.prompts.calls.clear();
    }
    run.counters["thresholdBlue"] = field.state->thresholdBlue;
}

// The analysis' share of a step: the edge repaint with its pixel-map build, no draw.
void BM_WheelStepRepaintEdges(benchmark::State& run)
{
    OpenedField field;
    if (!field.built) {
        run.SkipWithError("the pixel map was not built");
        return;
    }
    ThresholdWorkflow& workflow = field.engine->thresholds();
    int step = 0;
    for (auto _ : run) {
        workflow.OnMouseWheel(field.context(), (step++ & 1) == 0);
        field.prompts.calls.clear();
    }
}

}  // namespace

BENCHMARK(BM_WheelStepEndToEnd)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_WheelStepRepaintEdges)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    // QPainter on a QImage needs the GUI application (the offscreen platform will do).
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
