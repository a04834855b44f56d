#pragma once
// The state an engine works on, writable, for tests that set a state up which only
// the engine writes in the program (an analysis waiting for its replay, groups,
// flags). Defined here alone: the program does not link the fixtures, so no code of
// it can use this.

#include "core/AnalysisEngine.h"
#include "core/AnalysisState.h"

namespace zelvora {

[[nodiscard]] AnalysisState& WritableStateForTests(AnalysisEngine& engine);

}  // namespace zelvora
