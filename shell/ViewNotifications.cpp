/*
 * Forwards each engine notification to this view's own document, ViewStatisticWindow or commands,
 * without searching other windows.
 */
#include "shell/ViewNotifications.h"

#include "shell/CommandIds.h"
#include "shell/ViewStatisticWindow.h"
#include "shell/ZelvoraDoc.h"
#include "shell/ZelvoraView.h"

namespace zelvora {

void ViewNotifications::refreshViews()
{
    // A view without a document has nothing to redraw, and nothing happens.
    if (ZelvoraDoc* doc = view_.GetDocument())
        doc->RefreshViews();
}

void ViewNotifications::ensureStatisticWindow()
{
    // Made for its window only; the reference is not needed here.
    (void)view_.statisticWindow().CreateStatisticWindow();
}

void ViewNotifications::setStatisticMethod(Method method)
{
    view_.statisticWindow().SetStatisticMethod(method);
}

void ViewNotifications::showStatisticSummary(const StatisticGrid& grid)
{
    view_.statisticWindow().ShowStatisticSummary(grid);
}

void ViewNotifications::runWaitingExport()
{
    // The export runs only when the view has a Write Data to Excel handler with a run function;
    // otherwise the call does nothing.
    if (const CommandHandler* exportData = view_.commands().find(cmd::WriteDataToExcel);
        exportData != nullptr && exportData->run)
        exportData->run();
}

}  // namespace zelvora
