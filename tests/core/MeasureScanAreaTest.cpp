// Scans over one nucleus visit only its extent; a whole-map scan must give the same
// state, bit for bit. Both run the same random selections, removals and spot checks
// on random fields of nuclei, and on a nucleus whose float sums depend on the order of
// their additions.

#include "tests/core/EngineFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

namespace zelvora::test {
namespace {

// One engine scanning each nucleus' extent or the whole map, and the steps it runs.
struct Session : EngineFixture {
    explicit Session(bool wholeMap) : EngineFixture(wholeMap ? Scans::WholeMap : Scans::Program) {}

    // The same steps for the same seed: selections into both groups, removals, and
    // spot checks under random offsets with every dialog answer.
    void run(const NucleusField& field, std::uint32_t seed)
    {
        std::mt19937 rng(seed);
        const auto draw = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        state->thresholdBlue = static_cast<float>(draw(30, 99));
        state->excludeDonutHoles = draw(0, 1);
        load(field.image);
        if (::testing::Test::HasFatalFailure())
            return;

        for (const QPoint& centre : field.centres) {
            int x = centre.x();
            const int y = centre.y();
            const int groupCode = draw(0, 1) ? kGroupA : kGroupB;
            const PixelInfo& c = state->cell(x, y);
            if (c.group != kDna)
                continue;
            engine->tracing().NearestEdgePixel(x, y);
            state->selectGroup = state->selectMode = groupCode;
            const int before = state->lastNucleiA + state->lastNucleiB;
            engine->tracing().TraceNuclei(analysedView(), x, y);
            if (state->lastNucleiA + state->lastNucleiB > before)
                ++stored;
            if (draw(0, 4) == 0) {  // now and then remove a random stored nucleus
                const int g = draw(0, 1) ? kGroupA : kGroupB;
                const int last = *state->lastIndex(g);
                if (last >= 0)
                    engine->tracing().DeselectNuclei(analysedView(), g, draw(0, last));
            }
        }
        for (int pass = 0; pass < 4; ++pass) {
            state->thresholdGreen = static_cast<float>(draw(0, 200)) / 2.0f;
            state->thresholdRed = static_cast<float>(draw(0, 200)) / 2.0f;
            using Choice = UserPrompts::SpotCheckChoice;
            const Choice choices[] = {Choice::LowerByHand, Choice::AutoDecrement, Choice::AcceptAsIs,
                                      Choice::Reject};
            prompts.redChoices = {choices[draw(0, 3)]};
            prompts.greenChoices = {choices[draw(0, 3) == 2 ? 3 : draw(0, 1)]};
            engine->spots().CheckRedSpots(analysedView());
            engine->spots().CheckGreenSpots(analysedView());
        }
    }

    int stored = 0;  // nuclei accepted before the checks
};

void expectSameState(const Session& extent, const Session& whole)
{
    const AnalysisState& a = *extent.state;
    const AnalysisState& b = *whole.state;
    EXPECT_EQ(a.lastNucleiA, b.lastNucleiA);
    EXPECT_EQ(a.lastNucleiB, b.lastNucleiB);
    EXPECT_EQ(a.thresholdGreen, b.thresholdGreen);
    EXPECT_EQ(a.thresholdRed, b.thresholdRed);
    EXPECT_EQ(std::memcmp(a.nucleiA, b.nucleiA, sizeof a.nucleiA), 0);
    EXPECT_EQ(std::memcmp(a.nucleiB, b.nucleiB, sizeof a.nucleiB), 0);
    EXPECT_EQ(std::memcmp(&a.currentNuclei, &b.currentNuclei, sizeof a.currentNuclei), 0);
    EXPECT_EQ(std::memcmp(a.pixelMap, b.pixelMap, sizeof a.pixelMap), 0);
    EXPECT_EQ(imaging::ImageToQImage(extent.image), imaging::ImageToQImage(whole.image));
    EXPECT_EQ(extent.prompts.calls, whole.prompts.calls);
    EXPECT_EQ(extent.prompts.greenMessages, whole.prompts.greenMessages);
    EXPECT_EQ(extent.prompts.redMessages, whole.prompts.redMessages);
}

class MeasureScanArea : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(MeasureScanArea, ExtentScansMatchWholeMapScans)
{
    const std::uint32_t seed = GetParam();
    std::mt19937 rng(seed);
    const int width = std::uniform_int_distribution<int>(260, 420)(rng);
    const int height = std::uniform_int_distribution<int>(260, 420)(rng);
    const NucleusField field = makeNucleusField(width, height, 16, seed);

    Session extent(false);
    Session whole(true);
    extent.run(field, seed);
    whole.run(field, seed);
    ASSERT_GE(extent.stored, 5) << "the field should give some nuclei";
    expectSameState(extent, whole);
}

TEST(MeasureScanAreaLargeNucleus, SumsPastSixteenMillionMatchWholeMapScans)
{
    // Past 2^24 a 32-bit float sum rounds, so only a walk that adds the cells in the
    // whole-map scan's order comes out the same.
    const NucleusField field = makeLargeNucleusField(3);
    // Runs that keep the nucleus through the spot checks, in group A and in group B.
    for (const std::uint32_t seed : {9u, 10u}) {
        SCOPED_TRACE(seed);
        Session extent(false);
        Session whole(true);
        extent.run(field, seed);
        whole.run(field, seed);
        ASSERT_EQ(extent.stored, 1);
        ASSERT_EQ(extent.state->lastNucleiA + extent.state->lastNucleiB, -1) << "the run should keep the nucleus";
        expectSameState(extent, whole);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, MeasureScanArea, ::testing::Values(1u, 7u, 42u, 1234u, 99991u, 31337u));

}  // namespace
}  // namespace zelvora::test
