#pragma once
// A UserPrompts that answers from a script, and the AnalysisNotifications of the views
// the operations run for, recording every call of both in one list, so workflows run
// headless and deterministic.

#include "core/AnalysisNotifications.h"
#include "core/UserPrompts.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <vector>

namespace zelvora::test {

class ScriptedPrompts : public UserPrompts, public AnalysisNotifications {
public:
    struct MessageCall {
        QString text;
        QString caption;
        Buttons buttons;
        Icon icon;
    };

    // Answers handed out in order to messageBox; when the script runs dry the
    // first button (Ok or Yes) is taken.
    std::deque<Answer> answers;

    std::vector<MessageCall> messages;
    int refreshCount = 0;
    int statisticWindowCount = 0;
    int waitCursorDepth = 0;
    int waitCursorShown = 0;
    // Every call in order, by name (e.g. "messageBox", "refreshViews").
    QStringList calls;

    // Choices handed out in order to the spot-check dialogs; when a script runs dry
    // the dialog's default button (LowerByHand) is taken.
    std::deque<SpotCheckChoice> greenChoices;
    std::deque<SpotCheckChoice> redChoices;
    QStringList greenMessages;
    QStringList redMessages;
    int rejectWarningCount = 0;
    // The wait-cursor depth at every dialog shown (a dialog must never sit under it).
    std::vector<int> waitDepthAtDialogs;

    // What the user does in a threshold dialog: Proceed with the default accepted,
    // Proceed with Change selected, or Esc / the close box.
    enum class ThresholdAnswer { Accept, Change, Close };
    // Answers handed out in order to the DNA, green and red threshold dialogs; when a
    // script runs dry the dialog's default (Accept) is taken.
    std::deque<ThresholdAnswer> blueAnswers;
    std::deque<ThresholdAnswer> greenAnswers;
    std::deque<ThresholdAnswer> redAnswers;
    // The DNA dialog's "Exclude Donut Holes" check box when Proceed is pressed.
    std::int32_t excludeChecked = 1;
    // The value each threshold dialog offered to keep, in order.
    std::vector<float> blueOffered;
    std::vector<float> greenOffered;
    std::vector<float> redOffered;
    // The Statistic Summary: the method its combo box was given last, the grid it
    // showed last and how often it came up; how often a waiting export ran.
    std::optional<Method> statisticMethod;
    StatisticGrid statisticGrid{};
    int statisticShown = 0;
    int exportRuns = 0;

    Answer messageBox(const QString& text, const QString& caption, Buttons buttons, Icon icon) override
    {
        calls << QStringLiteral("messageBox");
        messages.push_back({text, caption, buttons, icon});
        if (!answers.empty()) {
            const Answer a = answers.front();
            answers.pop_front();
            return a;
        }
        return buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel ? Answer::Yes : Answer::Ok;
    }
    void refreshViews() override
    {
        calls << QStringLiteral("refreshViews");
        ++refreshCount;
    }
    void ensureStatisticWindow() override
    {
        calls << QStringLiteral("ensureStatisticWindow");
        ++statisticWindowCount;
    }
    void beginWaitCursor() override
    {
        calls << QStringLiteral("beginWaitCursor");
        ++waitCursorDepth;
        ++waitCursorShown;
    }
    void endWaitCursor() override
    {
        calls << QStringLiteral("endWaitCursor");
        --waitCursorDepth;
    }
    void rejectNucleiWarning() override
    {
        calls << QStringLiteral("rejectNucleiWarning");
        waitDepthAtDialogs.push_back(waitCursorDepth);
        ++rejectWarningCount;
    }
    SpotCheckChoice greenThresholdTooHigh(const QString& message) override
    {
        calls << QStringLiteral("greenThresholdTooHigh");
        waitDepthAtDialogs.push_back(waitCursorDepth);
        greenMessages << message;
        return nextChoice(greenChoices);
    }
    SpotCheckChoice redThresholdTooHigh(const QString& message) override
    {
        calls << QStringLiteral("redThresholdTooHigh");
        waitDepthAtDialogs.push_back(waitCursorDepth);
        redMessages << message;
        return nextChoice(redChoices);
    }

    bool setBlueThreshold(float thresholdBlue, std::int32_t& excludeDonutHoles) override
    {
        calls << QStringLiteral("setBlueThreshold");
        waitDepthAtDialogs.push_back(waitCursorDepth);
        blueOffered.push_back(thresholdBlue);
        const ThresholdAnswer a = nextAnswer(blueAnswers);
        if (a != ThresholdAnswer::Close)
            excludeDonutHoles = excludeChecked;
        return a == ThresholdAnswer::Accept;
    }
    void selectGroupNuclei() override
    {
        calls << QStringLiteral("selectGroupNuclei");
        waitDepthAtDialogs.push_back(waitCursorDepth);
    }
    bool setGreenThreshold(float thresholdGreen) override
    {
        calls << QStringLiteral("setGreenThreshold");
        waitDepthAtDialogs.push_back(waitCursorDepth);
        greenOffered.push_back(thresholdGreen);
        return nextAnswer(greenAnswers) == ThresholdAnswer::Accept;
    }
    bool setRedThreshold(float thresholdRed) override
    {
        calls << QStringLiteral("setRedThreshold");
        waitDepthAtDialogs.push_back(waitCursorDepth);
        redOffered.push_back(thresholdRed);
        return nextAnswer(redAnswers) == ThresholdAnswer::Accept;
    }
    void aboutDnaThreshold() override
    {
        calls << QStringLiteral("aboutDnaThreshold");
        waitDepthAtDialogs.push_back(waitCursorDepth);
    }
    void setStatisticMethod(Method method) override
    {
        calls << QStringLiteral("setStatisticMethod");
        statisticMethod = method;
    }
    void showStatisticSummary(const StatisticGrid& grid) override
    {
        calls << QStringLiteral("showStatisticSummary");
        statisticGrid = grid;
        ++statisticShown;
    }
    void runWaitingExport() override
    {
        calls << QStringLiteral("runWaitingExport");
        ++exportRuns;
    }

private:
    static ThresholdAnswer nextAnswer(std::deque<ThresholdAnswer>& script)
    {
        if (script.empty())
            return ThresholdAnswer::Accept;
        const ThresholdAnswer a = script.front();
        script.pop_front();
        return a;
    }
    static SpotCheckChoice nextChoice(std::deque<SpotCheckChoice>& script)
    {
        if (script.empty())
            return SpotCheckChoice::LowerByHand;
        const SpotCheckChoice c = script.front();
        script.pop_front();
        return c;
    }
};

}  // namespace zelvora::test
