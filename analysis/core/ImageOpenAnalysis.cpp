/*
 * Replays a file-loaded analysis by copying each stored record into the current-nucleus slot and
 * storing it again through tracing, then running the spot checks, all inside one busy scope.
 */
#include "analysis/core/ImageOpenAnalysis.h"

#include "analysis/core/AnalysisEngine.h"
#include "analysis/core/AnalysisState.h"
#include "analysis/core/SpotAnalysis.h"
#include "analysis/core/Tracing.h"

#include <algorithm>

namespace zelvora {

void ImageOpenAnalysis::replayGroup(int groupCode)
{
    AnalysisState& state = engine_.state();
    std::int32_t* last = state.lastIndex(groupCode);
    const NucleiRecord* table = state.group(groupCode);
    // A damaged count is clamped to the table, so kMaxNuclei + 5 reads only up to slot kMaxNuclei
    // - 1; -1 replays nothing.
    const int n = std::min<int>(*last, kMaxNuclei - 1);
    *last = -1;
    for (int i = 0; i <= n; ++i) {
        // Stores write only slots at or below i, so slot i is still as read.
        CopyRecord(state.currentNuclei, table[i]);
        state.selectGroup = groupCode;
        state.selectMode = groupCode;
        (void)engine_.tracing().StoreNuclei();
    }
}

void ImageOpenAnalysis::ReplayAnalysis()
{
    {
        AnalysisEngine::BusyScope busy(engine_);
        replayGroup(kGroupA);
        replayGroup(kGroupB);
        (void)engine_.spots().CheckRedSpots();
        (void)engine_.spots().CheckGreenSpots();
    }
    engine_.state().analysisLoaded = 0;
}

void ImageOpenAnalysis::DiscardWaitingAnalysis()
{
    AnalysisState& state = engine_.state();
    if (!state.analysisLoaded)
        return;
    state.analysisLoaded = 0;
    state.lastNucleiA = -1;
    state.lastNucleiB = -1;
}

}  // namespace zelvora
