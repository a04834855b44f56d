#pragma once
// Every question and notice the analysis puts to the user, and the wait cursor (what
// it tells the windows is AnalysisNotifications). The Qt front end answers with real
// dialogs; tests answer from a script.

#include <QString>

#include <cstdint>

namespace zelvora {

class UserPrompts {
public:
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
    enum class Icon { None, Information, Warning, Error, Question };
    enum class Answer { Ok, Cancel, Yes, No };

    virtual ~UserPrompts() = default;

    // A message box with these texts and buttons; application-modal.
    virtual Answer messageBox(const QString& text, const QString& caption, Buttons buttons,
                              Icon icon) = 0;

    // The wait cursor; use WaitCursor below to scope it.
    virtual void beginWaitCursor() = 0;
    virtual void endWaitCursor() = 0;

    // ---- nucleus measurement and spot checks ------------------------------------
    // What the user chose in a spot-check dialog.
    enum class SpotCheckChoice {
        LowerByHand,    // "OK" / "Manually decrement Red Threshold"
        AutoDecrement,  // "Auto decrementing ... Threshold"
        AcceptAsIs,     // "Accept As Is" (red only)
        Reject          // "Reject these nuclei", Esc or the close box
    };

    // The hollow-nucleus notice "About Selecting Nuclei"; modal, returns when closed.
    virtual void rejectNucleiWarning() = 0;
    // "Green Threshold too High!" with the list of nuclei without a green spot.
    virtual SpotCheckChoice greenThresholdTooHigh(const QString& message) = 0;
    // "Red Threshold too High!" with the list of nuclei without a red spot.
    virtual SpotCheckChoice redThresholdTooHigh(const QString& message) = 0;

    // ---- threshold workflow -------------------------------------------------------
    // The threshold dialogs, each showing the value it offers to keep. True when the
    // user pressed Proceed with "Accept default ..." selected; false for Proceed with
    // "Change ... via.", Esc or the close box.
    // The DNA dialog also has the "Exclude Donut Holes" check box (checked when it
    // opens): Proceed writes it into excludeDonutHoles, Esc and the close box leave
    // that as it was. Its Help button shows aboutDnaThreshold.
    virtual bool setBlueThreshold(float thresholdBlue, std::int32_t& excludeDonutHoles) = 0;
    // The instructions for selecting nuclei; modal, returns when closed.
    virtual void selectGroupNuclei() = 0;
    virtual bool setGreenThreshold(float thresholdGreen) = 0;
    virtual bool setRedThreshold(float thresholdRed) = 0;
    // The "About DNA Threshold" help; modal.
    virtual void aboutDnaThreshold() = 0;
};

// Shows the wait cursor for as long as it lives.
class WaitCursor {
public:
    explicit WaitCursor(UserPrompts& prompts) : prompts_(prompts) { prompts_.beginWaitCursor(); }
    ~WaitCursor() { prompts_.endWaitCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    UserPrompts& prompts_;
};

}  // namespace zelvora
