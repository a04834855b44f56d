#pragma once
// The DNA threshold dialog of an image just opened: whether donut holes count, and
// whether to keep the DNA threshold or move it with the wheel and the Up and Down
// keys. Proceed reads the check box (exclude()); Esc and the close box do not.
// Help shows the About DNA Threshold help through the user prompts.

#include "analysis/ThresholdDialog.h"

class QCheckBox;

namespace zelvora {

class UserPrompts;

class SetBlueThreshold : public ThresholdDialog {
    Q_OBJECT
public:
    static const char* const kCaption;
    static const char* const kAcceptFormat;  // the DNA threshold
    static const char* const kChangeText;
    static const char* const kExcludeText;
    static const char* const kHelpButton;

    SetBlueThreshold(QWidget* parent, float thresholdBlue, UserPrompts& prompts);

    // Proceed was pressed; exclude() then holds the check box as it was then.
    [[nodiscard]] bool proceeded() const { return proceeded_; }
    [[nodiscard]] bool exclude() const { return exclude_; }
    [[nodiscard]] QCheckBox* excludeCheck() const { return excludeCheck_; }
    [[nodiscard]] QPushButton* helpButton() const { return help_; }

    void OnHelp();

protected:
    void OnOK() override;

private:
    UserPrompts& prompts_;
    QCheckBox* excludeCheck_ = nullptr;
    QPushButton* help_ = nullptr;
    bool proceeded_ = false;
    bool exclude_ = true;
};

}  // namespace zelvora
