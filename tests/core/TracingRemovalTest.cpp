// Storing into a group, removal of a nucleus and compaction of its group.

#include "tests/core/EngineFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace zelvora::test {
namespace {

constexpr int kRadius = 8;

QPoint centreOf(int i)
{
    return {14 + 22 * i, 14};
}

// Five discs in a row, all selected into group A (numbers 0 to 4, tags 1 to 5).
class FiveNuclei : public ::testing::Test {
protected:
    void SetUp() override
    {
        SyntheticImage image = canvas(115, 30);
        for (int i = 0; i < 5; ++i)
            image.disc(centreOf(i), kRadius, kNucleusDna);
        original = image.image();
        f.load(original);
        for (int i = 0; i < 5; ++i)
            f.click(centreOf(i).x(), centreOf(i).y(), kGroupA);
        ASSERT_EQ(f.state->lastNucleiA, 4);
        f.prompts.calls.clear();
    }

    // The cells of each nucleus number.
    std::map<int, CellSet> cellsByIndex(int groupCode) const
    {
        std::map<int, CellSet> cells;
        for (int x = 0; x < f.state->imageWidth; ++x)
            for (int y = 0; y < f.state->imageHeight; ++y) {
                const PixelInfo& c = f.state->cell(x, y);
                if (c.group == groupCode)
                    cells[c.nucleiIndex].insert({x, y});
            }
        return cells;
    }

    EngineFixture f;
    QImage original;
};

TEST_F(FiveNuclei, RemovingNumberTwoMovesTheLastIntoItsPlace)
{
    const auto before = cellsByIndex(kGroupA);
    const NucleiRecord& r4 = f.state->nucleiA[4];
    const PointI32 loopStart4 = r4.loopStart;
    const std::int32_t tag4 = r4.tagMark;
    const CellExtent extent4 = r4.extent;
    const PointI32 loopStart3 = f.state->nucleiA[3].loopStart;
    ASSERT_EQ(tag4, 5);

    f.click(centreOf(2).x(), centreOf(2).y(), kGroupA);

    EXPECT_EQ(f.state->lastNucleiA, 3);
    const NucleiRecord& moved = f.state->nucleiA[2];
    EXPECT_EQ(moved.loopStart.x, loopStart4.x);
    EXPECT_EQ(moved.loopStart.y, loopStart4.y);
    EXPECT_EQ(moved.extent.minX, extent4.minX);
    EXPECT_EQ(moved.extent.maxX, extent4.maxX);

    const auto after = cellsByIndex(kGroupA);
    EXPECT_EQ(after.at(0), before.at(0));
    EXPECT_EQ(after.at(1), before.at(1));
    EXPECT_EQ(after.at(2), before.at(4));  // nucleus 4's pixels carry its new number
    EXPECT_EQ(after.at(3), before.at(3));
    EXPECT_EQ(after.count(4), 0u);

    // The removed nucleus is DNA again (keeping its old number); its edge pixels show
    // the removed-edge colour and every other pixel its own values.
    const QImage image = imaging::ImageToQImage(f.image);
    for (const Cell& c : before.at(2)) {
        const PixelInfo& cell = f.state->cell(c.first, c.second);
        EXPECT_EQ(cell.group, kDna);
        EXPECT_EQ(cell.nucleiIndex, 2);
        if (cell.isEdge) {
            EXPECT_EQ(f.pixel(c.first, c.second), f.state->removedEdgeColor);
        } else {
            EXPECT_EQ(image.pixel(c.first, c.second), original.pixel(c.first, c.second));
        }
    }

    // The group's tags are made anew, numbered by position: the moved nucleus's tag
    // at its loop start shows 2; the kit hands out the freed handles 1 to 4 again.
    const QStringList tags = TagMarks(f.image);
    EXPECT_EQ(tags, TagsOfGroup(*f.state, kGroupA));
    ASSERT_EQ(tags.size(), 4);
    EXPECT_EQ(tags[2], QStringLiteral("3 at %1 %2 visible 1 text 2").arg(loopStart4.x).arg(loopStart4.y));
    EXPECT_EQ(f.state->nucleiA[3].loopStart.x, loopStart3.x);
    EXPECT_EQ(f.prompts.calls.last(), QStringLiteral("refreshViews"));
    EXPECT_FALSE(f.engine->busy());
}

TEST_F(FiveNuclei, RemovingTheLastRenumbersNothing)
{
    const auto before = cellsByIndex(kGroupA);

    f.click(centreOf(4).x(), centreOf(4).y(), kGroupA);

    EXPECT_EQ(f.state->lastNucleiA, 3);
    const auto after = cellsByIndex(kGroupA);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(after.at(i), before.at(i)) << i;
    EXPECT_EQ(after.count(4), 0u);
    EXPECT_EQ(TagMarks(f.image), TagsOfGroup(*f.state, kGroupA));
    EXPECT_EQ(TagMarks(f.image).size(), 4);
}

TEST_F(FiveNuclei, ARemovedNucleusCanBeSelectedAgainIntoTheOtherGroup)
{
    f.click(centreOf(1).x(), centreOf(1).y(), kGroupA);
    f.click(centreOf(1).x(), centreOf(1).y(), kGroupB);

    EXPECT_EQ(f.state->lastNucleiA, 3);
    ASSERT_EQ(f.state->lastNucleiB, 0);
    EXPECT_EQ(f.state->cell(centreOf(1).x(), centreOf(1).y()).group, kGroupB);
    EXPECT_EQ(f.state->cell(centreOf(1).x(), centreOf(1).y()).nucleiIndex, 0);
    // A right click on a group A nucleus does nothing.
    const QStringList tags = TagMarks(f.image);
    f.click(centreOf(0).x(), centreOf(0).y(), kGroupB);
    EXPECT_EQ(TagMarks(f.image), tags);
    EXPECT_EQ(f.state->lastNucleiA, 3);
}

TEST(TracingRemovalTest, RemovingTheOnlyNucleusEmptiesTheGroup)
{
    EngineFixture f;
    SyntheticImage image = canvas(30, 30);
    image.disc({15, 15}, kRadius, kNucleusDna);
    f.load(image.image());
    f.click(15, 15, kGroupB);
    ASSERT_EQ(f.state->lastNucleiB, 0);
    ASSERT_EQ(TagMarks(f.image).size(), 1);

    f.click(15, 15, kGroupB);

    EXPECT_EQ(f.state->lastNucleiB, -1);
    EXPECT_TRUE(TagMarks(f.image).isEmpty());
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 30; ++y)
            ASSERT_LE(f.state->cell(x, y).group, kDna);
}

TEST(TracingRemovalTest, AClickOnCellsOfEmptiedGroupsOnlyGivesThemBack)
{
    // Both groups emptied behind the map's back, so that it still holds their cells
    // (a new view gives them back first, see forgetGroups): a click stays harmless.
    EngineFixture f;
    SyntheticImage image = canvas(60, 30);
    image.disc({15, 15}, kRadius, kNucleusDna);
    image.disc({42, 15}, kRadius, kNucleusDna);
    f.load(image.image());
    const QImage original = image.image();
    f.click(15, 15, kGroupA);
    f.click(42, 15, kGroupB);
    ASSERT_EQ(f.state->lastNucleiA, 0);
    ASSERT_EQ(f.state->lastNucleiB, 0);
    f.state->lastNucleiA = -1;
    f.state->lastNucleiB = -1;
    const QStringList tags = TagMarks(f.image);

    f.click(15, 15, kGroupA);

    EXPECT_EQ(f.state->lastNucleiA, -1);
    EXPECT_EQ(TagMarks(f.image), tags);
    const QImage after = imaging::ImageToQImage(f.image);
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 30; ++y) {
            ASSERT_LE(f.state->cell(x, y).group, kDna) << x << "," << y;
            if (f.state->cell(x, y).isEdge) {
                ASSERT_EQ(f.pixel(x, y), f.state->removedEdgeColor) << x << "," << y;
            } else {
                ASSERT_EQ(after.pixel(x, y), original.pixel(x, y)) << x << "," << y;
            }
        }
    EXPECT_EQ(f.state->cell(42, 15).group, kGroupB);  // the other group's cells stay

    // Given back, the nucleus can be selected anew.
    f.click(15, 15, kGroupA);
    EXPECT_EQ(f.state->lastNucleiA, 0);
    EXPECT_EQ(f.state->cell(15, 15).group, kGroupA);
}

TEST(TracingRemovalTest, TheSixtyFirstNucleusIsRefused)
{
    EngineFixture f;
    SyntheticImage image = canvas(30, 30);
    image.disc({15, 15}, kRadius, kNucleusDna);
    f.load(image.image());
    f.state->lastNucleiA = kMaxNuclei - 1;
    f.state->nucleiA[kMaxNuclei - 1].tagMark = 77;
    const QImage before = imaging::ImageToQImage(f.image);

    f.click(15, 15, kGroupA);

    ASSERT_EQ(f.prompts.messages.size(), 1u);
    EXPECT_EQ(f.prompts.messages[0].text,
              QStringLiteral("number of the nuclei selected exceeds maximum of 60. Proceed to "
                             "display the statistic"));
    EXPECT_EQ(f.prompts.messages[0].caption, QStringLiteral("Zelvora"));
    EXPECT_EQ(f.prompts.messages[0].buttons, UserPrompts::Buttons::Ok);
    // The full group commits the red offset after the message: the spot checks pass
    // here, and the statistics of the stored nuclei come up.
    const QStringList afterMessage = f.prompts.calls.mid(f.prompts.calls.indexOf(QStringLiteral("messageBox")));
    EXPECT_TRUE(afterMessage.contains(QStringLiteral("showStatisticSummary")));
    EXPECT_EQ(f.prompts.statisticShown, 1);
    EXPECT_EQ(f.state->adjustingRed, 0);
    EXPECT_EQ(f.state->lastNucleiA, kMaxNuclei - 1);
    EXPECT_EQ(f.state->nucleiA[kMaxNuclei - 1].tagMark, 77);
    EXPECT_EQ(f.state->lastSelectionOk, 0);
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 30; ++y)
            ASSERT_LE(f.state->cell(x, y).group, kDna);
    EXPECT_EQ(imaging::ImageToQImage(f.image), before);
}

TEST(TracingRemovalTest, TheGroupCountsTheNewNucleusBeforeItsTagIsMade)
{
    EngineFixture f;
    SyntheticImage image = canvas(60, 30);
    image.disc({15, 15}, kRadius, kNucleusDna);
    image.disc({40, 15}, kRadius, kNucleusDna);
    f.load(image.image());

    f.click(15, 15, kGroupA);
    f.click(40, 15, kGroupA);

    // Each tag shows the number the nucleus got in its group.
    const QStringList tags = TagMarks(f.image);
    ASSERT_EQ(tags.size(), 2);
    EXPECT_TRUE(tags[0].startsWith("1 at ")) << tags[0].toStdString();
    EXPECT_TRUE(tags[0].endsWith(" text 0")) << tags[0].toStdString();
    EXPECT_TRUE(tags[1].startsWith("2 at ")) << tags[1].toStdString();
    EXPECT_TRUE(tags[1].endsWith(" text 1")) << tags[1].toStdString();
    EXPECT_EQ(tags, TagsOfGroup(*f.state, kGroupA));
}

TEST(TracingRemovalTest, AStoredNucleusWithAnEmptyOutlineIsRejected)
{
    // As the replay of an analysis file hands it over: no outline at all.
    EngineFixture f;
    SyntheticImage image = canvas(30, 30);
    image.disc({15, 15}, kRadius, kNucleusDna);
    f.load(image.image());
    AnalysisState& s = *f.state;
    s.currentNuclei.loopStart = {3, 4};
    s.currentNuclei.lastBlock = -1;
    s.selectGroup = s.selectMode = kGroupA;

    EXPECT_EQ(f.tracing().StoreNuclei(f.analysedView()), 0);

    EXPECT_EQ(s.lastNucleiA, -1);
    EXPECT_EQ(s.lastSelectionOk, 0);
    EXPECT_EQ(f.prompts.rejectWarningCount, 1);
    // Its tag was made at (3, 4) and went with the refused nucleus.
    EXPECT_EQ(s.currentNuclei.tagMark, 1);
    EXPECT_TRUE(TagMarks(f.image).isEmpty());
}

TEST(TracingRemovalTest, AFailedTraceGivesCrossedCellsBackTheirOwner)
{
    // Part of a run is held by a nucleus of the other group; the trace through it is
    // refused (its group is full) and those cells go back to their nucleus.
    EngineFixture f;
    SyntheticImage image = canvas(40, 40);
    image.disc({20, 20}, 9, kNucleusDna);
    f.load(image.image());
    AnalysisState& s = *f.state;
    PointI32 left{}, right{};
    f.tracing().FindEdgeRun(24, 12, left, right);
    ASSERT_GE(right.x - left.x, 2);
    s.lastNucleiA = 0;
    for (int x = right.x - 1; x <= right.x; ++x) {
        s.pixelMap[x][12].group = kGroupA;
        s.pixelMap[x][12].nucleiIndex = 0;
    }
    s.lastNucleiB = kMaxNuclei - 1;

    f.click(20, 20, kGroupB);

    ASSERT_EQ(f.prompts.messages.size(), 1u);
    EXPECT_EQ(s.lastNucleiB, kMaxNuclei - 1);
    for (int x = left.x; x <= right.x; ++x) {
        const bool held = x >= right.x - 1;
        EXPECT_EQ(s.cell(x, 12).group, held ? kGroupA : kDna) << x;
        EXPECT_EQ(s.cell(x, 12).nucleiIndex, held ? 0 : -1) << x;
    }
}

TEST(TracingRemovalTest, RemovalOfAnIndexPastTheGroupTouchesNoRecord)
{
    EngineFixture f;
    SyntheticImage image = canvas(30, 30);
    image.disc({15, 15}, kRadius, kNucleusDna);
    f.load(image.image());
    f.click(15, 15, kGroupA);
    ASSERT_EQ(f.state->lastNucleiA, 0);
    const QStringList tags = TagMarks(f.image);

    f.tracing().DeselectNuclei(f.analysedView(), kGroupA, 5);
    f.tracing().DeselectNuclei(f.analysedView(), kGroupA, -1);
    f.tracing().CompactGroup(kGroupA, 7);

    EXPECT_EQ(f.state->lastNucleiA, 0);
    EXPECT_EQ(TagMarks(f.image), tags);
    EXPECT_EQ(f.state->cell(15, 15).group, kGroupA);
}

TEST(TracingRemovalTest, OperationsHoldTheEngineBusyWhileTheyRun)
{
    EngineFixture f;
    SyntheticImage image = canvas(30, 30);
    image.disc({15, 15}, kRadius, kNucleusDna);
    f.load(image.image());

    f.click(15, 15, kGroupA);  // tag made and labelled inside the trace
    ASSERT_EQ(TagMarks(f.image).size(), 1);
    f.click(15, 15, kGroupA);  // tags deleted and rebuilt inside the removal
    ASSERT_TRUE(TagMarks(f.image).isEmpty());
    f.state->lastNucleiA = kMaxNuclei - 1;
    f.state->selectGroup = f.state->selectMode = kGroupA;
    EXPECT_EQ(f.tracing().StoreNuclei(f.analysedView()), 0);  // the commit runs inside the store

    // Every redraw they ask for, and every question, comes while the engine is busy.
    ASSERT_FALSE(f.prompts.busyAtRefreshes.empty());
    EXPECT_THAT(f.prompts.busyAtRefreshes, ::testing::Each(true));
    ASSERT_FALSE(f.prompts.busyAtQuestions.empty());
    EXPECT_THAT(f.prompts.busyAtQuestions, ::testing::Each(true));
    EXPECT_FALSE(f.engine->busy());
}

}  // namespace
}  // namespace zelvora::test
