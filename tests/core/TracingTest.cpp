// Click placement, outline tracing and the traces that cannot be closed.

#include "tests/core/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace zelvora::test {
namespace {

// Colour the engine paints onto the edge pixels of a nucleus stored in group A; the disc test
// compares every outline pixel with it.
const imaging::PixelValue kGroupAPaint{255, 0, 255};

// ---- click placement ---------------------------------------------------------------

struct PlacementCase {
    const char* name;
    const char* row;  // 'E' an edge pixel
    // Column clicked on row 1, the only row of the map that holds edge pixels.
    int click;
    // Column the click should end on once NearestEdgePixel has moved it.
    int expected;
};

// Runs MovesAlongTheRow once for each PlacementCase below, each instance named by its name field.
class NearestEdgePixelTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(NearestEdgePixelTest, MovesAlongTheRow)
{
    const PlacementCase& c = GetParam();
    EngineFixture f;
    // The row string has one character per column, so it fixes the image width; rows 0 and 2 of
    // the three-row map keep no edges, and only row 1 is searched.
    const int width = static_cast<int>(std::strlen(c.row));
    f.state->imageWidth = width;
    f.state->imageHeight = 3;
    for (int x = 0; x < width; ++x)
        f.state->pixelMap[x][1].isEdge = c.row[x] == 'E' ? 1 : 0;

    int x = c.click;
    // NearestEdgePixel takes the column by reference and rewrites it, so x itself holds the
    // result.
    f.tracing().NearestEdgePixel(x, 1);
    EXPECT_EQ(x, c.expected);
}

// The cases show the rule: the click moves only when edges lie on both sides, and then to the
// nearer one, with a tie going right. In EqualDistanceGoesRight the edges at 4 and 16 are both 6
// from column 10, so the click lands on 16; in NearerLeft 5 is 5 away against 6, so it lands on 5.
// ClickedEdgeIsNotLookedAt shows that the search starts beside the click, and RowEndsAreReached
// shows that columns 0 and 18 are searched.
INSTANTIATE_TEST_SUITE_P(
    Cases, NearestEdgePixelTest,
    ::testing::Values(
        //                                   0123456789012345678
        PlacementCase{"EqualDistanceGoesRight", "....E...........E..", 10, 16},
        PlacementCase{"NearerLeft", ".....E..........E..", 10, 5},
        PlacementCase{"NearerRight", "....E.........E....", 10, 14},
        PlacementCase{"OnlyRightStays", "................E..", 10, 10},
        PlacementCase{"OnlyLeftStays", "....E..............", 10, 10},
        PlacementCase{"NoEdgeStays", "...................", 10, 10},
        PlacementCase{"ClickedEdgeIsNotLookedAt", "....E.....E.....E..", 10, 16},
        PlacementCase{"NeighboursTieGoesRight", ".........EEE.......", 10, 11},
        PlacementCase{"RowEndsAreReached", "E.................E", 9, 18}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- closed outlines ---------------------------------------------------------------

TEST(TracingTest, DiscIsTracedStoredTaggedAndPainted)
{
    EngineFixture f;
    SyntheticImage image = canvas(40, 40);
    image.disc({20, 20}, 9, kNucleusDna);
    f.load(image.image());

    // The click with its group code places the start on the nearest edge pixel of row 20, then
    // traces, fills and stores the nucleus.
    f.click(20, 20, kGroupA);

    // lastNucleiA is the index of the last stored record, so 0 means exactly one nucleus and -1 an
    // empty group.
    ASSERT_EQ(f.state->lastNucleiA, 0);
    EXPECT_EQ(f.state->lastNucleiB, -1);
    EXPECT_TRUE(f.prompts.messages.empty());
    EXPECT_EQ(f.state->lastSelectionOk, 1);
    EXPECT_FALSE(f.engine->busy());
    const NucleiRecord& rec = f.state->nucleiA[0];
    // Edge pixels at columns 11 and 29 of the clicked row are equally far: the right one.
    EXPECT_EQ(rec.loopStart.x, 29);
    EXPECT_EQ(rec.loopStart.y, 20);
    // The tag sits at the loop start, gets handle 1 and shows 0, the number the nucleus has in its
    // group.
    EXPECT_EQ(TagMarks(f.image), QStringList{"1 at 29 20 visible 1 text 0"});
    EXPECT_EQ(rec.tagMark, 1);

    // Every edge pixel of the image belongs to the outline, and no other pixel does.
    const CellSet edges = f.edgeCells(QRect(0, 0, 40, 40));
    EXPECT_EQ(outlineCells(rec), edges);
    for (const Cell& c : edges) {
        const PixelInfo& cell = f.state->cell(c.first, c.second);
        EXPECT_EQ(cell.group, kGroupA);
        EXPECT_EQ(cell.nucleiIndex, 0);
        EXPECT_EQ(f.pixel(c.first, c.second), kGroupAPaint);
    }
    EXPECT_EQ(f.state->cell(20, 20).group, kGroupA);  // the fill reached the centre
    // Column 10 lies outside the radius 9 disc, left of its edge at column 11, so the fill stopped
    // at the outline.
    EXPECT_EQ(f.state->cell(10, 20).group, kBackground);
    // After the close the branch stack has been worked off completely.
    EXPECT_EQ(f.state->branchTop, -1);
}

TEST(TracingTest, TopBranchEntryIsTracedAgain)
{
    // The run above the loop start waits on the branch stack from the first step;
    // the main trace records it on its way round, and after the close the exploration
    // records the top entry once more.
    EngineFixture f;
    SyntheticImage image = canvas(40, 40);
    image.disc({20, 20}, 9, kNucleusDna);
    f.load(image.image());
    f.click(20, 20, kGroupA);
    ASSERT_EQ(f.state->lastNucleiA, 0);

    // Each run is a (row, left column) pair, in the order it was recorded.
    const std::vector<Cell> runs = outlineRuns(f.state->nucleiA[0]);
    ASSERT_GE(runs.size(), 2u);
    const Cell last = runs.back();
    EXPECT_EQ(last.first, 19);  // the row above the loop start
    // The top entry appears exactly twice and every other run once, so the list holds a single
    // duplicate.
    EXPECT_EQ(std::count(runs.begin(), runs.end(), last), 2);
    const std::set<Cell> distinct(runs.begin(), runs.end());
    EXPECT_EQ(distinct.size(), runs.size() - 1);
}

TEST(TracingTest, RingClickNearTheOuterEdgeTracesTheOuterOutline)
{
    EngineFixture f;
    SyntheticImage image = canvas(50, 50);
    image.ring({25, 25}, 14, 5, kNucleusDna);
    f.load(image.image());

    // Inner edge at column 31, outer at 39: from 36 the outer one is nearer.
    f.click(36, 25, kGroupB);

    ASSERT_EQ(f.state->lastNucleiB, 0);
    const NucleiRecord& rec = f.state->nucleiB[0];
    EXPECT_EQ(rec.loopStart.x, 39);
    CellSet outer;
    for (const Cell& c : f.edgeCells(QRect(0, 0, 50, 50))) {
        const int dx = c.first - 25, dy = c.second - 25;
        // A radius of 10 lies between the hole's edge and the outer edge, so the squared distance
        // sorts the edge pixels into the two outlines.
        if (dx * dx + dy * dy > 100)
            outer.insert(c);
    }
    EXPECT_EQ(outlineCells(rec), outer);
    // Column 17 is 8 from the centre, inside the ring's body, so the fill from the outer outline
    // claimed it.
    EXPECT_EQ(f.state->cell(25 - 8, 25).group, kGroupB);
}

TEST(TracingTest, RingClickNearTheHoleTracesTheHoleAndIsRejected)
{
    EngineFixture f;
    SyntheticImage image = canvas(50, 50);
    image.ring({25, 25}, 14, 5, kNucleusDna);
    f.load(image.image());
    const QImage before = imaging::ImageToQImage(f.image);

    // Column 33 is 2 from the inner edge at 31 and 6 from the outer one at 39, so the trace starts
    // on the hole.
    f.click(33, 25, kGroupA);

    EXPECT_EQ(f.state->lastNucleiA, -1);
    // A nucleus whose outline encloses no DNA is refused with a warning, and lastSelectionOk drops
    // to 0.
    EXPECT_EQ(f.prompts.rejectWarningCount, 1);
    EXPECT_EQ(f.state->lastSelectionOk, 0);
    CellSet inner;
    for (const Cell& c : f.edgeCells(QRect(0, 0, 50, 50))) {
        const int dx = c.first - 25, dy = c.second - 25;
        if (dx * dx + dy * dy <= 100)
            inner.insert(c);
    }
    EXPECT_EQ(f.state->currentNuclei.loopStart.x, 31);
    EXPECT_EQ(outlineCells(f.state->currentNuclei), inner);
    // Its tag was made at the loop start and went with the refused nucleus.
    EXPECT_EQ(f.state->currentNuclei.tagMark, 1);
    EXPECT_TRUE(TagMarks(f.image).isEmpty());
    EXPECT_GE(f.prompts.refreshCount, 1);
    // Once refused, the nucleus hands every cell back: no group code above kDna remains.
    for (int x = 0; x < 50; ++x)
        for (int y = 0; y < 50; ++y)
            ASSERT_LE(f.state->cell(x, y).group, kDna) << x << "," << y;
    // The hole's edge comes back in the removed-edge colour, every other pixel as it was.
    const QImage after = imaging::ImageToQImage(f.image);
    // Only the hole's edge pixels may differ from the image as it was before the click.
    for (int x = 0; x < 50; ++x)
        for (int y = 0; y < 50; ++y) {
            const bool edgeOfHole = inner.count({x, y}) > 0;
            if (!edgeOfHole) {
                ASSERT_EQ(after.pixel(x, y), before.pixel(x, y)) << x << "," << y;
            }
        }
    EXPECT_EQ(f.pixel(31, 25), f.state->removedEdgeColor);
}

TEST(TracingTest, UShapeTakesBothLobesAndLeavesTheGap)
{
    EngineFixture f;
    SyntheticImage image = canvas(40, 40);
    image.uShape(QRect(5, 5, 30, 28), 6, kNucleusDna);
    f.load(image.image());
    const QImage before = imaging::ImageToQImage(f.image);

    // The click is on the left arm; the single outline runs round both arms and the bar that joins
    // them.
    f.click(7, 15, kGroupA);

    ASSERT_EQ(f.state->lastNucleiA, 0);
    EXPECT_EQ(outlineCells(f.state->nucleiA[0]), f.edgeCells(QRect(0, 0, 40, 40)));
    // Inside both arms the pixels belong to the nucleus; the gap between them does not.
    EXPECT_EQ(f.state->cell(8, 15).group, kGroupA);
    EXPECT_EQ(f.state->cell(31, 15).group, kGroupA);
    const QImage after = imaging::ImageToQImage(f.image);
    // The columns and rows between the arms, down to the bar, keep background cells and their
    // original pixels.
    for (int x = 11; x <= 28; ++x)
        for (int y = 5; y <= 26; ++y) {
            ASSERT_EQ(f.state->cell(x, y).group, kBackground) << x << "," << y;
            ASSERT_EQ(after.pixel(x, y), before.pixel(x, y)) << x << "," << y;
        }
}

TEST(TracingTest, ForkedOutlineRecordsTheWaitingBranchAfterTheClose)
{
    // A one-pixel square with a tail hanging from its left side: at row 7 the left
    // run has two runs below it; the trace follows the left one round the square and
    // the tail is recorded from the branch stack after the close.
    EngineFixture f;
    f.load(imageFromArt({
                            "................",  // 0
                            "................",  // 1
                            "....#########...",  // 2
                            "....#.......#...",  // 3
                            "....#.......#...",  // 4
                            "....#.......#...",  // 5
                            "....#.......#...",  // 6
                            "....##......#...",  // 7
                            "....#.#.....#...",  // 8
                            "....#..#....#...",  // 9
                            "....#########...",  // 10
                            "................",  // 11
                        })
               .image());

    // The click on column 4 of row 4 starts the trace on the square's left side.
    f.click(4, 4, kGroupA);

    // The runs go down the left side from row 4 to the bottom row 10, up the right side from row 9
    // to row 3, across the top row 2 and down to row 3 on the left. The tail's runs at rows 8 and
    // 9 come last, taken from the branch stack; they grow from the right one of the two runs below
    // row 7.
    const std::vector<Cell> expected = {{4, 4},  {5, 4},  {6, 4},  {7, 4}, {8, 4}, {9, 4},
                                        {10, 4}, {9, 12}, {8, 12}, {7, 12}, {6, 12}, {5, 12},
                                        {4, 12}, {3, 12}, {2, 4},  {3, 4},  {8, 6},  {9, 7}};
    EXPECT_EQ(outlineRuns(f.state->currentNuclei), expected);
    // The tail's pixels belong to the outline too, so together they cover every edge pixel of the
    // image.
    EXPECT_EQ(outlineCells(f.state->currentNuclei), f.edgeCells(QRect(0, 0, 16, 12)));
    // Nothing inside the square is DNA: the nucleus is hollow, rejected, and every
    // cell is given back.
    EXPECT_EQ(f.prompts.rejectWarningCount, 1);
    EXPECT_EQ(f.state->lastNucleiA, -1);
    for (const Cell& c : f.edgeCells(QRect(0, 0, 16, 12)))
        EXPECT_EQ(f.state->cell(c.first, c.second).group, kDna);
    EXPECT_EQ(f.state->branchTop, -1);
}

// ---- traces that are refused ---------------------------------------------------

struct RefusalCase {
    const char* name;
    // Builds the image that the case loads.
    std::function<QImage()> image;
    // Pixel clicked with group A.
    QPoint click;
    // Full text of the one warning the refusal must show.
    const char* message;
};

class RefusedTraceTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusedTraceTest, ShowsTheMessageAndLeavesEverythingAsItWas)
{
    const RefusalCase& c = GetParam();
    EngineFixture f;
    f.load(c.image());
    // Set to 1 beforehand, so the check below shows that a refused trace leaves the flag as it was
    // instead of clearing it.
    f.state->lastSelectionOk = 1;
    const QImage before = imaging::ImageToQImage(f.image);
    // Snapshot of every cell in column-major order, the same order the comparison below walks.
    std::vector<PixelInfo> cellsBefore;
    for (int x = 0; x < f.state->imageWidth; ++x)
        for (int y = 0; y < f.state->imageHeight; ++y)
            cellsBefore.push_back(f.state->pixelMap[x][y]);

    f.click(c.click.x(), c.click.y(), kGroupA);

    ASSERT_EQ(f.prompts.messages.size(), 1u);
    EXPECT_EQ(f.prompts.messages[0].text.toStdString(), std::string(c.message));
    EXPECT_EQ(f.prompts.messages[0].caption, QStringLiteral("Zelvora"));
    EXPECT_EQ(f.prompts.messages[0].buttons, UserPrompts::Buttons::Ok);
    EXPECT_EQ(f.prompts.messages[0].icon, UserPrompts::Icon::Warning);
    EXPECT_EQ(f.state->lastNucleiA, -1);
    EXPECT_TRUE(TagMarks(f.image).isEmpty());
    EXPECT_EQ(f.state->lastSelectionOk, 1);
    EXPECT_EQ(f.state->branchTop, -1);
    EXPECT_FALSE(f.engine->busy());
    // Even a trace refused for too many blocks stays inside the block table and inside each
    // block's run table.
    EXPECT_LT(f.state->currentNuclei.lastBlock, kMaxBlocks);
    for (int b = 0; b <= f.state->currentNuclei.lastBlock; ++b)
        EXPECT_LT(f.state->currentNuclei.blocks[b].lastX, kMaxBlockX);
    size_t i = 0;
    for (int x = 0; x < f.state->imageWidth; ++x)
        for (int y = 0; y < f.state->imageHeight; ++y, ++i) {
            ASSERT_EQ(f.state->pixelMap[x][y].group, cellsBefore[i].group) << x << "," << y;
            ASSERT_EQ(f.state->pixelMap[x][y].nucleiIndex, cellsBefore[i].nucleiIndex);
        }
    EXPECT_EQ(imaging::ImageToQImage(f.image), before);
}

QImage onePixelHigh()
{
    // One row holding DNA runs at columns 2 to 5 and 10 to 11, with no row above or below them.
    return imageFromArt({"..####....##.."}).image();
}

QImage cutByLeftBorder()
{
    return imageFromArt({
                            "######......",
                            "######......",
                            "######......",
                            "######......",
                            "######......",
                            "######......",
                            "######......",
                        })
        .image();
}

QImage discOnBottomRow()
{
    // The disc's centre lies on the last row, so the image border cuts off its lower half.
    SyntheticImage image = canvas(30, 20);
    image.disc({15, 19}, 8, kNucleusDna);
    return image.image();
}

QImage tooWideRun()
{
    SyntheticImage image = canvas(300, 20);
    // Each row of the rectangle is one run 270 pixels wide.
    image.rect(QRect(10, 5, 270, 10), kNucleusDna);
    return image.image();
}

// Three teeth 1268 rows long: about 7600 runs, more than an outline holds.
QImage longComb()
{
    SyntheticImage image = canvas(40, 1280);
    // The bar across the top joins the three teeth, so one outline runs down and up each tooth.
    image.rect(QRect(5, 3, 30, 4), kNucleusDna);
    for (int tooth = 0; tooth < 3; ++tooth)
        image.rect(QRect(5 + tooth * 12, 3, 5, 1273), kNucleusDna);
    return image.image();
}

// The position in a message is not always the click. Clicking column 3 of the one-row image
// reports (2, 0), the left end of that run, and clicking 11 reports (10, 0), the left end of the
// run from 10 to 11. For the cut-off disc, (7, 19) is column 15 - 8 on the last row, where the
// disc's left side meets the border.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedTraceTest,
    ::testing::Values(
        // No rows above or below: the first run has no neighbour.
        RefusalCase{"OnePixelHighMovesToTheNearerEdge", onePixelHigh, {3, 0},
                    "Error! Unable to close this nuclei at (2, 0)"},
        RefusalCase{"OnePixelHighRunOfTwo", onePixelHigh, {11, 0},
                    "Error! Unable to close this nuclei at (10, 0)"},
        // Nothing to the left: the click stays, and its one-pixel run has no neighbour.
        RefusalCase{"CutByTheLeftBorder", cutByLeftBorder, {2, 3},
                    "Error! Unable to close this nuclei at (2, 3)"},
        // The border makes no edge: the outline ends on the bottom row.
        RefusalCase{"TouchingTheBottomRow", discOnBottomRow, {15, 15},
                    "Error! Unable to close this nuclei at (7, 19)"},
        RefusalCase{"RunWiderThanABlock", tooWideRun, {20, 10},
                    "Unable to close this nuclei. Too many blocks encircled this nuclei"},
        RefusalCase{"MoreRunsThanTheOutlineHolds", longComb, {6, 600},
                    "Unable to close this nuclei. Too many blocks encircled this nuclei"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TracingTest, ExplorationStopsWhenTheOutlineTableIsFull)
{
    EngineFixture f;
    SyntheticImage image = canvas(40, 40);
    image.disc({20, 20}, 9, kNucleusDna);
    f.load(image.image());
    AnalysisState& s = *f.state;
    // Both group codes are set as a click sets them before tracing.
    s.selectGroup = s.selectMode = kGroupA;
    s.currentNuclei.loopStart = {29, 20};
    // The outline table already stands at its last block.
    s.currentNuclei.lastBlock = kMaxBlocks - 1;
    s.branchTop = 0;
    // One waiting entry at column 11 of row 20, the disc's left edge.
    s.branchs[0] = {11, 20};

    // When the outline cannot take another run, ExploreBranches returns false, records nothing and
    // leaves the waiting cell as DNA.
    EXPECT_FALSE(f.tracing().ExploreBranches(f.analysedView()));
    EXPECT_EQ(s.currentNuclei.lastBlock, kMaxBlocks - 1);
    EXPECT_EQ(s.cell(11, 20).group, kDna);
}

TEST(TracingTest, ExplorationEndsSilentlyOnceTheBranchStackIsFull)
{
    EngineFixture f;
    SyntheticImage image = canvas(40, 40);
    image.disc({20, 20}, 9, kNucleusDna);
    f.load(image.image());
    AnalysisState& s = *f.state;
    s.selectGroup = s.selectMode = kGroupA;
    s.currentNuclei.loopStart = {29, 20};
    s.currentNuclei.lastBlock = 4;
    // branchTop at the stack's last slot means the stack is full.
    s.branchTop = kMaxBranches - 1;
    s.branchs[0] = {11, 20};

    // With a full stack ExploreBranches returns true, records no run, empties the stack to -1 and
    // shows no message.
    EXPECT_TRUE(f.tracing().ExploreBranches(f.analysedView()));
    EXPECT_EQ(s.currentNuclei.lastBlock, 4);
    EXPECT_EQ(s.branchTop, -1);
    EXPECT_EQ(s.cell(11, 20).group, kDna);
    EXPECT_TRUE(f.prompts.messages.empty());
}

}  // namespace
}  // namespace zelvora::test
