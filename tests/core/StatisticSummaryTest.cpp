// The Statistic Summary: the fill and its spot checks, the group statistics, the row
// budget, the A/B ratios and the grid texts of every probe configuration.

#include "core/SpotOutlines.h"
#include "core/StatisticSummary.h"
#include "tests/core/EngineFixture.h"

#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <ostream>
#include <vector>

namespace zelvora::test {
namespace {

using Choice = UserPrompts::SpotCheckChoice;
using Rows = std::vector<std::array<const char*, kStatisticColumns>>;

// Notes the outline redraws the fill asks for.
class RecordingOutlines : public SpotOutlines {
public:
    // The fixture's constructor passes in the list this object appends to; the list is held by
    // reference, not copied, so the fixture's outlineCalls sees every entry as soon as it is made.
    RecordingOutlines(AnalysisEngine& engine, QStringList& log) : SpotOutlines(engine), log_(log) {}
    // None of the four overrides draws anything. Each appends one fixed name, so the order in
    // which a fill hides and shows outlines becomes a list that tests compare whole, e.g.
    // {"HideGreen", "ShowRed"}.
    void ShowGreenSpotOutlines(const AnalysedView&) override { log_ << QStringLiteral("ShowGreen"); }
    void ShowRedSpotOutlines(const AnalysedView&) override { log_ << QStringLiteral("ShowRed"); }
    void HideGreenSpotOutlines(const AnalysedView&) override { log_ << QStringLiteral("HideGreen"); }
    void HideRedSpotOutlines(const AnalysedView&) override { log_ << QStringLiteral("HideRed"); }

private:
    // Refers to the fixture's outlineCalls, which tests clear between cases instead of rebuilding
    // the engine.
    QStringList& log_;
};

// Rebuilds the engine so that its spot outlines are a RecordingOutlines, and gives it a 120 x 40
// map. The tests then write records, cells or pixels straight into state and call the summary.
class StatisticSummaryTest : public EngineTest {
protected:
    StatisticSummaryTest()
    {
        // Starts from the hooks' usual parts and replaces only the outline factory, so every other
        // part of the engine stays as EngineTest builds it.
        AnalysisEngine::Parts parts = hooks.parts();
        // The factory captures this and binds each outline object it makes to outlineCalls;
        // rebuildEngine must come after this assignment, or the engine would keep the default
        // outlines.
        parts.spotOutlines = [this](AnalysisEngine& made) {
            return std::make_unique<RecordingOutlines>(made, outlineCalls);
        };
        rebuildEngine(parts);
        // Wide enough for every cell the helpers touch: nuclei boxes reach x 29 (x0 20 plus 10),
        // and record() puts loop starts at x equal to the record index, up to 59 when a group
        // holds 60 records.
        makeMap(120, 40);
    }

    // Always asks the current engine, since the constructor replaced the one EngineTest first
    // made.
    StatisticSummary& statistics() { return engine->statistics(); }

    // Record last + 1 of the group with these values, its loop-start cell naming it
    // as a stored nucleus's does. No pixels: for the statistics and texts alone.
    NucleiRecord& record(int groupCode, const std::function<float(int k, int m)>& value)
    {
        // The group's last index lives in state; incrementing it through the pointer appends the
        // record. After a reset to -1 the first record is index 0.
        std::int32_t& last = *state->lastIndex(groupCode);
        ++last;
        NucleiRecord& r = state->group(groupCode)[last];
        // Group A's loop starts lie on row 0 and group B's on row 1, so the two groups never share
        // a cell; e.g. B's third record starts at (2, 1).
        r.loopStart = {last, groupCode == kGroupA ? 0 : 1};
        // The cell names the group and index of its record, so code that reaches records through
        // the map finds this one. The test of means and deviations overwrites such a cell on
        // purpose.
        cell(r.loopStart.x, r.loopStart.y).group = static_cast<std::int16_t>(groupCode);
        cell(r.loopStart.x, r.loopStart.y).nucleiIndex = static_cast<std::int16_t>(last);
        // Every quantity of every method gets value(k, m), so a generator that ignores k or m
        // fills the whole record uniformly.
        for (int k = 0; k < kQuantityCount; ++k)
            for (int m = 0; m < kMethodCount; ++m)
                r.methodValues.byQuantity[k].byMethod[m] = value(k, m);
        return r;
    }
    // n records whose values are all zero but quantity k of method m.
    void records(int groupCode, int k, int m, std::initializer_list<float> values)
    {
        // One record per value, appended in list order, so value i belongs to record #i of the
        // group (after any records already there).
        for (const float v : values)
            record(groupCode, [&](int kk, int mm) { return kk == k && mm == m ? v : 0.0f; });
    }

    // A nucleus of 100 pixels in a 10 x 10 box at (x0, 5) whose first `positive` pixels
    // have red and green 200, the others 0; base levels 0.
    void spotNucleus(int groupCode, int x0, int positive)
    {
        // Both base levels are 0, and the lambda returns true for every pixel, so all 100 pixels
        // belong to the nucleus.
        addNucleus(groupCode, QRect(x0, 5, 10, 10), 0.0f, 0.0f, [&](int x, int y, CellValues& v) {
            // Counts pixels column by column within the box: column 0 gives 0 to 9, column 1 gives
            // 10 to 19. So positive 30 lights columns 0 to 2; e.g. with x0 10, pixel (12, 7) is 22
            // and on.
            const bool on = (x - x0) * 10 + (y - 5) < positive;
            // The third value is 100 on every pixel, which is why the first test shows a blue area
            // of 100 in every row.
            v = CellValues{on ? 200 : 0, on ? 200 : 0, 100};
            return true;
        });
    }
    // A nucleus whose pixels all have these red and green values.
    void plainNucleus(int groupCode, int x0, int red, int green)
    {
        // Uniform values: with thresholds at 50, a channel given 10 has no spot pixel, so its spot
        // check asks the user.
        addNucleus(groupCode, QRect(x0, 5, 10, 10), 0.0f, 0.0f, [&](int, int, CellValues& v) {
            v = CellValues{red, green, 100};
            return true;
        });
    }

    // The grid with a text in every cell, to see what a fill leaves.
    static StatisticGrid markedGrid()
    {
        // Starts from a value-initialised grid and writes "old" into every cell. A fill that
        // returns early compares equal to a fresh markedGrid(), while a cleared grid compares
        // equal to StatisticGrid{}.
        StatisticGrid grid;
        for (auto& row : grid)
            for (QString& c : row)
                c = QStringLiteral("old");
        return grid;
    }

    // The nucleus labels ("#n") a group's table shows, in order.
    static QStringList shownNuclei(const StatisticGrid& grid, const char* label)
    {
        // Finds the row whose first cell is the label, then takes the consecutive rows that begin
        // with '#', stopping at the "Avg.=" row. If the label is absent, row reaches
        // kStatisticRows and the result is empty, which is what a group with no shown nuclei
        // should give.
        QStringList shown;
        int row = 0;
        while (row < kStatisticRows && grid[row][0] != QLatin1String(label))
            ++row;
        for (++row; row < kStatisticRows && grid[row][0].startsWith(QLatin1Char('#')); ++row)
            shown << grid[row][0];
        return shown;
    }

    // The grid holds these rows from row 0 on; the rows after them are empty unless
    // onlyTheseRows.
    static void expectGrid(const StatisticGrid& grid, const Rows& expected, bool onlyTheseRows = false)
    {
        // With onlyTheseRows the rows after the expected ones are not looked at. Otherwise every
        // row up to kStatisticRows is checked, and each row not listed must be empty.
        const int rows = onlyTheseRows ? static_cast<int>(expected.size()) : kStatisticRows;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < kStatisticColumns; ++c) {
                // Rows past the expected list are compared with "", which catches text a fill
                // leaves behind.
                const char* want = r < static_cast<int>(expected.size()) ? expected[r][c] : "";
                // The row and column in the message locate a mismatch in grids that can hold
                // hundreds of cells.
                EXPECT_EQ(grid[r][c].toStdString(), want) << "row " << r << " column " << c;
            }
    }

    // Filled by RecordingOutlines through its reference; tests that loop over cases clear it
    // before each case.
    QStringList outlineCalls;
    // Value-initialised, so every cell starts as an empty QString until a fill or markedGrid
    // writes it.
    StatisticGrid grid{};
};

// How this platform's C library prints, six wide, the NaN that 0 / 0 makes at run time.
QString nanText()
{
    // volatile keeps the division from being done at compile time, so the NaN is the one the
    // running program makes. Its sign bit decides whether the C library prints "-nan" or "nan".
    volatile float zero = 0.0f;
    const float nan = zero / zero;
    // arg with width 6 right-aligns the text: "nan" becomes "   nan" and "-nan" becomes "  -nan",
    // matching the six-wide ratio fields.
    return QStringLiteral("%1").arg(std::signbit(nan) ? QStringLiteral("-nan") : QStringLiteral("nan"), 6);
}

// ---- fill and spot checks ---------------------------------------------------------------

TEST_F(StatisticSummaryTest, FillMeasuresTheSpotsFirstThenShowsTheirValues)
{
    // With both thresholds at 50, pixels of 200 count as spots and pixels of 0 do not, so each
    // nucleus's spot area is its positive count.
    state->thresholdGreen = state->thresholdRed = 50.0f;
    // Group A gets 30 and 50 spot pixels, group B 20, which are the areas the grid below shows.
    spotNucleus(kGroupA, 0, 30);
    spotNucleus(kGroupA, 10, 50);
    spotNucleus(kGroupB, 20, 20);
    // Measured at the red commit before: the green check, which runs first, divides by
    // the red values.
    engine->spots().CheckRedSpots(analysedView());

    // A return of 1 means both spot checks passed and the grid was written.
    ASSERT_EQ(statistics().Fill(analysedView(), Method::SpotArea, grid), 1);

    // Both checks found spots, so neither prompt was shown, neither channel went back to
    // adjusting, and no outline was redrawn.
    EXPECT_TRUE(prompts.greenMessages.isEmpty() && prompts.redMessages.isEmpty());
    EXPECT_EQ(state->adjustingGreen + state->adjustingRed, 0);
    EXPECT_TRUE(outlineCalls.isEmpty());
    // A's average 40 comes from (30 + 50) / 2. Its deviation is sqrt((100 + 100) / 1) = 14.14,
    // shown as "14", so the divisor is n - 1. The ratio 30 / 100 gives " 0.300". Areas print as
    // integers, ratios with three decimals.
    expectGrid(grid, {
        {"Group A:", "Red (Area)", "Green (Area)", "Blue (Area)", "Green/Red", "Green/Blue", "Red/Blue"},
        {"#0", "30", "30", "100", " 1.000", " 0.300", " 0.300"},
        {"#1", "50", "50", "100", " 1.000", " 0.500", " 0.500"},
        {"Avg.=", "40+/-14", "40+/-14", "100+/-0", " 1.000+/- 0.000", " 0.400+/- 0.141", " 0.400+/- 0.141"},
        {"", "", "", "", "", "", ""},
        {"Group B:", "Red (Area)", "Green (Area)", "Blue (Area)", "Green/Red", "Green/Blue", "Red/Blue"},
        {"#0", "20", "20", "100", " 1.000", " 0.200", " 0.200"},
        {"Avg.=", "20+/-0", "20+/-0", "100+/-0", " 1.000+/- 0.000", " 0.200+/- 0.000", " 0.200+/- 0.000"},
    }, true);
    // Every method's statistics, the colocalization ones included (all 100 pixels).
    EXPECT_EQ(state->groupMean[0][Quantity::AllPixels][Method::ColocalAreaView], 100.0f);
    // Group B's single nucleus has 20 pixels positive in both red and green.
    EXPECT_EQ(state->groupMean[1][Quantity::RedDoublePositive][Method::ColocalAreaView], 20.0f);
    // A's mean red area 40 over B's 20 gives the A/B ratio 2.
    EXPECT_EQ(state->ratioAB[Method::SpotArea][Quantity::Centromere], 2.0f);
    EXPECT_EQ(state->statRow, 24);  // 5 + 4 rows of groups, 12 of ratios, 4 of colocalization ratios
}

TEST_F(StatisticSummaryTest, ASpotCheckAnsweredByHandLeavesTheGridAndGoesBackToAdjusting)
{
    // adjusting points at the AnalysisState member that should become 1, so one loop body can
    // check either channel.
    struct Case {
        const char* name;
        int red, green;  // of every pixel: 10 is below the offset 50
        QStringList outlines;
        std::int32_t AnalysisState::*adjusting;
        int greenAsked, redAsked;
    };
    // In the green case green is 10 and fails first, so the red check never asks; in the red case
    // green passes and red fails. Either way the fill hides the green outlines before showing the
    // failing channel's.
    const Case cases[] = {
        // The green check decides before the red one runs.
        {"green", 200, 10, {"HideGreen", "ShowGreen"}, &AnalysisState::adjustingGreen, 1, 0},
        {"red", 10, 200, {"HideGreen", "ShowRed"}, &AnalysisState::adjustingRed, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with both groups empty, neither channel adjusting and lastSelectionOk
        // set. A 7 in one group mean serves as a marker that shows whether statistics were
        // recomputed.
        state->lastNucleiA = state->lastNucleiB = -1;
        state->adjustingGreen = state->adjustingRed = 0;
        state->lastSelectionOk = 1;
        state->groupMean[0][Quantity::Centromere][Method::Top5Bot20] = 7.0f;
        outlineCalls.clear();
        prompts.greenMessages.clear();
        prompts.redMessages.clear();
        // Both prompts are queued with LowerByHand, so whichever check fails gets that answer.
        prompts.greenChoices = {Choice::LowerByHand};
        prompts.redChoices = {Choice::LowerByHand};
        plainNucleus(kGroupA, 0, c.red, c.green);
        plainNucleus(kGroupB, 10, c.red, c.green);
        grid = markedGrid();

        // Answering by hand returns 0 before anything is computed or shown.
        EXPECT_EQ(statistics().Fill(analysedView(), Method::Top5Bot20, grid), 0);

        // The grid still holds "old" everywhere: nothing was written or cleared.
        EXPECT_EQ(grid, markedGrid());
        // The marker mean of 7 survives, so ComputeAllGroups did not run.
        EXPECT_EQ(state->groupMean[0][Quantity::Centromere][Method::Top5Bot20], 7.0f);
        EXPECT_EQ(outlineCalls, c.outlines);
        // The pointer to member picks adjustingGreen or adjustingRed from the state.
        EXPECT_EQ((*state).*(c.adjusting), 1);
        EXPECT_EQ(state->adjustingGreen + state->adjustingRed, 1);
        EXPECT_EQ(prompts.greenMessages.size(), c.greenAsked);
        EXPECT_EQ(prompts.redMessages.size(), c.redAsked);
    }
}

TEST_F(StatisticSummaryTest, ARejectionThatEmptiesBothGroupsClearsTheGrid)
{
    // Red 200 and green 10 in both groups make the green check fail first.
    plainNucleus(kGroupA, 0, 200, 10);
    plainNucleus(kGroupB, 10, 200, 10);
    // Rejecting removes the nuclei; with both groups emptied the fill still reports 1.
    prompts.greenChoices = {Choice::Reject};
    // A marker in group B's means, which the rejection must zero.
    state->groupMean[1][Quantity::Dna][Method::Top20Bot40] = 7.0f;
    grid = markedGrid();

    EXPECT_EQ(statistics().Fill(analysedView(), Method::Top5Bot20, grid), 1);

    EXPECT_EQ(state->lastNucleiA, -1);
    EXPECT_EQ(state->lastNucleiB, -1);
    // The grid is reset to empty strings rather than left as "old", and statRow -1 marks that no
    // row is in use.
    EXPECT_EQ(grid, StatisticGrid{});
    EXPECT_EQ(state->statRow, -1);
    EXPECT_EQ(state->groupMean[1][Quantity::Dna][Method::Top20Bot40], 0.0f);
    // Rejecting redraws no outline, unlike answering by hand.
    EXPECT_TRUE(outlineCalls.isEmpty());
}

TEST_F(StatisticSummaryTest, NothingIsComputedWithoutNucleiOrWhileAReplayWaits)
{
    grid = markedGrid();
    // With both groups empty the fill returns 0 and asks nothing.
    EXPECT_EQ(statistics().Fill(analysedView(), Method::Top5Bot20, grid), 0);  // both groups empty

    plainNucleus(kGroupA, 0, 10, 10);  // would make both checks ask
    // While analysisLoaded is set the fill returns 0 without running the checks that the nucleus
    // above would trigger.
    state->analysisLoaded = 1;
    EXPECT_EQ(statistics().Fill(analysedView(), Method::Top5Bot20, grid), 0);
    state->analysisLoaded = 0;
    // Methods run 0 to 10, so 11 and -1 are refused before any check.
    EXPECT_EQ(statistics().Fill(analysedView(), static_cast<Method>(11), grid), 0);  // not a method
    EXPECT_EQ(statistics().Fill(analysedView(), static_cast<Method>(-1), grid), 0);

    EXPECT_EQ(grid, markedGrid());
    // None of the four calls reached a prompt, so each refusal comes before the spot checks.
    EXPECT_TRUE(prompts.calls.isEmpty());
}

TEST_F(StatisticSummaryTest, RefreshFillsForTheCurrentMethodThenSilencesTheSpotDialogs)
{
    spotNucleus(kGroupA, 0, 30);
    spotNucleus(kGroupB, 10, 20);
    // The current method differs from the combo's on purpose, so the test can see Refresh
    // overwrite the combo.
    state->currentMethod = Method::ColocalRedView;
    Method combo = Method::Top5Bot20;

    // Refresh fills using state->currentMethod rather than the combo's method.
    EXPECT_EQ(statistics().Refresh(analysedView(), combo, grid), 1);

    // The combo is set to the method used for the fill.
    EXPECT_EQ(combo, Method::ColocalRedView);
    // Refresh clears lastSelectionOk after its fill.
    EXPECT_EQ(state->lastSelectionOk, 0);
    EXPECT_EQ(grid[0][1], QStringLiteral("(R+,G+,B+)"));  // the colocalization table of method 9
    EXPECT_EQ(grid[1][1], QStringLiteral("Red Integral"));
    // The combo's method is marked among the colocalization ratios; methods 0 to 7
    // have no mark.
    EXPECT_EQ(grid[24][0], QStringLiteral("*10.colocal RedView"));
    // The current method is not one of methods 0 to 7, so the ratio summary marks no row; the only
    // '*' in the grid is the combo's mark.
    for (int r = 0; r < kStatisticRows; ++r) {
        if (r != 24) {
            EXPECT_FALSE(grid[r][0].startsWith(QLatin1Char('*'))) << "row " << r;
        }
    }

    // A refresh whose fill fails silences them as well.
    state->lastSelectionOk = 1;
    // A third group-B nucleus with green 10 makes the green check fail on the next fill.
    plainNucleus(kGroupB, 20, 200, 10);
    prompts.greenChoices = {Choice::LowerByHand};
    const StatisticGrid before = grid;
    // The fill is answered by hand and returns 0. Refresh still clears lastSelectionOk and leaves
    // the grid as the earlier refresh wrote it.
    EXPECT_EQ(statistics().Refresh(analysedView(), combo, grid), 0);
    EXPECT_EQ(state->lastSelectionOk, 0);
    EXPECT_EQ(grid, before);
}

TEST_F(StatisticSummaryTest, OnlyOneOfTheElevenMethodsBecomesCurrent)
{
    // A valid method becomes current.
    statistics().SetCurrentMethod(analysedView(), Method::ColocalGreenView);
    EXPECT_EQ(state->currentMethod, Method::ColocalGreenView);
    // Values outside 0 to 10, low or high, are ignored and the previous method stays current.
    for (const int notAMethod : {11, -1, 1000}) {
        statistics().SetCurrentMethod(analysedView(), static_cast<Method>(notAMethod));
        EXPECT_EQ(state->currentMethod, Method::ColocalGreenView);
    }
}

// ---- statistics and the row budget ------------------------------------------------------

TEST_F(StatisticSummaryTest, RowBudgetShowsTwelveNucleiAndComputesOverAll)
{
    // nA and nB are the record counts; skipA and skipB are how many leading records each table
    // leaves out.
    struct Case {
        int nA, nB;
        int skipA, skipB;
    };
    // At most 12 nucleus rows are shown in all. 13 + 0 skips one; 7 + 7 skips one in each group;
    // 59 + 1 keeps A's last 12 and drops B's only record; 60 + 60 keeps 6 of each; 5 + 7 and 12 +
    // 0 skip none.
    const Case cases[] = {{13, 0, 1, 0}, {7, 7, 1, 1}, {59, 1, 47, 1}, {1, 59, 0, 48}, {5, 7, 0, 0}, {12, 0, 0, 0},
                          {60, 60, 54, 54}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nA << " + " << c.nB);
        // Groups are emptied per case; the records are rewritten from index 0, and so are their
        // loop-start cells.
        state->lastNucleiA = state->lastNucleiB = -1;
        // Quantity 0 of method 0 is the record's number plus 1.
        for (int i = 0; i < c.nA; ++i)
            record(kGroupA, [i](int k, int m) { return k == 0 && m == 0 ? float(i + 1) : 1.0f; });
        for (int i = 0; i < c.nB; ++i)
            record(kGroupB, [i](int k, int m) { return k == 0 && m == 0 ? float(i + 1) : 1.0f; });

        // rowBudget takes last indices, so an empty group passes -1.
        const RowBudget budget = rowBudget(c.nA - 1, c.nB - 1);
        EXPECT_EQ(budget.skipA, c.skipA);
        EXPECT_EQ(budget.skipB, c.skipB);

        // ComputeAndShow runs no spot check, so records without pixels are enough here.
        statistics().ComputeAndShow(Method::Top5Bot20, Method::Top5Bot20, grid);
        QStringList wantA, wantB;
        // The shown labels are the last ones, from #skip to #(n - 1).
        for (int i = c.skipA; i < c.nA; ++i)
            wantA << QStringLiteral("#%1").arg(i);
        for (int i = c.skipB; i < c.nB; ++i)
            wantB << QStringLiteral("#%1").arg(i);
        EXPECT_EQ(shownNuclei(grid, "Group A:"), wantA);
        EXPECT_EQ(shownNuclei(grid, "Group B:"), wantB);
        // The means cover every record, shown or not.
        if (c.nA > 0) {
            // The mean of 1 to n is (n + 1) / 2, e.g. 7 for 13 records. It matches only if the
            // skipped records count too.
            EXPECT_EQ(state->groupMean[0][Quantity::Centromere][Method::Top5Bot20], (c.nA + 1) / 2.0f);
        }
        if (c.nB > 0) {
            EXPECT_EQ(state->groupMean[1][Quantity::Centromere][Method::Top5Bot20], (c.nB + 1) / 2.0f);
        }
        // Whatever the counts, the last written row stays inside the grid.
        EXPECT_LE(state->statRow, kStatisticRows - 1);
    }
}

TEST_F(StatisticSummaryTest, TwelveNucleiOfAColocalizationMethodFillTheGridToTheLastRow)
{
    // Six records in each group make the 12 nucleus rows the budget allows.
    for (int i = 0; i < 6; ++i) {
        record(kGroupA, [](int, int) { return 1.0f; });
        record(kGroupB, [](int, int) { return 2.0f; });
    }
    statistics().ComputeAndShow(Method::ColocalGreenView, Method::ColocalGreenView, grid);
    // Each group takes 10 rows (header, Nuclei ID, 6 nuclei, Avg.=, empty), so rows 0 to 19.
    // Ratios take 20 to 31, the colocalization header 32, and methods 9 to 11 rows 33 to 35, the
    // grid's last row.
    EXPECT_EQ(state->statRow, 35);
    EXPECT_EQ(grid[35][0], QStringLiteral("*11.colocal GreenView"));
}

TEST_F(StatisticSummaryTest, AGroupOfOneHasDeviationZero)
{
    // A different value for every pair (k, m) makes a swapped index show up as a wrong mean.
    record(kGroupA, [](int k, int m) { return 3.5f + float(k * 11 + m); });
    record(kGroupB, [](int k, int m) { return -2.0f * float(k + m + 1); });
    // Computes means and deviations without writing any text.
    statistics().ComputeAllGroups();
    for (int g = 0; g < 2; ++g)
        for (const Quantity q : kQuantities)
            for (const Method method : kMethods) {
                const int k = indexOf(q), m = indexOf(method);
                // With one record the n - 1 divisor would be 0; the deviation is reported as 0
                // instead.
                EXPECT_EQ(state->groupStd[g][q][method], 0.0f) << g << " " << k << " " << m;
                EXPECT_EQ(state->groupMean[g][q][method], g == 0 ? 3.5f + float(k * 11 + m) : -2.0f * float(k + m + 1));
            }
}

TEST_F(StatisticSummaryTest, MeansReadRecordsThroughTheMapDeviationsReadThemDirectly)
{
    struct Case {
        // cell(0, 0) is the loop-start cell of group A's record 0, so this overrides which record
        // the map says is there.
        int cellIndex;  // what the loop-start cell of record 0 names
        float mean;
        const char* firstRow;
    };
    const Case cases[] = {
        {1, 17.0f / 3.0f, "#1"},  // record 1 twice, record 0 never
        {0, 5.0f, "#0"},
        // Names no record of the group: record 0 itself.
        {-1, 5.0f, "#0"},
        {3, 5.0f, "#0"},
        {59, 5.0f, "#0"},
        {4000, 5.0f, "#0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cellIndex);
        state->lastNucleiA = -1;
        // Quantity 0 of method 0 holds 2, 4 and 9 in records 0 to 2.
        records(kGroupA, 0, 0, {2.0f, 4.0f, 9.0f});
        // Rewritten after records(), which had set it to 0.
        cell(0, 0).nucleiIndex = static_cast<std::int16_t>(c.cellIndex);
        statistics().ComputeAndShow(Method::Top5Bot20, Method::Top5Bot20, grid);
        // With the cell naming record 1 the mean reads 4, 4 and 9, giving 17/3. Indices outside 0
        // to 2 fall back to record 0, giving (2 + 4 + 9) / 3 = 5.
        EXPECT_FLOAT_EQ(state->groupMean[0][Quantity::Centromere][Method::Top5Bot20], c.mean);
        // The deviation sums over the real values 2, 4 and 9 around whichever mean was found, so
        // it reads the records without the map.
        const float squares = (c.mean - 2.0f) * (c.mean - 2.0f) + (c.mean - 4.0f) * (c.mean - 4.0f) +
                              (c.mean - 9.0f) * (c.mean - 9.0f);
        EXPECT_FLOAT_EQ(state->groupStd[0][Quantity::Centromere][Method::Top5Bot20], std::sqrt(squares / 2.0f));
        // The first nucleus row's label also goes through the map; the second row always names
        // record 1.
        EXPECT_EQ(grid[1][0], QString::fromLatin1(c.firstRow));
        EXPECT_EQ(grid[2][0], QStringLiteral("#1"));
    }
}

// ---- ratios -----------------------------------------------------------------------------

TEST_F(StatisticSummaryTest, RatioRowsFollowTheirGuards)
{
    // Method 3, two nuclei a group; per quantity the values of A and of B.
    struct Column {
        // Values of quantity k for the two records of group A, then of group B.
        float a0, a1, b0, b1;
    };
    const Column columns[6] = {
        {1.0f, 3.0f, -1.0f, 1.0f},    // k 0: B mean 0 with a deviation: inf, inf
        {-1.0f, 1.0f, -1.0f, 1.0f},   // k 1: both means 0: not a number
        {5.0f, 5.0f, 0.0f, 0.0f},     // k 2: inf, 0 / 0 in the error
        {1.0f, 3.0f, 0.0f, 0.0f},     // k 3: guarded, B mean 0: 0 and 0
        {0.25f, 0.75f, 2.0f, 2.0f},   // k 4: A mean 0.5 divides the deviation by 1
        {2.0f, 4.0f, 0.25f, 0.75f},   // k 5: B mean 0.5 likewise
    };
    // Method index 3, shown as "4.Top20-Bot40". Making it current puts the '*' on its row.
    const Method method = Method::Top20Bot40;
    const int m = indexOf(method);
    state->currentMethod = method;
    for (int i = 0; i < 2; ++i) {
        // Only quantities 0 to 5 of this method take the column values; everything else is 1, so
        // other ratios stay finite.
        record(kGroupA, [&](int k, int mm) { return mm == m && k < 6 ? (i == 0 ? columns[k].a0 : columns[k].a1) : 1.0f; });
        record(kGroupB, [&](int k, int mm) { return mm == m && k < 6 ? (i == 0 ? columns[k].b0 : columns[k].b1) : 1.0f; });
    }
    statistics().ComputeAndShow(method, method, grid);

    // Raw per-quantity arrays of this method, indexed by k.
    const float* ratio = state->ratioAB[method].byQuantity;
    const float* error = state->ratioErrorAB[method].byQuantity;
    EXPECT_TRUE(std::isinf(ratio[0]) && std::isinf(error[0]));
    EXPECT_TRUE(std::isnan(ratio[1]) && std::isnan(error[1]));
    // Quantity 2 is not guarded: 10 / 0 gives inf, and the relative error divides B's deviation 0
    // by mean 0, giving NaN. Quantity 3, the same case, gives 0 and 0.
    EXPECT_TRUE(std::isinf(ratio[2]) && std::isnan(error[2]));
    EXPECT_EQ(ratio[3], 0.0f);
    EXPECT_EQ(error[3], 0.0f);
    EXPECT_EQ(ratio[4], 0.25f);
    // A's deviation is sqrt((0.0625 + 0.0625) / 1) = 0.354. Because the mean 0.5 counts as 1, the
    // error is 0.354 x 0.25 = 0.088, shown "0.09".
    EXPECT_FLOAT_EQ(error[4], std::sqrt(0.125f) * 0.25f);  // sdA / 1, sdB 0
    EXPECT_EQ(ratio[5], 6.0f);
    // A: mean 3, deviation sqrt(2). B: mean 0.5, counted as 1, deviation 0.354. So the error is
    // (0.471 + 0.354) x 6 = 4.95.
    EXPECT_FLOAT_EQ(error[5], (std::sqrt(2.0f) / 3.0f + std::sqrt(0.125f)) * 6.0f);

    // The row of method 3 (rows: 2 x 5 of groups, empty, title, header, methods 0 to 2).
    const QString nan = nanText();
    // Row 16 is 10 group rows, the empty row, the title, the header and methods 0 to 2 (rows 13 to
    // 15). Cells are width-6 numbers with two decimals joined by "+/-".
    const QString row[7] = {QStringLiteral("*4.Top20-Bot40"),
                            QStringLiteral("   inf+/-   inf"),
                            nan + QStringLiteral("+/-") + nan,
                            QStringLiteral("   inf+/-") + nan,
                            QStringLiteral("  0.00+/-  0.00"),
                            QStringLiteral("  0.25+/-  0.09"),
                            QStringLiteral("  6.00+/-  4.95")};
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(grid[16][c], row[c]) << "column " << c;
}

TEST_F(StatisticSummaryTest, ColocalizationRatiosAreGuardedByBothMeans)
{
    const Method method = Method::ColocalAreaView;
    const int m = indexOf(method);
    using enum Quantity;
    // The three quantities whose ratios are guarded by both group means.
    const int k11 = indexOf(ColocalizationOfAll);
    const int k12 = indexOf(ColocalizationOfRedPositive);
    const int k13 = indexOf(ColocalizationOfGreenPositive);
    // Builds a record generator: for this method quantities 11 to 13 take the given values;
    // everything else is 1.
    const auto values = [&](float v11, float v12, float v13) {
        return [=](int k, int mm) { return mm != m ? 1.0f : k == k11 ? v11 : k == k12 ? v12 : k == k13 ? v13 : 1.0f; };
    };
    // A: quantity 11 has mean 15, quantity 12 mean 0, quantity 13 is 30 and 50 (mean 40, deviation
    // sqrt(200)).
    record(kGroupA, values(10.0f, 0.0f, 30.0f));
    record(kGroupA, values(20.0f, 0.0f, 50.0f));
    // B: quantity 11 has mean 0, quantity 12 mean 5, quantity 13 is 10 and 30 (mean 20, deviation
    // sqrt(200)).
    record(kGroupB, values(0.0f, 4.0f, 10.0f));
    record(kGroupB, values(0.0f, 6.0f, 30.0f));
    statistics().ComputeAndShow(method, method, grid);

    // A zero mean on either side gives 0 and 0 rather than inf or NaN.
    EXPECT_EQ(state->ratioAB[method][ColocalizationOfAll], 0.0f);  // B mean 0
    EXPECT_EQ(state->ratioErrorAB[method][ColocalizationOfAll], 0.0f);
    EXPECT_EQ(state->ratioAB[method][ColocalizationOfRedPositive], 0.0f);  // A mean 0
    EXPECT_EQ(state->ratioErrorAB[method][ColocalizationOfRedPositive], 0.0f);
    // 40 / 20 = 2. The error is (14.14 / 40 + 14.14 / 20) x 2 = 2.12.
    EXPECT_EQ(state->ratioAB[method][ColocalizationOfGreenPositive], 2.0f);
    EXPECT_FLOAT_EQ(state->ratioErrorAB[method][ColocalizationOfGreenPositive],
                    (std::sqrt(200.0f) / 40.0f + std::sqrt(200.0f) / 20.0f) * 2.0f);
}

TEST_F(StatisticSummaryTest, RatiosAreWrittenOnlyInTheirBlocksAndOnlyWithBothGroups)
{
    // Writes a marker into every ratio and error so that any later write is visible.
    const auto fillRatios = [&](float v) {
        for (auto& byMethod : state->ratioAB.byMethod)
            for (float& r : byMethod.byQuantity)
                r = v;
        for (auto& byMethod : state->ratioErrorAB.byMethod)
            for (float& r : byMethod.byQuantity)
                r = v;
    };
    // A ratio counts as written if either its value or its error left the marker.
    const auto ratioWritten = [&](int m, int k) {
        const Method method = kMethods[static_cast<std::size_t>(m)];
        const Quantity q = kQuantities[static_cast<std::size_t>(k)];
        return state->ratioAB[method][q] != 7.5f || state->ratioErrorAB[method][q] != 7.5f;
    };

    // One group only: every earlier ratio stays.
    fillRatios(7.5f);
    // Only group A has records, so no ratio can be formed.
    record(kGroupA, [](int k, int m) { return float(k + m + 1); });
    record(kGroupA, [](int k, int m) { return float(k + m + 3); });
    statistics().ComputeAndShow(Method::Top5Bot20, Method::Top5Bot20, grid);
    for (int m = 0; m < kMethodCount; ++m)
        for (int k = 0; k < kQuantityCount; ++k)
            EXPECT_FALSE(ratioWritten(m, k)) << m << " " << k;
    // Without group B no ratio title row is written either.
    for (const auto& row : grid)
        EXPECT_NE(row[0], QStringLiteral("Group A/B "));

    // Both groups: methods 0 to 7 write quantities 0 to 5, methods 8 to 10 quantities
    // 6 to 14 (those only with a red and a green probe).
    record(kGroupB, [](int k, int m) { return float(2 * k + m + 1); });
    for (const bool redAndGreen : {false, true}) {
        SCOPED_TRACE(redAndGreen);
        // With the telomere colour absent there is at most one probe, so the colocalization ratios
        // must stay unwritten.
        state->telomereColor = redAndGreen ? kColorGreen : kColorAbsent;
        fillRatios(7.5f);
        statistics().ComputeAndShow(Method::Top5Bot20, Method::Top5Bot20, grid);
        for (int m = 0; m < kMethodCount; ++m)
            for (int k = 0; k < kQuantityCount; ++k) {
                // Only the two blocks are written. For example, method 8 with quantity 0, or
                // method 3 with quantity 6, keeps 7.5 in both cases.
                const bool block = (m <= 7 && k <= 5) || (redAndGreen && m >= 8 && k >= 6);
                EXPECT_EQ(ratioWritten(m, k), block) << m << " " << k;
            }
    }
}

// ---- texts ------------------------------------------------------------------------------

TEST(StatisticProbeConfiguration, ComesFromBothColourCodes)
{
    struct Case {
        int centromere, telomere;
        ProbeConfiguration config;
    };
    // One red and one green in either order give RedAndGreen; one colour with the other absent
    // gives that colour alone. The same colour twice, both absent, or any other code gives Other.
    const Case cases[] = {
        {kColorRed, kColorGreen, ProbeConfiguration::RedAndGreen},
        {kColorGreen, kColorRed, ProbeConfiguration::RedAndGreen},
        {kColorRed, kColorAbsent, ProbeConfiguration::RedOnly},
        {kColorAbsent, kColorRed, ProbeConfiguration::RedOnly},
        {kColorGreen, kColorAbsent, ProbeConfiguration::GreenOnly},
        {kColorAbsent, kColorGreen, ProbeConfiguration::GreenOnly},
        {kColorRed, kColorRed, ProbeConfiguration::Other},  // Image Colors closed without OK
        {kColorGreen, kColorGreen, ProbeConfiguration::Other},
        {kColorAbsent, kColorAbsent, ProbeConfiguration::Other},
        {2, kColorGreen, ProbeConfiguration::Other},  // blue
    };
    for (const Case& c : cases)
        EXPECT_EQ(probeConfiguration(c.centromere, c.telomere), c.config) << c.centromere << " " << c.telomere;
}

// Two nuclei a group. Methods 0 to 7: quantities 0 to 5 of group A are the base below
// plus 0.5 per method number, group B's the base alone; methods 8 to 10: quantities 6 to
// 14 plus 10 per step from method 8. The expected texts below were worked out apart
// from the program, in 32-bit float arithmetic.
const float kBaseA[2][6] = {{52.31f, 10.5f, 200.25f, 0.125f, 1.5f, -2.7f}, {47.69f, -7.9f, 100.75f, 0.375f, 2.5f, 3.7f}};
// At Top20Bot20 (method 2) A's red is 52.31 + 1 = 53.31, as kRedAndGreen2A shows. At SpotArea
// (method 6) it is 55.31, printed "55", and green -7.9 + 3 = -4.9 prints "-4": area integers
// truncate toward zero.
const float kBaseB[2][6] = {{25.0f, 8.0f, 150.0f, 0.5f, 0.25f, 1.0f}, {35.0f, 12.0f, 250.0f, 1.5f, 0.75f, 2.0f}};
// At ColocalRedView (method 9) each value gains 10: 120.7 becomes "130" in the triple of
// quantities 6 to 8, 60.9 becomes "70" in the pair of quantities 9 and 10, and quantities 11 to 14
// fill the last four columns.
const float kColocalA[2][9] = {{120.7f, 80.2f, 400.0f, 60.9f, 60.9f, 15.25f, 50.0f, 76.0f, 44.44f},
                               {100.0f, 90.0f, 380.0f, 40.0f, 40.0f, 10.5f, 40.0f, 44.44f, 26.0f}};
const float kColocalB[2][9] = {{60.0f, 70.0f, 300.0f, 30.0f, 30.0f, 10.0f, 50.0f, 42.86f, 30.0f},
                               {80.0f, 50.0f, 320.0f, 20.0f, 20.0f, 6.25f, 25.0f, 40.0f, 18.18f}};

// A group table is a header, one row per shown nucleus, the average and an empty row. The average
// 51.00 is (53.31 + 48.69) / 2, with deviation 4.62 / sqrt(2) = 3.27.
const Rows kRedAndGreen2A = {
    {"Group A:", "Red (Intensity)", "Green (Intensity)", "Blue (Intensity)", "Green/Red", "Green/Blue", "Red/Blue"},
    {"#0", " 53.31", " 11.50", "201.25", "  1.12", "  2.50", " -1.70"},
    {"#1", " 48.69", " -6.90", "101.75", "  1.38", "  3.50", "  4.70"},
    {"Avg.=", " 51.00+/-  3.27", "  2.30+/- 13.01", "151.50+/- 70.36", "  1.25+/-  0.18", "  3.00+/-  0.71", "  1.50+/-  4.53"},
    {"", "", "", "", "", "", ""},
};
const Rows kRedAndGreen2B = {
    {"Group B:", "Red (Intensity)", "Green (Intensity)", "Blue (Intensity)", "Green/Red", "Green/Blue", "Red/Blue"},
    {"#0", " 25.00", "  8.00", "150.00", "  0.50", "  0.25", "  1.00"},
    {"#1", " 35.00", " 12.00", "250.00", "  1.50", "  0.75", "  2.00"},
    {"Avg.=", " 30.00+/-  7.07", " 10.00+/-  2.83", "200.00+/- 70.71", "  1.00+/-  0.71", "  0.50+/-  0.35", "  1.50+/-  0.71"},
    {"", "", "", "", "", "", ""},
};
// Area tables print values as integers and the quantity 3 to 5 columns with three decimals.
const Rows kRedAndGreen6A = {
    {"Group A:", "Red (Area)", "Green (Area)", "Blue (Area)", "Green/Red", "Green/Blue", "Red/Blue"},
    {"#0", "55", "13", "203", " 3.125", " 4.500", " 0.300"},
    {"#1", "50", "-4", "103", " 3.375", " 5.500", " 6.700"},
    {"Avg.=", "53+/-3", "4+/-13", "153+/-70", " 3.250+/- 0.177", " 5.000+/- 0.707", " 3.500+/- 4.525"},
    {"", "", "", "", "", "", ""},
};
const Rows kRedAndGreen6B = {
    {"Group B:", "Red (Area)", "Green (Area)", "Blue (Area)", "Green/Red", "Green/Blue", "Red/Blue"},
    {"#0", "25", "8", "150", " 0.500", " 0.250", " 1.000"},
    {"#1", "35", "12", "250", " 1.500", " 0.750", " 2.000"},
    {"Avg.=", "30+/-7", "10+/-2", "200+/-70", " 1.000+/- 0.707", " 0.500+/- 0.354", " 1.500+/- 0.707"},
    {"", "", "", "", "", "", ""},
};
// Colocalization tables have a second header row, "Nuclei ID", so each group takes six rows.
const Rows kRedAndGreen9A = {
    {"Group A:", "(R+,G+,B+)", "(R++, G++)", "% Colocalization", "% Colocalization", "% Colocalization", "% Colocalization"},
    {"Nuclei ID", "Red Integral", "Red Integral", "Full Area", "All Red Positive", "All Green Positive", "Exclude RG(- -)"},
    {"#0", "(130,90,410)", "(70,70)", " 25.25", " 60.00", " 86.00", " 54.44"},
    {"#1", "(110,100,390)", "(50,50)", " 20.50", " 50.00", " 54.44", " 36.00"},
    {"Avg.=", "(120,95,400)", "(60,60)", " 22.88+/-  3.36", " 55.00+/-  7.07", " 70.22+/- 22.32", " 45.22+/- 13.04"},
    {"", "", "", "", "", "", ""},
};
const Rows kRedAndGreen9B = {
    {"Group B:", "(R+,G+,B+)", "(R++, G++)", "% Colocalization", "% Colocalization", "% Colocalization", "% Colocalization"},
    {"Nuclei ID", "Red Integral", "Red Integral", "Full Area", "All Red Positive", "All Green Positive", "Exclude RG(- -)"},
    {"#0", "(70,80,310)", "(40,40)", " 20.00", " 60.00", " 52.86", " 40.00"},
    {"#1", "(90,60,330)", "(30,30)", " 16.25", " 35.00", " 50.00", " 28.18"},
    {"Avg.=", "(80,70,320)", "(35,35)", " 18.12+/-  2.65", " 47.50+/- 17.68", " 51.43+/-  2.02", " 34.09+/-  8.36"},
    {"", "", "", "", "", "", ""},
};
// With red alone only the red and blue values and their ratio are shown; the last three columns
// stay empty.
const Rows kRedOnly2A = {
    {"Group A:", "Red (Intensity)", "Blue (Intensity)", "Red/Blue", "", "", ""},
    {"#0", " 53.31", "201.25", " -1.70", "", "", ""},
    {"#1", " 48.69", "101.75", "  4.70", "", "", ""},
    {"Avg.=", " 51.00+/-  3.27", "151.50+/- 70.36", "  1.50+/-  4.53", "", "", ""},
    {"", "", "", "", "", "", ""},
};
const Rows kRedOnly2B = {
    {"Group B:", "Red (Intensity)", "Blue (Intensity)", "Red/Blue", "", "", ""},
    {"#0", " 25.00", "150.00", "  1.00", "", "", ""},
    {"#1", " 35.00", "250.00", "  2.00", "", "", ""},
    {"Avg.=", " 30.00+/-  7.07", "200.00+/- 70.71", "  1.50+/-  0.71", "", "", ""},
    {"", "", "", "", "", "", ""},
};
const Rows kRedOnly6A = {
    {"Group A:", "Red (Intensity)", "Blue (Intensity)", "Red/Blue", "", "", ""},
    {"#0", "55", "203", " 0.300", "", "", ""},
    {"#1", "50", "103", " 6.700", "", "", ""},
    {"Avg.=", "53+/-3", "153+/-70", " 3.500+/- 4.525", "", "", ""},
    {"", "", "", "", "", "", ""},
};
const Rows kRedOnly6B = {
    {"Group B:", "Red (Intensity)", "Blue (Intensity)", "Red/Blue", "", "", ""},
    {"#0", "25", "150", " 1.000", "", "", ""},
    {"#1", "35", "250", " 2.000", "", "", ""},
    {"Avg.=", "30+/-7", "200+/-70", " 1.500+/- 0.707", "", "", ""},
    {"", "", "", "", "", "", ""},
};
// For a single probe the colocalization header is the same as the intensity header, while the
// value rows are those of the red-and-green colocalization table.
const Rows kRedOnly9A = {
    {"Group A:", "Red (Intensity)", "Blue (Intensity)", "Red/Blue", "", "", ""},
    {"#0", "(130,90,410)", "(70,70)", " 25.25", " 60.00", " 86.00", " 54.44"},
    {"#1", "(110,100,390)", "(50,50)", " 20.50", " 50.00", " 54.44", " 36.00"},
    {"Avg.=", "(120,95,400)", "(60,60)", " 22.88+/-  3.36", " 55.00+/-  7.07", " 70.22+/- 22.32", " 45.22+/- 13.04"},
    {"", "", "", "", "", "", ""},
};
const Rows kRedOnly9B = {
    {"Group B:", "Red (Intensity)", "Blue (Intensity)", "Red/Blue", "", "", ""},
    {"#0", "(70,80,310)", "(40,40)", " 20.00", " 60.00", " 52.86", " 40.00"},
    {"#1", "(90,60,330)", "(30,30)", " 16.25", " 35.00", " 50.00", " 28.18"},
    {"Avg.=", "(80,70,320)", "(35,35)", " 18.12+/-  2.65", " 47.50+/- 17.68", " 51.43+/-  2.02", " 34.09+/-  8.36"},
    {"", "", "", "", "", "", ""},
};
const Rows kGreenOnly2A = {
    {"Group A:", "Green (Intensity)", "Blue (Intensity)", "Green/Blue", "", "", ""},
    {"#0", " 11.50", "201.25", "  2.50", "", "", ""},
    {"#1", " -6.90", "101.75", "  3.50", "", "", ""},
    {"Avg.=", "  2.30+/- 13.01", "151.50+/- 70.36", "  3.00+/-  0.71", "", "", ""},
    {"", "", "", "", "", "", ""},
};
const Rows kGreenOnly2B = {
    {"Group B:", "Green (Intensity)", "Blue (Intensity)", "Green/Blue", "", "", ""},
    {"#0", "  8.00", "150.00", "  0.25", "", "", ""},
    {"#1", " 12.00", "250.00", "  0.75", "", "", ""},
    {"Avg.=", " 10.00+/-  2.83", "200.00+/- 70.71", "  0.50+/-  0.35", "", "", ""},
    {"", "", "", "", "", "", ""},
};
const Rows kGreenOnly6A = {
    {"Group A:", "Green (Intensity)", "Blue (Intensity)", "Green/Blue", "", "", ""},
    {"#0", "13", "203", " 4.500", "", "", ""},
    {"#1", "-4", "103", " 5.500", "", "", ""},
    {"Avg.=", "4+/-13", "153+/-70", " 5.000+/- 0.707", "", "", ""},
    {"", "", "", "", "", "", ""},
};
const Rows kGreenOnly6B = {
    {"Group B:", "Green (Intensity)", "Blue (Intensity)", "Green/Blue", "", "", ""},
    {"#0", "8", "150", " 0.250", "", "", ""},
    {"#1", "12", "250", " 0.750", "", "", ""},
    {"Avg.=", "10+/-2", "200+/-70", " 0.500+/- 0.354", "", "", ""},
    {"", "", "", "", "", "", ""},
};
const Rows kGreenOnly9A = {
    {"Group A:", "Green (Intensity)", "Blue (Intensity)", "Green/Blue", "", "", ""},
    {"#0", "(130,90,410)", "(70,70)", " 25.25", " 60.00", " 86.00", " 54.44"},
    {"#1", "(110,100,390)", "(50,50)", " 20.50", " 50.00", " 54.44", " 36.00"},
    {"Avg.=", "(120,95,400)", "(60,60)", " 22.88+/-  3.36", " 55.00+/-  7.07", " 70.22+/- 22.32", " 45.22+/- 13.04"},
    {"", "", "", "", "", "", ""},
};
const Rows kGreenOnly9B = {
    {"Group B:", "Green (Intensity)", "Blue (Intensity)", "Green/Blue", "", "", ""},
    {"#0", "(70,80,310)", "(40,40)", " 20.00", " 60.00", " 52.86", " 40.00"},
    {"#1", "(90,60,330)", "(30,30)", " 16.25", " 35.00", " 50.00", " 28.18"},
    {"Avg.=", "(80,70,320)", "(35,35)", " 18.12+/-  2.65", " 47.50+/- 17.68", " 51.43+/-  2.02", " 34.09+/-  8.36"},
    {"", "", "", "", "", "", ""},
};
// Other keeps the "#n" and "Avg.=" labels but writes no header and no values.
const Rows kOther2A = {
    {"", "", "", "", "", "", ""},
    {"#0", "", "", "", "", "", ""},
    {"#1", "", "", "", "", "", ""},
    {"Avg.=", "", "", "", "", "", ""},
    {"", "", "", "", "", "", ""},
};
const Rows kOther2B = {
    {"", "", "", "", "", "", ""},
    {"#0", "", "", "", "", "", ""},
    {"#1", "", "", "", "", "", ""},
    {"Avg.=", "", "", "", "", "", ""},
    {"", "", "", "", "", "", ""},
};
const Rows kOther6A = {
    {"", "", "", "", "", "", ""},
    {"#0", "", "", "", "", "", ""},
    {"#1", "", "", "", "", "", ""},
    {"Avg.=", "", "", "", "", "", ""},
    {"", "", "", "", "", "", ""},
};
const Rows kOther6B = {
    {"", "", "", "", "", "", ""},
    {"#0", "", "", "", "", "", ""},
    {"#1", "", "", "", "", "", ""},
    {"Avg.=", "", "", "", "", "", ""},
    {"", "", "", "", "", "", ""},
};
// For a colocalization method, Other writes no header but still shows the colocalization values.
const Rows kOther9A = {
    {"", "", "", "", "", "", ""},
    {"#0", "(130,90,410)", "(70,70)", " 25.25", " 60.00", " 86.00", " 54.44"},
    {"#1", "(110,100,390)", "(50,50)", " 20.50", " 50.00", " 54.44", " 36.00"},
    {"Avg.=", "(120,95,400)", "(60,60)", " 22.88+/-  3.36", " 55.00+/-  7.07", " 70.22+/- 22.32", " 45.22+/- 13.04"},
    {"", "", "", "", "", "", ""},
};
const Rows kOther9B = {
    {"", "", "", "", "", "", ""},
    {"#0", "(70,80,310)", "(40,40)", " 20.00", " 60.00", " 52.86", " 40.00"},
    {"#1", "(90,60,330)", "(30,30)", " 16.25", " 35.00", " 50.00", " 28.18"},
    {"Avg.=", "(80,70,320)", "(35,35)", " 18.12+/-  2.65", " 47.50+/- 17.68", " 51.43+/-  2.02", " 34.09+/-  8.36"},
    {"", "", "", "", "", "", ""},
};
// The '*' marks method 2 because it is current. Red for method 0 is 50 / 30 = 1.67, with error
// (3.27 / 50 + 7.07 / 30) x 1.67 = 0.50. Green/Blue is 2 / 0.5 = 4, and B's mean 0.5 counts as 1
// in the error.
const Rows kRedAndGreenRatios = {
    {"", "", "", "", "", "", ""},
    {"Group A/B ", "Ratio Summary:", "", "", "", "", ""},
    {"Method:", "Red", "Green", "Blue", "Green/Red", "Green/Blue", "Red/Blue"},
    {"1.Top5-Bot20", "  1.67+/-  0.50", "  0.13+/-  1.34", "  0.75+/-  0.62", "  0.25+/-  0.22", "  4.00+/-  2.83", "  0.33+/-  1.67"},
    {"2.Top5-Bot40", "  1.68+/-  0.51", "  0.18+/-  1.35", "  0.75+/-  0.62", "  0.75+/-  0.66", "  5.00+/-  3.18", "  0.67+/-  3.33"},
    {"*3.Top20-Bot20", "  1.70+/-  0.51", "  0.23+/-  1.37", "  0.76+/-  0.62", "  1.25+/-  1.06", "  6.00+/-  3.54", "  1.00+/-  3.49"},
    {"4.Top20-Bot40", "  1.72+/-  0.51", "  0.28+/-  1.38", "  0.76+/-  0.62", "  1.75+/-  1.41", "  7.00+/-  3.89", "  1.33+/-  3.65"},
    {"5.Top40-Bot40", "  1.73+/-  0.52", "  0.33+/-  1.39", "  0.76+/-  0.62", "  2.25+/-  1.77", "  8.00+/-  4.24", "  1.67+/-  3.80"},
    {"6.spot_intensity", "  1.75+/-  0.52", "  0.38+/-  1.41", "  0.76+/-  0.62", "  2.75+/-  2.12", "  9.00+/-  4.60", "  2.00+/-  3.96"},
    {"7.spot_area", "  1.77+/-  0.53", "  0.43+/-  1.42", "  0.77+/-  0.62", "  3.25+/-  2.47", " 10.00+/-  4.95", "  2.33+/-  4.12"},
    {"8.spot integral", "  1.78+/-  0.53", "  0.48+/-  1.44", "  0.77+/-  0.62", "  3.75+/-  2.83", " 11.00+/-  5.30", "  2.67+/-  4.27"},
    {"", "", "", "", "", "", ""},
};
// The green columns stay empty; red, blue and red/blue keep the red-and-green numbers.
const Rows kRedOnlyRatios = {
    {"", "", "", "", "", "", ""},
    {"Group A/B ", "Ratio Summary:", "", "", "", "", ""},
    {"Method:", "Red", "", "Blue", "", "", "Red/Blue"},
    {"1.Top5-Bot20", "  1.67+/-  0.50", "", "  0.75+/-  0.62", "", "", "  0.33+/-  1.67"},
    {"2.Top5-Bot40", "  1.68+/-  0.51", "", "  0.75+/-  0.62", "", "", "  0.67+/-  3.33"},
    {"*3.Top20-Bot20", "  1.70+/-  0.51", "", "  0.76+/-  0.62", "", "", "  1.00+/-  3.49"},
    {"4.Top20-Bot40", "  1.72+/-  0.51", "", "  0.76+/-  0.62", "", "", "  1.33+/-  3.65"},
    {"5.Top40-Bot40", "  1.73+/-  0.52", "", "  0.76+/-  0.62", "", "", "  1.67+/-  3.80"},
    {"6.spot_intensity", "  1.75+/-  0.52", "", "  0.76+/-  0.62", "", "", "  2.00+/-  3.96"},
    {"7.spot_area", "  1.77+/-  0.53", "", "  0.77+/-  0.62", "", "", "  2.33+/-  4.12"},
    {"8.spot integral", "  1.78+/-  0.53", "", "  0.77+/-  0.62", "", "", "  2.67+/-  4.27"},
    {"", "", "", "", "", "", ""},
};
const Rows kGreenOnlyRatios = {
    {"", "", "", "", "", "", ""},
    {"Group A/B ", "Ratio Summary:", "", "", "", "", ""},
    {"Method:", "", "Green", "Blue", "", "Green/Blue", ""},
    {"1.Top5-Bot20", "", "  0.13+/-  1.34", "  0.75+/-  0.62", "", "  4.00+/-  2.83", ""},
    {"2.Top5-Bot40", "", "  0.18+/-  1.35", "  0.75+/-  0.62", "", "  5.00+/-  3.18", ""},
    {"*3.Top20-Bot20", "", "  0.23+/-  1.37", "  0.76+/-  0.62", "", "  6.00+/-  3.54", ""},
    {"4.Top20-Bot40", "", "  0.28+/-  1.38", "  0.76+/-  0.62", "", "  7.00+/-  3.89", ""},
    {"5.Top40-Bot40", "", "  0.33+/-  1.39", "  0.76+/-  0.62", "", "  8.00+/-  4.24", ""},
    {"6.spot_intensity", "", "  0.38+/-  1.41", "  0.76+/-  0.62", "", "  9.00+/-  4.60", ""},
    {"7.spot_area", "", "  0.43+/-  1.42", "  0.77+/-  0.62", "", " 10.00+/-  4.95", ""},
    {"8.spot integral", "", "  0.48+/-  1.44", "  0.77+/-  0.62", "", " 11.00+/-  5.30", ""},
    {"", "", "", "", "", "", ""},
};
// Other writes only the title row; the header and method rows stay empty, but the block still
// takes 12 rows.
const Rows kOtherRatios = {
    {"", "", "", "", "", "", ""},
    {"Group A/B ", "Ratio Summary:", "", "", "", "", ""},
    {"", "", "", "", "", "", ""},
    {"", "", "", "", "", "", ""},
    {"", "", "", "", "", "", ""},
    {"", "", "", "", "", "", ""},
    {"", "", "", "", "", "", ""},
    {"", "", "", "", "", "", ""},
    {"", "", "", "", "", "", ""},
    {"", "", "", "", "", "", ""},
    {"", "", "", "", "", "", ""},
    {"", "", "", "", "", "", ""},
};
// Appended only for the red-and-green cases. The '*' follows the combo's method (ColocalRedView),
// not the current one.
const Rows kColocalizationRatios = {
    {"Method", "(R+,G+,B+)", "(R++,G++)", "colocal_full", "colocal_allRed", "colocal_allGreen", "colocal_exclusion"},
    {"9.colocal AreaView", "(  1.58,  1.42,  1.26)", "(  2.02,  2.02)", "  1.58+/-  0.93", "  1.20+/-  0.75", "  1.45+/-  0.61", "  1.46+/-  1.05"},
    {"*10.colocal RedView", "(  1.50,  1.36,  1.25)", "(  1.73,  1.73)", "  1.26+/-  0.37", "  1.16+/-  0.58", "  1.37+/-  0.49", "  1.33+/-  0.71"},
    {"11.colocal GreenView", "(  1.45,  1.31,  1.24)", "(  1.57,  1.57)", "  1.17+/-  0.23", "  1.13+/-  0.47", "  1.31+/-  0.41", "  1.25+/-  0.53"},
};

struct TextCase {
    const char* name;
    int centromere, telomere;
    Method method;
    const Rows* a;
    const Rows* b;
    const Rows* ratios;
};

// GoogleTest prints the case name in failure messages instead of the struct's bytes.
void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.name;
}

// Runs the fixture once per TextCase given to INSTANTIATE_TEST_SUITE_P below.
class StatisticTexts : public StatisticSummaryTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(StatisticTexts, GridMatchesCellByCell)
{
    const TextCase c = GetParam();
    state->centromereColor = static_cast<std::int16_t>(c.centromere);
    state->telomereColor = static_cast<std::int16_t>(c.telomere);
    for (int i = 0; i < 2; ++i) {
        // Methods 0 to 7 fill only quantities 0 to 5, and methods 8 to 10 only quantities 6 to 14;
        // the rest are 0, so each table shows only its own block.
        record(kGroupA, [i](int k, int m) {
            return m <= 7 ? (k <= 5 ? kBaseA[i][k] + 0.5f * float(m) : 0.0f)
                          : (k >= 6 ? kColocalA[i][k - 6] + 10.0f * float(m - 8) : 0.0f);
        });
        record(kGroupB, [i](int k, int m) {
            return m <= 7 ? (k <= 5 ? kBaseB[i][k] : 0.0f) : (k >= 6 ? kColocalB[i][k - 6] + 10.0f * float(m - 8) : 0.0f);
        });
    }
    // The ratio summary marks the current method, the colocalization ratios the method
    // of the window's combo box.
    state->currentMethod = Method::Top20Bot20;
    const Method comboMethod = Method::ColocalRedView;
    // c.method picks the group tables; comboMethod only decides the mark among the colocalization
    // ratios.
    statistics().ComputeAndShow(c.method, comboMethod, grid);

    // The grid should read group A, group B, the ratio block and, for red and green only, the
    // colocalization ratios, all from row 0 with nothing after.
    Rows expected = *c.a;
    expected.insert(expected.end(), c.b->begin(), c.b->end());
    expected.insert(expected.end(), c.ratios->begin(), c.ratios->end());
    if (c.ratios == &kRedAndGreenRatios)
        expected.insert(expected.end(), kColocalizationRatios.begin(), kColocalizationRatios.end());
    expectGrid(grid, expected);
    // The last written row is the last expected one; e.g. red and green with Top20Bot20 gives 5 +
    // 5 + 12 + 4 = 26 rows, so 25.
    EXPECT_EQ(state->statRow, static_cast<int>(expected.size()) - 1);
}

// Each instance is named after its TextCase.name, so a failure reports "RedSpotArea" rather than a
// parameter number.
INSTANTIATE_TEST_SUITE_P(
    EveryProbeConfiguration, StatisticTexts,
    ::testing::Values(
        TextCase{"RedGreenTopBottom", kColorRed, kColorGreen, Method::Top20Bot20,
                 &kRedAndGreen2A, &kRedAndGreen2B, &kRedAndGreenRatios},
        TextCase{"RedGreenSpotArea", kColorRed, kColorGreen, Method::SpotArea,
                 &kRedAndGreen6A, &kRedAndGreen6B, &kRedAndGreenRatios},
        TextCase{"RedGreenColocalization", kColorGreen, kColorRed, Method::ColocalRedView,
                 &kRedAndGreen9A, &kRedAndGreen9B, &kRedAndGreenRatios},
        TextCase{"RedTopBottom", kColorRed, kColorAbsent, Method::Top20Bot20,
                 &kRedOnly2A, &kRedOnly2B, &kRedOnlyRatios},
        TextCase{"RedSpotArea", kColorAbsent, kColorRed, Method::SpotArea,
                 &kRedOnly6A, &kRedOnly6B, &kRedOnlyRatios},
        TextCase{"RedColocalization", kColorRed, kColorAbsent, Method::ColocalRedView,
                 &kRedOnly9A, &kRedOnly9B, &kRedOnlyRatios},
        TextCase{"GreenTopBottom", kColorAbsent, kColorGreen, Method::Top20Bot20,
                 &kGreenOnly2A, &kGreenOnly2B, &kGreenOnlyRatios},
        TextCase{"GreenSpotArea", kColorGreen, kColorAbsent, Method::SpotArea,
                 &kGreenOnly6A, &kGreenOnly6B, &kGreenOnlyRatios},
        TextCase{"GreenColocalization", kColorAbsent, kColorGreen, Method::ColocalRedView,
                 &kGreenOnly9A, &kGreenOnly9B, &kGreenOnlyRatios},
        TextCase{"OtherTopBottom", kColorRed, kColorRed, Method::Top20Bot20,
                 &kOther2A, &kOther2B, &kOtherRatios},
        TextCase{"OtherSpotArea", kColorRed, kColorRed, Method::SpotArea,
                 &kOther6A, &kOther6B, &kOtherRatios},
        TextCase{"OtherColocalization", kColorRed, kColorRed, Method::ColocalRedView,
                 &kOther9A, &kOther9B, &kOtherRatios}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST_F(StatisticSummaryTest, GroupBAloneStartsAtTheTopWithoutRatios)
{
    // One record with 4 in quantity 0 of method 0; every other value is 0.
    records(kGroupB, 0, 0, {4.0f});
    statistics().ComputeAndShow(Method::Top5Bot20, Method::Top5Bot20, grid);
    // Group B starts at row 0 and no ratio block follows, since group A is empty.
    expectGrid(grid, {
        {"Group B:", "Red (Intensity)", "Green (Intensity)", "Blue (Intensity)", "Green/Red", "Green/Blue", "Red/Blue"},
        {"#0", "  4.00", "  0.00", "  0.00", "  0.00", "  0.00", "  0.00"},
        {"Avg.=", "  4.00+/-  0.00", "  0.00+/-  0.00", "  0.00+/-  0.00", "  0.00+/-  0.00", "  0.00+/-  0.00",
         "  0.00+/-  0.00"},
    });
    // The last row used is the empty row after the average, one past the three rows of text.
    EXPECT_EQ(state->statRow, 3);
}

TEST_F(StatisticSummaryTest, ExtremeValuesPrintWithinTheirCells)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const int area = indexOf(Method::SpotArea);
    const int red = indexOf(Method::ColocalRedView);
    // In SpotArea, group A holds 1e20, NaN, -inf and -2.5e9 in quantities 0 to 3. Its RedView
    // quantities 6 to 8 are 1e8, against B's 10.
    record(kGroupA, [&](int k, int m) {
        if (m == area)
            return k == 0 ? 1e20f : k == 1 ? nan : k == 2 ? -inf : -2.5e9f;
        return m == red && k >= 6 && k <= 8 ? 1e8f : 1.0f;
    });
    record(kGroupB, [&](int k, int m) { return m == red && k >= 6 && k <= 8 ? 10.0f : 1.0f; });

    // SpotArea picks the group tables, so the extreme values show in rows 1 and 2. RedView's
    // ratios of 1e7 appear in the colocalization block.
    statistics().ComputeAndShow(Method::SpotArea, Method::ColocalRedView, grid);
    // "%d" saturates: beyond int's range the nearest int, NaN the lowest.
    EXPECT_EQ(grid[1][1], QStringLiteral("2147483647"));
    EXPECT_EQ(grid[1][2], QStringLiteral("-2147483648"));
    EXPECT_EQ(grid[1][3], QStringLiteral("-2147483648"));
    // Quantity 3 prints as a float with three decimals, so -2.5e9 is written out in full rather
    // than clamped.
    EXPECT_EQ(grid[1][4], QStringLiteral("-2500000000.000"));
    // The average row of a single record: mean as given, deviation 0.
    EXPECT_EQ(grid[2][1], QStringLiteral("2147483647+/-0"));
    // The mean and the deviation are both NaN, and each prints as the lowest int.
    EXPECT_EQ(grid[2][2], QStringLiteral("-2147483648+/--2147483648"));
    // Three ratios of ten million would take 38 characters: the cell keeps 31.
    ASSERT_EQ(grid[22][0], QStringLiteral("*10.colocal RedView"));
    EXPECT_EQ(grid[22][1], QStringLiteral("(10000000.00,10000000.00,100000"));
    // The width limit holds in every cell, not only those checked above.
    for (const auto& row : grid)
        for (const QString& text : row)
            EXPECT_LE(text.size(), kStatisticCellChars);
}

}  // namespace
}  // namespace zelvora::test
