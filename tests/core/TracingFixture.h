#pragma once
// A headless analysis on a small image made in code: the shared state, scripted
// prompts, recording hooks, an engine and the pixel map built from the image. click()
// does what the view does with a mouse-button release on the image.

#include "analysis/core/AnalysisEngine.h"
#include "analysis/core/AnalysisState.h"
#include "analysis/core/NucleusSelection.h"
#include "analysis/core/PixelMap.h"
#include "analysis/core/Tracing.h"
#include "tests/support/RecordingHooks.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/SyntheticImage.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstring>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace zelvora::test {

inline constexpr int kNucleusDna = 200;
inline constexpr int kNucleusTelomere = 90;
inline constexpr int kNucleusCentromere = 70;
inline constexpr int kBackgroundDna = 10;

using Cell = std::pair<int, int>;
using CellSet = std::set<Cell>;

// An image from rows of text: '#' a nucleus pixel, anything else background.
inline SyntheticImage imageFromArt(const std::vector<const char*>& rows)
{
    const int height = static_cast<int>(rows.size());
    const int width = static_cast<int>(std::strlen(rows[0]));
    SyntheticImage image(width, height);
    image.background(kBackgroundDna, 5, 5);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (rows[y][x] == '#')
                image.pixel(x, y, kNucleusDna, kNucleusTelomere, kNucleusCentromere);
    return image;
}

// A canvas of background on which nuclei get the probe values above.
inline SyntheticImage canvas(int width, int height)
{
    SyntheticImage image(width, height);
    image.background(kNucleusDna, kNucleusTelomere, kNucleusCentromere);
    image.rect(QRect(0, 0, width, height), kBackgroundDna);
    return image;
}

class AnalysisFixture {
public:
    AnalysisFixture() : state(AnalysisState::create()), hooks(state.get())
    {
        engine = std::make_unique<AnalysisEngine>(*state, prompts, hooks.parts());
    }
    ~AnalysisFixture()
    {
        if (image != 0)
            imaging::ImageDelete(image);
    }
    AnalysisFixture(const AnalysisFixture&) = delete;
    AnalysisFixture& operator=(const AnalysisFixture&) = delete;

    // Makes the engine anew with these parts (a test watching other calls).
    void rebuildEngine(const AnalysisEngine::Parts& parts)
    {
        engine = std::make_unique<AnalysisEngine>(*state, prompts, parts);
    }

    // Loads the pixels and builds the pixel map from them.
    void load(const QImage& pixels)
    {
        if (image != 0)
            imaging::ImageDelete(image);
        image = createImage(pixels);
        ASSERT_NE(image, 0);
        state->imageHandle = image;
        ASSERT_TRUE(engine->pixelMap().BuildPixelMap(context()));
        prompts.calls.clear();
        prompts.refreshCount = 0;
    }

    [[nodiscard]] Tracing& tracing() { return engine->tracing(); }
    // The view the operations run for: the image and the hooks' view fields.
    [[nodiscard]] ViewContext context() { return ViewContext{image, 0, hooks.view}; }

    // A mouse-button release on image pixel (x, y): the left button works on group A,
    // the right one on group B.
    void click(int x, int y, int groupCode)
    {
        engine->selection().SelectOrRemoveNuclei(context(), x, y, static_cast<std::int16_t>(groupCode));
    }

    // Every edge cell of the map within area.
    [[nodiscard]] CellSet edgeCells(const QRect& area) const
    {
        CellSet cells;
        for (int x = area.left(); x <= area.right(); ++x)
            for (int y = area.top(); y <= area.bottom(); ++y)
                if (state->inside(x, y) && state->cell(x, y).isEdge)
                    cells.insert({x, y});
        return cells;
    }

    [[nodiscard]] imaging::PixelValue pixelAt(int x, int y) const
    {
        imaging::PixelValue v{};
        EXPECT_EQ(imaging::PixelRead(image, x, y, v), 0);
        return v;
    }

    std::unique_ptr<AnalysisState> state;
    ScriptedPrompts prompts;
    RecordingHooks hooks;
    std::unique_ptr<AnalysisEngine> engine;
    imaging::ImageHandle image = 0;
};

// The cells of an outline, and the runs in recording order as (row, first column).
inline CellSet outlineCells(const NucleiRecord& record)
{
    CellSet cells;
    for (int b = 0; b <= record.lastBlock && b < kMaxBlocks; ++b)
        for (int i = 0; i <= record.blocks[b].lastX && i < kMaxBlockX; ++i)
            cells.insert({record.blocks[b].x[i], record.blocks[b].y});
    return cells;
}

inline std::vector<Cell> outlineRuns(const NucleiRecord& record)
{
    std::vector<Cell> runs;
    for (int b = 0; b <= record.lastBlock && b < kMaxBlocks; ++b)
        runs.push_back({record.blocks[b].y, record.blocks[b].x[0]});
    return runs;
}

}  // namespace zelvora::test
