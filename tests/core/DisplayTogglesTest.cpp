// The display toggles: the channel repaint of the document image by toggles and
// adjusting flags, the zoom mode, and the order in which the overlay toggles paint and
// restore the positive-spot outlines.

#include "core/DisplayToggles.h"
#include "core/SpotOutlines.h"
#include "tests/core/EngineFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelvora::test {
namespace {

using imaging::PixelValue;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

constexpr PixelValue kMarker{1, 2, 3};  // what the image shows before an operation

class DisplayTogglesTest : public EngineTest {
protected:
    DisplayTogglesTest()
    {
        makeMap(5, 1);
        state->mapImage = image;
        // Background, DNA, a group-A and a group-B pixel, an edge pixel; channel
        // values (red, green, blue) that tell the cells apart.
        cell(0, 0) = PixelInfo{10, 20, 30, kBackground, 0, -1};
        cell(1, 0) = PixelInfo{11, 21, 31, kDna, 0, -1};
        cell(2, 0) = PixelInfo{12, 22, 32, kGroupA, 0, 0};
        cell(3, 0) = PixelInfo{13, 23, 33, kGroupB, 0, 0};
        cell(4, 0) = PixelInfo{14, 24, 34, kDna, 1, -1};
        fillImage();
    }

    void fillImage()
    {
        for (int x = 0; x < state->imageWidth; ++x)
            imaging::PixelWrite(image, x, 0, kMarker);
    }

    [[nodiscard]] std::vector<PixelValue> row() const
    {
        std::vector<PixelValue> out;
        for (int x = 0; x < state->imageWidth; ++x)
            out.push_back(pixel(x, 0));
        return out;
    }

    DisplayToggles toggles{*engine};
    ViewFields& view = viewFields;
};

TEST_F(DisplayTogglesTest, RepaintShowsEachChannelWhileItsToggleOrItsAdjustmentIsOn)
{
    struct Case {
        const char* name;
        std::int32_t showRed, showGreen, showBlue;
        std::int32_t adjustingRed, adjustingGreen, adjustingBlue;
        // Background, DNA, group A, group B (blue, green, red); the edge keeps the marker.
        std::vector<PixelValue> expected;
    };
    const Case cases[] = {
        {"all on: blue only outside the nuclei", 1, 1, 1, 0, 0, 0,
         {{30, 20, 10}, {31, 21, 11}, {0, 22, 12}, {0, 23, 13}}},
        {"blue off", 1, 1, 0, 0, 0, 0, {{0, 20, 10}, {0, 21, 11}, {0, 22, 12}, {0, 23, 13}}},
        {"red off", 0, 1, 1, 0, 0, 0, {{30, 20, 0}, {31, 21, 0}, {0, 22, 0}, {0, 23, 0}}},
        {"green off", 1, 0, 1, 0, 0, 0, {{30, 0, 10}, {31, 0, 11}, {0, 0, 12}, {0, 0, 13}}},
        {"all off", 0, 0, 0, 0, 0, 0, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"red off while red is adjusted", 0, 1, 1, 1, 0, 0,
         {{30, 20, 10}, {31, 21, 11}, {0, 22, 12}, {0, 23, 13}}},
        {"green off while green is adjusted", 1, 0, 1, 0, 1, 0,
         {{30, 20, 10}, {31, 21, 11}, {0, 22, 12}, {0, 23, 13}}},
        {"blue off while blue is adjusted", 1, 1, 0, 0, 0, 1,
         {{30, 20, 10}, {31, 21, 11}, {0, 22, 12}, {0, 23, 13}}},
        {"green adjusted with every toggle off", 0, 0, 0, 0, 1, 0,
         {{0, 20, 0}, {0, 21, 0}, {0, 22, 0}, {0, 23, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fillImage();
        view.showRed = c.showRed;
        view.showGreen = c.showGreen;
        view.showBlue = c.showBlue;
        state->adjustingRed = c.adjustingRed;
        state->adjustingGreen = c.adjustingGreen;
        state->adjustingBlue = c.adjustingBlue;
        prompts.refreshCount = 0;
        toggles.RepaintChannels(analysedView());
        std::vector<PixelValue> expected = c.expected;
        expected.push_back(kMarker);
        EXPECT_THAT(row(), ElementsAreArray(expected));
        EXPECT_EQ(prompts.refreshCount, 1);
    }
}

TEST_F(DisplayTogglesTest, BlueOffAndOnAgainRestoresBlueOnlyOutsideTheSelectedNuclei)
{
    toggles.OnTurnOnBlue(context());
    EXPECT_EQ(view.showBlue, 0);
    EXPECT_THAT(row(), ElementsAre(PixelValue{0, 20, 10}, PixelValue{0, 21, 11}, PixelValue{0, 22, 12},
                                   PixelValue{0, 23, 13}, kMarker));
    toggles.OnTurnOnBlue(context());
    EXPECT_EQ(view.showBlue, 1);
    EXPECT_THAT(row(), ElementsAre(PixelValue{30, 20, 10}, PixelValue{31, 21, 11}, PixelValue{0, 22, 12},
                                   PixelValue{0, 23, 13}, kMarker));
    // Red and green flip the same way; the map keeps its values throughout.
    toggles.OnTurnOnRed(context());
    toggles.OnTurnOnGreen(context());
    EXPECT_EQ(view.showRed, 0);
    EXPECT_EQ(view.showGreen, 0);
    EXPECT_EQ(pixel(1, 0), (PixelValue{31, 0, 0}));
    EXPECT_EQ(cell(1, 0).red, 11);
    EXPECT_EQ(cell(1, 0).green, 21);
}

TEST_F(DisplayTogglesTest, TurnOnRedOffWhileRedIsAdjustedStillShowsRed)
{
    state->adjustingRed = 1;
    toggles.OnTurnOnRed(context());
    EXPECT_EQ(view.showRed, 0);
    EXPECT_EQ(pixel(0, 0), (PixelValue{30, 20, 10}));
    state->adjustingRed = 0;
    toggles.RepaintChannels(analysedView());
    EXPECT_EQ(pixel(0, 0), (PixelValue{30, 20, 0}));
}

TEST_F(DisplayTogglesTest, AMapOfAnotherImageIsNotPaintedIntoThisOne)
{
    state->mapImage = 0;
    toggles.OnTurnOnBlue(context());
    EXPECT_EQ(view.showBlue, 0);
    EXPECT_THAT(row(), ::testing::Each(kMarker));
    EXPECT_EQ(prompts.refreshCount, 0);
}

TEST_F(DisplayTogglesTest, ZoomFlipsTheViewsZoomMode)
{
    toggles.OnZoom(context());
    EXPECT_EQ(view.zoomMode, 1);
    toggles.OnZoom(context());
    EXPECT_EQ(view.zoomMode, 0);
    EXPECT_THAT(row(), ::testing::Each(kMarker));
}

TEST_F(DisplayTogglesTest, OverlayTogglesRestoreThenPaintTheOverlaysStillOnInOrder)
{
    // A group-A nucleus with a green positive pixel at (2, 2), a red one at (6, 2) and a
    // double positive one at (4, 1) on its top row: each outline has pixels no other
    // paints ((4, 0), outside the nucleus, only the double-positive one), so every
    // redraw shows which overlays the image holds then; all three paint (5, 1), which
    // shows the one painted last.
    imaging::ImageDelete(image);
    makeMap(9, 5);
    state->thresholdGreen = state->thresholdRed = 100.0f;
    addNucleus(kGroupA, QRect(1, 1, 7, 3), 0.0f, 0.0f, [](int x, int y, CellValues& v) {
        v.green = (x == 2 && y == 2) || (x == 4 && y == 1) ? 150 : 50;
        v.red = (x == 6 && y == 2) || (x == 4 && y == 1) ? 150 : 50;
        return true;
    });
    sharedOutline = QPoint(5, 1);
    watchOutlines();
    SpotOutlines& outlines = engine->spotOutlines();
    enum Command { Double, Green, Red };
    struct Case {
        Command command;
        std::int32_t showDoublePositive, tagGreenPositive, tagRedPositive;  // before
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {Double, 0, 1, 1, {"PaintDouble A", "PaintDouble B"}},
        {Double, 1, 0, 0, {"RestoreDouble A", "RestoreDouble B"}},
        {Double, 1, 1, 1,
         {"RestoreDouble A", "RestoreDouble B", "PaintGreen A", "PaintGreen B", "PaintRed A", "PaintRed B"}},
        {Green, 0, 0, 0, {"PaintGreen A", "PaintGreen B"}},
        {Green, 1, 0, 1,
         {"PaintGreen A", "PaintGreen B", "PaintRed A", "PaintRed B", "PaintDouble A", "PaintDouble B"}},
        {Green, 1, 1, 1,
         {"RestoreGreen A", "RestoreGreen B", "PaintRed A", "PaintRed B", "PaintDouble A", "PaintDouble B"}},
        {Red, 0, 0, 0, {"PaintRed A", "PaintRed B"}},
        {Red, 0, 1, 1, {"RestoreRed A", "RestoreRed B", "PaintGreen A", "PaintGreen B"}},
        {Red, 1, 0, 1, {"RestoreRed A", "RestoreRed B", "PaintDouble A", "PaintDouble B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "command " << c.command << " from " << c.showDoublePositive
                                          << c.tagGreenPositive << c.tagRedPositive);
        state->showDoublePositive = c.showDoublePositive;
        state->tagGreenPositive = c.tagGreenPositive;
        state->tagRedPositive = c.tagRedPositive;
        // The image shows the overlays that are on.
        for (int group = 0; group < 2; ++group) {
            outlines.RestoreDoublePositiveOutlines(analysedView(), group);
            outlines.RestoreGreenSpotOutlines(analysedView(), group);
            outlines.RestoreRedSpotOutlines(analysedView(), group);
        }
        for (int group = 0; group < 2; ++group) {
            if (c.showDoublePositive)
                outlines.PaintDoublePositiveOutlines(analysedView(), group);
            if (c.tagGreenPositive)
                outlines.PaintGreenSpotOutlines(analysedView(), group);
            if (c.tagRedPositive)
                outlines.PaintRedSpotOutlines(analysedView(), group);
        }
        const QString shownBefore = outlinesShown();
        prompts.calls.clear();
        std::int32_t* flipped = nullptr;
        switch (c.command) {
        case Double: toggles.OnShowDoublePositive(analysedView()); flipped = &state->showDoublePositive; break;
        case Green: toggles.OnTagGreenPositive(analysedView()); flipped = &state->tagGreenPositive; break;
        case Red: toggles.OnTagRedPositive(analysedView()); flipped = &state->tagRedPositive; break;
        }
        QStringList ops;
        for (const std::string& call : c.calls)
            ops << QString::fromStdString(call);
        EXPECT_EQ(prompts.calls, outlineCalls(ops, shownBefore));
        const std::int32_t before = c.command == Double  ? c.showDoublePositive
                                    : c.command == Green ? c.tagGreenPositive
                                                         : c.tagRedPositive;
        EXPECT_EQ(*flipped, before ? 0 : 1);
    }

    // A view of an image the map does not describe is no analysed view, which the
    // overlay toggles need: nothing is painted there and the flag stays.
    state->mapImage = 0;
    state->tagGreenPositive = 0;
    prompts.calls.clear();
    EXPECT_FALSE(AnalysedViewOf(*state, context()));
    EXPECT_THAT(prompts.calls, IsEmpty());
    EXPECT_EQ(state->tagGreenPositive, 0);
}

TEST_F(DisplayTogglesTest, TurningGreenOffPaintsTheRedOutlineBackWhereTheyMet)
{
    // One group-A nucleus with a green positive pixel at (3, 3) and a red one at
    // (5, 3): (4, 3) lies on both outlines. Base levels 100.4 and offsets 0.5 give
    // thresholds of 100.
    imaging::ImageDelete(image);
    makeMap(9, 7);
    state->mapImage = image;
    state->thresholdGreen = state->thresholdRed = 0.5f;
    addNucleus(kGroupA, QRect(1, 1, 7, 5), 100.4f, 100.4f, [](int x, int y, CellValues& v) {
        v.green = (x == 3 && y == 3) ? 150 : 50;
        v.red = (x == 5 && y == 3) ? 150 : 50;
        return true;
    });
    toggles.OnTagRedPositive(analysedView());
    toggles.OnTagGreenPositive(analysedView());
    const PixelValue redOutline = state->redSpotOutlineColor;
    const PixelValue greenOutline = state->greenSpotOutlineColor;
    EXPECT_EQ(pixel(4, 3), redOutline);  // the red repaint came after the green paint
    EXPECT_EQ(pixel(2, 3), greenOutline);

    toggles.OnTagGreenPositive(analysedView());
    const PixelValue own{0, 50, 50};
    EXPECT_EQ(pixel(2, 3), own);
    EXPECT_EQ(pixel(3, 2), own);
    EXPECT_EQ(pixel(4, 3), redOutline);
    EXPECT_EQ(pixel(6, 3), redOutline);
}

}  // namespace
}  // namespace zelvora::test
