#include "analysis/QtUserPrompts.h"

#include "analysis/GreenThresholdTooHigh.h"
#include "analysis/HelpDialogs.h"
#include "analysis/RedThresholdTooHigh.h"
#include "analysis/RejectNucleiWarning.h"
#include "analysis/SelectGroupNuclei.h"
#include "analysis/SetBlueThreshold.h"
#include "analysis/SetGreenThreshold.h"
#include "analysis/SetRedThreshold.h"

#include <QGuiApplication>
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

QtUserPrompts::QtUserPrompts(QWidget* parent, std::function<void()> refreshViews,
                             std::function<void()> ensureStatisticWindow)
    : parent_(parent),
      refreshViews_(std::move(refreshViews)),
      ensureStatisticWindow_(std::move(ensureStatisticWindow))
{
}

UserPrompts::Answer QtUserPrompts::messageBox(const QString& text, const QString& caption,
                                              Buttons buttons, Icon icon)
{
    QMessageBox box(messageIcon(icon), caption, text, standardButtons(buttons), parent_.data());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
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

void QtUserPrompts::refreshViews()
{
    if (refreshViews_)
        refreshViews_();
}

void QtUserPrompts::ensureStatisticWindow()
{
    if (ensureStatisticWindow_)
        ensureStatisticWindow_();
}

void QtUserPrompts::beginWaitCursor()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtUserPrompts::endWaitCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

void QtUserPrompts::rejectNucleiWarning()
{
    RejectNucleiWarning notice(parent_.data());
    notice.setWindowModality(Qt::ApplicationModal);
    notice.exec();
}

UserPrompts::SpotCheckChoice QtUserPrompts::greenThresholdTooHigh(const QString& message)
{
    GreenThresholdTooHigh dialog(parent_.data(), message);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted)
        return SpotCheckChoice::Reject;
    return dialog.autoDecrement() ? SpotCheckChoice::AutoDecrement : SpotCheckChoice::LowerByHand;
}

UserPrompts::SpotCheckChoice QtUserPrompts::redThresholdTooHigh(const QString& message)
{
    RedThresholdTooHigh dialog(parent_.data(), message);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted)
        return SpotCheckChoice::Reject;
    if (dialog.autoDecrement())
        return SpotCheckChoice::AutoDecrement;
    return dialog.acceptAsIs() ? SpotCheckChoice::AcceptAsIs : SpotCheckChoice::LowerByHand;
}

bool QtUserPrompts::setBlueThreshold(float thresholdBlue, std::int32_t& excludeDonutHoles)
{
    SetBlueThreshold dialog(parent_.data(), thresholdBlue, *this);
    dialog.setWindowModality(Qt::ApplicationModal);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (dialog.proceeded())
        excludeDonutHoles = dialog.exclude() ? 1 : 0;
    return accepted;
}

void QtUserPrompts::selectGroupNuclei()
{
    SelectGroupNuclei dialog(parent_.data());
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.exec();
}

bool QtUserPrompts::setGreenThreshold(float thresholdGreen)
{
    SetGreenThreshold dialog(parent_.data(), thresholdGreen);
    dialog.setWindowModality(Qt::ApplicationModal);
    return dialog.exec() == QDialog::Accepted;
}

bool QtUserPrompts::setRedThreshold(float thresholdRed)
{
    SetRedThreshold dialog(parent_.data(), thresholdRed);
    dialog.setWindowModality(Qt::ApplicationModal);
    return dialog.exec() == QDialog::Accepted;
}

void QtUserPrompts::aboutDnaThreshold()
{
    DnaThresholdDlg dialog(parent_.data());
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.exec();
}

void QtUserPrompts::setStatisticMethod(int method)
{
    if (statisticHooks_.setMethod)
        statisticHooks_.setMethod(method);
}

void QtUserPrompts::showStatisticSummary(const StatisticGrid& grid)
{
    if (statisticHooks_.show)
        statisticHooks_.show(grid);
}

void QtUserPrompts::runWaitingExport()
{
    if (statisticHooks_.runWaitingExport)
        statisticHooks_.runWaitingExport();
}

}  // namespace zelvora
