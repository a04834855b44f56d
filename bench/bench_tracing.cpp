// Selecting and removing one nucleus on a 1280 x 1280 field of 120 nuclei, with the
// other 119 already selected (60 in group A, 59 in group B).

#include "core/AnalysedView.h"
#include "core/AnalysisEngine.h"
#include "core/AnalysisState.h"
#include "core/PixelMap.h"
#include "core/Tracing.h"
#include "core/ViewFields.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/SyntheticImage.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace zelvora;

class Field {
public:
    Field() : state(AnalysisState::create()), engine(*state, prompts)
    {
        const test::NucleusField field = test::makeNucleusField(1280, 1280, 120, 2024);
        centres = field.centres;
        image = test::createImage(field.image);
        if (!engine.pixelMap().BuildPixelMap(context()))
            return;
        for (std::size_t i = 0; i + 1 < centres.size(); ++i)
            select(static_cast<int>(i), i < 60 ? kGroupA : kGroupB);
    }
    ~Field() { imaging::ImageDelete(image); }

    // What the view does with a click on the centre of nucleus n.
    void select(int n, int groupCode)
    {
        int x = centres[n].x();
        const int y = centres[n].y();
        engine.tracing().NearestEdgePixel(x, y);
        state->selectGroup = state->selectMode = groupCode;
        engine.tracing().TraceNuclei(analysedView(), x, y);
    }
    void remove(int n, int groupCode)
    {
        const int index = state->cell(centres[n].x(), centres[n].y()).nucleiIndex;
        state->selectGroup = groupCode;
        state->selectMode = 1;
        engine.tracing().DeselectNuclei(analysedView(), groupCode, index);
    }
    // The view the clicks are made in: the field's image and the view's fields.
    [[nodiscard]] ViewContext context() { return ViewContext{image, 0, viewFields, prompts}; }
    // The view once its map is built (a benchmark whose build failed stops here).
    [[nodiscard]] AnalysedView analysedView() { return AnalysedViewOf(*state, context()).value(); }

    void quiet()
    {
        prompts.calls.clear();
        prompts.messages.clear();
    }

    std::unique_ptr<AnalysisState> state;
    test::ScriptedPrompts prompts;
    ViewFields viewFields;
    AnalysisEngine engine;
    imaging::ImageHandle image = 0;
    std::vector<QPoint> centres;
};

Field& field()
{
    static Field f;
    return f;
}

// Trace, store and measure the 120th nucleus (into group B); removed again untimed.
void BM_SelectNucleus(benchmark::State& st)
{
    Field& f = field();
    const int n = static_cast<int>(f.centres.size()) - 1;
    for (auto _ : st) {
        f.select(n, kGroupB);
        st.PauseTiming();
        if (f.state->lastNucleiB != 59)
            st.SkipWithError("the nucleus was not stored");
        f.remove(n, kGroupB);
        f.quiet();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_SelectNucleus)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

// Remove nucleus 0 of the full group A (the last record moves into its place);
// selected again untimed.
void BM_RemoveNucleus(benchmark::State& st)
{
    Field& f = field();
    for (auto _ : st) {
        f.remove(0, kGroupA);
        st.PauseTiming();
        if (f.state->lastNucleiA != 58)
            st.SkipWithError("the nucleus was not removed");
        f.select(0, kGroupA);
        f.quiet();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_RemoveNucleus)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
