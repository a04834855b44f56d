/*
 * Answers the engine's notifications for a view given as a ViewContext, not as the view itself, by
 * searching the main frame's child windows for the matching one. refreshViews matches on the image
 * handle, while the statistic and export notifications go through viewFor, which matches on the
 * address of the view's fields. When no child matches, the frame's current view is used, so a
 * notification can reach whichever window is active.
 */
#include "shell/WindowNotifications.h"

#include "shell/ChildFrm.h"
#include "shell/CommandIds.h"
#include "shell/MainFrm.h"
#include "shell/ViewStatisticWindow.h"
#include "shell/ZelvoraDoc.h"
#include "shell/ZelvoraView.h"

namespace zelvora {

void WindowNotifications::refreshViews(const ViewContext& view)
{
    // The document showing the view's image; with none, the current window's.
    const imaging::ImageHandle image = view.documentImage;
    // A zero handle skips the search and goes straight to the current window.
    if (image != 0) {
        for (ChildFrm* frame : frame_.children())
            if (ZelvoraDoc* doc = frame->document(); doc != nullptr && doc->image == image) {
                doc->RefreshViews();
                // Only the first document holding that handle is refreshed; the current window is
                // then not touched.
                return;
            }
    }
    if (ZelvoraView* current = frame_.currentView())
        if (ZelvoraDoc* doc = current->GetDocument())
            doc->RefreshViews();
}

void WindowNotifications::ensureStatisticWindow(const ViewContext& view)
{
    // The build ran for the view whose fields the context holds.
    // Made for its window only; the reference is not needed here.
    if (ZelvoraView* target = viewFor(view))
        (void)target->statisticWindow().CreateStatisticWindow();
}

void WindowNotifications::setStatisticMethod(const ViewContext& view, int method)
{
    if (ZelvoraView* target = viewFor(view))
        target->statisticWindow().SetStatisticMethod(method);
}

void WindowNotifications::showStatisticSummary(const ViewContext& view, const StatisticGrid& grid)
{
    if (ZelvoraView* target = viewFor(view))
        target->statisticWindow().ShowStatisticSummary(grid);
}

void WindowNotifications::runWaitingExport(const ViewContext& view)
{
    ZelvoraView* target = viewFor(view);
    // With no matching child and no current view, the export is dropped.
    if (target == nullptr)
        return;
    if (const CommandHandler* exportData = target->commands().find(cmd::WriteDataToExcel);
        exportData != nullptr && exportData->run)
        exportData->run();
}

// Compares the addresses of the fields objects, not their contents, so a view matches only the one
// whose own fields the context refers to.
ZelvoraView* WindowNotifications::viewFor(const ViewContext& view) const
{
    for (ChildFrm* frame : frame_.children())
        if (ZelvoraView* shown = frame->view(); shown != nullptr && &shown->fields() == &view.fields)
            return shown;
    // Falls back to the current view, or to nullptr when there is none; every caller checks for
    // nullptr.
    return frame_.currentView();
}

}  // namespace zelvora
