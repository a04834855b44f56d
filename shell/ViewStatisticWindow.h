#pragma once
// The Statistic Summary window of one view and what fills it: made hidden at the
// view's first pixel-map build (or the first fill that needs it), filled for a
// method, refreshed and brought up at the end of a workflow. The window is a child
// of the view and goes with it.

#include "core/Methods.h"
#include "core/StatisticGrid.h"

#include <QPointer>

namespace zelvora {

class AnalysisEngine;
class Statistic;
class ZelvoraView;

class ViewStatisticWindow {
public:
    ViewStatisticWindow(ZelvoraView& view, AnalysisEngine& engine) : view_(view), engine_(engine) {}

    // The window; nullptr until it is made.
    [[nodiscard]] Statistic* statisticDialog() const;
    // Makes the window, hidden, unless the view has one.
    Statistic& CreateStatisticWindow();
    // Fills the summary for method (the window is made if need be): 1 when its grid
    // was rewritten, 0 when it was left as it was (always, unless the view is the
    // analysed one).
    int FillStatistic(Method method);
    // Refreshes the summary for the current method and shows it when that succeeds;
    // an export that waited for statistics then runs (the view's Write Data to Excel
    // command). Returns the refresh's result.
    int RefreshStatistics();
    // What the engine's refresh asks of the window (made if need be): the method its
    // combo box shows; these texts, with the window brought up.
    void SetStatisticMethod(Method method);
    void ShowStatisticSummary(const StatisticGrid& grid);
    // A method command: the method becomes the current one, the summary is filled for
    // it and refreshed. The fills and the method need the view to be the analysed one.
    void OnMethod(Method method);
    // The user chose a method in the window's combo box: it becomes the current one
    // and the summary is filled for it, in the analysed view's window only.
    void OnSelchangeMethod(Method method);

private:
    ZelvoraView& view_;
    AnalysisEngine& engine_;
    QPointer<Statistic> statistic_;
};

}  // namespace zelvora
