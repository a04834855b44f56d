#pragma once
// The analysis' questions and notices as real dialogs: application-modal message
// boxes, the hollow-nucleus notice, the two spot-check dialogs and the wait cursor.
// Every dialog runs through the program's DialogRunner.

#include "core/UserPrompts.h"
#include "ui/DialogRunner.h"

#include <QPointer>
#include <QWidget>

namespace zelvora {

class QtUserPrompts : public UserPrompts {
public:
    // dialogs: the runner of the dialogs; parent: the window they belong to (may be
    // null).
    QtUserPrompts(DialogRunner& dialogs, QWidget* parent);

    Answer messageBox(const QString& text, const QString& caption, Buttons buttons,
                      Icon icon) override;
    void beginWaitCursor() override;
    void endWaitCursor() override;
    void rejectNucleiWarning() override;
    SpotCheckChoice greenThresholdTooHigh(const QString& message) override;
    SpotCheckChoice redThresholdTooHigh(const QString& message) override;
    bool setBlueThreshold(float thresholdBlue, std::int32_t& excludeDonutHoles) override;
    void selectGroupNuclei() override;
    bool setGreenThreshold(float thresholdGreen) override;
    bool setRedThreshold(float thresholdRed) override;
    void aboutDnaThreshold() override;

private:
    DialogRunner& dialogs_;
    QPointer<QWidget> parent_;
};

}  // namespace zelvora
