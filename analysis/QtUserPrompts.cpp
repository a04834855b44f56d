/*
 * Implements the UserPrompts questions with Qt dialogs. Each dialog is built on the stack with the
 * remembered parent window, run through the DialogRunner and read after the run. The two anonymous
 * helpers translate the program's button sets and icons into QMessageBox terms, and messageBox
 * maps the clicked standard button back to an Answer. Because parent_ is a QPointer, a parent
 * window deleted since construction yields null, and the dialogs then open without an owner.
 */
#include "analysis/QtUserPrompts.h"

#include "analysis/GreenThresholdTooHigh.h"
#include "analysis/HelpDialogs.h"
#include "analysis/RedThresholdTooHigh.h"
#include "analysis/RejectNucleiWarning.h"
#include "analysis/SelectGroupNuclei.h"
#include "analysis/SetBlueThreshold.h"
#include "analysis/SetGreenThreshold.h"
#include "analysis/SetRedThreshold.h"
#include "ui/WaitCursor.h"

#include <QMessageBox>

namespace zelvora {

namespace {

QMessageBox::StandardButtons standardButtons(UserPrompts::Buttons buttons)
{
    switch (buttons) {
    case UserPrompts::Buttons::Ok:
        return QMessageBox::Ok;
    case UserPrompts::Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case UserPrompts::Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case UserPrompts::Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    // Fallback for a value outside the enumerators, as in messageIcon below.
    return QMessageBox::Ok;
}

QMessageBox::Icon messageIcon(UserPrompts::Icon icon)
{
    switch (icon) {
    case UserPrompts::Icon::None:
        return QMessageBox::NoIcon;
    case UserPrompts::Icon::Information:
        return QMessageBox::Information;
    case UserPrompts::Icon::Warning:
        return QMessageBox::Warning;
    case UserPrompts::Icon::Error:
        return QMessageBox::Critical;
    case UserPrompts::Icon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

QtUserPrompts::QtUserPrompts(DialogRunner& dialogs, QWidget* parent) : dialogs_(dialogs), parent_(parent) {}

UserPrompts::Answer QtUserPrompts::messageBox(const QString& text, const QString& caption,
                                              Buttons buttons, Icon icon)
{
    QMessageBox box(messageIcon(icon), caption, text, standardButtons(buttons), parent_.data());
    // The answer is the button the box was left by, not the runner's result.
    (void)dialogs_.runModal(box);
    // standardButton of a null clickedButton is QMessageBox::NoButton, which falls through to the
    // default case.
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        break;
    }
    // Closed without a button: the box's way out.
    switch (buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::YesNo:
        return Answer::No;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel:
        return Answer::Cancel;
    }
    return Answer::Cancel;
}

void QtUserPrompts::beginWaitCursor()
{
    BeginWaitCursor();
}

void QtUserPrompts::endWaitCursor()
{
    EndWaitCursor();
}

void QtUserPrompts::rejectNucleiWarning()
{
    // The notice's result is not read, because every way of closing it leads to the same outcome.
    RejectNucleiWarning notice(parent_.data());
    dialogs_.runModal(notice);
}

UserPrompts::SpotCheckChoice QtUserPrompts::greenThresholdTooHigh(const QString& message)
{
    GreenThresholdTooHigh dialog(parent_.data(), message);
    // Any result other than Accepted counts as rejecting the nuclei, whether it came from the
    // Reject button, Esc or the close box.
    if (dialogs_.runModal(dialog) != QDialog::Accepted)
        return SpotCheckChoice::Reject;
    return dialog.autoDecrement() ? SpotCheckChoice::AutoDecrement : SpotCheckChoice::LowerByHand;
}

UserPrompts::SpotCheckChoice QtUserPrompts::redThresholdTooHigh(const QString& message)
{
    RedThresholdTooHigh dialog(parent_.data(), message);
    if (dialogs_.runModal(dialog) != QDialog::Accepted)
        return SpotCheckChoice::Reject;
    // Each accepting button closes the dialog after setting at most one flag, so these checks
    // exclude each other. Neither flag set means the manual button.
    if (dialog.autoDecrement())
        return SpotCheckChoice::AutoDecrement;
    return dialog.acceptAsIs() ? SpotCheckChoice::AcceptAsIs : SpotCheckChoice::LowerByHand;
}

bool QtUserPrompts::setBlueThreshold(float thresholdBlue, std::int32_t& excludeDonutHoles)
{
    SetBlueThreshold dialog(parent_.data(), thresholdBlue, *this);
    const bool accepted = dialogs_.runModal(dialog) == QDialog::Accepted;
    // The caller's excludeDonutHoles is written only when Proceed was pressed, so on Esc or close
    // it keeps its value. The return value comes separately from the run result.
    if (dialog.proceeded())
        excludeDonutHoles = dialog.exclude() ? 1 : 0;
    return accepted;
}

void QtUserPrompts::selectGroupNuclei()
{
    SelectGroupNuclei dialog(parent_.data());
    dialogs_.runModal(dialog);
}

bool QtUserPrompts::setGreenThreshold(float thresholdGreen)
{
    SetGreenThreshold dialog(parent_.data(), thresholdGreen);
    return dialogs_.runModal(dialog) == QDialog::Accepted;
}

bool QtUserPrompts::setRedThreshold(float thresholdRed)
{
    SetRedThreshold dialog(parent_.data(), thresholdRed);
    return dialogs_.runModal(dialog) == QDialog::Accepted;
}

void QtUserPrompts::aboutDnaThreshold()
{
    DnaThresholdDlg dialog(parent_.data());
    dialogs_.runModal(dialog);
}

}  // namespace zelvora
