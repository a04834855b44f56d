/*
 * Returns the engine's own state by reference, so tests write it directly.
 */
#include "tests/support/WritableState.h"

namespace zelvora {

AnalysisState& WritableStateForTests(AnalysisEngine& engine)
{
    return engine.state_;
}

}  // namespace zelvora
