/*
 * Defer raises and Finish clears the engine state's single exportPending flag; the view argument
 * goes unread.
 */
#include "core/WaitingExport.h"

#include "core/AnalysisEngine.h"
#include "core/AnalysisState.h"

namespace zelvora {

void WaitingExport::Defer(const AnalysedView& /*view*/)
{
    engine_.writableState().exportPending = 1;
}

void WaitingExport::Finish(const AnalysedView& /*view*/)
{
    engine_.writableState().exportPending = 0;
}

}  // namespace zelvora
