/*
 * Keeps references to the analysis state and the user prompts it is built with; both must outlive
 * it.
 */
#pragma once

namespace zelvora {

class AnalysisState;
class UserPrompts;

class PixelMap {
public:
    PixelMap(AnalysisState& state, UserPrompts& prompts) : state_(state), prompts_(prompts) {}

private:
    AnalysisState& state_;
    UserPrompts& prompts_;
};

}  // namespace zelvora
