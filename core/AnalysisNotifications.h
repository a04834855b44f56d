#pragma once
// What the analysis tells the windows around it, each for the view the operation
// runs for: redraw, make or fill its Statistic Summary, run its waiting export.
// The shell answers with its windows; tests record the calls.

#include "core/StatisticGrid.h"
#include "core/ViewContext.h"

namespace zelvora {

class AnalysisNotifications {
public:
    virtual ~AnalysisNotifications() = default;

    // Redraw every view of the document whose image the view shows (pixels or marks
    // changed); with no such document, those of the current window.
    virtual void refreshViews(const ViewContext& view) = 0;
    // Make the view's Statistic Summary window (hidden) unless it exists.
    virtual void ensureStatisticWindow(const ViewContext& view) = 0;

    // ---- the view's Statistic Summary ----------------------------------------------
    // Its combo box shows method (no fill follows).
    virtual void setStatisticMethod(const ViewContext& view, int method) = 0;
    // It shows these texts and comes up.
    virtual void showStatisticSummary(const ViewContext& view, const StatisticGrid& grid) = 0;
    // The export that waited for a successful refresh: the view's Write Data to Excel.
    virtual void runWaitingExport(const ViewContext& view) = 0;
};

}  // namespace zelvora
