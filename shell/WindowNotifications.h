#pragma once
// What the engine tells the windows, answered with the windows of the view the
// operation ran for: its document's views are redrawn, its Statistic Summary is made,
// filled and brought up, its Write Data to Excel runs.

#include "core/AnalysisNotifications.h"

namespace zelvora {

class MainFrm;
class ZelvoraView;

class WindowNotifications final : public AnalysisNotifications {
public:
    // frame: the main window, whose document windows are the ones told.
    explicit WindowNotifications(MainFrm& frame) : frame_(frame) {}

    void refreshViews(const ViewContext& view) override;
    void ensureStatisticWindow(const ViewContext& view) override;
    void setStatisticMethod(const ViewContext& view, int method) override;
    void showStatisticSummary(const ViewContext& view, const StatisticGrid& grid) override;
    void runWaitingExport(const ViewContext& view) override;

private:
    // The view whose context this is (whose fields it holds), else the current view;
    // nullptr with neither.
    [[nodiscard]] ZelvoraView* viewFor(const ViewContext& view) const;

    MainFrm& frame_;
};

}  // namespace zelvora
