#pragma once
// What the engine tells the windows of one view, answered with that view's own
// windows: its document's views are redrawn, its Statistic Summary is made, filled
// and brought up, its Write Data to Excel runs. Each view owns one.

#include "core/AnalysisNotifications.h"

namespace zelvora {

class ZelvoraView;

class ViewNotifications final : public AnalysisNotifications {
public:
    explicit ViewNotifications(ZelvoraView& view) : view_(view) {}

    void refreshViews() override;
    void ensureStatisticWindow() override;
    void setStatisticMethod(Method method) override;
    void showStatisticSummary(const StatisticGrid& grid) override;
    void runWaitingExport() override;

private:
    ZelvoraView& view_;
};

}  // namespace zelvora
