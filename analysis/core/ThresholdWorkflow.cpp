#include "analysis/core/ThresholdWorkflow.h"

#include "analysis/core/AnalysisEngine.h"

#include <QString>

namespace zelvora {

const char* const ThresholdWorkflow::kSpotPromptText =
    "Revise Spot Detection Threshold? [Y]/N? ([Y]=Revise; N=Accept default).";
const char* const ThresholdWorkflow::kSpotPromptCaption = "Spot Threshold ?";

void ThresholdWorkflow::DnaThresholdStep() {}

void ThresholdWorkflow::CommitBlueThreshold() {}

void ThresholdWorkflow::CommitGreenThreshold() {}

void ThresholdWorkflow::CommitRedThreshold() {}

void ThresholdWorkflow::OnSetSpotThresholds() {}

bool ThresholdWorkflow::OnCommitThreshold()
{
    const AnalysisState& s = engine_.state();
    if (s.adjustingBlue)
        CommitBlueThreshold();
    else if (s.adjustingGreen)
        CommitGreenThreshold();
    else if (s.adjustingRed)
        CommitRedThreshold();
    else
        return false;
    return true;
}

void ThresholdWorkflow::SpotThresholdPrompt()
{
    const AnalysisState& s = engine_.state();
    if (engine_.view().spotPromptDone != 0 || s.spotPromptOff != 0 || (s.lastNucleiA < 0 && s.lastNucleiB < 0))
        return;
    UserPrompts::Answer answer;
    {
        // Clicks that reach the view while the question is up change nothing.
        AnalysisEngine::BusyScope busy(engine_);
        answer = engine_.prompts().messageBox(QString::fromLatin1(kSpotPromptText),
                                              QString::fromLatin1(kSpotPromptCaption),
                                              UserPrompts::Buttons::OkCancel, UserPrompts::Icon::Warning);
    }
    if (answer == UserPrompts::Answer::Ok)
        OnSetSpotThresholds();
    engine_.view().spotPromptDone = 1;
}

}  // namespace zelvora
