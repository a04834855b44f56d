// Removal and compaction visit only the rectangle a nucleus occupies. A run of random
// selections and removals on random fields, and on a nucleus whose float sums depend
// on the order of their additions, must leave exactly what whole-map scans leave: the
// same cells, records, pixels, tag calls and messages.

#include "core/Measurement.h"
#include "core/SpotOutlines.h"
#include "tests/core/EngineFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace zelvora::test {
namespace {

void expectSameRecord(const NucleiRecord& a, const NucleiRecord& b, int group, int i)
{
    SCOPED_TRACE(testing::Message() << "group " << group << " record " << i);
    EXPECT_EQ(a.loopStart.x, b.loopStart.x);
    EXPECT_EQ(a.loopStart.y, b.loopStart.y);
    ASSERT_EQ(a.lastBlock, b.lastBlock);
    for (int k = 0; k <= a.lastBlock; ++k) {
        ASSERT_EQ(a.blocks[k].y, b.blocks[k].y);
        ASSERT_EQ(a.blocks[k].lastX, b.blocks[k].lastX);
        ASSERT_EQ(std::memcmp(a.blocks[k].x, b.blocks[k].x, sizeof(std::int16_t) * (a.blocks[k].lastX + 1)), 0);
    }
    EXPECT_EQ(a.tagMark, b.tagMark);
    EXPECT_EQ(std::memcmp(a.centromereHistogram, b.centromereHistogram, sizeof a.centromereHistogram), 0);
    EXPECT_EQ(std::memcmp(a.telomereHistogram, b.telomereHistogram, sizeof a.telomereHistogram), 0);
    EXPECT_EQ(std::memcmp(a.dnaHistogram, b.dnaHistogram, sizeof a.dnaHistogram), 0);
    EXPECT_EQ(std::memcmp(&a.methodValues, &b.methodValues, sizeof a.methodValues), 0);
    EXPECT_EQ(std::memcmp(a.telomereLevels, b.telomereLevels, sizeof a.telomereLevels), 0);
    EXPECT_EQ(std::memcmp(a.centromereLevels, b.centromereLevels, sizeof a.centromereLevels), 0);
}

void expectSameAnalysis(EngineFixture& fast, EngineFixture& full)
{
    const AnalysisState& a = *fast.state;
    const AnalysisState& b = *full.state;
    ASSERT_EQ(a.lastNucleiA, b.lastNucleiA);
    ASSERT_EQ(a.lastNucleiB, b.lastNucleiB);
    for (int i = 0; i <= a.lastNucleiA; ++i)
        expectSameRecord(a.nucleiA[i], b.nucleiA[i], kGroupA, i);
    for (int i = 0; i <= a.lastNucleiB; ++i)
        expectSameRecord(a.nucleiB[i], b.nucleiB[i], kGroupB, i);
    for (int x = 0; x < a.imageWidth; ++x)
        for (int y = 0; y < a.imageHeight; ++y) {
            const PixelInfo& p = a.pixelMap[x][y];
            const PixelInfo& q = b.pixelMap[x][y];
            ASSERT_TRUE(p.group == q.group && p.nucleiIndex == q.nucleiIndex && p.isEdge == q.isEdge)
                << "cell " << x << "," << y;
        }
    ASSERT_EQ(imaging::ImageToQImage(fast.image), imaging::ImageToQImage(full.image));
    ASSERT_EQ(TagMarks(fast.image), TagMarks(full.image));
    ASSERT_EQ(fast.prompts.calls, full.prompts.calls);
    EXPECT_EQ(a.lastSelectionOk, b.lastSelectionOk);
}

class TracingDifferentialTest : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(TracingDifferentialTest, ExtentScansMatchWholeMapScans)
{
    const std::uint32_t seed = GetParam();
    const NucleusField field = makeNucleusField(220, 180, 14, seed);
    ASSERT_GE(field.centres.size(), 8u);

    EngineFixture fast;
    EngineFixture full(EngineFixture::Scans::WholeMap);
    fast.load(field.image);
    full.load(field.image);

    std::mt19937 rng(seed * 7919u + 1u);
    bool removed = false;
    for (int step = 0; step < 60; ++step) {
        const std::size_t n = rng() % field.centres.size();
        const int r = field.radii[n];
        const int x = field.centres[n].x() + static_cast<int>(rng() % (r + 1)) - r / 2;
        const int y = field.centres[n].y() + static_cast<int>(rng() % (r + 1)) - r / 2;
        const int group = (rng() % 2) ? kGroupA : kGroupB;
        // Small nuclei ask whether to keep them: answer both the same way.
        const UserPrompts::Answer answer = (rng() % 2) ? UserPrompts::Answer::Ok : UserPrompts::Answer::Cancel;
        fast.prompts.answers.push_back(answer);
        full.prompts.answers.push_back(answer);
        const int storedBefore = fast.state->lastNucleiA + fast.state->lastNucleiB;
        fast.click(x, y, group);
        full.click(x, y, group);
        removed = removed || fast.state->lastNucleiA + fast.state->lastNucleiB < storedBefore;
        fast.prompts.answers.clear();
        full.prompts.answers.clear();
        SCOPED_TRACE(testing::Message() << "seed " << seed << " step " << step);
        expectSameAnalysis(fast, full);
        if (HasFatalFailure())
            return;
    }
    // The run must have exercised compaction, not only selection.
    EXPECT_TRUE(removed);
}

INSTANTIATE_TEST_SUITE_P(Seeds, TracingDifferentialTest, ::testing::Values(1u, 2u, 3u, 17u, 99u));

TEST(TracingDifferentialLargeNucleus, SelectionAndRemovalMatchWholeMapScans)
{
    // Past 2^24 the measurement's float sums round, so only a walk that adds the cells
    // in the whole-map scan's order stores the same record.
    const NucleusField field = makeLargeNucleusField(3);
    EngineFixture fast;
    EngineFixture full(EngineFixture::Scans::WholeMap);
    fast.load(field.image);
    full.load(field.image);
    const QPoint centre = field.centres[0];
    // Selected into A, removed again, selected into B.
    for (const int group : {kGroupA, kGroupA, kGroupB}) {
        SCOPED_TRACE(testing::Message() << "click for group " << group);
        fast.click(centre.x(), centre.y(), group);
        full.click(centre.x(), centre.y(), group);
        expectSameAnalysis(fast, full);
        if (HasFatalFailure())
            return;
    }
    EXPECT_EQ(fast.state->lastNucleiA, -1);
    EXPECT_EQ(fast.state->lastNucleiB, 0);
}

}  // namespace
}  // namespace zelvora::test
