#include "shell/ViewStatisticWindow.h"

#include "analysis/Statistic.h"
#include "core/AnalysisEngine.h"
#include "core/AnalysisState.h"
#include "core/StatisticSummary.h"
#include "core/ThresholdWorkflow.h"
#include "shell/ZelvoraDoc.h"
#include "shell/ZelvoraView.h"

#include <optional>

namespace zelvora {

Statistic* ViewStatisticWindow::statisticDialog() const
{
    return statistic_.data();
}

Statistic& ViewStatisticWindow::CreateStatisticWindow()
{
    if (!statistic_) {
        statistic_ = new Statistic(engine_.state().currentMethod, &view_);
        QObject::connect(statistic_.data(), &Statistic::methodChosen, &view_,
                         [this](Method method) { OnSelchangeMethod(method); });
    }
    return *statistic_;
}

int ViewStatisticWindow::FillStatistic(Method method)
{
    Statistic& window = CreateStatisticWindow();
    // The spot checks of a fill may reject nuclei, which repaints them and deletes
    // their tags: only in the window whose image the groups were selected in.
    const std::optional<AnalysedView> analysed = view_.analysedView();
    if (!analysed)
        return 0;
    StatisticGrid grid = window.grid();
    const int filled = engine_.statistics().Fill(*analysed, method, grid, window.method());
    if (filled == 1 && statistic_)
        statistic_->setGrid(grid);
    return filled;
}

int ViewStatisticWindow::RefreshStatistics()
{
    // Made for its window only; the reference is not needed here.
    (void)CreateStatisticWindow();
    const std::optional<AnalysedView> analysed = view_.analysedView();
    return analysed ? engine_.thresholds().RefreshStatistics(*analysed) : 0;
}

void ViewStatisticWindow::SetStatisticMethod(Method method)
{
    CreateStatisticWindow().setMethod(method);
}

void ViewStatisticWindow::ShowStatisticSummary(const StatisticGrid& grid)
{
    Statistic& window = CreateStatisticWindow();
    window.setGrid(grid);
    window.show();
    window.raise();
    window.activateWindow();
}

void ViewStatisticWindow::OnMethod(Method method)
{
    if (const std::optional<AnalysedView> analysed = view_.analysedView())
        engine_.statistics().SetCurrentMethod(*analysed, method);
    // Not looked at: a fill that fails shows nothing and has asked what it had to
    // ask; the refresh fills again and shows the summary when it can.
    (void)FillStatistic(method);
    (void)RefreshStatistics();
}

void ViewStatisticWindow::OnSelchangeMethod(Method method)
{
    // The method in force is the analysis' own: the summary of a window whose image is
    // no longer the analysed one changes nothing, and its combo goes back to the
    // method its grid shows.
    const std::optional<AnalysedView> analysed = view_.analysedView();
    if (!analysed) {
        if (statistic_)
            statistic_->takeBackChoice();
        return;
    }
    engine_.statistics().SetCurrentMethod(*analysed, method);
    StatisticGrid grid = statistic_ ? statistic_->grid() : StatisticGrid{};
    // The summary neither shows itself nor silences the spot checks here.
    if (engine_.statistics().Fill(*analysed, method, grid, method) == 1 && statistic_)
        statistic_->setGrid(grid);
}

}  // namespace zelvora
