// The measurement of a stored nucleus: fill, histograms, DNA values, levels,
// Top-Bottom methods, and its acceptance or rejection.

#include "tests/core/EngineFixture.h"

#include <cmath>
#include <cstring>

namespace zelvora::test {
namespace {

class MeasureNucleus : public EngineTest {};

std::uint64_t histogramTotal(const std::uint32_t (&h)[256])
{
    std::uint64_t t = 0;
    for (const std::uint32_t c : h)
        t += c;
    return t;
}

// ---- acceptance by size ------------------------------------------------------------

struct SizeCase {
    int w, h;                   // counted pixels: w x h
    UserPrompts::Answer answer;  // to the small-nucleus question, if asked
    bool notice;                // the hollow-nucleus notice is shown
    bool question;              // the small-nucleus question is asked
    int result;
};

class MeasureBySize : public EngineTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(MeasureBySize, AcceptsRejectsOrAsks)
{
    const SizeCase c = GetParam();
    makeMap(40, 40);
    prompts.answers.push_back(c.answer);
    EXPECT_EQ(measureRect(kGroupA, 5, 5, c.w, c.h, {30, 40, 200}), c.result);

    EXPECT_EQ(prompts.rejectWarningCount, c.notice ? 1 : 0);
    // No click may start another selection while a question is up.
    for (const bool busy : prompts.busyAtQuestions)
        EXPECT_TRUE(busy);
    EXPECT_FALSE(engine->busy());
    ASSERT_EQ(prompts.messages.size(), c.question ? 1u : 0u);
    if (c.question) {
        EXPECT_EQ(prompts.messages[0].text,
                  QStringLiteral("Nuclei selected is suspeciously small (less than 100 pixels in size).  "
                                 "Click OK if accept as is or Cancel to reject this selection"));
        EXPECT_EQ(prompts.messages[0].caption, QStringLiteral("Warning"));
        EXPECT_EQ(prompts.messages[0].buttons, UserPrompts::Buttons::OkCancel);
        EXPECT_EQ(prompts.messages[0].icon, UserPrompts::Icon::Warning);
    }
    if (c.result == 1) {
        ASSERT_EQ(state->lastNucleiA, 0);
        const NucleiRecord& slot = state->nucleiA[0];
        EXPECT_EQ(histogramTotal(slot.centromereHistogram), std::uint64_t(c.w * c.h));
        EXPECT_EQ(cell(6, 6).group, kGroupA);
        EXPECT_EQ(cell(6, 6).nucleiIndex, 0);
        // Every pixel has red 30: the top mean stands for 31, the bottom region is empty.
        const MethodValues& v = slot.methodValues;
        for (const Method m : kTopBottomMethods) {
            EXPECT_FLOAT_EQ(v[Quantity::Centromere][m], 31.0f) << methodName(m);
            EXPECT_FLOAT_EQ(v[Quantity::Telomere][m], 41.0f) << methodName(m);
            EXPECT_FLOAT_EQ(v[Quantity::TelomereOverCentromere][m], 41.0f / 31.0f) << methodName(m);
        }
    } else {
        // Removed again: the group is empty and the cells are plain DNA.
        EXPECT_EQ(state->lastNucleiA, -1);
        EXPECT_EQ(cell(6, 6).group, kDna);
        EXPECT_EQ(cell(5, 5).group, kDna);
        // Its tag went with it.
        EXPECT_TRUE(TagMarks(image).isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, MeasureBySize,
    ::testing::Values(SizeCase{4, 5, UserPrompts::Answer::Ok, true, false, 0},       // 20: too small
                      SizeCase{3, 7, UserPrompts::Answer::Ok, false, true, 1},       // 21: asked, kept
                      SizeCase{9, 11, UserPrompts::Answer::Cancel, false, true, 0},  // 99: asked, rejected
                      SizeCase{10, 10, UserPrompts::Answer::Cancel, false, false, 1}));  // 100

TEST_F(MeasureNucleus, HollowOutlineIsRejectedWhateverItsSize)
{
    // A one-pixel ring 30 x 30: 116 counted pixels, none of them between span ends.
    makeMap(50, 50);
    dnaRect(5, 5, 30, 30);
    backgroundRect(6, 6, 28, 28);
    markEdges();
    rectOutline(5, 5, 30, 30);
    storeCurrent(kGroupA);
    EXPECT_EQ(engine->measurement().AnalyseNuclei(analysedView()), 0);
    EXPECT_EQ(prompts.rejectWarningCount, 1);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(histogramTotal(state->currentNuclei.centromereHistogram), 116u);
    EXPECT_EQ(state->lastNucleiA, -1);
}

TEST_F(MeasureNucleus, RejectionRemovesTheNewRecordOnly)
{
    makeMap(60, 30);
    ASSERT_EQ(measureRect(kGroupB, 2, 2, 10, 10, {1, 1, 100}), 1);
    ASSERT_EQ(measureRect(kGroupB, 20, 2, 12, 12, {2, 2, 120}), 1);
    ASSERT_EQ(measureRect(kGroupB, 40, 2, 4, 4, {3, 3, 140}), 0);
    EXPECT_EQ(state->lastNucleiB, 1);
    EXPECT_EQ(state->nucleiB[0].loopStart.x, 2);
    EXPECT_EQ(state->nucleiB[1].loopStart.x, 20);
    EXPECT_EQ(cell(41, 3).group, kDna);
    EXPECT_EQ(cell(21, 3).nucleiIndex, 1);
}

// ---- the fill -------------------------------------------------------------------------

TEST_F(MeasureNucleus, UShapedRowFillsBothLobesAndNotTheGap)
{
    // Arms x 5..8 and 17..20 over rows 5..15, a bar x 5..20 over rows 12..15.
    makeMap(30, 20);
    dnaRect(5, 5, 16, 11, {10, 20, 150});
    backgroundRect(9, 5, 8, 7, {1, 2, 3});
    markEdges();
    std::vector<std::pair<int, Runs>> rows{{5, {{5, 8}, {17, 20}}}};
    for (int y = 6; y <= 11; ++y)
        rows.push_back({y, {{5, 5}, {8, 8}, {17, 17}, {20, 20}}});
    rows.push_back({12, {{5, 5}, {8, 17}, {20, 20}}});
    rows.push_back({13, {{5, 5}, {20, 20}}});
    rows.push_back({14, {{5, 5}, {20, 20}}});
    rows.push_back({15, {{5, 20}}});
    outline({5, 5}, rows);
    storeCurrent(kGroupA);
    ASSERT_EQ(engine->measurement().AnalyseNuclei(analysedView()), 1);

    const NucleiRecord& slot = state->nucleiA[0];
    EXPECT_EQ(histogramTotal(slot.centromereHistogram), 120u);  // the U's area, each end once
    EXPECT_EQ(slot.centromereHistogram[10], 120u);
    for (const int x : {6, 7, 8, 17, 18, 19})
        EXPECT_EQ(cell(x, 8).group, kGroupA) << "x " << x;
    for (const int x : {9, 12, 16})
        EXPECT_EQ(cell(x, 8).group, kBackground) << "x " << x;
    // Inner pixels painted with both channels, the gap untouched.
    EXPECT_EQ(pixel(6, 8), (imaging::PixelValue{0, 20, 10}));
    EXPECT_EQ(pixel(12, 8), (imaging::PixelValue{0, 0, 0}));
    EXPECT_EQ(slot.extent.minX, 5);
    EXPECT_EQ(slot.extent.maxX, 20);
    EXPECT_EQ(slot.extent.minY, 5);
    EXPECT_EQ(slot.extent.maxY, 15);
}

struct HoleCase {
    int excludeHoles;
    std::uint64_t counted;
    std::int16_t holeGroup;
    imaging::PixelValue holePixel;
    imaging::PixelValue rimPixel;  // an edge pixel around the hole
};

class MeasureHoles : public EngineTest, public ::testing::WithParamInterface<HoleCase> {};

TEST_P(MeasureHoles, HolePixelsFollowTheFlag)
{
    const HoleCase c = GetParam();
    // 14 x 14 DNA at (5, 5) with a 4 x 4 hole at (10, 10) below the DNA threshold.
    makeMap(30, 30);
    state->excludeDonutHoles = c.excludeHoles;
    dnaRect(5, 5, 14, 14, {30, 40, 200});
    backgroundRect(10, 10, 4, 4, {5, 6, 10});
    markEdges();
    ASSERT_EQ(cell(9, 11).isEdge, 1);
    ASSERT_EQ(imaging::PixelWrite(image, 9, 11, state->edgeColor), 0);
    rectOutline(5, 5, 14, 14);
    storeCurrent(kGroupA);
    ASSERT_EQ(engine->measurement().AnalyseNuclei(analysedView()), 1);

    const NucleiRecord& slot = state->nucleiA[0];
    EXPECT_EQ(histogramTotal(slot.centromereHistogram), c.counted);
    EXPECT_EQ(histogramTotal(slot.telomereHistogram), c.counted);
    EXPECT_EQ(histogramTotal(slot.dnaHistogram), 196u);  // hole pixels always
    EXPECT_EQ(slot.dnaHistogram[10], 16u);
    EXPECT_EQ(cell(11, 11).group, c.holeGroup);
    EXPECT_EQ(pixel(11, 11), c.holePixel);
    EXPECT_EQ(pixel(9, 11), c.rimPixel);
    EXPECT_EQ(pixel(7, 7), (imaging::PixelValue{0, 40, 30}));
    EXPECT_FLOAT_EQ(slot.methodValues[Quantity::Dna][Method::SpotArea], float(c.counted));
}

INSTANTIATE_TEST_SUITE_P(
    Holes, MeasureHoles,
    ::testing::Values(HoleCase{0, 196, kGroupA, {0, 6, 5}, {200, 40, 30}},
                      HoleCase{1, 180, kBackground, {0, 0, 0}, {0, 240, 240}}));

struct ToggleCase {
    bool red, green;
    imaging::PixelValue painted;
};

class MeasureToggles : public EngineTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(MeasureToggles, FillPaintsTheShownChannels)
{
    const ToggleCase c = GetParam();
    viewFields.showRed = c.red ? 1 : 0;
    viewFields.showGreen = c.green ? 1 : 0;
    makeMap(30, 30);
    ASSERT_EQ(measureRect(kGroupA, 5, 5, 12, 12, {70, 90, 200}), 1);
    EXPECT_EQ(pixel(8, 8), c.painted);
}

INSTANTIATE_TEST_SUITE_P(Toggles, MeasureToggles,
                         ::testing::Values(ToggleCase{true, true, {0, 90, 70}},
                                           ToggleCase{true, false, {0, 0, 70}},
                                           ToggleCase{false, true, {0, 90, 0}}));

TEST_F(MeasureNucleus, LargeNucleusCountsPastSixteenBits)
{
    makeMap(310, 310);
    ASSERT_EQ(measureRect(kGroupA, 5, 5, 300, 300, {9, 7, 200}), 1);
    const NucleiRecord& slot = state->nucleiA[0];
    EXPECT_EQ(slot.telomereHistogram[7], 90000u);
    EXPECT_EQ(slot.centromereHistogram[9], 90000u);
    EXPECT_EQ(slot.dnaHistogram[200], 90000u);
    EXPECT_FLOAT_EQ(slot.methodValues[Quantity::Dna][Method::SpotArea], 90000.0f);
    EXPECT_FLOAT_EQ(slot.telomereLevels[0], 6.0f);
    EXPECT_FLOAT_EQ(slot.centromereLevels[4], 8.0f);
}

TEST_F(MeasureNucleus, DnaValuesLeaveOutTheBottomRow)
{
    makeMap(30, 20);
    state->dnaBackground = 12.5f;
    ASSERT_EQ(measureRect(kGroupA, 5, 10, 10, 10, {1, 2, 200}), 1);  // rows 10..19
    const MethodValues::Row& dna = state->nucleiA[0].methodValues[Quantity::Dna];
    EXPECT_EQ(histogramTotal(state->nucleiA[0].dnaHistogram), 100u);
    // Pixel counts, DNA sums, and means less the background, by method.
    EXPECT_EQ(dna[Method::SpotArea], 90.0f);
    EXPECT_EQ(dna[Method::ColocalAreaView], 90.0f);
    EXPECT_EQ(dna[Method::SpotIntegral], 18000.0f);
    EXPECT_EQ(dna[Method::ColocalGreenView], 18000.0f);
    for (const Method m : kTopBottomMethods)
        EXPECT_EQ(dna[m], 187.5f) << methodName(m);
    EXPECT_EQ(dna[Method::SpotIntensity], 187.5f);
}

TEST_F(MeasureNucleus, SumsRunColumnByColumn)
{
    // 330 x 330 cells: bright on the left, dim on the right. Past 2^24 a 32-bit sum
    // drops the dim values, so the order of the additions shows in the result.
    constexpr int x0 = 5, y0 = 5, side = 330, brightColumns = 260;
    makeMap(340, 340);
    dnaRect(x0, y0, side, side, {0, 255, 255});
    for (int x = x0 + brightColumns; x < x0 + side; ++x)
        for (int y = y0; y < y0 + side; ++y)
            cell(x, y).blue = cell(x, y).green = 1;
    markEdges();
    rectOutline(x0, y0, side, side);
    storeCurrent(kGroupA);
    ASSERT_EQ(engine->measurement().AnalyseNuclei(analysedView()), 1);

    // The bottom image row lies outside the nucleus here, so every row of it counts.
    float byColumns = 0.0f, byRows = 0.0f;
    for (int x = x0; x < x0 + side; ++x)
        for (int y = y0; y < y0 + side; ++y)
            byColumns += static_cast<float>(cell(x, y).blue);
    for (int y = y0; y < y0 + side; ++y)
        for (int x = x0; x < x0 + side; ++x)
            byRows += static_cast<float>(cell(x, y).blue);
    ASSERT_NE(byColumns, byRows) << "the fixture must tell the two orders apart";

    NucleiRecord& rec = state->nucleiA[0];
    const MethodValues& v = rec.methodValues;
    EXPECT_EQ(v[Quantity::Dna][Method::SpotArea], float(side * side));
    EXPECT_EQ(v[Quantity::Dna][Method::SpotIntegral], byColumns);
    EXPECT_EQ(v[Quantity::Dna][Method::Top5Bot20], byColumns / float(side * side));

    // The green spot sums walk the cells in the same order (offset 0: every cell is
    // positive, the negative mean is 0).
    state->thresholdGreen = 0.0f;
    ASSERT_EQ(rec.telomereLevels[0], 0.0f);
    std::int16_t without = 0;
    engine->spots().MeasureGreenSpots(kGroupA, 0, state->nucleiA, without);
    EXPECT_EQ(without, 0);
    EXPECT_EQ(v[Quantity::Telomere][Method::SpotArea], float(side * side));
    EXPECT_EQ(v[Quantity::Telomere][Method::SpotIntensity], byColumns / float(side * side));
}

TEST_F(MeasureNucleus, MarksInTheLastColumnAreNeverUsed)
{
    // A rectangle against the right border: its middle rows have a usable mark on the
    // left only and count nothing; its top and bottom runs count up to column W-2.
    makeMap(30, 30);
    EXPECT_EQ(measureRect(kGroupA, 5, 5, 25, 20, {30, 40, 200}), 0);
    EXPECT_EQ(histogramTotal(state->currentNuclei.centromereHistogram), 2u * 24u);
    EXPECT_EQ(histogramTotal(state->currentNuclei.dnaHistogram), 2u * 24u);
    // Only ends of adjacent marks were counted, none between them: hollow.
    EXPECT_EQ(prompts.rejectWarningCount, 1);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(state->lastNucleiA, -1);
}

// ---- levels and Top-Bottom on hand-made histograms ------------------------------------

TEST_F(MeasureNucleus, LevelsAreTheBinBeforeTheOnePassingTheShare)
{
    Histogram telomere{}, centromere{};
    telomere[0] = telomere[3] = telomere[10] = telomere[20] = 25;
    centromere[50] = 100;
    NucleiRecord& r = state->currentNuclei;
    engine->measurement().ComputeLevels(centromere, telomere);
    const float expectTelomere[5] = {0, 2, 9, 19, 19};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(r.telomereLevels[i], expectTelomere[i]) << "level " << i;
        EXPECT_EQ(r.centromereLevels[i], 49.0f) << "level " << i;
    }
    // An empty histogram has no such bin: its entries are left as they were.
    r.centromereLevels[0] = -7.0f;
    engine->measurement().ComputeLevels(Histogram{}, telomere);
    EXPECT_EQ(r.centromereLevels[0], -7.0f);
}

TEST_F(MeasureNucleus, TopBottomDifferencesOnAHandMadeHistogram)
{
    // Centromere: 10 at bin 1, 10 at bin 3, 60 at bin 4, 20 at bin 200 (values 2, 4, 5, 201).
    // Telomere: 50 at bin 0, 30 at bin 9, 20 at bin 99 (values 1, 10, 100).
    Histogram centromere{}, telomere{}, dnaCheck{};
    centromere[1] = 10;
    centromere[3] = 10;
    centromere[4] = 60;
    centromere[200] = 20;
    telomere[0] = 50;
    telomere[9] = 30;
    telomere[99] = 20;
    dnaCheck[120] = 1;
    struct Expect {
        float dCen, dTel;
    };
    // Bottom 20 %: centromere bins 0..3 (60 / 20 = 3); bottom 40 % the same region, as
    // bin 4 passes both. Telomere: bin 0 alone passes both, so the bottom mean is 0.
    // Top 5 % and 20 %: centromere bin 200 (201), telomere bin 99 (100).
    // Top 40 %: centromere bins 4..255 ((5*60 + 201*20) / 80 = 54), telomere 9..255
    // ((10*30 + 100*20) / 50 = 46).
    const Expect expect[kTopBottomMethods.size()] = {{198, 100}, {198, 100}, {198, 100}, {198, 100}, {51, 46}};
    using enum Quantity;
    MethodValues& v = state->currentNuclei.methodValues;
    for (const Method m : kTopBottomMethods) {
        const Expect& e = expect[indexOf(m)];
        v[Dna][m] = 2.0f;
        ASSERT_EQ(engine->measurement().TopBottom(m, dnaCheck, centromere, telomere), kMeasured);
        EXPECT_EQ(v[Centromere][m], e.dCen) << methodName(m);
        EXPECT_EQ(v[Telomere][m], e.dTel) << methodName(m);
        EXPECT_EQ(v[TelomereOverCentromere][m], e.dTel / e.dCen) << methodName(m);
        EXPECT_EQ(v[TelomereOverDna][m], e.dTel / 2.0f) << methodName(m);
        EXPECT_EQ(v[CentromereOverDna][m], e.dCen / 2.0f) << methodName(m);
    }
}

TEST_F(MeasureNucleus, TopBottomStatusesAndUnguardedQuotients)
{
    Histogram uniform{}, dnaCheck{};
    uniform[7] = 150;
    constexpr Method m = Method::Top5Bot20;
    using enum Quantity;
    MethodValues& v = state->currentNuclei.methodValues;
    v[Centromere][m] = 123.0f;
    EXPECT_EQ(engine->measurement().TopBottom(m, dnaCheck, uniform, uniform), kHollowNucleus);
    EXPECT_EQ(v[Centromere][m], 123.0f);  // nothing stored

    dnaCheck[200] = 1;
    v[Dna][m] = 0.0f;
    ASSERT_EQ(engine->measurement().TopBottom(m, dnaCheck, uniform, uniform), kMeasured);
    // One value only: top mean 8, bottom region empty, so both differences are 8.
    EXPECT_EQ(v[Centromere][m], 8.0f);
    EXPECT_EQ(v[TelomereOverCentromere][m], 1.0f);
    EXPECT_TRUE(std::isinf(v[TelomereOverDna][m]));  // dTel over a zero DNA value, stored as it comes

    Histogram tiny{};
    tiny[7] = 20;
    EXPECT_EQ(engine->measurement().TopBottom(m, dnaCheck, tiny, uniform), kTinyNucleus);
    tiny[7] = 99;
    EXPECT_EQ(engine->measurement().TopBottom(m, dnaCheck, uniform, tiny), kSmallNucleus);
}

}  // namespace
}  // namespace zelvora::test
