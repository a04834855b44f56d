#pragma once
// A UserPrompts that answers from a script and records every call, so workflows
// run headless and deterministic.

#include "analysis/core/UserPrompts.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

namespace zelvora::test {

class ScriptedPrompts : public UserPrompts {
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

private:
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
