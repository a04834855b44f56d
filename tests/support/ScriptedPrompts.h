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
};

}  // namespace zelvora::test
