#pragma once
// What the analysis tells the windows of the view an operation runs for: redraw, make
// or fill its Statistic Summary, run its waiting export. Each view has its own, named
// by the context the operation is handed; the shell answers with that view's windows,
// tests record the calls.

#include "core/Methods.h"
#include "core/StatisticGrid.h"

namespace zelvora {

class AnalysisNotifications {
public:
    virtual ~AnalysisNotifications() = default;

    // Redraw every view of the view's document (pixels or marks changed).
    virtual void refreshViews() = 0;
    // Make the view's Statistic Summary window (hidden) unless it exists.
    virtual void ensureStatisticWindow() = 0;

    // ---- the view's Statistic Summary ----------------------------------------------
    // Its combo box shows method (no fill follows).
    virtual void setStatisticMethod(Method method) = 0;
    // It shows these texts and comes up.
    virtual void showStatisticSummary(const StatisticGrid& grid) = 0;
    // The export that waited for a successful refresh: the view's Write Data to Excel.
    virtual void runWaitingExport() = 0;
};

}  // namespace zelvora
