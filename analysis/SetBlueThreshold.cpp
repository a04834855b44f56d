/*
 * Extends ThresholdDialog with the donut-hole check box on the first line of lines() and a Help
 * button at the end of buttonRow(). OnOK records that Proceed was pressed and the box's state,
 * then hands on to the base handler. The caller reads proceeded() and exclude() after the run.
 */
#include "analysis/SetBlueThreshold.h"

#include "core/UserPrompts.h"
#include "platform/system/CFormat.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace zelvora {

const char* const SetBlueThreshold::kCaption = "Setting Blue (DNA) Threshold  for the whole Image";
const char* const SetBlueThreshold::kAcceptFormat = "Accept default Blue setting at %6.2f";
const char* const SetBlueThreshold::kChangeText = "Change Blue Setting via.";
const char* const SetBlueThreshold::kExcludeText = "Exclude Donut Holes from calculation.";
const char* const SetBlueThreshold::kHelpButton = "Help";

SetBlueThreshold::SetBlueThreshold(QWidget* parent, float thresholdBlue, UserPrompts& prompts)
    : ThresholdDialog(parent, kCaption, CFormat(kAcceptFormat, static_cast<double>(thresholdBlue)), kChangeText,
                      2),
      prompts_(prompts)
{
    lines()->addWidget(new QLabel(QStringLiteral("1."), this), 0, 0);
    excludeCheck_ = new QCheckBox(QString::fromLatin1(kExcludeText), this);
    excludeCheck_->setChecked(true);
    lines()->addWidget(excludeCheck_, 0, 1, 1, 4);

    help_ = new QPushButton(QString::fromLatin1(kHelpButton), this);
    // Not an auto-default button, so Enter does not open the help.
    help_->setAutoDefault(false);
    connect(help_, &QPushButton::clicked, this, &SetBlueThreshold::OnHelp);
    buttonRow()->addWidget(help_);
}

void SetBlueThreshold::OnOK()
{
    proceeded_ = true;
    exclude_ = excludeCheck_->isChecked();
    ThresholdDialog::OnOK();
}

void SetBlueThreshold::OnHelp()
{
    prompts_.aboutDnaThreshold();
}

}  // namespace zelvora
