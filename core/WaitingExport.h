#pragma once
// Write Data to Excel when the statistics cannot be produced yet: the export waits,
// and the analysed view's next successful refresh of its Statistic Summary runs it
// (ThresholdWorkflow::RefreshStatistics). Only the analysed view's export waits: a
// window showing another image has no statistics to wait for.

#include "core/AnalysedView.h"

namespace zelvora {

class AnalysisEngine;

class WaitingExport {
public:
    explicit WaitingExport(AnalysisEngine& engine) : engine_(engine) {}

    // The view's export found no statistics: it runs after the next successful refresh.
    void Defer(const AnalysedView& view);
    // The view's export ran through, whatever became of its files: nothing waits any
    // more.
    void Finish(const AnalysedView& view);

private:
    AnalysisEngine& engine_;
};

}  // namespace zelvora
