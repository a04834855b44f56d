// Spot and colocalization methods, and the two spot checks with their dialogs,
// automatic decrement and rejection.

#include "core/AnalysisRules.h"
#include "tests/core/EngineFixture.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <limits>
#include <thread>

namespace zelvora::test {
namespace {

using Choice = UserPrompts::SpotCheckChoice;

class SpotAnalysisTest : public EngineTest {
protected:
    SpotAnalysisTest() { makeMap(80, 40); }

    // A nucleus of the given cells (x, y, red, green) in a 10 x 10 box at (x0, 5).
    NucleiRecord& nucleus(int groupCode, int x0, float telomereBase, float centromereBase,
                          std::vector<CellValues> values)
    {
        return addNucleus(groupCode, QRect(x0, 5, 10, 10), telomereBase, centromereBase,
                          [&values](int x, int y, CellValues& v) {
                              const std::size_t i = static_cast<std::size_t>((x % 10) * 10 + (y - 5));
                              if (i >= values.size())
                                  return false;
                              v = values[i];
                              return true;
                          });
    }
    // A nucleus with one pixel of green g (and red r) among pixels of 0 and 0.
    NucleiRecord& onePixel(int groupCode, int x0, int red, int green, float base = 0.0f)
    {
        return nucleus(groupCode, x0, base, base, {{red, green, 100}, {0, 0, 100}, {0, 0, 100}});
    }
    std::int16_t measureGreen(int groupCode)
    {
        std::int16_t without = 0;
        engine->spots().MeasureGreenSpots(groupCode, *state->lastIndex(groupCode),
                                          state->group(groupCode), without);
        return without;
    }
    std::int16_t measureRed(int groupCode)
    {
        std::int16_t without = 0;
        engine->spots().MeasureRedAndColocalization(groupCode, *state->lastIndex(groupCode),
                                                    state->group(groupCode), without);
        return without;
    }
};

// ---- thresholds ----------------------------------------------------------------------

struct ThresholdCase {
    float base;
    float offset;
    int value;
    bool positive;
};

class SpotThreshold : public SpotAnalysisTest, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(SpotThreshold, BasePlusOffsetTruncatedIsTheFirstPositiveValue)
{
    const ThresholdCase c = GetParam();
    state->thresholdGreen = c.offset;
    state->thresholdRed = c.offset;
    NucleiRecord& rec = onePixel(kGroupA, 0, c.value, c.value, c.base);
    EXPECT_EQ(measureGreen(kGroupA), c.positive ? 0 : 1);
    EXPECT_EQ(rec.hasPositiveSpot, c.positive ? 1 : 0);
    EXPECT_EQ(rec.methodValues[Quantity::Telomere][Method::SpotArea], c.positive ? 1.0f : 0.0f);
    EXPECT_EQ(measureRed(kGroupA), c.positive ? 0 : 1);
    EXPECT_EQ(rec.hasPositiveSpot, c.positive ? 1 : 0);
    EXPECT_EQ(rec.methodValues[Quantity::Centromere][Method::SpotArea], c.positive ? 1.0f : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Thresholds, SpotThreshold,
                         ::testing::Values(ThresholdCase{12, 50.0f, 62, true},
                                           ThresholdCase{12, 50.0f, 61, false},
                                           ThresholdCase{3, 2.5f, 5, true},
                                           ThresholdCase{3, 2.5f, 4, false}));

TEST(SpotThresholdTruncation, DamagedValuesStayDefined)
{
    EXPECT_EQ(truncateToInt(5.9f), 5);
    EXPECT_EQ(truncateToInt(-0.5f), 0);
    EXPECT_EQ(truncateToInt(NAN), INT32_MIN);
    EXPECT_EQ(truncateToInt(1e20f), INT32_MAX);
}

// ---- spot values ----------------------------------------------------------------------

TEST_F(SpotAnalysisTest, RedMeansAreIntegerGreenMeansReal)
{
    state->thresholdRed = 0.0f;
    state->thresholdGreen = 0.0f;
    // Positive 3 and 4, negative 1, for both channels; threshold 3.
    NucleiRecord& rec = nucleus(kGroupA, 0, 3.0f, 3.0f, {{3, 3, 10}, {4, 4, 10}, {1, 1, 10}});
    using enum Quantity;
    using enum Method;
    MethodValues& v = rec.methodValues;
    v[Dna][SpotIntensity] = 2.0f;
    v[Dna][SpotIntegral] = 4.0f;
    // Red first, as the checks run: the green measurement divides by the red values.
    measureRed(kGroupA);
    measureGreen(kGroupA);
    EXPECT_EQ(v[Centromere][SpotIntensity], 2.0f);  // 7 / 2 = 3, minus 1
    EXPECT_EQ(v[Telomere][SpotIntensity], 2.5f);    // 3.5 - 1
    EXPECT_EQ(v[Centromere][SpotArea], 2.0f);
    EXPECT_EQ(v[Telomere][SpotArea], 2.0f);
    EXPECT_EQ(v[Dna][SpotArea], 3.0f);  // all pixels, rewritten by the red measurement
    EXPECT_EQ(v[Centromere][SpotIntegral], 4.0f);
    EXPECT_EQ(v[Telomere][SpotIntegral], 5.0f);
    EXPECT_EQ(v[TelomereOverCentromere][SpotIntensity], 2.5f / 2.0f);
    EXPECT_EQ(v[CentromereOverDna][SpotIntensity], 1.0f);
    EXPECT_EQ(v[TelomereOverDna][SpotIntegral], 5.0f / 4.0f);
}

TEST_F(SpotAnalysisTest, TelomereOverCentromereUsesTheCurrentRedValuesInEitherOrder)
{
    state->thresholdRed = 0.0f;
    state->thresholdGreen = 0.0f;
    NucleiRecord& rec = nucleus(kGroupA, 0, 3.0f, 3.0f, {{3, 3, 10}, {4, 4, 10}, {1, 1, 10}});
    using enum Quantity;
    using enum Method;
    MethodValues& v = rec.methodValues;
    // Green first, as the summary's checks run, on a nucleus no red measurement has
    // seen yet: the ratio must not stay a division by the missing centromere value.
    measureGreen(kGroupA);
    measureRed(kGroupA);
    for (const Method m : {SpotIntensity, SpotArea, SpotIntegral}) {
        EXPECT_EQ(v[TelomereOverCentromere][m], v[Telomere][m] / v[Centromere][m]) << methodName(m);
        EXPECT_TRUE(std::isfinite(v[TelomereOverCentromere][m])) << methodName(m);
    }
}

TEST_F(SpotAnalysisTest, SpotValueIsZeroRatherThanNegative)
{
    state->thresholdGreen = state->thresholdRed = 0.0f;
    // No positive pixel: a positive mean of 0 minus the negative mean would be below 0.
    NucleiRecord& rec = nucleus(kGroupA, 0, 100.0f, 100.0f, {{5, 5, 10}, {7, 7, 10}});
    EXPECT_EQ(measureRed(kGroupA), 1);
    EXPECT_EQ(measureGreen(kGroupA), 1);
    EXPECT_EQ(rec.methodValues[Quantity::Centromere][Method::SpotIntensity], 0.0f);
    EXPECT_EQ(rec.methodValues[Quantity::Telomere][Method::SpotIntensity], 0.0f);
    EXPECT_EQ(rec.methodValues[Quantity::Centromere][Method::SpotIntegral], 0.0f);
}

TEST_F(SpotAnalysisTest, ColocalizationOfTheRedViewExample)
{
    state->thresholdRed = 0.0f;
    state->thresholdGreen = 0.0f;
    // Red threshold 100, green threshold 200. Double positive red 3 x 100, red only 100,
    // green only red 50, double negative red 5 x 99 + 55 = 550.
    std::vector<CellValues> cells{{100, 200, 1}, {100, 210, 1}, {100, 220, 1}, {100, 0, 1}, {50, 250, 1}};
    for (const int red : {99, 99, 99, 99, 99, 55})
        cells.push_back({red, 0, 1});
    NucleiRecord& rec = nucleus(kGroupB, 0, 200.0f, 100.0f, cells);
    measureRed(kGroupB);
    using enum Quantity;
    using enum Method;
    const MethodValues& v = rec.methodValues;
    EXPECT_EQ(v[AllPixels][ColocalRedView], 1000.0f);
    EXPECT_EQ(v[RedPositive][ColocalRedView], 400.0f);
    EXPECT_EQ(v[GreenPositive][ColocalRedView], 350.0f);
    EXPECT_EQ(v[RedDoublePositive][ColocalRedView], 300.0f);
    EXPECT_EQ(v[ColocalizationExcludingDoubleNegative][ColocalRedView], 300.0f / 450.0f * 100.0f);
    EXPECT_EQ(QString::asprintf("%.2f", v[ColocalizationExcludingDoubleNegative][ColocalRedView]),
              QStringLiteral("66.67"));
    EXPECT_EQ(v[ColocalizationOfRedPositive][ColocalRedView], 300.0f / 400.0f * 100.0f);
    // Area view: 3 double positive, 1 red only, 1 green only, 6 double negative.
    EXPECT_EQ(v[AllPixels][ColocalAreaView], 11.0f);
    EXPECT_EQ(v[ColocalizationOfAll][ColocalAreaView], 3.0f / 11.0f * 100.0f);
    EXPECT_EQ(v[ColocalizationOfGreenPositive][ColocalAreaView], 3.0f / 4.0f * 100.0f);
    EXPECT_EQ(v[ColocalizationExcludingDoubleNegative][ColocalAreaView], 3.0f / 5.0f * 100.0f);
    // Green view: green sums.
    EXPECT_EQ(v[RedDoublePositive][ColocalGreenView], 630.0f);
    EXPECT_EQ(v[GreenPositive][ColocalGreenView], 880.0f);
    EXPECT_EQ(v[AllPixels][ColocalGreenView], 880.0f);
    EXPECT_EQ(v[ColocalizationExcludingDoubleNegative][ColocalGreenView], 630.0f / 880.0f * 100.0f);
}

TEST_F(SpotAnalysisTest, RedMeasurementRewritesTheDnaQuotientsOfEveryMethod)
{
    NucleiRecord& rec = nucleus(kGroupA, 0, 10.0f, 10.0f, {{1, 1, 5}, {2, 2, 5}});
    using enum Quantity;
    MethodValues& v = rec.methodValues;
    for (const Method m : kMethods) {
        v[Centromere][m] = 3.0f;
        v[Telomere][m] = 6.0f;
        v[Dna][m] = 4.0f;
        v[TelomereOverDna][m] = v[CentromereOverDna][m] = -1.0f;  // stale
    }
    measureRed(kGroupA);
    for (const Method m : kTopBottomMethods) {  // Top-Bottom values as they stood
        EXPECT_EQ(v[TelomereOverDna][m], 1.5f) << methodName(m);
        EXPECT_EQ(v[CentromereOverDna][m], 0.75f) << methodName(m);
    }
    // Spot methods: no red positive pixel, so the centromere value is 0; the telomere
    // value is untouched here; the area's DNA count is now the pixel count (2).
    EXPECT_EQ(v[CentromereOverDna][Method::SpotIntensity], 0.0f);
    EXPECT_EQ(v[TelomereOverDna][Method::SpotIntensity], 6.0f / 4.0f);
    EXPECT_EQ(v[TelomereOverDna][Method::SpotArea], 3.0f);
    EXPECT_EQ(v[CentromereOverDna][Method::SpotArea], 0.0f);
    // Colocalization methods: their centromere and telomere values are as they were.
    for (const Method m : kColocalizationMethods) {
        EXPECT_EQ(v[TelomereOverDna][m], 1.5f) << methodName(m);
        EXPECT_EQ(v[CentromereOverDna][m], 0.75f) << methodName(m);
    }
}

TEST_F(SpotAnalysisTest, AllDoubleNegativeGivesZeroColocalization)
{
    NucleiRecord& rec = nucleus(kGroupA, 0, 10.0f, 10.0f, {{1, 1, 5}, {2, 2, 5}, {3, 3, 5}});
    EXPECT_EQ(measureRed(kGroupA), 1);
    using enum Quantity;
    for (const Method m : kColocalizationMethods)
        for (const Quantity q : {ColocalizationOfAll, ColocalizationOfRedPositive, ColocalizationOfGreenPositive,
                                 ColocalizationExcludingDoubleNegative})
            EXPECT_EQ(rec.methodValues[q][m], 0.0f) << "k " << indexOf(q) << " " << methodName(m);
    EXPECT_EQ(rec.methodValues[AllPixels][Method::ColocalAreaView], 3.0f);
}

TEST_F(SpotAnalysisTest, EmptyNucleusStoresUnguardedQuotients)
{
    // A record whose cells have all gone: the percentages of all pixels are 0 / 0.
    NucleiRecord& rec = nucleus(kGroupA, 0, 0.0f, 0.0f, {});
    rec.loopStart = {70, 30};
    EXPECT_EQ(measureRed(kGroupA), 1);
    EXPECT_TRUE(std::isnan(rec.methodValues[Quantity::ColocalizationOfAll][Method::ColocalAreaView]));
    EXPECT_EQ(rec.methodValues[Quantity::ColocalizationOfRedPositive][Method::ColocalAreaView], 0.0f);
}

TEST_F(SpotAnalysisTest, BottomImageRowIsNotScanned)
{
    state->thresholdGreen = 0.0f;
    // The only bright pixel sits on the bottom row.
    NucleiRecord& rec = addNucleus(kGroupA, QRect(3, 36, 2, 4), 5.0f, 0.0f, [](int, int y, CellValues& v) {
        v = {0, y == 39 ? 200 : 0, 100};
        return true;
    });
    EXPECT_EQ(measureGreen(kGroupA), 1);
    EXPECT_EQ(rec.methodValues[Quantity::Telomere][Method::SpotArea], 0.0f);
}

// ---- checks --------------------------------------------------------------------------

TEST_F(SpotAnalysisTest, CheckWithSpotsEverywhereShowsNothing)
{
    onePixel(kGroupA, 0, 100, 100);
    onePixel(kGroupB, 10, 100, 100);
    state->thresholdGreen = state->thresholdRed = 10.0f;
    EXPECT_EQ(engine->spots().CheckGreenSpots(analysedView()), 1);
    EXPECT_EQ(engine->spots().CheckRedSpots(analysedView()), 1);
    EXPECT_TRUE(prompts.greenMessages.isEmpty());
    EXPECT_TRUE(prompts.redMessages.isEmpty());
    EXPECT_EQ(state->nucleiA[0].methodValues[Quantity::Telomere][Method::SpotArea], 1.0f);
}

TEST_F(SpotAnalysisTest, MessageListsTheNucleiOfEachGroup)
{
    state->thresholdGreen = state->thresholdRed = 50.0f;
    onePixel(kGroupA, 0, 0, 0);
    onePixel(kGroupA, 10, 200, 200);
    onePixel(kGroupA, 20, 0, 0);
    onePixel(kGroupB, 30, 0, 0);
    prompts.greenChoices = {Choice::LowerByHand};
    prompts.redChoices = {Choice::LowerByHand};
    EXPECT_EQ(engine->spots().CheckGreenSpots(analysedView()), 0);
    EXPECT_EQ(engine->spots().CheckRedSpots(analysedView()), 0);
    EXPECT_EQ(prompts.greenMessages,
              QStringList{QStringLiteral(
                  "Group A: #0 #2 \nand\nGroup B: #0 \nappears to have no green positive spot.")});
    EXPECT_EQ(prompts.redMessages,
              QStringList{QStringLiteral("Group A: #0 #2 \nand\nGroup B: #0 \nappears to have no Red positive spot.")});
    EXPECT_EQ(engine->spots().redSpotMessage(), prompts.redMessages[0]);
    EXPECT_EQ(prompts.busyAtQuestions, (std::vector<bool>{true, true}));
}

TEST_F(SpotAnalysisTest, MessageWhenOnlyGroupBLacksSpots)
{
    onePixel(kGroupA, 0, 200, 200);
    onePixel(kGroupB, 10, 200, 200);
    onePixel(kGroupB, 20, 0, 0);
    prompts.redChoices = {Choice::AcceptAsIs};
    EXPECT_EQ(engine->spots().CheckRedSpots(analysedView()), 1);
    EXPECT_EQ(state->redAcceptAsIs, 1);
    EXPECT_EQ(prompts.redMessages,
              QStringList{QStringLiteral("\nand\nGroup B: #1 \nappears to have no Red positive spot.")});
}

struct DialogCase {
    bool green;
    Choice choice;
    int result;
};

class SpotCheckChoices : public SpotAnalysisTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(SpotCheckChoices, ChoiceDecidesTheResult)
{
    const DialogCase c = GetParam();
    onePixel(kGroupA, 0, 0, 0);
    (c.green ? prompts.greenChoices : prompts.redChoices).push_back(c.choice);
    SpotAnalysis& spots = engine->spots();
    EXPECT_EQ(c.green ? spots.CheckGreenSpots(analysedView()) : spots.CheckRedSpots(analysedView()), c.result);
    EXPECT_EQ(state->thresholdGreen, 50.0f);
    EXPECT_EQ(state->thresholdRed, 50.0f);
    EXPECT_EQ(state->redAcceptAsIs, !c.green && c.choice == Choice::AcceptAsIs ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Choices, SpotCheckChoices,
                         ::testing::Values(DialogCase{true, Choice::LowerByHand, 0},
                                           DialogCase{false, Choice::LowerByHand, 0},
                                           DialogCase{false, Choice::AcceptAsIs, 1}));

TEST_F(SpotAnalysisTest, NoProbeOfTheCheckColourMeasuresButAsksNothing)
{
    state->centromereColor = kColorRed;
    state->telomereColor = kColorAbsent;
    NucleiRecord& rec = onePixel(kGroupA, 0, 0, 0);
    rec.hasPositiveSpot = 1;
    EXPECT_EQ(engine->spots().CheckGreenSpots(analysedView()), 1);
    EXPECT_EQ(rec.hasPositiveSpot, 0);  // measured all the same
    EXPECT_TRUE(prompts.greenMessages.isEmpty());

    state->centromereColor = kColorAbsent;
    state->telomereColor = kColorGreen;
    EXPECT_EQ(engine->spots().CheckRedSpots(analysedView()), 1);
    EXPECT_TRUE(prompts.redMessages.isEmpty());
}

TEST_F(SpotAnalysisTest, FailedSelectionAsksNothing)
{
    state->lastSelectionOk = 0;
    onePixel(kGroupA, 0, 0, 0);
    EXPECT_EQ(engine->spots().CheckGreenSpots(analysedView()), 1);
    EXPECT_EQ(engine->spots().CheckRedSpots(analysedView()), 1);
    EXPECT_TRUE(prompts.calls.filter(QStringLiteral("TooHigh")).isEmpty());
    EXPECT_EQ(state->lastNucleiA, 0);
}

struct DecrementCase {
    float base;        // the nucleus' base level
    int brightest;     // its brightest green value
    float endOffset;   // the green offset the check leaves
    int dialogs;       // dialogs shown (the first answered Auto, a second LowerByHand)
    int result;
};

class SpotAutoDecrement : public SpotAnalysisTest, public ::testing::WithParamInterface<DecrementCase> {};

TEST_P(SpotAutoDecrement, LowersTheOffsetByTwoUntilASpotOrZero)
{
    const DecrementCase c = GetParam();
    state->thresholdGreen = 5.0f;
    nucleus(kGroupA, 0, c.base, 0.0f, {{9, c.brightest, 10}, {9, 0, 10}});
    prompts.greenChoices = {Choice::AutoDecrement, Choice::LowerByHand};
    EXPECT_EQ(engine->spots().CheckGreenSpots(analysedView()), c.result);
    EXPECT_EQ(state->thresholdGreen, c.endOffset);
    EXPECT_EQ(prompts.greenMessages.size(), c.dialogs);
    // The flag is cleared only when the offset reaches 0.
    EXPECT_EQ(state->greenAutoDecrement, c.endOffset > 0.0f ? 1 : 0);
    // The passes run under the wait cursor, never a dialog.
    EXPECT_EQ(prompts.waitCursorShown, 1);
    EXPECT_EQ(prompts.waitCursorDepth, 0);
    for (const int depth : prompts.waitDepthAtDialogs)
        EXPECT_EQ(depth, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Passes, SpotAutoDecrement,
    ::testing::Values(DecrementCase{0.0f, 2, 1.0f, 1, 1},   // 5 none, 3 none, 1 found
                      DecrementCase{0.0f, 0, 0.0f, 1, 1},   // 5, 3, 1 none; at 0 every pixel is
                      DecrementCase{1.0f, 0, 0.0f, 2, 0})); // still none at 0: asked again

TEST_F(SpotAnalysisTest, RedAutoDecrementLowersTheRedOffset)
{
    state->thresholdRed = 4.0f;
    nucleus(kGroupB, 0, 0.0f, 0.0f, {{1, 9, 10}, {0, 9, 10}});
    prompts.redChoices = {Choice::AutoDecrement};
    EXPECT_EQ(engine->spots().CheckRedSpots(analysedView()), 1);
    EXPECT_EQ(state->thresholdRed, 0.0f);  // 4, 2 none; at 0 every pixel is positive
    EXPECT_EQ(state->thresholdGreen, 50.0f);
    EXPECT_EQ(prompts.redMessages.size(), 1);
}

// A check whose automatic decrement never ended would hang the whole run: it runs on
// a worker here, and one still running after a minute ends the program as failed.
int checkThatEnds(const std::function<int()>& check)
{
    std::packaged_task<int()> task(check);
    std::future<int> result = task.get_future();
    std::thread worker(std::move(task));
    if (result.wait_for(std::chrono::minutes(1)) != std::future_status::ready) {
        std::fputs("FAILED: the automatic decrement did not end\n", stderr);
        std::_Exit(EXIT_FAILURE);
    }
    worker.join();
    return result.get();
}

struct AnyOffsetCase {
    bool green;
    float offset;     // set straight into the state, as no file or dialog gives it
    int brightest;    // the nucleus' brightest value of the check's colour (base level 1)
    float endOffset;
    int dialogs;      // the first answered Auto, a second LowerByHand
    int result;
};

class SpotAutoDecrementFromAnyOffset : public SpotAnalysisTest,
                                       public ::testing::WithParamInterface<AnyOffsetCase> {};

TEST_P(SpotAutoDecrementFromAnyOffset, EndsWithinTheChannelsRange)
{
    const AnyOffsetCase c = GetParam();
    float& offset = c.green ? state->thresholdGreen : state->thresholdRed;
    const float& other = c.green ? state->thresholdRed : state->thresholdGreen;
    offset = c.offset;
    nucleus(kGroupA, 0, 1.0f, 1.0f, {{c.brightest, c.brightest, 10}, {0, 0, 10}});
    (c.green ? prompts.greenChoices : prompts.redChoices) = {Choice::AutoDecrement, Choice::LowerByHand};
    SpotAnalysis& spots = engine->spots();

    EXPECT_EQ(checkThatEnds(
                  [&] { return c.green ? spots.CheckGreenSpots(analysedView()) : spots.CheckRedSpots(analysedView()); }),
              c.result);
    EXPECT_EQ(offset, c.endOffset);
    EXPECT_EQ(other, 50.0f);
    EXPECT_EQ((c.green ? prompts.greenMessages : prompts.redMessages).size(), c.dialogs);
    EXPECT_EQ(c.green ? state->greenAutoDecrement : state->redAutoDecrement, c.endOffset > 0.0f ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    HugeOffsets, SpotAutoDecrementFromAnyOffset,
    ::testing::Values(
        // Steps of 2 no longer change these: the passes go on from the top of the range.
        AnyOffsetCase{true, 1e9f, 0, 0.0f, 2, 0}, AnyOffsetCase{false, 1e9f, 0, 0.0f, 2, 0},
        AnyOffsetCase{true, std::numeric_limits<float>::max(), 0, 0.0f, 2, 0},
        AnyOffsetCase{false, std::numeric_limits<float>::infinity(), 0, 0.0f, 2, 0},
        // 253, 251 ... 199: the first offset whose threshold (200) the pixel reaches.
        AnyOffsetCase{true, 1e9f, 200, 199.0f, 1, 1}, AnyOffsetCase{false, 1e9f, 200, 199.0f, 1, 1},
        // Just above the range, and at its top, where the steps are as ever: 253 ... 1, 0.
        AnyOffsetCase{false, 300.5f, 0, 0.0f, 2, 0}, AnyOffsetCase{true, 255.0f, 0, 0.0f, 2, 0}));

TEST_F(SpotAnalysisTest, RejectionWalksDownSoMovedRecordsStayValid)
{
    state->thresholdGreen = 50.0f;
    // Group A: nuclei 1, 2 and 4 lack a spot; group B: nucleus 0.
    const int bright[5] = {200, 0, 0, 200, 0};
    for (int i = 0; i < 5; ++i)
        onePixel(kGroupA, 10 * i, 0, bright[i]);
    onePixel(kGroupB, 50, 0, 0);
    onePixel(kGroupB, 60, 0, 200);
    prompts.greenChoices = {Choice::Reject};

    EXPECT_EQ(engine->spots().CheckGreenSpots(analysedView()), 1);
    EXPECT_EQ(prompts.greenMessages,
              QStringList{QStringLiteral(
                  "Group A: #1 #2 #4 \nand\nGroup B: #0 \nappears to have no green positive spot.")});

    // 4 goes; 2 goes and 3 moves into slot 2; 1 goes and 3 moves on into slot 1.
    ASSERT_EQ(state->lastNucleiA, 1);
    EXPECT_EQ(state->nucleiA[0].loopStart.x, 0);
    EXPECT_EQ(state->nucleiA[1].loopStart.x, 30);
    ASSERT_EQ(state->lastNucleiB, 0);
    EXPECT_EQ(state->nucleiB[0].loopStart.x, 60);
    // Cells follow their records.
    EXPECT_EQ(cell(30, 5).group, kGroupA);
    EXPECT_EQ(cell(30, 5).nucleiIndex, 1);
    EXPECT_EQ(cell(60, 5).nucleiIndex, 0);
    for (const int x : {10, 20, 40, 50})
        EXPECT_EQ(cell(x, 5).group, kDna) << "x " << x;
    // Each group's tags were made anew for the records that stay.
    EXPECT_EQ(TagMarks(image), TagsOfGroup(*state, kGroupA) + TagsOfGroup(*state, kGroupB));
    EXPECT_EQ(TagMarks(image).size(), 3);
    // Not measured again after the rejection.
    EXPECT_EQ(prompts.greenMessages.size(), 1);
}

TEST_F(SpotAnalysisTest, RejectionRemovesTheRecordsItListed)
{
    // Record 0's loopStart cell has since been given to record 1 (a second nucleus
    // traced over the same outline). Both lack a spot; both go, by the numbers shown.
    onePixel(kGroupA, 0, 0, 0);
    onePixel(kGroupA, 10, 0, 0);
    cell(0, 5).nucleiIndex = 1;
    prompts.greenChoices = {Choice::Reject};
    EXPECT_EQ(engine->spots().CheckGreenSpots(analysedView()), 1);
    EXPECT_EQ(prompts.greenMessages,
              QStringList{QStringLiteral("Group A: #0 #1 \nappears to have no green positive spot.")});
    EXPECT_EQ(state->lastNucleiA, -1);
}

}  // namespace
}  // namespace zelvora::test
