// The rules written once for every layer, and the threshold workflow: the steps and
// their clamps, the wheel and key dispatch, the edge repaint, the DNA threshold step,
// the commits, Set Spot Thresholds and the statistics refresh that ends the workflow.

#include "core/AnalysisEngine.h"
#include "core/AnalysisRules.h"
#include "core/PixelMap.h"
#include "core/SpotOutlines.h"
#include "core/StatisticSummary.h"
#include "core/ThresholdWorkflow.h"
#include "tests/core/EngineFixture.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/SyntheticImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace zelvora::test {
namespace {

TEST(AnalysisRules, APixelIsDnaFromTheThresholdUpComparedAsAFloat)
{
    struct Case {
        int value;
        float threshold;
        bool dna;
    };
    const Case cases[] = {
        {50, 50.0f, true},  {49, 50.0f, false}, {50, 49.5f, true}, {49, 49.5f, false},
        {0, 0.0f, true},    {255, 255.0f, true}, {255, 255.5f, false},
        // A threshold that is no number takes no pixel.
        {255, std::numeric_limits<float>::quiet_NaN(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " against " << c.threshold);
        EXPECT_EQ(IsDna(c.value, c.threshold), c.dna);
    }
}

TEST(AnalysisRules, FileOpenIsOfferedUntilAnImageOpenBegins)
{
    auto state = AnalysisState::create();
    EXPECT_TRUE(FileOpenOffered(*state));
    state->imageOpened = 1;
    EXPECT_FALSE(FileOpenOffered(*state));
    state->imageOpened = -1;
    EXPECT_TRUE(FileOpenOffered(*state));
}

class CommitLog : public ThresholdWorkflow {
public:
    explicit CommitLog(AnalysisEngine& engine) : ThresholdWorkflow(engine) {}
    std::vector<std::string> steps;
    void CommitBlueThreshold(const AnalysedView&) override { steps.push_back("blue"); }
    void CommitGreenThreshold(const AnalysedView&) override { steps.push_back("green"); }
    void CommitRedThreshold(const AnalysedView&) override { steps.push_back("red"); }
};

TEST(ThresholdWorkflow, ACommitTakesTheDnaThresholdBeforeGreenBeforeRed)
{
    struct Case {
        bool blue, green, red;
        const char* committed;  // nullptr: nothing is being adjusted
    };
    const Case cases[] = {
        {false, false, false, nullptr}, {true, false, false, "blue"}, {false, true, false, "green"},
        {false, false, true, "red"},    {true, true, false, "blue"},  {true, false, true, "blue"},
        {false, true, true, "green"},   {true, true, true, "blue"},
    };
    QImage pixels(4, 4, QImage::Format_BGR888);
    pixels.fill(Qt::black);
    const imaging::ImageHandle image = createImage(pixels);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.blue << c.green << c.red);
        auto state = AnalysisState::create();
        ScriptedPrompts prompts;
        CommitLog* logged = nullptr;
        AnalysisEngine::Parts parts;
        parts.thresholds = [&logged](AnalysisEngine& made) {
            auto owned = std::make_unique<CommitLog>(made);
            logged = owned.get();
            return owned;
        };
        AnalysisEngine engine(*state, prompts, parts);
        CommitLog& log = *logged;
        ViewFields fields;
        const ViewContext view{image, 0, fields, prompts};
        state->mapImage = image;
        state->adjustingBlue = c.blue;
        state->adjustingGreen = c.green;
        state->adjustingRed = c.red;
        EXPECT_EQ(engine.thresholds().OnCommitThreshold(AnalysedOrThrow(*state, view)), c.committed != nullptr);
        if (c.committed == nullptr) {
            EXPECT_TRUE(log.steps.empty());
        } else {
            EXPECT_EQ(log.steps, std::vector<std::string>{c.committed});
        }
        // A window showing another image commits nothing: it is no analysed view, which
        // the commit needs.
        log.steps.clear();
        state->mapImage = 0;
        EXPECT_FALSE(AnalysedViewOf(*state, view));
        EXPECT_TRUE(log.steps.empty());
    }
    imaging::ImageDelete(image);
}

TEST(ThresholdWorkflow, AStepClampsAtTheEndsAndKeepsAFraction)
{
    struct Case {
        float value;
        bool up;
        float step;
        float expected;
    };
    const Case cases[] = {
        {250.0f, true, 10.0f, 255.0f}, {255.0f, true, 1.0f, 255.0f}, {245.0f, true, 10.0f, 255.0f},
        {254.5f, true, 1.0f, 255.0f},  {7.0f, false, 10.0f, 0.0f},   {10.0f, false, 10.0f, 0.0f},
        {0.5f, false, 1.0f, 0.0f},     {37.5f, true, 1.0f, 38.5f},   {38.5f, true, 10.0f, 48.5f},
        {48.5f, false, 1.0f, 47.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << (c.up ? " + " : " - ") << c.step);
        const float result =
            c.up ? ThresholdWorkflow::Raised(c.value, c.step) : ThresholdWorkflow::Lowered(c.value, c.step);
        EXPECT_EQ(result, c.expected);
    }
}

// Records the spot-outline operations into the prompts' call list, so that one list
// shows them in order with the dialogs; a show or hide carries the offset of that
// moment.
class LoggedOutlines : public SpotOutlines {
public:
    LoggedOutlines(AnalysisEngine& engine, ScriptedPrompts& prompts) : SpotOutlines(engine), prompts_(prompts) {}
    void ShowGreenSpotOutlines(const AnalysedView&) override { note("ShowGreen", engine().state().thresholdGreen); }
    void HideGreenSpotOutlines(const AnalysedView&) override { note("HideGreen", engine().state().thresholdGreen); }
    void ShowRedSpotOutlines(const AnalysedView&) override { note("ShowRed", engine().state().thresholdRed); }
    void HideRedSpotOutlines(const AnalysedView&) override { note("HideRed", engine().state().thresholdRed); }
    void PaintGreenSpotOutlines(const AnalysedView&, int, const NucleiRecord*, int groupCode) override
    {
        group("PaintGreen", groupCode);
    }
    void RestoreGreenSpotOutlines(const AnalysedView&, int, const NucleiRecord*, int groupCode) override
    {
        group("RestoreGreen", groupCode);
    }
    void PaintRedSpotOutlines(const AnalysedView&, int, const NucleiRecord*, int groupCode) override
    {
        group("PaintRed", groupCode);
    }
    void RestoreRedSpotOutlines(const AnalysedView&, int, const NucleiRecord*, int groupCode) override
    {
        group("RestoreRed", groupCode);
    }
    void PaintDoublePositiveOutlines(const AnalysedView&, int, const NucleiRecord*, int groupCode) override
    {
        group("PaintDouble", groupCode);
    }
    void RestoreDoublePositiveOutlines(const AnalysedView&, int, const NucleiRecord*, int groupCode) override
    {
        group("RestoreDouble", groupCode);
    }

private:
    void note(const char* what, float offset) { prompts_.calls << QStringLiteral("%1 %2").arg(what).arg(offset); }
    void group(const char* what, int groupCode)
    {
        prompts_.calls << QStringLiteral("%1 %2").arg(what).arg(groupCode == kGroupA ? "A" : "B");
    }
    ScriptedPrompts& prompts_;
};

// The real workflow on a small map with one group-A nucleus whose green and red spot
// (one pixel of 120 on base levels 0) the default offsets of 50 find.
class Workflow : public EngineTest {
protected:
    Workflow()
    {
        // The real workflow, with the spot outlines noted among the dialogs.
        AnalysisEngine::Parts parts = hooks.parts();
        parts.thresholds = nullptr;
        parts.spotOutlines = [this](AnalysisEngine& made) { return std::make_unique<LoggedOutlines>(made, prompts); };
        rebuildEngine(parts);
        makeMap(16, 12);
        addNucleus(kGroupA, QRect(3, 3, 6, 6), 0.0f, 0.0f, [](int x, int y, CellValues& v) {
            v.red = v.green = (x == 5 && y == 5) ? 120 : 0;
            return true;
        });
        state->lastSelectionOk = 1;
    }
    ThresholdWorkflow& workflow() { return engine->thresholds(); }
    // The nucleus has no spot at this offset: a check asks (dialog calls).
    void noGreenSpot() { state->thresholdGreen = 200.0f; }
    void noRedSpot() { state->thresholdRed = 200.0f; }
    // The calls from the first that starts with prefix on (all when none does).
    [[nodiscard]] QStringList callsFrom(const QString& prefix) const
    {
        for (qsizetype i = 0; i < prompts.calls.size(); ++i)
            if (prompts.calls[i].startsWith(prefix))
                return prompts.calls.mid(i);
        return prompts.calls;
    }
};

TEST_F(Workflow, TheWheelAndKeysMoveTheThresholdBeingAdjustedWithinItsRange)
{
    enum Event { Wheel, WheelDown, Up, Down };
    struct Step {
        float before;  // NaN: as the last step left it
        Event event;
        float after;
    };
    const float kKeep = std::numeric_limits<float>::quiet_NaN();
    const Step steps[] = {
        {250.0f, Up, 255.0f}, {kKeep, Wheel, 255.0f}, {7.0f, Down, 0.0f},     {kKeep, WheelDown, 0.0f},
        {37.5f, Wheel, 38.5f}, {kKeep, Up, 48.5f},     {kKeep, WheelDown, 47.5f}, {kKeep, Down, 37.5f},
    };
    struct Flag {
        const char* name;
        std::int32_t AnalysisState::*adjusting;
        float AnalysisState::*threshold;
    };
    const Flag flags[] = {
        {"blue", &AnalysisState::adjustingBlue, &AnalysisState::thresholdBlue},
        {"green", &AnalysisState::adjustingGreen, &AnalysisState::thresholdGreen},
        {"red", &AnalysisState::adjustingRed, &AnalysisState::thresholdRed},
    };
    AnalysisState& s = *state;
    for (const Flag& flag : flags) {
        s.adjustingBlue = s.adjustingGreen = s.adjustingRed = 0;
        s.thresholdBlue = s.thresholdGreen = s.thresholdRed = 50.0f;
        s.*flag.adjusting = 1;
        for (const Step& step : steps) {
            SCOPED_TRACE(testing::Message() << flag.name << " from " << step.before << " event " << step.event);
            if (!std::isnan(step.before))
                s.*flag.threshold = step.before;
            switch (step.event) {
            case Wheel: workflow().OnMouseWheel(analysedView(), true); break;
            case WheelDown: workflow().OnMouseWheel(analysedView(), false); break;
            case Up: workflow().OnThresholdUp(analysedView()); break;
            case Down: workflow().OnThresholdDown(analysedView()); break;
            }
            EXPECT_EQ(s.*flag.threshold, step.after);
        }
        // The others stayed where they were.
        for (const Flag& other : flags) {
            if (&other != &flag) {
                EXPECT_EQ(s.*other.threshold, 50.0f) << flag.name << " moved " << other.name;
            }
        }
    }
}

TEST_F(Workflow, ASpotStepTakesTheOutlinesAwayBeforeAndDrawsThemAfterTheChange)
{
    state->adjustingGreen = 1;
    workflow().OnThresholdDown(analysedView());
    state->adjustingGreen = 0;
    state->adjustingRed = 1;
    workflow().OnMouseWheel(analysedView(), true);
    EXPECT_EQ(prompts.calls, QStringList({"HideGreen 50", "ShowGreen 40", "HideRed 50", "ShowRed 51"}));
}

TEST_F(Workflow, OneEventMovesTheDnaThresholdAndOneSpotOffsetGreenFirst)
{
    struct Case {
        bool blue, green, red;
        float blueAfter, greenAfter, redAfter;
    };
    const Case cases[] = {
        {true, true, false, 51.0f, 51.0f, 50.0f},  {true, false, true, 51.0f, 50.0f, 51.0f},
        {false, true, true, 50.0f, 51.0f, 50.0f},  {true, true, true, 51.0f, 51.0f, 50.0f},
        {false, false, false, 50.0f, 50.0f, 50.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.blue << c.green << c.red);
        state->thresholdBlue = state->thresholdGreen = state->thresholdRed = 50.0f;
        state->adjustingBlue = c.blue;
        state->adjustingGreen = c.green;
        state->adjustingRed = c.red;
        prompts.calls.clear();
        workflow().OnMouseWheel(analysedView(), true);
        EXPECT_EQ(state->thresholdBlue, c.blueAfter);
        EXPECT_EQ(state->thresholdGreen, c.greenAfter);
        EXPECT_EQ(state->thresholdRed, c.redAfter);
        // With nothing being adjusted nothing at all happens.
        if (!c.blue && !c.green && !c.red) {
            EXPECT_TRUE(prompts.calls.isEmpty());
        }
    }
}

TEST_F(Workflow, AfterADnaStepThatDroppedTheMapTheSpotOffsetMovesWithoutOutlines)
{
    // The program's own outlines, which paint from the map into the image they are given.
    AnalysisEngine::Parts parts = hooks.parts();
    parts.thresholds = nullptr;
    rebuildEngine(parts);
    // A copy the image tools could not keep in step: the next build is refused.
    QImage smaller(8, 6, QImage::Format_BGR888);
    smaller.fill(Qt::black);
    imaging::ImageHandle copy = 0;
    ASSERT_EQ(imaging::ImageCreate(smaller, copy), 0);
    analysisCopy = copy;
    state->adjustingBlue = 1;
    state->adjustingGreen = 1;
    workflow().OnMouseWheel(analysedView(), true);
    EXPECT_EQ(state->mapImage, 0);
    EXPECT_EQ(state->thresholdBlue, 51.0f);
    EXPECT_EQ(state->thresholdGreen, 51.0f);
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 12; ++y)
            ASSERT_EQ(pixel(x, y), (imaging::PixelValue{0, 0, 0})) << x << "," << y;
    imaging::ImageDelete(copy);
}

// A DNA block on a dark background, with different bytes in each channel so that a
// swap of the roles shows.
QImage BlockImage()
{
    QImage pixels(12, 9, QImage::Format_BGR888);
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) {
            const bool dna = x >= 3 && x < 9 && y >= 2 && y < 7;
            // QImage BGR888 keeps blue, green, red; qRgb takes red, green, blue.
            pixels.setPixel(x, y, dna ? qRgb(30 + x, 90 + y, 150 + x) : qRgb(5, 7, 9));
        }
    return pixels;
}

TEST_F(Workflow, RepaintEdgesGivesTheOldEdgesTheirCellValuesBackAndPaintsTheNewOnes)
{
    struct Case {
        const char* roles;
        std::int16_t centromere, telomere;  // channel offsets
    };
    const Case cases[] = {{"centromere red", 2, 1}, {"centromere green", 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roles);
        state->centromereChannelOffset = c.centromere;
        state->telomereChannelOffset = c.telomere;
        const QImage original = BlockImage();
        imaging::ImageDelete(image);
        ASSERT_EQ(imaging::ImageCreate(original, image), 0);
        state->thresholdBlue = 100.0f;
        ASSERT_TRUE(engine->pixelMap().BuildPixelMap(context()));
        ASSERT_TRUE(state->cell(3, 2).isEdge);
        ASSERT_EQ(pixel(3, 2), state->edgeColor);
        prompts.calls.clear();

        // No pixel is DNA at 200: every old edge gets its cell's values, written as
        // blue, green, red from the cell's blue, green and red fields.
        state->thresholdBlue = 200.0f;
        workflow().RepaintEdges(analysedView());
        EXPECT_EQ(prompts.calls.filter(QStringLiteral("refreshViews")).size(), 1);
        for (int x = 0; x < original.width(); ++x)
            for (int y = 0; y < original.height(); ++y) {
                SCOPED_TRACE(testing::Message() << x << "," << y);
                const std::uint8_t* b = original.constScanLine(y) + 3 * x;
                const bool oldEdge = (x == 3 || x == 8 || y == 2 || y == 6) && x >= 3 && x < 9 && y >= 2 && y < 7;
                const imaging::PixelValue expected =
                    oldEdge ? imaging::PixelValue{b[0], b[c.telomere], b[c.centromere]}
                            : imaging::PixelValue{b[0], b[1], b[2]};
                EXPECT_EQ(pixel(x, y), expected);
                EXPECT_FALSE(state->cell(x, y).isEdge);
            }

        // Back down: the block's edges are painted again and the view's histogram
        // refilled.
        hooks.view.channelHistogram = {};
        state->thresholdBlue = 100.0f;
        workflow().RepaintEdges(analysedView());
        EXPECT_EQ(pixel(8, 6), state->edgeColor);
        EXPECT_EQ(hooks.view.channelHistogram[9], 12.0 * 9.0 - 6.0 * 5.0);  // the background's blue
    }
}

TEST_F(Workflow, RepaintEdgesWritesNoCellsIntoAnImageTheMapWasNotBuiltFrom)
{
    state->thresholdBlue = 100.0f;
    imaging::ImageHandle mapped = 0;
    ASSERT_EQ(imaging::ImageCreate(BlockImage(), mapped), 0);
    PixelMap::ChannelHistogram histogram{};
    ASSERT_TRUE(engine->pixelMap().BuildPixelMap(mapped, mapped, histogram));
    // The document image is another (black) one of the same size.
    QImage black(12, 9, QImage::Format_BGR888);
    black.fill(Qt::black);
    imaging::ImageDelete(image);
    ASSERT_EQ(imaging::ImageCreate(black, image), 0);
    state->thresholdBlue = 200.0f;
    // It is no analysed view, which RepaintEdges and the steps that call it need.
    EXPECT_FALSE(AnalysedViewOf(*state, context()));
    for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 9; ++y)
            ASSERT_EQ(pixel(x, y), (imaging::PixelValue{0, 0, 0})) << x << "," << y;
    imaging::ImageDelete(mapped);
}

TEST_F(Workflow, RepaintEdgesAfterAFlipTakesThePlacesValuesFromTheCopyAndARefusedBuildLeavesNoMap)
{
    // A block in the left half: mirrored, it lies in the right half.
    QImage original(12, 9, QImage::Format_BGR888);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x)
            original.setPixel(x, y, x >= 1 && x < 5 && y >= 2 && y < 7 ? qRgb(40 + y, 80 + x, 150 + x) : qRgb(5, 7, 9));
    imaging::ImageDelete(image);
    ASSERT_EQ(imaging::ImageCreate(original, image), 0);
    imaging::ImageHandle copy = 0;
    ASSERT_EQ(imaging::ImageCreate(original, copy), 0);
    analysisCopy = copy;
    state->thresholdBlue = 100.0f;
    ASSERT_TRUE(engine->pixelMap().BuildPixelMap(context()));
    ASSERT_TRUE(state->cell(1, 2).isEdge);

    // The image tools flip the image and its copy alike.
    ASSERT_EQ(imaging::ImageFlip(image, 0), 0);
    ASSERT_EQ(imaging::ImageFlip(copy, 0), 0);
    const QImage flipped = imaging::ImageToQImage(copy).copy();
    state->thresholdBlue = 120.0f;
    workflow().RepaintEdges(analysedView());
    // The old edge places hold the flipped image's own values there, not the cells'.
    for (int y = 2; y < 7; ++y)
        for (const int x : {1, 4}) {
            const std::uint8_t* b = flipped.constScanLine(y) + 3 * x;
            EXPECT_EQ(pixel(x, y), (imaging::PixelValue{b[0], b[1], b[2]})) << x << "," << y;
        }
    // The map now describes the flipped pixels.
    EXPECT_EQ(state->cell(10, 4).blue, 150 + 1);
    EXPECT_TRUE(state->cell(10, 4).isEdge);
    EXPECT_EQ(state->cell(2, 4).group, kBackground);
    EXPECT_EQ(state->mapImage, image);

    // Cropped without its copy, the image no longer has the map's size: nothing is
    // written back, the build is refused, and no window holds the analysis.
    ASSERT_EQ(imaging::ImageCrop(image, imaging::PixelRect{0, 0, 5, 8}), 0);
    const QImage cropped = imaging::ImageToQImage(image).copy();
    workflow().RepaintEdges(analysedView());
    EXPECT_TRUE(imaging::ImageToQImage(image) == cropped);
    EXPECT_EQ(state->mapImage, 0);
    EXPECT_FALSE(AnalysedViewOf(*state, context()));
    imaging::ImageDelete(copy);
}

TEST_F(Workflow, TheDnaThresholdStepKeepsOrAdjustsAndTakesTheCheckBoxOnlyOnProceed)
{
    using A = ScriptedPrompts::ThresholdAnswer;
    struct Case {
        A answer;
        std::int32_t checked, before;
        std::int32_t adjusting, excludeAfter;
        QStringList calls;
    };
    const Case cases[] = {
        {A::Accept, 0, 1, 0, 0, {"setBlueThreshold", "selectGroupNuclei"}},
        {A::Change, 1, 0, 1, 1, {"setBlueThreshold"}},
        {A::Change, 0, 1, 1, 0, {"setBlueThreshold"}},
        {A::Close, 0, 1, 1, 1, {"setBlueThreshold"}},
        {A::Close, 1, 0, 1, 0, {"setBlueThreshold"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.answer) << c.checked << c.before);
        prompts.calls.clear();
        prompts.blueOffered.clear();
        prompts.blueAnswers = {c.answer};
        prompts.excludeChecked = c.checked;
        state->excludeDonutHoles = c.before;
        state->adjustingBlue = 1 - c.adjusting;
        state->thresholdBlue = 37.5f;
        workflow().DnaThresholdStep(analysedView());
        EXPECT_EQ(state->adjustingBlue, c.adjusting);
        EXPECT_EQ(state->excludeDonutHoles, c.excludeAfter);
        EXPECT_EQ(prompts.calls, c.calls);
        EXPECT_EQ(prompts.blueOffered, std::vector<float>{37.5f});
    }

    // Committing the adjusted threshold shows the instructions.
    prompts.calls.clear();
    state->adjustingBlue = 1;
    EXPECT_TRUE(workflow().OnCommitThreshold(analysedView()));
    EXPECT_EQ(state->adjustingBlue, 0);
    EXPECT_EQ(prompts.calls, QStringList{"selectGroupNuclei"});
    EXPECT_EQ(prompts.waitDepthAtDialogs, std::vector<int>(prompts.waitDepthAtDialogs.size(), 0));
}

TEST_F(Workflow, SetSpotThresholdsOffersEachStepOnlyForAProbeOfItsColour)
{
    using A = ScriptedPrompts::ThresholdAnswer;
    struct Case {
        const char* name;
        std::int16_t centromere, telomere;
        A green, red;
        QStringList calls;
        std::int32_t adjustingGreen, adjustingRed, lastSelectionOk;
    };
    const Case cases[] = {
        // Kept green offset: its outlines go, and nothing else runs (no check asks).
        {"green only, kept", kColorAbsent, kColorGreen, A::Accept, A::Accept,
         {"ShowGreen 200", "setGreenThreshold", "HideGreen 200"}, 0, 0, 0},
        {"green only, changed", kColorAbsent, kColorGreen, A::Change, A::Accept,
         {"ShowGreen 200", "setGreenThreshold"}, 1, 0, 1},
        {"green only, closed", kColorAbsent, kColorGreen, A::Close, A::Accept,
         {"ShowGreen 200", "setGreenThreshold"}, 1, 0, 1},
        // No green dialog: the red one comes at once.
        {"red only, changed", kColorRed, kColorAbsent, A::Accept, A::Change, {"ShowRed 200", "setRedThreshold"}, 0, 1,
         1},
        {"both, green changed", kColorRed, kColorGreen, A::Change, A::Accept, {"ShowGreen 200", "setGreenThreshold"},
         1, 0, 1},
        {"both, green kept, red changed", kColorRed, kColorGreen, A::Accept, A::Change,
         {"ShowGreen 200", "setGreenThreshold", "HideGreen 200", "ShowRed 200", "setRedThreshold"}, 0, 1, 1},
        {"no probe", kColorAbsent, kColorAbsent, A::Accept, A::Accept, {}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state->centromereColor = c.centromere;
        state->telomereColor = c.telomere;
        noGreenSpot();
        noRedSpot();
        state->lastSelectionOk = 0;
        state->adjustingGreen = state->adjustingRed = 0;
        state->spotPromptOff = 0;
        hooks.view.spotPromptDone = 0;
        prompts.calls.clear();
        prompts.greenAnswers = {c.green};
        prompts.redAnswers = {c.red};
        // Were a check to run it would ask: the nucleus has no spot at 200.
        prompts.greenChoices.clear();
        prompts.redChoices.clear();
        workflow().OnSetSpotThresholds(analysedView());
        EXPECT_EQ(prompts.calls, c.calls);
        EXPECT_EQ(state->adjustingGreen, c.adjustingGreen);
        EXPECT_EQ(state->adjustingRed, c.adjustingRed);
        EXPECT_EQ(state->lastSelectionOk, c.lastSelectionOk);
        EXPECT_EQ(state->spotPromptOff, 1);
        EXPECT_EQ(hooks.view.spotPromptDone, 1);
    }
}

TEST_F(Workflow, TheSpotQuestionIsDueOncePerViewAndAskedEvenWhenItsNucleusWentAgain)
{
    struct Case {
        const char* name;
        std::int32_t answered, switchedOff;
        bool otherImage, nucleus;
        bool due, asks;
    };
    const Case cases[] = {
        {"offered, a nucleus", 0, 0, false, true, true, true},
        // The double click's second release removed the only nucleus: asked all the same.
        {"offered, no nucleus left", 0, 0, false, false, false, true},
        {"answered in this view", 1, 0, false, true, false, false},
        {"after Set Spot Thresholds", 0, 1, false, true, false, false},
        {"a window of another image", 0, 0, true, true, false, false},
    };
    const imaging::ImageHandle analysed = state->mapImage;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hooks.view.spotPromptDone = c.answered;
        state->spotPromptOff = c.switchedOff;
        state->mapImage = c.otherImage ? 0 : analysed;
        state->lastNucleiA = c.nucleus ? 0 : -1;
        prompts.messages.clear();
        prompts.answers = {UserPrompts::Answer::Cancel};
        EXPECT_EQ(workflow().SpotPromptDue(context()), c.due);
        // Only the analysed view can be asked.
        if (const std::optional<AnalysedView> view = AnalysedViewOf(*state, context()))
            workflow().SpotThresholdPrompt(*view);
        ASSERT_EQ(prompts.messages.size(), c.asks ? 1u : 0u);
        // Any answer ends the offer for the view; nothing else changes it.
        EXPECT_EQ(hooks.view.spotPromptDone, c.asks ? 1 : c.answered);
        EXPECT_EQ(state->spotPromptOff, c.switchedOff);
        if (c.asks) {
            EXPECT_FALSE(workflow().SpotPromptDue(context()));
        }
    }
}

TEST_F(Workflow, KeepingTheRedOffsetCommitsItThenChecksAgain)
{
    state->centromereColor = kColorRed;
    state->telomereColor = kColorAbsent;
    state->adjustingRed = 1;
    workflow().OnSetSpotThresholds(analysedView());
    EXPECT_EQ(state->adjustingRed, 0);
    EXPECT_EQ(prompts.statisticShown, 1);
    const QStringList calls = callsFrom(QStringLiteral("setRedThreshold"));
    ASSERT_GE(calls.size(), 3);
    // The commit comes right after the dialog: its outlines go, the statistics come up.
    EXPECT_EQ(calls[1], QStringLiteral("HideRed 50"));
    EXPECT_TRUE(calls.contains(QStringLiteral("showStatisticSummary")));
    // After the commit's overlays the red outlines go once more and the view is redrawn.
    EXPECT_EQ(calls.mid(calls.size() - 2), QStringList({"HideRed 50", "refreshViews"}));
}

TEST_F(Workflow, ACommitWhoseCheckIsAnsweredByLoweringByHandGoesBackToAdjusting)
{
    using Choice = UserPrompts::SpotCheckChoice;
    // Green, lowered by hand: green again, its outlines drawn for the offset.
    noGreenSpot();
    state->adjustingGreen = 1;
    prompts.greenChoices = {Choice::LowerByHand};
    EXPECT_TRUE(workflow().OnCommitThreshold(analysedView()));
    EXPECT_EQ(state->adjustingGreen, 1);
    EXPECT_EQ(state->adjustingRed, 0);
    EXPECT_EQ(prompts.calls,
              QStringList({"HideGreen 200", "greenThresholdTooHigh", "HideGreen 200", "ShowGreen 200"}));

    // Red, lowered by hand: red again, no statistics; the overlays follow their
    // toggles all the same.
    prompts.calls.clear();
    state->adjustingGreen = 0;
    noRedSpot();
    state->adjustingRed = 1;
    state->showDoublePositive = 1;
    state->tagGreenPositive = 0;
    state->tagRedPositive = 1;
    prompts.redChoices = {Choice::LowerByHand};
    EXPECT_TRUE(workflow().OnCommitThreshold(analysedView()));
    EXPECT_EQ(state->adjustingRed, 1);
    EXPECT_EQ(state->adjustingGreen, 0);
    EXPECT_EQ(prompts.calls,
              QStringList({"HideRed 200", "redThresholdTooHigh", "HideGreen 200", "ShowRed 200", "PaintDouble A",
                           "PaintDouble B", "RestoreGreen A", "RestoreGreen B", "PaintRed A", "PaintRed B"}));
    EXPECT_EQ(prompts.statisticShown, 0);
}

TEST_F(Workflow, APassedGreenCommitMovesOnToRedEvenWithoutARedProbe)
{
    state->centromereColor = kColorAbsent;
    state->telomereColor = kColorGreen;
    state->adjustingGreen = 1;
    workflow().CommitGreenThreshold(analysedView());
    EXPECT_EQ(state->adjustingGreen, 0);
    EXPECT_EQ(state->adjustingRed, 1);
    EXPECT_EQ(prompts.calls, QStringList({"HideGreen 50", "HideRed 50", "ShowRed 50"}));

    // Nothing to commit without green being adjusted.
    prompts.calls.clear();
    workflow().CommitGreenThreshold(analysedView());
    EXPECT_TRUE(prompts.calls.isEmpty());
    EXPECT_EQ(state->adjustingRed, 1);

    // The next Enter commits red and shows the statistics.
    EXPECT_TRUE(workflow().OnCommitThreshold(analysedView()));
    EXPECT_EQ(state->adjustingRed, 0);
    EXPECT_EQ(prompts.statisticShown, 1);
    EXPECT_EQ(callsFrom(QStringLiteral("HideRed")),
              QStringList({"HideRed 50", "refreshViews", "setStatisticMethod", "showStatisticSummary",
                           "RestoreDouble A", "RestoreDouble B", "RestoreGreen A", "RestoreGreen B", "RestoreRed A",
                           "RestoreRed B"}));
}

TEST_F(Workflow, ARefreshShowsTheSummaryAndThenRunsAWaitingExport)
{
    state->currentMethod = Method::Top20Bot20;
    state->exportPending = 1;
    StatisticGrid expected;
    ASSERT_EQ(engine->statistics().Fill(analysedView(), Method::Top20Bot20, expected), 1);
    EXPECT_EQ(workflow().RefreshStatistics(analysedView()), 1);
    EXPECT_EQ(prompts.calls.mid(prompts.calls.size() - 3),
              QStringList({"setStatisticMethod", "showStatisticSummary", "runWaitingExport"}));
    EXPECT_EQ(prompts.statisticMethod, Method::Top20Bot20);
    EXPECT_EQ(prompts.statisticGrid, expected);
    EXPECT_EQ(state->lastSelectionOk, 0);

    // No export waits: none runs.
    state->exportPending = 0;
    EXPECT_EQ(workflow().RefreshStatistics(analysedView()), 1);
    EXPECT_EQ(prompts.exportRuns, 1);

    // Nothing to show: the combo follows the method, the window stays down and the
    // export goes on waiting.
    state->exportPending = 1;
    state->lastNucleiA = -1;
    state->currentMethod = Method::Top40Bot40;
    prompts.calls.clear();
    EXPECT_EQ(workflow().RefreshStatistics(analysedView()), 0);
    EXPECT_EQ(prompts.calls, QStringList{"setStatisticMethod"});
    EXPECT_EQ(prompts.statisticMethod, Method::Top40Bot40);
    EXPECT_EQ(prompts.statisticShown, 2);
    EXPECT_EQ(prompts.exportRuns, 1);
}

}  // namespace
}  // namespace zelvora::test
