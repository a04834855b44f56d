// The Statistic Summary of a real view: the window each view owns, the eleven method
// buttons, the combo box, the refresh that shows the summary and then runs an export
// that waited for it, and the window a view from Window > New Window makes on demand.

#include "tests/shell/ZelvoraViewTestSupport.h"

#include "analysis/Statistic.h"
#include "core/StatisticSummary.h"
#include "platform/system/CFormat.h"
#include "shell/CommandIds.h"
#include "shell/CommandRegistry.h"

#include <QComboBox>
#include <QMdiArea>
#include <QPushButton>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <utility>

namespace zelvora::test {
namespace {

using ::testing::ElementsAre;

// Each toolbar command is paired with the method it selects, in the order of the combo box
// indexes: the tests expect index 2 to give Top20Bot20, index 4 Top40Bot40, index 6 SpotArea and
// index 8 ColocalAreaView. The array size is kMethodCount, so a new method needs an entry here.
constexpr std::array<std::pair<int, Method>, kMethodCount> kMethodButtons = {{
    {cmd::Top5Bot20, Method::Top5Bot20},
    {cmd::Top5Bot40, Method::Top5Bot40},
    {cmd::Top20Bot20, Method::Top20Bot20},
    {cmd::Top20Bot40, Method::Top20Bot40},
    {cmd::Top40Bot40, Method::Top40Bot40},
    {cmd::SpotIntensity, Method::SpotIntensity},
    {cmd::SpotArea, Method::SpotArea},
    {cmd::SpotIntegrate, Method::SpotIntegral},
    {cmd::ColocalizationArea, Method::ColocalAreaView},
    {cmd::ColocalizationRed, Method::ColocalRedView},
    {cmd::ColocalizationGreen, Method::ColocalGreenView},
}};

class ViewStatisticSummary : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts with the four-nuclei image open in one view.
        view = f.open(FourNuclei());
        ASSERT_NE(view, nullptr);
    }

    // Nuclei 0 and 2 into group A, nucleus 1 into group B.
    void selectNuclei(ZelvoraView& target)
    {
        // A left click adds a nucleus to group A and a right click adds it to group B; the two
        // fields then hold the index of the last entry in each group, 1 and 0.
        ViewFixture::click(target, kNucleus[0], Qt::LeftButton);
        ViewFixture::click(target, kNucleus[2], Qt::LeftButton);
        ViewFixture::click(target, kNucleus[1], Qt::RightButton);
        ASSERT_EQ(f.state().lastNucleiA, 1);
        ASSERT_EQ(f.state().lastNucleiB, 0);
    }

    // The grid the engine computes for the shared state as it is now.
    StatisticGrid expectedGrid(Method method)
    {
        StatisticGrid grid;
        // If the view has no analysed state, the expectation fails and an empty grid is returned,
        // so the caller's comparison fails as well.
        const std::optional<AnalysedView> analysed = view->analysedView();
        EXPECT_TRUE(analysed);
        if (analysed) {
            // A Fill that succeeds returns 1.
            EXPECT_EQ(f.app->engine()->statistics().Fill(*analysed, method, grid), 1);
        }
        return grid;
    }

    CommandState buttonState(int id) { return f.frame().registry().state(id, CommandPlace::Toolbar); }

    ViewFixture f;
    ZelvoraView* view = nullptr;
};

TEST_F(ViewStatisticSummary, TheFirstPixelMapBuildMakesTheViewsWindowHidden)
{
    // Opening the image already made the window, still hidden, with the view as its Qt parent, so
    // it is deleted with the view.
    Statistic* window = view->statisticWindow().statisticDialog();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->parent(), view);
    EXPECT_EQ(window->methodCombo()->currentIndex(), indexOf(f.state().currentMethod));
    // Before any refresh every cell is empty.
    for (const auto& row : window->grid())
        for (const QString& text : row)
            ASSERT_TRUE(text.isEmpty());

    // Later builds keep it; another image's window has its own.
    view->context().notifications.ensureStatisticWindow();
    EXPECT_EQ(view->statisticWindow().statisticDialog(), window);
    ZelvoraView* other = f.open(FourNuclei());
    ASSERT_NE(other, view);
    ASSERT_NE(other->statisticWindow().statisticDialog(), nullptr);
    EXPECT_NE(other->statisticWindow().statisticDialog(), window);
    EXPECT_FALSE(other->statisticWindow().statisticDialog()->isVisible());
}

TEST_F(ViewStatisticSummary, MethodButtonsAreOfferedWithNucleiAndTheCurrentOneIsPressed)
{
    // With no nucleus selected, every method button is disabled and only the current method,
    // Top5Bot20, is checked.
    f.frame().refreshCommands();
    for (const auto& [id, method] : kMethodButtons) {
        const CommandState state = buttonState(id);
        EXPECT_FALSE(state.enabled) << id;
        EXPECT_EQ(state.checked, method == Method::Top5Bot20) << id;
    }
    // A disabled command does not run, and the current method does not change.
    EXPECT_FALSE(f.frame().registry().execute(cmd::SpotArea));
    EXPECT_EQ(f.state().currentMethod, Method::Top5Bot20);

    ViewFixture::click(*view, kNucleus[1], Qt::RightButton);  // group B alone will do
    // Running a command moves the check mark to its method; refreshCommands then carries the
    // states onto each toolbar QAction.
    ASSERT_TRUE(f.frame().registry().execute(cmd::ColocalizationRed));
    for (const auto& [id, method] : kMethodButtons) {
        const CommandState state = buttonState(id);
        EXPECT_TRUE(state.enabled) << id;
        EXPECT_EQ(state.checked, method == Method::ColocalRedView) << id;
    }
    f.frame().refreshCommands();
    for (const auto& [id, method] : kMethodButtons)
        for (QAction* button : f.frame().registry().actions(id, CommandPlace::Toolbar))
            EXPECT_EQ(button->isChecked(), method == Method::ColocalRedView) << id;
}

TEST_F(ViewStatisticSummary, EveryMethodButtonShowsTheSummaryOfItsMethod)
{
    selectNuclei(*view);
    Statistic* window = view->statisticWindow().statisticDialog();
    ASSERT_NE(window, nullptr);
    for (const auto& [id, method] : kMethodButtons) {
        // The window is hidden and the flag set before each command, so a shown window and a
        // zeroed flag prove that this command did the refresh.
        window->hide();
        f.state().lastSelectionOk = 1;
        ASSERT_TRUE(f.frame().registry().execute(id)) << id;
        EXPECT_EQ(f.state().currentMethod, method) << id;
        EXPECT_TRUE(window->isVisible()) << id;
        EXPECT_EQ(window->methodCombo()->currentIndex(), indexOf(method)) << id;
        // The refresh silences the spot-check dialogs until the next selection.
        EXPECT_EQ(f.state().lastSelectionOk, 0) << id;
        EXPECT_EQ(window->grid(), expectedGrid(method)) << id;
    }
    // No nucleus lacks a spot: no dialog came up.
    EXPECT_TRUE(f.prompts->greenMessages.isEmpty());
    EXPECT_TRUE(f.prompts->redMessages.isEmpty());
}

// Worked layout: row 0 is group A's header, rows 1 and 2 are its nuclei in selection order, row 3
// holds the averages and row 5 starts group B. The method list starts at row 12, so row 18 is the
// seventh method, marked with * as the current one. The red, green and blue columns show the
// centromere, telomere and DNA quantities, cut to whole numbers by the int cast.
TEST_F(ViewStatisticSummary, TheSpotAreaSummaryShowsTheNucleiOfBothGroupsAndTheirRatios)
{
    selectNuclei(*view);
    ASSERT_TRUE(f.frame().registry().execute(cmd::SpotArea));
    const StatisticGrid grid = view->statisticWindow().statisticDialog()->grid();
    const AnalysisState& s = f.state();
    const auto area = [](const NucleiRecord& r, Quantity q) {
        return CFormat("%d", static_cast<int>(r.methodValues[q][Method::SpotArea]));
    };
    EXPECT_THAT(grid[0], ElementsAre("Group A:", "Red (Area)", "Green (Area)", "Blue (Area)", "Green/Red",
                                     "Green/Blue", "Red/Blue"));
    EXPECT_EQ(grid[1][0], QStringLiteral("#0"));
    EXPECT_EQ(grid[1][1], area(s.nucleiA[0], Quantity::Centromere));
    EXPECT_EQ(grid[1][2], area(s.nucleiA[0], Quantity::Telomere));
    EXPECT_EQ(grid[2][0], QStringLiteral("#1"));
    EXPECT_EQ(grid[2][3], area(s.nucleiA[1], Quantity::Dna));
    EXPECT_EQ(grid[3][0], QStringLiteral("Avg.="));
    EXPECT_EQ(grid[5][0], QStringLiteral("Group B:"));
    EXPECT_EQ(grid[6][1], area(s.nucleiB[0], Quantity::Centromere));
    EXPECT_EQ(grid[10][1], QStringLiteral("Ratio Summary:"));
    EXPECT_EQ(grid[12][0], QStringLiteral("1.Top5-Bot20"));
    EXPECT_EQ(grid[18][0], QStringLiteral("*7.spot_area"));
}

TEST_F(ViewStatisticSummary, TheComboSetsTheMethodAndRefillsWithoutShowingTheWindow)
{
    selectNuclei(*view);
    ASSERT_TRUE(f.frame().registry().execute(cmd::Top20Bot40));
    Statistic* window = view->statisticWindow().statisticDialog();
    window->okButton()->click();
    ASSERT_FALSE(window->isVisible());
    f.state().lastSelectionOk = 1;

    // Setting the index emits the same signal as a user's choice, and index 8 is ColocalAreaView.
    window->methodCombo()->setCurrentIndex(8);  // as the user's choice arrives
    EXPECT_EQ(f.state().currentMethod, Method::ColocalAreaView);
    EXPECT_EQ(window->method(), Method::ColocalAreaView);
    // Unlike a method button, a combo change neither shows the window nor resets the flag.
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(f.state().lastSelectionOk, 1);
    EXPECT_EQ(window->grid(), expectedGrid(Method::ColocalAreaView));
    // Two header rows per group for a colocalization method.
    EXPECT_EQ(window->grid()[17][0], QStringLiteral("4.Top20-Bot40"));

    // The grid follows the shared state of the moment: a removed nucleus is gone.
    ViewFixture::click(*view, kNucleus[1], Qt::RightButton);
    ASSERT_EQ(f.state().lastNucleiB, -1);
    window->methodCombo()->setCurrentIndex(2);
    EXPECT_EQ(f.state().currentMethod, Method::Top20Bot20);
    EXPECT_EQ(window->grid(), expectedGrid(Method::Top20Bot20));
    // With group B empty, row 5, which held its header, stays blank.
    EXPECT_TRUE(window->grid()[5][0].isEmpty());
}

TEST_F(ViewStatisticSummary, AWaitingExportRunsRightAfterASuccessfulRefresh)
{
    std::vector<bool> exports;  // whether the summary was up when it ran
    // The export command is replaced by a recorder that notes whether the summary was visible when
    // it ran.
    view->commands().set(cmd::WriteDataToExcel, [&] {
        const Statistic* window = view->statisticWindow().statisticDialog();
        exports.push_back(window != nullptr && window->isVisible());
    });

    // Nothing to show: the export goes on waiting.
    f.state().exportPending = 1;
    // With no nucleus selected the refresh returns 0, leaves the window hidden and runs no export.
    EXPECT_EQ(view->statisticWindow().RefreshStatistics(), 0);
    EXPECT_FALSE(view->statisticWindow().statisticDialog()->isVisible());
    EXPECT_TRUE(exports.empty());

    selectNuclei(*view);
    ASSERT_TRUE(f.frame().registry().execute(cmd::Top5Bot20));
    // The waiting export ran once, after the window had been shown.
    EXPECT_THAT(exports, ElementsAre(true));

    // No export waits: none runs.
    f.state().exportPending = 0;
    ASSERT_TRUE(f.frame().registry().execute(cmd::Top5Bot40));
    EXPECT_EQ(exports.size(), 1u);
}

TEST_F(ViewStatisticSummary, ASpotCheckAnsweredWithLoweringByHandLeavesTheSummaryAsItWas)
{
    selectNuclei(*view);
    ASSERT_TRUE(f.frame().registry().execute(cmd::Top5Bot20));
    Statistic* window = view->statisticWindow().statisticDialog();
    const StatisticGrid before = window->grid();
    window->hide();
    int exports = 0;
    view->commands().set(cmd::WriteDataToExcel, [&] { ++exports; });
    f.state().exportPending = 1;

    // No pixel reaches the green spot threshold any more; the check asks, and the
    // user lowers it by hand (the dialog's default), in both fills of the command.
    f.state().thresholdGreen = 255.0f;
    f.state().lastSelectionOk = 1;
    ASSERT_TRUE(f.frame().registry().execute(cmd::SpotIntensity));
    EXPECT_EQ(f.prompts->greenMessages.size(), 2);
    EXPECT_EQ(f.state().adjustingGreen, 1);
    // The method still changes, but the window stays hidden, the grid keeps its old contents and
    // no export runs.
    EXPECT_EQ(f.state().currentMethod, Method::SpotIntensity);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->grid(), before);
    EXPECT_EQ(exports, 0);
}

TEST_F(ViewStatisticSummary, OkHidesAndTheNextMethodShowsTheWindowAgainWithNewContents)
{
    selectNuclei(*view);
    ASSERT_TRUE(f.frame().registry().execute(cmd::Top5Bot20));
    Statistic* window = view->statisticWindow().statisticDialog();
    window->okButton()->click();
    EXPECT_FALSE(window->isVisible());

    // Nucleus 3 joins group B, so the next refresh has a second group B row.
    ViewFixture::click(*view, kNucleus[3], Qt::RightButton);
    ASSERT_TRUE(f.frame().registry().execute(cmd::Top5Bot20));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(view->statisticWindow().statisticDialog(), window);
    EXPECT_EQ(window->grid(), expectedGrid(Method::Top5Bot20));
    // Row 5 is group B's header, row 6 its first nucleus and row 7 its second.
    EXPECT_EQ(window->grid()[7][0], QStringLiteral("#1"));  // group B's second nucleus
}

TEST_F(ViewStatisticSummary, AViewFromNewWindowMakesItsSummaryWhenAFillNeedsIt)
{
    selectNuclei(*view);
    Statistic* first = view->statisticWindow().statisticDialog();
    // The new view is current and has no summary window until a fill needs one.
    ASSERT_TRUE(f.frame().registry().execute(cmd::WindowNew));
    ZelvoraView* second = f.currentView();
    ASSERT_NE(second, view);
    ASSERT_EQ(second->statisticWindow().statisticDialog(), nullptr);

    // The command runs for the current view, the second one, so it makes and shows that view's
    // window and leaves the first window hidden.
    ASSERT_TRUE(f.frame().registry().execute(cmd::Top40Bot40));
    Statistic* window = second->statisticWindow().statisticDialog();
    ASSERT_NE(window, nullptr);
    EXPECT_NE(window, first);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->methodCombo()->currentIndex(), 4);
    EXPECT_EQ(window->grid(), expectedGrid(Method::Top40Bot40));
    EXPECT_FALSE(first->isVisible());

    // Its combo works as the first window's does.
    window->methodCombo()->setCurrentIndex(6);
    EXPECT_EQ(f.state().currentMethod, Method::SpotArea);
    EXPECT_EQ(window->grid(), expectedGrid(Method::SpotArea));
}

TEST(ViewStatisticSummaryWindow, TheProgramsNotificationsMakeTheWindowOfTheViewTheOperationRanFor)
{
    // The whole application is started, so the notifications used here are the program's own.
    StartedApp app;
    ASSERT_TRUE(app.started);
    ZelvoraView* first = app->mainFrame()->currentView();
    ASSERT_NE(first, nullptr);
    app->NewDocument();
    ZelvoraView* second = app->mainFrame()->currentView();
    ASSERT_NE(second, first);

    // The operation ran for the first view although the second one is current.
    first->context().notifications.ensureStatisticWindow();
    ASSERT_NE(first->statisticWindow().statisticDialog(), nullptr);
    EXPECT_FALSE(first->statisticWindow().statisticDialog()->isVisible());
    EXPECT_EQ(second->statisticWindow().statisticDialog(), nullptr);
}

TEST(ViewStatisticSummaryWindow, TheProgramsRefreshNotificationRedrawsTheViewsOfTheOperation)
{
    ViewFixture f;
    ZelvoraView* first = f.open(FourNuclei());
    ASSERT_NE(first, nullptr);
    ZelvoraView* second = f.open(FourNuclei());
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    // The views have different images, so drawnImage shows which view drew.
    ASSERT_NE(second->GetDocument()->image, first->GetDocument()->image);
    // Tiling makes both views visible, and settle lets their pending painting finish before the
    // counters are reset.
    f.frame().mdiArea()->tileSubWindows();
    ViewFixture::settle(first);
    ViewFixture::settle(second);
    ASSERT_EQ(f.currentView(), second);

    // The operation ran for the first window while the second one is current: only the
    // first one redraws.
    f.app->fields().drawnImage = 0;
    f.prompts->calls.clear();
    first->context().notifications.refreshViews();
    processEvents();
    // The recorded calls show exactly one refresh notification.
    EXPECT_EQ(f.prompts->calls, QStringList{QStringLiteral("refreshViews")});
    EXPECT_EQ(f.app->fields().drawnImage, first->GetDocument()->image);
}

TEST_F(ViewStatisticSummary, TheWindowGoesWithItsView)
{
    // A QPointer becomes null when its object is deleted, so it can be checked after the view is
    // gone.
    QPointer<Statistic> window = view->statisticWindow().statisticDialog();
    ASSERT_FALSE(window.isNull());
    f.frame().currentChild()->close();
    // Processing events lets any deferred deletion run before the check.
    processEvents();
    EXPECT_TRUE(window.isNull());
}

}  // namespace
}  // namespace zelvora::test
