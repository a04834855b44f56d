#pragma once
// A 1280 x 1280 field of 120 traced and tagged nuclei, alternately in groups A and B
// (60 each), with spot offsets of 30: what the measurement and Statistic Summary
// benchmarks work on. A second engine on the same field runs the literal whole-map
// scans over each nucleus, for comparison.

#include "core/AnalysedView.h"
#include "core/AnalysisEngine.h"
#include "core/Measurement.h"
#include "core/PixelMap.h"
#include "core/SpotAnalysis.h"
#include "core/Tracing.h"
#include "core/ViewFields.h"
#include "core/WholeMapScans.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/SyntheticImage.h"

#include <cstdio>
#include <memory>

namespace zelvora::bench {

struct SelectedField {
    // program: the benchmark's name, for the messages of a field that failed to build.
    explicit SelectedField(const char* program)
        : state(AnalysisState::create()),
          engine(std::make_unique<AnalysisEngine>(*state, prompts)),
          wholeMapEngine(std::make_unique<AnalysisEngine>(*state, prompts, wholeMapParts()))
    {
        const test::NucleusField field = test::makeNucleusField(1280, 1280, 120, 2024);
        image = test::createImage(field.image);
        state->thresholdBlue = 60.0f;
        if (!engine->pixelMap().BuildPixelMap(context()))
            std::fprintf(stderr, "%s: the pixel map was not built\n", program);
        int n = 0;
        for (const QPoint& centre : field.centres) {
            int x = centre.x();
            const int groupCode = n++ % 2 == 0 ? kGroupA : kGroupB;
            engine->tracing().NearestEdgePixel(x, centre.y());
            state->selectGroup = state->selectMode = groupCode;
            engine->tracing().TraceNuclei(analysedView(), x, centre.y());
        }
        if (state->lastNucleiA + state->lastNucleiB + 2 != 120)
            std::fprintf(stderr, "%s: %d nuclei stored, not 120\n", program,
                         state->lastNucleiA + state->lastNucleiB + 2);
        state->thresholdGreen = 30.0f;
        state->thresholdRed = 30.0f;
    }
    ~SelectedField() { imaging::ImageDelete(image); }
    SelectedField(const SelectedField&) = delete;
    SelectedField& operator=(const SelectedField&) = delete;

    // The view the operations run for: the field's image and the view's fields.
    [[nodiscard]] ViewContext context() { return ViewContext{image, 0, viewFields, prompts}; }
    // The view once its map is built (a benchmark whose build failed stops here).
    [[nodiscard]] AnalysedView analysedView() { return AnalysedViewOf(*state, context()).value(); }

    // The engine whose scans over one nucleus visit its extent (what the program
    // does), or the one whose scans visit the whole map.
    [[nodiscard]] AnalysisEngine& scanning(bool extents) { return extents ? *engine : *wholeMapEngine; }

    std::unique_ptr<AnalysisState> state;
    test::ScriptedPrompts prompts;
    ViewFields viewFields;
    std::unique_ptr<AnalysisEngine> engine;
    std::unique_ptr<AnalysisEngine> wholeMapEngine;
    imaging::ImageHandle image = 0;

private:
    [[nodiscard]] static AnalysisEngine::Parts wholeMapParts()
    {
        AnalysisEngine::Parts parts;
        parts.scans = wholeMapScans();
        return parts;
    }
};

}  // namespace zelvora::bench
